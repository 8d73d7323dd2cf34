#include "app/preferences_window.h"

#include "app/color_choosers.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/preferences_pages.h"
#include "app/preferences_values.h"
#include "app/settings_file.h"
#include "app/themes.h"
#include "app/window_numbers.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/hex_color.h"
#include "core/icon_maps.h"
#include "core/output_formats.h"
#include "core/ui_texts.h"
#include "platform/fonts.h"
#include "platform/gui/open_list_keys.h"
#include "platform/gui/preferences_controls.h"
#include "platform/gui/window_layer.h"
#include "platform/text.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace {

using S = AppSettings;

// `FillPreferencesWindow` loads this slot and `ClosePreferencesWindow` frees it.
constexpr int kTitleFontSlot = 0;

std::string PrefText(const char* key) { return GetUiText("Preferences", key); }

// --- member access ----------------------------------------------------------------------------

template <typename T>
constexpr bool kIsIntMember = std::is_same_v<T, int32_t S::*> || std::is_same_v<T, int8_t S::*> ||
                              std::is_same_v<T, uint8_t S::*>;

// Reads whichever integer type the member pointer has, widened to 64 bits; a text member gives 0.
int64_t MemberInt(const PrefMember& member) {
  return std::visit(
      [](auto m) -> int64_t {
        // This has to be `if constexpr`: with a plain `if`, the branch would also be compiled for
        // the `std::string` member, which does not convert to `int64_t`.
        if constexpr (kIsIntMember<decltype(m)>) return gSettings.*m;
        else return 0;
      },
      member);
}

// Limits the value to the member's own type before narrowing, so 300 stored in an `int8_t` member
// becomes 127 instead of wrapping. A `uint8_t` member is treated as a flag and gets only 0 or 1.
// For a text member nothing is stored.
void StoreInt(const PrefMember& member, int64_t value) {
  std::visit(
      [value](auto m) {
        using M = decltype(m);
        if constexpr (std::is_same_v<M, int32_t S::*>) gSettings.*m = ClampInt(value, INT32_MIN, INT32_MAX);
        else if constexpr (std::is_same_v<M, int8_t S::*>) gSettings.*m = static_cast<int8_t>(ClampInt(value, INT8_MIN, INT8_MAX));
        else if constexpr (std::is_same_v<M, uint8_t S::*>) gSettings.*m = value != 0 ? 1 : 0;
      },
      member);
}

// Returns a reference, so `FillRow` reads through it and `StoreRow` assigns to it. The row's
// member must be a text member; `std::get` throws `std::bad_variant_access` for the integer kinds.
std::string& MemberText(const PrefMember& member) { return gSettings.*std::get<std::string S::*>(member); }

// --- walking the tables -----------------------------------------------------------------------

struct RowNumbers {
  int label = -1;
  int first = -1;   // the row's main control
  int second = -1;  // the control right of it, or -1
};

// Derives a row's control numbers from its label: label 168 gives main control 169 and, if 170
// belongs to the same row in column 2, second control 170. Otherwise 170 would be the start of
// something else and `second` stays -1. The table must therefore hold the main control directly
// after its label.
RowNumbers NumbersOf(const PrefControl& labelControl) {
  RowNumbers n;
  n.label = labelControl.number;
  const PrefControl* first = FindPrefControl(n.label + 1);
  const PrefControl* second = FindPrefControl(n.label + 2);
  n.first = n.label + 1;
  if (second && second->row == first->row && second->column == 2) n.second = n.label + 2;
  return n;
}

// Every row with its numbers, in page order.
template <typename Fn>
void ForEachRow(Fn&& fn) {
  for (const PrefControl& control : PreferencesControls()) {
    // Only the label entry triggers the call, so the row's other table entries do not cause it to
    // be handled again.
    if (control.kind == PrefControlKind::Label) fn(*control.row, NumbersOf(control), control);
  }
}

// The page container of a page and the area control of (page, area).
int ContainerNumber(int page, int area) {
  // Containers are the entries without a row; an area of -1 asks for the page itself. The -1
  // returned when nothing matches is also the value that `ControlParent` uses here for the window
  // itself.
  for (const PrefControl& control : PreferencesControls()) {
    if (control.page == page && control.area == area && control.row == nullptr) return control.number;
  }
  return -1;
}

// Null for a control that lies directly on its page. `FillRow` and `ShowFormatGroups` use the
// result unchecked, so bit depth rows and format groups must belong to an area.
const PrefArea* AreaOf(const PrefControl& control) {
  if (control.area < 0) return nullptr;
  return &PreferencesPages()[control.page].areas[control.area];
}

// --- building ---------------------------------------------------------------------------------

void BuildRow(const PrefRow& row, const RowNumbers& n, ControlParent in, int rowIndex) {
  const int y = 10 + 30 * rowIndex;
  CreateLabel(n.label, in, 10, y + 3, 160, 20, PrefText(row.labelKey));
  switch (row.kind) {
    case PrefRowKind::List: CreateComboBox(n.first, in, 170, y, 240, 21); break;
    case PrefRowKind::PictureList: CreateComboBox(n.first, in, 170, y, 240, 21, kComboImages); break;
    case PrefRowKind::ListChooser:
      CreateComboBox(n.first, in, 170, y, 214, 21);
      CreateButton(n.second, in, 389, y - 1, 22, 22, "...");
      break;
    case PrefRowKind::ColorBox:
      CreateComboBox(n.first, in, 170, y, 214, 21, kComboImages);
      CreateButton(n.second, in, 389, y - 1, 22, 22, "...");
      break;
    case PrefRowKind::Check: CreateCheckBox(n.first, in, 170, y, 240, 20, ""); break;
    case PrefRowKind::Text: CreateTextField(n.first, in, 170, y, 240, 20, ""); break;
    case PrefRowKind::TextChooser:
      CreateTextField(n.first, in, 170, y, 214, 20, "");
      CreateButton(n.second, in, 389, y - 1, 22, 22, "...");
      break;
    case PrefRowKind::NumberUnit:
      CreateTextField(n.first, in, 170, y, 160, 20, "", kTextDigitsOnly);
      CreateComboBox(n.second, in, 340, y - 1, 70, 21, kComboFitItems);
      break;
    case PrefRowKind::SliderPair:
      CreateSlider(n.first, in, 170, y, 170, 20, row.pair.sliderMin, row.pair.sliderMax);
      CreateSpinField(n.second, in, 340, y, 70, 20, row.pair.numberMin, row.pair.numberMax);
      WatchEditingEnd(n.second);
      break;
    case PrefRowKind::ColorButton:
      CreateImageButton(n.first, in, 170, y - 1, 44, 22, -1, PrefText(row.labelKey));
      CreateTextField(n.second, in, 220, y, 190, 20, "", kTextReadOnly);
      break;
    case PrefRowKind::Date:
      CreateDatePicker(n.first, in, 170, y, 240, 21, "%yyyy/%mm/%dd %hh:%ii");
      LimitDateRange(n.first, kDateValueMin, kDateValueMax);
      break;
  }
  NameControlByLabel(n.label, n.first);
  if (n.second >= 0) NameControlByLabel(n.label, n.second);
}

// Creates everything in one pass in table order. Children name their parent by number, so a page
// container has to come before its areas, and an area before its rows.
void BuildPages() {
  const std::vector<PrefPage>& pages = PreferencesPages();
  for (const PrefControl& control : PreferencesControls()) {
    if (control.row) {
      // `BuildRow` creates the complete row when its label comes up, so the entries for the row's
      // other controls are skipped.
      if (control.kind != PrefControlKind::Label) continue;
      const int parent = ContainerNumber(control.page, control.area);
      BuildRow(*control.row, NumbersOf(control), {kPreferencesWindow, parent}, control.rowIndex);
      continue;
    }
    const PrefPage& page = pages[control.page];
    if (control.area < 0) {
      const ControlParent window{kPreferencesWindow, -1};
      if (page.scroll) {
        CreateScrollArea(control.number, window, 140, 50, 450, 255, page.innerWidth,
                         page.innerHeight, 10);
      } else {
        CreateContainer(control.number, window, 140, 50, 450, 255);
      }
      // Pages share one rectangle, so each starts hidden and `ShowPreferencesPage` reveals one of
      // them.
      ShowControl(control.number, false);
      continue;
    }
    const PrefArea& area = page.areas[control.area];
    const ControlParent in{kPreferencesWindow, ContainerNumber(control.page, -1)};
    // An area starts 40 below the page top, which leaves space for one row above it, such as the
    // list that selects the area; 40 + 215 fills the page height of 255. Areas of one page cover
    // the same rectangle, so the showing rules decide which of them is visible.
    if (area.kind == PrefAreaKind::Scroll) {
      CreateScrollArea(control.number, in, 0, 40, 450, 215, area.innerWidth, area.innerHeight, 10);
    } else {
      CreateContainer(control.number, in, 0, 40, 450, 215);
    }
  }
}

void BuildFrame() {
  const ControlParent window{kPreferencesWindow, -1};
  CreateTreeList(kPrefPageList, window, 10, 10, 120, 295, kTreeLines | kTreeAlwaysShowSelection);
  CreateContainer(kPrefTitleStrip, window, 140, 10, 450, 30, kContainerBorder);
  SetControlColors(kPrefTitleStrip, -1, 0xFFFFFF);
  CreateLabel(kPrefTitleLabel, window, 150, 17, 330, 20, "");
  SetControlColors(kPrefTitleLabel, -1, 0xFFFFFF);
}

void BuildButtons() {
  const ControlParent window{kPreferencesWindow, -1};
  CreateButton(kPrefDefaultsButton, window, 10, 315, 80, 25, GetUiText("Dialog", "Defaults"));
  CreateButton(kPrefOkButton, window, 420, 315, 80, 25, GetUiText("Dialog", "OK"));
  CreateButton(kPrefCancelButton, window, 510, 315, 80, 25, GetUiText("Dialog", "Cancel"));
}

// --- lists ------------------------------------------------------------------------------------

void FillListItems(int list, const PrefRow& row) {
  ClearControlItems(list);
  for (size_t i = 0; i < row.items.size(); ++i) {
    const int index = AddControlItem(list, static_cast<int>(i), PrefText(row.items[i]));
    // Positions beyond `itemData` get their own index as data: with two data values and three
    // items, the third gets 2. For plain list rows `StoreRow` saves the selected index and not
    // this data, so changing the order of `row.items` changes what already saved settings mean.
    SetControlItemData(list, index, i < row.itemData.size() ? row.itemData[i] : static_cast<int64_t>(i));
  }
}

// A stored index outside the list selects nothing (OK then stores -1).
void SelectIndex(int list, int64_t index) {
  SetControlState(list, index >= 0 && index < CountControlItems(list) ? index : -1);
}

// The input format list: upper-case extensions with the "New" picture, item data the position in
// the extension list; the stored extension (exact) is selected, else the first item.
void FillFormatList(int list, const std::vector<std::string>& extensions, const std::string& stored) {
  ClearControlItems(list);
  const int picture = FindIconSlot(MenuIconMap, "New");
  int selected = -1;
  for (size_t i = 0; i < extensions.size(); ++i) {
    if (extensions[i].empty()) continue;
    // Skipped empty extensions make the item index differ from `i`: for "bmp", "", "png" the last
    // one becomes item 1 with data 2. That is why the returned index is used and the position is
    // kept as item data.
    const int index = AddControlItem(list, static_cast<int>(i), ToUpperAscii(extensions[i]), picture);
    SetControlItemData(list, index, static_cast<int64_t>(i));
    // If an extension occurs twice, the first match stays selected.
    if (extensions[i] == stored && selected < 0) selected = index;
  }
  SetControlState(list, selected >= 0 ? selected : (CountControlItems(list) > 0 ? 0 : -1));
}

// The extension the list's selection stands for; empty when nothing valid is selected.
std::string ChosenFormat(int list, const std::vector<std::string>& extensions) {
  const int64_t index = GetControlState(list);
  if (index < 0 || index >= CountControlItems(list)) return {};
  // The data is a position in `extensions`, so the caller must pass the vector the list was filled
  // from. The output format list is read this way too, which means `FillOutputFormatCombo` has to
  // attach the same kind of data.
  const int64_t data = GetControlItemData(list, static_cast<int>(index));
  if (data < 0 || data >= static_cast<int64_t>(extensions.size())) return {};
  return extensions[static_cast<size_t>(data)];
}

// Item 0 is the automatic choice and stands for 0; the others show the depths the format allows.
// With depths 8 and 24, a stored 24 selects item 2, and `StoreRow` later reads the number back
// from the item text. A stored 16 matches nothing, leaves the list without a selection and is
// stored as 0 on OK.
void FillBppList(int list, const std::string& extension, int32_t value) {
  ClearControlItems(list);
  AddControlItem(list, 0, PrefText("Auto"));
  int selected = value == 0 ? 0 : -1;
  if (const OutputFormat* format = FindOutputFormat(extension)) {
    for (int32_t depth : format->allowedDepths) {
      const int index = AddControlItem(list, -1, std::to_string(depth));
      if (depth == value) selected = index;
    }
  }
  SetControlState(list, selected);
}

// The format groups of a page: the one of the chosen format shown, the others hidden.
void ShowFormatGroups(int page, int list, const std::vector<std::string>& extensions) {
  const std::string chosen = ChosenFormat(list, extensions);
  for (const PrefControl& control : PreferencesControls()) {
    if (control.page != page || control.kind != PrefControlKind::FormatGroup) continue;
    // The test for an empty choice hides all groups when no format is selected, even a group whose
    // own format is empty.
    ShowControl(control.number, !chosen.empty() && chosen == AreaOf(control)->format);
  }
}

// The format groups of the page of a format list.
void ShowFormatGroupsOf(const PrefControl& list) {
  const bool input = list.row->special == PrefSpecial::InputFormat;
  ShowFormatGroups(list.page, list.number, input ? InputExtensionList : OutputExtensionList);
}

void FillThemeList(int list) {
  ClearControlItems(list);
  const std::vector<std::string> keys = SortedThemeKeys();
  if (keys.empty()) {
    AddControlItem(list, 0, PrefText("None"));
    SetControlState(list, 0);
    return;
  }
  // Every theme is listed, by its key when it has no display name, so item p is always the key
  // that GetSortedThemeKey(p) gives.
  int selected = 0;
  // A stored theme that is not among the keys leaves item 0 selected. OK then stores that first
  // theme and, because it differs from the old key, requests an interface change.
  for (size_t p = 0; p < keys.size(); ++p) {
    std::string name;
    for (const ThemeEntry& theme : ThemeMap) {
      if (theme.key == keys[p]) name = theme.displayName;
    }
    AddControlItem(list, static_cast<int>(p), name.empty() ? keys[p] : name);
    SetControlItemData(list, static_cast<int>(p), static_cast<int64_t>(p));
    if (keys[p] == gSettings.uiTheme) selected = static_cast<int>(p);
  }
  SetControlState(list, selected);
}

std::string ChosenThemeKey(int list) {
  const int64_t index = GetControlState(list);
  // The limit keeps the cast below from wrapping: index 128 would otherwise turn into -128.
  if (index < 0 || index > INT8_MAX) return {};
  return GetSortedThemeKey(static_cast<int8_t>(index));
}

std::vector<std::string> FontFields() { return SplitTrimmedFields(gSettings.wmFonts, ','); }

void FillFontList(int box) {
  if (gSettings.wmFonts.empty()) gSettings.wmFonts = gSettings.wmFont;
  ClearControlItems(box);
  for (const std::string& font : FontFields()) AddControlItem(box, -1, font);
  SetControlState(box, 0);
}

void SelectFontByName(int box, const std::string& name) {
  const int count = CountControlItems(box);
  for (int i = 0; i < count; ++i) {
    if (EqualsIgnoreCaseAscii(GetControlItemText(box, i), name)) {
      SetControlState(box, i);
      return;
    }
  }
}

// --- slider pairs -----------------------------------------------------------------------------

// Both controls of a pair take the value; the field's text is rewritten unless the user is still
// typing a text that is left alone until editing ends.
void SetPairValue(const PrefRow& row, const RowNumbers& n, int32_t value, bool writeText) {
  value = ClampInt(value, row.pair.numberMin, row.pair.numberMax);
  // The slider runs on a shifted scale: with an offset of 100, the value -20 puts it at 80, and
  // `HandlePairEvent` subtracts the offset again to get -20 back.
  SetControlState(n.first, value + row.pair.sliderOffset);
  if (!writeText) {
    SetSpinValueKeepingText(n.second, value);
    return;
  }
  SetControlState(n.second, value);
  // The pair works in whole numbers. For gamma these are hundredths, as the division in `StoreRow`
  // shows, so its text needs a form of its own.
  SetControlText(n.second, row.special == PrefSpecial::Gamma ? GammaText(value) : std::to_string(value));
}

void HandlePairEvent(const PrefControl& control, int type) {
  const PrefRow& row = *control.row;
  // Counting back by the column finds the label from either control: number 21 in column 2 gives
  // label 19, slider 20 and field 21.
  const RowNumbers n{control.number - control.column, control.number - control.column + 1,
                     control.number - control.column + 2};
  const bool gamma = row.special == PrefSpecial::Gamma;
  if (control.column == 1) {
    // Nobody is typing while the slider moves, so the field text is rewritten each time.
    SetPairValue(row, n, static_cast<int32_t>(GetControlState(n.first)) - row.pair.sliderOffset, true);
    return;
  }
  if (type == kTypeUp || type == kTypeDown) {
    // The field has already stepped its value within its range; its text follows the pair's form.
    SetPairValue(row, n, ClampInt(GetControlState(n.second), row.pair.numberMin, row.pair.numberMax), true);
    return;
  }
  const std::string text = GetControlText(n.second);
  const bool editingEnded = type == kTypeEditEnd;
  if (gamma) {
    const int32_t value = ReadGammaText(text);
    // The value is not limited here because `SetPairValue` does it. Text that `KeepTypedGammaText`
    // accepts stays as typed until editing ends, while the slider already follows it.
    SetPairValue(row, n, value, editingEnded || !KeepTypedGammaText(text));
    return;
  }
  const int32_t value = ReadFieldNumber(text);
  const bool keep = !editingEnded && KeepTypedNumberText(text, row.pair.numberMin);
  // With a maximum of 100, a typed "150" becomes 100; the text then differs from "100" and is
  // rewritten, unless `keep` holds it back until editing ends.
  const int32_t clamped = ClampInt(value, row.pair.numberMin, row.pair.numberMax);
  // Text that already reads as the clamped value is left as typed, so the cursor stays put.
  const bool same = text == std::to_string(clamped);
  SetPairValue(row, n, clamped, !keep && !same);
}

// --- enabling and showing rules ----------------------------------------------------------------

// Every control of each row the rule names, in the governing row's own page or area; or the
// nested area the rule names.
void ApplyRule(const PrefRule& rule, const PrefControl& governing, bool on) {
  auto apply = [&rule, on](int number) {
    if (rule.action == PrefRuleAction::Enable) EnableControl(number, on);
    else ShowControl(number, on);
  };
  if (rule.area >= 0) {
    apply(ContainerNumber(governing.page, rule.area));
    return;
  }
  for (const char* key : rule.rows) {
    for (const PrefControl& control : PreferencesControls()) {
      if (control.row != nullptr && control.page == governing.page && control.area == governing.area &&
          std::string_view(control.row->labelKey) == key) {
        apply(control.number);
      }
    }
  }
}

void ApplyRules(const PrefControl& governing) {
  const int64_t state = GetControlState(governing.number);
  for (const PrefRule& rule : governing.row->rules) {
    ApplyRule(rule, governing, std::find(rule.states.begin(), rule.states.end(), state) != rule.states.end());
  }
}

void ApplyEnablingRules() {
  for (const PrefControl& control : PreferencesControls()) {
    if (control.column != 1) continue;
    const PrefSpecial special = control.row->special;
    if (special == PrefSpecial::InputFormat || special == PrefSpecial::OutputFormat) ShowFormatGroupsOf(control);
    ApplyRules(control);
  }
}

// --- fill and store ---------------------------------------------------------------------------

void FillRow(const PrefRow& row, const RowNumbers& n, const PrefControl& label) {
  switch (row.special) {
    case PrefSpecial::Language:
      ClearControlItems(n.first);
      AddControlItem(n.first, 0, "English");
      SetControlState(n.first, 0);
      return;
    case PrefSpecial::Theme: FillThemeList(n.first); return;
    case PrefSpecial::InputFormat:
      FillFormatList(n.first, InputExtensionList, gSettings.inputFormat);
      return;
    case PrefSpecial::OutputFormat: FillOutputFormatCombo(n.first, false); return;
    case PrefSpecial::Bpp:
      FillBppList(n.first, AreaOf(label)->format, static_cast<int32_t>(MemberInt(row.member)));
      return;
    case PrefSpecial::Gamma: {
      const int32_t value = GammaFieldValue(gSettings.imageGamma);
      SetPairValue(row, n, value, true);
      return;
    }
    case PrefSpecial::Font:
      FillFontList(n.first);
      SelectFontByName(n.first, gSettings.wmFont);
      return;
    case PrefSpecial::FixedItem:
      FillListItems(n.first, row);
      SetControlState(n.first, 0);
      return;
    case PrefSpecial::None:
    case PrefSpecial::IconSize: break;
  }
  switch (row.kind) {
    case PrefRowKind::List:
    case PrefRowKind::PictureList:
    case PrefRowKind::ListChooser:
      FillListItems(n.first, row);
      SelectIndex(n.first, MemberInt(row.member));
      break;
    case PrefRowKind::Check: SetControlState(n.first, MemberInt(row.member) != 0 ? 1 : 0); break;
    case PrefRowKind::Text:
    case PrefRowKind::TextChooser: SetControlText(n.first, MemberText(row.member)); break;
    case PrefRowKind::NumberUnit: {
      SetControlText(n.first, std::to_string(MemberInt(row.member)));
      ClearControlItems(n.second);
      for (size_t i = 0; i < row.items.size(); ++i) AddControlItem(n.second, -1, PrefText(row.items[i]));
      SelectIndex(n.second, row.unitMember ? gSettings.*row.unitMember : 0);
      break;
    }
    case PrefRowKind::SliderPair:
      SetPairValue(row, n, ClampInt(MemberInt(row.member), row.pair.numberMin, row.pair.numberMax), true);
      break;
    case PrefRowKind::ColorButton: {
      const uint32_t color = HexToRGB(MemberText(row.member));
      SetColorButton(n.first, color);
      SetColorText(n.second, color);
      break;
    }
    case PrefRowKind::ColorBox:
      FillColorCombo(n.first, gSettings.*row.colorList);
      SelectComboItemByData(n.first, HexToRGB(MemberText(row.member)));
      break;
    case PrefRowKind::Date: SetControlState(n.first, MemberInt(row.member)); break;
  }
}

// Records in `gJob.interfaceChange` what `ApplyInterfaceChanges` has to deal with: 1 for a new
// theme, 2 for a new size. The comparisons must come before the assignments, which overwrite the
// old values.
void StoreInterfaceRow(const PrefRow& row, const RowNumbers& n) {
  if (row.special == PrefSpecial::Theme) {
    const std::string key = ChosenThemeKey(n.first);
    if (key != gSettings.uiTheme) gJob.interfaceChange = 1;
    gSettings.uiTheme = key;
  } else {
    const int32_t size = static_cast<int32_t>(GetControlState(n.first));
    // A theme change outranks a size change: 1 is not replaced by 2 here, while the theme branch
    // replaces 2 by 1. The result is the same whichever row is stored first.
    if (size != gSettings.uiSize && gJob.interfaceChange != 1) gJob.interfaceChange = 2;
    gSettings.uiSize = size;
  }
}

void StoreRow(const PrefRow& row, const RowNumbers& n) {
  switch (row.special) {
    case PrefSpecial::Language: gSettings.language = "en"; return;
    case PrefSpecial::Theme:
    case PrefSpecial::IconSize: StoreInterfaceRow(row, n); return;
    case PrefSpecial::InputFormat: {
      // With nothing (valid) selected the stored format stays: an empty selection is no format.
      const std::string chosen = ChosenFormat(n.first, InputExtensionList);
      if (!chosen.empty()) gSettings.inputFormat = chosen;
      return;
    }
    case PrefSpecial::OutputFormat: {
      const std::string chosen = ChosenFormat(n.first, OutputExtensionList);
      if (!chosen.empty()) gSettings.outputFormat = chosen;
      return;
    }
    case PrefSpecial::Bpp: {
      const int64_t index = GetControlState(n.first);
      // An index below 1 covers both the automatic item and no selection, and either is stored as
      // 0.
      StoreInt(row.member, index < 1 ? 0 : ReadFieldNumber(GetControlItemText(n.first, static_cast<int>(index))));
      return;
    }
    case PrefSpecial::Gamma:
      // The field holds hundredths, so 220 is stored as 2.2.
      gSettings.imageGamma = static_cast<float>(GetControlState(n.second)) / 100.0f;
      return;
    case PrefSpecial::Font: gSettings.wmFont = GetControlText(n.first); return;
    case PrefSpecial::FixedItem: return;
    case PrefSpecial::None: break;
  }
  switch (row.kind) {
    case PrefRowKind::List:
    case PrefRowKind::PictureList:
    case PrefRowKind::ListChooser:
    // For lists the state is the selected index, or -1 when nothing is selected; for check boxes
    // it ends up as 0 or 1.
    case PrefRowKind::Check: StoreInt(row.member, GetControlState(n.first)); break;
    case PrefRowKind::Text:
    case PrefRowKind::TextChooser: MemberText(row.member) = RemoveControlChars(GetControlText(n.first)); break;
    case PrefRowKind::NumberUnit:
      StoreInt(row.member, ReadFieldNumber(GetControlText(n.first)));
      if (row.unitMember) gSettings.*row.unitMember = static_cast<int8_t>(GetControlState(n.second));
      break;
    case PrefRowKind::SliderPair: StoreInt(row.member, GetControlState(n.second)); break;
    case PrefRowKind::ColorButton: MemberText(row.member) = ColorToHex(GetControlColor(n.second)); break;
    case PrefRowKind::ColorBox: {
      const int64_t color = GetComboColor(n.first);
      // A negative result is not a colour and is stored as 0, which is black.
      MemberText(row.member) = ColorToHex(color < 0 ? 0 : static_cast<uint32_t>(color));
      break;
    }
    case PrefRowKind::Date: StoreInt(row.member, ClampDateValue(GetControlState(n.first))); break;
  }
}

// The colour correction flag is derived from values the rows have just stored, so it is set last.
// Comparing the gamma exactly with 1.0 works because a field value of 100 divided by 100 gives
// exactly 1.
void StoreAllPages() {
  // Rows on hidden pages and disabled rows are stored as well, so options that are switched off
  // keep their values.
  ForEachRow([](const PrefRow& row, const RowNumbers& n, const PrefControl&) { StoreRow(row, n); });
  // Colour correction runs only when one of its values is away from neutral.
  gSettings.doImageColorCorrection = (gSettings.imageBrightness != 0 || gSettings.imageContrast != 0 ||
                                      gSettings.imageGamma != 1.0f || gSettings.imageInvert != 0)
                                         ? 1
                                         : 0;
}

// --- choosers ---------------------------------------------------------------------------------

void ChooseWatermarkFont(int box) {
  const int sizeField = PrefNumber("Watermark", "Font Size");
  const int styleList = PrefNumber("Watermark", "Font Style");
  FontChoice font;
  font.family = GetControlText(box);
  font.points = ReadFieldNumber(GetControlText(sizeField));
  if (!FontDialog(kPreferencesWindow, font)) return;
  // Qt names a family found under several foundries "C059 [UKWN]"; fontconfig knows it as "C059".
  std::string family = font.family;
  const size_t foundry = family.rfind(" [");
  if (foundry != std::string::npos && !family.empty() && family.back() == ']') family.resize(foundry);
  std::string name;
  for (char c : family) {
    if (c != ',') name += c;
  }
  font.points = std::max(font.points, 1);
  bool known = false;
  for (const std::string& field : FontFields()) known |= EqualsIgnoreCaseAscii(field, name);
  if (!known) {
    AddControlItem(box, -1, name);
    gSettings.wmFonts += "," + name;
  }
  SelectFontByName(box, name);
  SetControlText(sizeField, std::to_string(font.points));
  SelectComboItemByData(styleList, font.flags & (kFontBold | kFontItalic));
}

void SelectWatermarkImage(int field) {
  const std::string formats[][2] = {
      {"JPEG File", "*.jpg;*.jpeg;*.jpe;*.jif"},
      {"Portable Network Graphics", "*.png"},
      {"Windows or OS/2 Bitmap", "*.bmp;*.rle;*.dib"},
  };
  std::string all;
  std::string entries;
  for (const auto& format : formats) {
    all += (all.empty() ? "" : ";") + format[1];
    entries += "|" + format[0] + "|" + format[1];
  }
  const std::string filter = GetUiText("Dialog", "All Supported Files") + "|" + all + entries + "|" +
                             GetUiText("Dialog", "All Files") + " (*.*)|*.*";
  const std::vector<std::string> chosen =
      OpenFileDialog(kPreferencesWindow, GetUiText("Dialog", "Select Watermark Image"),
                     TrimBlanks(GetControlText(field)), filter, 0, false);
  if (chosen.empty()) return;
  SetControlText(field, chosen.front());
  // A double click on the chosen file can leave its second click behind for the page.
  (void)WaitWindowEvent(2);
}

void ClosePreferencesWindow() {
  // Loading the title font may have failed during the fill, so the slot is freed only if it is in
  // use.
  if (IsUiFontLoaded(kTitleFontSlot)) FreeUiFont(kTitleFontSlot);
  CloseOverMainWindow(kPreferencesWindow);
}

// The order matters: storing reads the controls and sets `interfaceChange`, and
// `ApplyInterfaceChanges` uses the output format list, so the window must stay open until both are
// done.
void PressOk() {
  StoreAllPages();
  SaveSettings();
  ApplyInterfaceChanges();
  ClosePreferencesWindow();
}

void PressDefaults() {
  if (!AskResetToDefaults()) return;
  // The flag compares the defaults with what is in effect now, not with the page's unsaved
  // choices: a theme picked but not confirmed has not been loaded.
  const int32_t oldSize = gSettings.uiSize;
  const std::string oldTheme = gSettings.uiTheme;
  SetDefaultSettings(0);
  if (gSettings.uiSize != oldSize) gJob.interfaceChange = 2;
  if (gSettings.uiTheme != oldTheme) gJob.interfaceChange = 1;
  FillOutputFormatCombo(PreferencesFormatBox(), false);
  // The default list of recent folders is empty, and filling the box from an empty list keeps it.
  ForgetOutputFolders();
  SaveSettings();
  ApplyInterfaceChanges();
  ClosePreferencesWindow();
}

// The "..." button of a row, and the colour button of a colour pair.
void HandleChooser(const PrefControl& control) {
  const PrefRow& row = *control.row;
  const RowNumbers n = NumbersOf(*FindPrefControl(control.number - control.column));
  if (control.kind == PrefControlKind::ColorButton) {
    PickButtonColor(n.first, n.second, GetControlColor(n.second));
  } else if (row.kind == PrefRowKind::ColorBox) {
    AddCustomColor(n.first, gSettings.*row.colorList, static_cast<uint32_t>(GetComboColor(n.first)));
  } else if (row.kind == PrefRowKind::TextChooser) {
    SelectWatermarkImage(n.first);
  } else if (row.special == PrefSpecial::Font) {
    ChooseWatermarkFont(n.first);
  }
}

void HandleControl(int number, int type) {
  switch (number) {
    case kPrefPageList: ShowPreferencesPage(static_cast<int>(GetControlState(kPrefPageList))); return;
    case kPrefDefaultsButton: PressDefaults(); return;
    case kPrefOkButton: PressOk(); return;
    case kPrefCancelButton: ClosePreferencesWindow(); return;
    default: break;
  }
  const PrefControl* control = FindPrefControl(number);
  if (control == nullptr || control->row == nullptr) return;
  switch (control->kind) {
    case PrefControlKind::Slider:
    case PrefControlKind::NumberField: HandlePairEvent(*control, type); return;
    case PrefControlKind::ChooserButton:
    case PrefControlKind::ColorButton: HandleChooser(*control); return;
    default: break;
  }
  if (control->column != 1) return;
  const PrefSpecial special = control->row->special;
  if (special == PrefSpecial::InputFormat || special == PrefSpecial::OutputFormat) ShowFormatGroupsOf(*control);
  ApplyRules(*control);
}

}  // namespace

void OpenPreferencesWindow() {
  if (!OpenWindow(kPreferencesWindow, 0, 0, 600, 350, PrefText("Title"),
                  kWindowCloseBox | kWindowHidden | kWindowCentered, kMainWindow)) {
    return;
  }
  BuildFrame();
  BuildPages();
  BuildButtons();
  AddShortcut(kPreferencesWindow, kKeyEscape, kPrefCancelButton);
  KeepEscapeForOpenLists();
  FillPreferencesWindow();
  ShowOverMainWindow(kPreferencesWindow);
  SetActiveControl(kPrefPageList);
}

void FillPreferencesWindow() {
  const std::vector<PrefPage>& pages = PreferencesPages();
  ClearControlItems(kPrefPageList);
  for (int p = 0; p < kPrefPageCount; ++p) AddControlItem(kPrefPageList, p, PrefText(pages[p].nameKey));
  const int start = gJob.preferencesStartPage >= 0 && gJob.preferencesStartPage < kPrefPageCount
                        ? gJob.preferencesStartPage
                        : 0;
  SetControlState(kPrefPageList, start);
  if (LoadUiFont(kTitleFontSlot, "MS Shell Dlg", 10, kFontBold)) SetControlFont(kPrefTitleLabel, kTitleFontSlot);
  ForEachRow([](const PrefRow& row, const RowNumbers& n, const PrefControl& label) { FillRow(row, n, label); });
  ApplyEnablingRules();
  ShowPreferencesPage(start);
  gJob.preferencesStartPage = 0;
}

void HandlePreferencesEvent(const WindowEvent& event) {
  // Events that arrive after the window has closed are dropped, because the handlers below read
  // its controls.
  if (!IsWindowOpen(kPreferencesWindow)) return;
  switch (event.kind) {
    case kEventClose: ClosePreferencesWindow(); return;
    case kEventCommand:
    // Shortcut commands and control events carry the same numbers, so one function serves both.
    case kEventControl: HandleControl(event.source, event.type); return;
    default: return;
  }
}

void ShowPreferencesPage(int page) {
  if (page < 0 || page >= kPrefPageCount) return;
  SetControlText(kPrefTitleLabel, PrefText(PreferencesPages()[page].nameKey));
  for (int p = 0; p < kPrefPageCount; ++p) ShowControl(ContainerNumber(p, -1), p == page);
}

bool AskResetToDefaults() {
  return AskQuestion(kPreferencesWindow, GetUiText("Msg", "Reset to Defaults"),
                     GetUiText("Msg", "Ask reset to defaults"));
}

std::string RemoveControlChars(const std::string& text) {
  if (text.empty()) return text;
  std::string out;
  for (char c : TrimBlanks(text)) {
    // The characters are dropped and not replaced by a blank, so "a", TAB, "b" becomes "ab".
    if (c != '\t' && c != '\r' && c != '\n') out += c;
  }
  return out;
}
