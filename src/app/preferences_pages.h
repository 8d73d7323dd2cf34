// The nine pages of the Preferences window as data: each page is a table of rows, each row a
// label and its controls bound to one member of AppSettings. One walk over the tables numbers the
// controls (16 to 339, one counter over the pages in page order), builds the widgets, fills them
// from the settings and stores them back; the few fields that need their own code are named by
// `PrefSpecial` and handled beside the walk.
#pragma once

#include "core/app_settings.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

enum class PrefRowKind : uint8_t {
  List,         // drop-down list
  PictureList,  // the same with a picture before each item (the format lists)
  ListChooser,  // list 214 wide and a "..." button (the font box)
  ColorBox,     // picture list of colours 214 wide and a "..." button
  Check,        // check box without a caption
  Text,         // text field
  TextChooser,  // text field 214 wide and a "..." button
  NumberUnit,   // digits-only field and a unit list
  SliderPair,   // slider and number field with arrows
  ColorButton,  // colour button and read-only hexadecimal field
  Date,         // date and time picker
};

// Rows whose fill or store is not the plain binding of their kind.
enum class PrefSpecial : uint8_t {
  None,
  Language,      // one fixed item, always stores "en"
  Theme,         // the theme list
  IconSize,      // sets the interface-change flag before it stores
  InputFormat,   // the input format list
  OutputFormat,  // the output format list
  Bpp,           // a format's bits-per-pixel list
  Gamma,         // the gamma pair, value / 100 in the field
  Font,          // the font box
  FixedItem,     // a one-item list selected when filled and never stored
};

using PrefMember = std::variant<std::monostate, int32_t AppSettings::*, int8_t AppSettings::*,
                                uint8_t AppSettings::*, float AppSettings::*,
                                std::string AppSettings::*>;

struct PrefPairRange {
  int32_t sliderMin, sliderMax;
  int32_t numberMin, numberMax;
  int32_t sliderOffset;  // slider = number + offset
};

enum class PrefRuleAction : uint8_t { Enable, Show };

// What a row's control governs while its state is one of `states`: whole rows (label and
// controls) of its own page or area, named by their label keys, or with `area` >= 0 that nested
// area of its page. The rule runs when the window is filled and whenever the user changes the
// control.
struct PrefRule {
  PrefRuleAction action;
  std::vector<const char*> rows;
  int area = -1;
  std::vector<int64_t> states;
};

struct PrefRow {
  PrefRowKind kind;
  const char* labelKey;
  std::vector<const char*> items;  // item keys of group "Preferences"; the unit keys of a NumberUnit row
  PrefMember member;
  PrefSpecial special = PrefSpecial::None;
  PrefPairRange pair = {};
  int8_t AppSettings::*unitMember = nullptr;  // stored unit lists (the Transform size rows)
  std::string AppSettings::*colorList = nullptr;  // a colour box's list setting
  std::vector<int> itemData = {};  // item data of a list's items when it is not their index
  std::vector<PrefRule> rules = {};
};

enum class PrefAreaKind : uint8_t { FormatGroup, Scroll };

struct PrefArea {
  PrefAreaKind kind;
  const char* format;  // the extension a format group shows for; nullptr for a scroll area
  int innerWidth, innerHeight;  // scroll areas
  std::vector<PrefRow> rows;
};

struct PrefPage {
  const char* nameKey;
  bool scroll;  // the page container itself is a scroll area
  int innerWidth, innerHeight;
  std::vector<PrefRow> rows;
  std::vector<PrefArea> areas;  // nested areas at 0,40, after the page's own rows
};

inline constexpr int kPrefPageCount = 9;
inline constexpr int kPrefFirstNumber = 16;
inline constexpr int kPrefLastNumber = 339;

const std::vector<PrefPage>& PreferencesPages();

enum class PrefControlKind : uint8_t {
  Container,
  ScrollArea,
  FormatGroup,
  Label,
  List,
  PictureList,
  Check,
  Text,
  Digits,
  UnitList,
  Slider,
  NumberField,
  ChooserButton,
  ColorButton,
  HexField,
  DatePicker,
};

// One numbered control of the pages, as the walk meets it.
struct PrefControl {
  int number;
  PrefControlKind kind;
  int page;
  int area;  // -1 for the page container and the page's own rows
  const PrefRow* row;  // nullptr for containers
  int rowIndex;  // within its page or area
  int column;  // 0 the label, 1 and 2 the controls left to right; -1 a container
};

// Every control 16..339 in number order.
const std::vector<PrefControl>& PreferencesControls();
// The control of that number, or nullptr outside the pages.
const PrefControl* FindPrefControl(int number);

// The number of a row's control in column 0 (its label), 1 or 2: the row named by its page's key
// and its label key, in the page's own rows or in nested area `area`. Without an area, the row the
// label key names alone on the page. -1 when no row, or more than one, answers.
inline constexpr int kAnyPrefArea = -2;
int PrefNumber(const char* pageKey, const char* labelKey, int column = 1, int area = kAnyPrefArea);
// The main control of the one row with that special handling, or -1.
int PrefSpecialNumber(PrefSpecial special);
// The Preferences' own output-format box, which the main window's box follows after OK.
int PreferencesFormatBox();
