// Every command-line option: its names, the kind of value it takes, the setting it stores into
// and what else it switches on. The command line and the profile reader both walk this table.
#pragma once

#include "core/app_settings.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class OptionKind : uint8_t {
  Text,     // stored as given
  Number,   // leading integer ("$" hex, "%" binary), low 32 bits
  Decimal,  // leading decimal number with a point, as a 32-bit float
  Word,     // ParseOptionWord of the trimmed value in `wordCategory`
  Flag,     // presence alone stores `flagValue`; any value is ignored
};

// Options that steer the run itself rather than a setting.
enum class OptionRole : uint8_t {
  Setting,
  Input,
  Output,
  Conversion,
  Profile,
  Debug,
  Quiet,
  Pause,
};

struct OptionRow {
  const char* longName;   // upper case, with the leading "--"
  const char* shortName;  // "-I" style, or nullptr
  OptionKind kind;
  OptionRole role;
  int8_t wordCategory;    // OptionWordCategory for Word rows, else -1
  SettingMember target;   // Setting rows only
  int32_t flagValue;      // what a Flag row stores
  SettingMember alsoSets; // a switch the option turns on, or a null member
  int32_t alsoValue;
  // The key a profile file uses for this option (upper case), nullptr when profiles do not
  // accept it. It differs from the long name only for the frame opacity.
  const char* profileKey;
  bool profileUnquote;    // a profile value loses the double quotes at both ends
  bool inUsage;           // listed in the usage text
};

std::span<const OptionRow> OptionTable();

// The first row whose long or short name equals the upper-cased option name.
const OptionRow* FindCommandLineOption(std::string_view upperName);
// The row a profile key (any letter case) names, or nullptr when profiles do not accept it.
const OptionRow* FindProfileOption(std::string_view key);

// The value readers of the Number and Decimal kinds, after leading blanks and tabs. Neither fails:
// no number reads 0. Numbers wrap to 32 bits and may be "$" hexadecimal or "%" binary; decimals
// may carry an exponent.
int32_t ReadOptionNumber(std::string_view text);
float ReadOptionDecimal(std::string_view text);

// Converts the value by the row's kind, stores it into the row's setting and turns on the
// row's switch. Rows that are not Setting rows change nothing here.
void ApplyOptionValue(const OptionRow& row, std::string_view value, AppSettings& settings);
