// The INI-style text of config.ini and of profile files.
//
// As written: UTF-8 with a byte-order mark and an empty first line, "[Group]" lines, "key = value"
// lines, "; comment" lines, CR LF after every line.
// As read: UTF-8 when the mark is there, ISO-8859-1 otherwise; names match ignoring the case of
// ASCII letters; the first group of a name and the first key within it are the ones seen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PreferencesKey {
  std::string key;    // as written, without the blanks before "="
  std::string value;  // UTF-8, without the blanks and tabs around it
};

struct PreferencesGroup {
  std::string name;  // as written, blanks included
  std::vector<PreferencesKey> keys;  // in file order, repeated keys included
};

struct PreferencesFile {
  // Every group line in file order, repeated names included; keys above the first group line
  // belong to none and are dropped.
  std::vector<PreferencesGroup> groups;
};

// Decodes and splits the bytes of a file.
PreferencesFile ParsePreferencesText(std::string_view bytes);
// False when the path cannot be opened and read as a file (missing, a folder, no permission).
bool ReadPreferencesFile(const std::string& path, PreferencesFile* file);

// The first group of that name, or nullptr.
const PreferencesGroup* FindPreferencesGroup(const PreferencesFile& file, std::string_view name);
// The value of the first line of that key, or nullptr when the group has no such key.
const std::string* FindPreferencesValue(const PreferencesGroup& group, std::string_view key);

// An optional sign and decimal digits up to the first other character; no digits read 0. Numbers
// beyond 32 bits keep their low 32 bits.
int32_t ReadPreferencesNumber(std::string_view value);
// A decimal number with a point, or "+Infinity", "-Infinity", "NaN" in any letter case; anything
// else reads 0.
float ReadPreferencesDecimal(std::string_view value);
// Six decimals, or "+Infinity", "-Infinity", "NaN"; the inverse of ReadPreferencesDecimal.
std::string FormatPreferencesDecimal(float value);

// Building a file: start with the mark and the empty line, then add lines in order.
std::string BeginPreferencesText();
void AddPreferencesGroup(std::string& text, std::string_view name);
void AddPreferencesKey(std::string& text, std::string_view key, std::string_view value);
void AddPreferencesComment(std::string& text, std::string_view comment);
