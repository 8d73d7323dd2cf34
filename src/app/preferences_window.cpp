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
#include <type_traits>

namespace {

using S = AppSettings;

constexpr int kPreferencesOutputFormatList = kPreferencesFormatBox;  // ApplyInterfaceChanges reads it
constexpr int kTitleFontSlot = 0;

// Controls with handling of their own.
constexpr int kInputFormatList = 30;
constexpr int kRawLoadList = 45;
constexpr int kRotationCheck = 162;
constexpr int kResizeCheck = 172;
constexpr int kThresholdCheck = 204;
constexpr int kDitherCheck = 209;
constexpr int kFrameTypeList = 214;
constexpr int kFrameArea = 215;
constexpr int kWatermarkTypeList = 245;
constexpr int kTextArea = 246;
constexpr int kFontBox = 250;
constexpr int kFontButton = 251;
constexpr int kFontSizeField = 253;
constexpr int kFontColorBox = 259;
constexpr int kFontColorButton = 260;
constexpr int kFontStyleList = 262;
constexpr int kBackColorBox = 276;
constexpr int kBackColorButton = 277;
constexpr int kTextSizeList = 295;
constexpr int kImageArea = 299;
constexpr int kImageField = 301;
constexpr int kImageButton = 302;
constexpr int kImageSizeList = 322;
constexpr int kTimestampList = 330;
constexpr int kTimestampLabel = 331;
constexpr int kTimestampPicker = 332;

// Colour buttons and their hexadecimal fields.
constexpr int kColorButtons[][2] = {{169, 170}, {229, 230}, {232, 233}, {235, 236}, {238, 239}};

std::string PrefText(const char* key) { return GetUiText("Preferences", key); }

// --- member access ----------------------------------------------------------------------------

template <typename T>
constexpr bool kIsIntMember = std::is_same_v<T, int32_t S::*> || std::is_same_v<T, int8_t S::*> ||
                              std::is_same_v<T, uint8_t S::*>;

int64_t MemberInt(const PrefMember& member) {
  return std::visit(
      [](auto m) -> int64_t {
        if constexpr (kIsIntMember<decltype(m)>) return gSettings.*m;
        else return 0;
      },
      member);
}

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

std::string& MemberText(const PrefMember& member) { return gSettings.*std::get<std::string S::*>(member); }

// --- walking the tables -----------------------------------------------------------------------

struct RowNumbers {
  int label = -1;
  int first = -1;   // the row's main control
  int second = -1;  // the control right of it, or -1
};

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
    if (control.kind == PrefControlKind::Label) fn(*control.row, NumbersOf(control), control);
  }
}

// The page container of a page and the area control of (page, area).
int ContainerNumber(int page, int area) {
  for (const PrefControl& control : PreferencesControls()) {
    if (control.page == page && control.area == area && control.row == nullptr) return control.number;
  }
  return -1;
}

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
      CreateComboBox(n.second, in, 340, y - 1, 70, 21);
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
}

void BuildPages() {
  const std::vector<PrefPage>& pages = PreferencesPages();
  for (const PrefControl& control : PreferencesControls()) {
    if (control.row) {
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
      ShowControl(control.number, false);
      continue;
    }
    const PrefArea& area = page.areas[control.area];
    const ControlParent in{kPreferencesWindow, ContainerNumber(control.page, -1)};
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
    const int index = AddControlItem(list, static_cast<int>(i), ToUpperAscii(extensions[i]), picture);
    SetControlItemData(list, index, static_cast<int64_t>(i));
    if (extensions[i] == stored && selected < 0) selected = index;
  }
  SetControlState(list, selected >= 0 ? selected : (CountControlItems(list) > 0 ? 0 : -1));
}

// The extension the list's selection stands for; empty when nothing valid is selected.
std::string ChosenFormat(int list, const std::vector<std::string>& extensions) {
  const int64_t index = GetControlState(list);
  if (index < 0 || index >= CountControlItems(list)) return {};
  const int64_t data = GetControlItemData(list, static_cast<int>(index));
  if (data < 0 || data >= static_cast<int64_t>(extensions.size())) return {};
  return extensions[static_cast<size_t>(data)];
}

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
    ShowControl(control.number, !chosen.empty() && chosen == AreaOf(control)->format);
  }
}

void ShowInputOptions() { ShowFormatGroups(2, kInputFormatList, InputExtensionList); }
void ShowOutputOptions() { ShowFormatGroups(3, kPreferencesOutputFormatList, OutputExtensionList); }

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
  if (index < 0 || index > INT8_MAX) return {};
  return GetSortedThemeKey(static_cast<int8_t>(index));
}

std::vector<std::string> FontFields() { return SplitTrimmedFields(gSettings.wmFonts, ','); }

void FillFontList() {
  if (gSettings.wmFonts.empty()) gSettings.wmFonts = gSettings.wmFont;
  ClearControlItems(kFontBox);
  for (const std::string& font : FontFields()) AddControlItem(kFontBox, -1, font);
  SetControlState(kFontBox, 0);
}

void SelectFontByName(const std::string& name) {
  const int count = CountControlItems(kFontBox);
  for (int i = 0; i < count; ++i) {
    if (EqualsIgnoreCaseAscii(GetControlItemText(kFontBox, i), name)) {
      SetControlState(kFontBox, i);
      return;
    }
  }
}

// --- slider pairs -----------------------------------------------------------------------------

// Both controls of a pair take the value; the field's text is rewritten unless the user is still
// typing a text that is left alone until editing ends.
void SetPairValue(const PrefRow& row, const RowNumbers& n, int32_t value, bool writeText) {
  value = ClampInt(value, row.pair.numberMin, row.pair.numberMax);
  SetControlState(n.first, value + row.pair.sliderOffset);
  if (!writeText) {
    SetSpinValueKeepingText(n.second, value);
    return;
  }
  SetControlState(n.second, value);
  SetControlText(n.second, row.special == PrefSpecial::Gamma ? GammaText(value) : std::to_string(value));
}

void HandlePairEvent(const PrefControl& control, int type) {
  const PrefRow& row = *control.row;
  const RowNumbers n{control.number - control.column, control.number - control.column + 1,
                     control.number - control.column + 2};
  const bool gamma = row.special == PrefSpecial::Gamma;
  if (control.column == 1) {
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
    SetPairValue(row, n, value, editingEnded || !KeepTypedGammaText(text));
    return;
  }
  const int32_t value = ReadFieldNumber(text);
  const bool keep = !editingEnded && KeepTypedNumberText(text, row.pair.numberMin);
  const int32_t clamped = ClampInt(value, row.pair.numberMin, row.pair.numberMax);
  // Text that already reads as the clamped value is left as typed, so the cursor stays put.
  const bool same = text == std::to_string(clamped);
  SetPairValue(row, n, clamped, !keep && !same);
}

// --- enabling and showing rules ----------------------------------------------------------------

void EnableRange(int first, int last, bool enable) {
  for (int number = first; number <= last; ++number) EnableControl(number, enable);
}

void ShowRange(int first, int last, bool show) {
  for (int number = first; number <= last; ++number) ShowControl(number, show);
}

bool Checked(int control) { return GetControlState(control) != 0; }

void UpdateRawControls() {
  const int64_t index = GetControlState(kRawLoadList);
  const bool sizes = index == 1 || index == 2;
  const bool tone = index == 4 || index == 5;
  EnableRange(46, 54, sizes);
  EnableRange(55, 56, tone);
}
void EnableRotationOptions() { EnableRange(163, 170, Checked(kRotationCheck)); }
void EnableResizeOptions() { EnableRange(173, 184, Checked(kResizeCheck)); }
void UpdateThresholdControls() { EnableRange(205, 207, Checked(kThresholdCheck)); }
void EnableDitherOptions() { EnableRange(210, 211, Checked(kDitherCheck)); }
void UpdateFrameControls() { ShowControl(kFrameArea, GetControlState(kFrameTypeList) == 1); }
void UpdateWatermarkPages() {
  const int64_t type = GetControlState(kWatermarkTypeList);
  ShowControl(kTextArea, type == 1);
  ShowControl(kImageArea, type == 2);
}
void UpdateTextScaleControls() { ShowRange(296, 298, GetControlState(kTextSizeList) == 1); }
void UpdateScaleFields() { ShowRange(323, 325, GetControlState(kImageSizeList) == 1); }
void EnableTimestampOptions() {
  const bool custom = GetControlState(kTimestampList) == 2;
  EnableControl(kTimestampLabel, custom);
  EnableControl(kTimestampPicker, custom);
}

void ApplyEnablingRules() {
  UpdateRawControls();
  ShowInputOptions();
  ShowOutputOptions();
  EnableRotationOptions();
  EnableResizeOptions();
  UpdateThresholdControls();
  EnableDitherOptions();
  UpdateFrameControls();
  UpdateTextScaleControls();
  UpdateScaleFields();
  UpdateWatermarkPages();
  EnableTimestampOptions();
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
      FillFontList();
      SelectFontByName(gSettings.wmFont);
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

void StoreInterfaceRow(const PrefRow& row, const RowNumbers& n) {
  if (row.special == PrefSpecial::Theme) {
    const std::string key = ChosenThemeKey(n.first);
    if (key != gSettings.uiTheme) gJob.interfaceChange = 1;
    gSettings.uiTheme = key;
  } else {
    const int32_t size = static_cast<int32_t>(GetControlState(n.first));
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
      StoreInt(row.member, index < 1 ? 0 : ReadFieldNumber(GetControlItemText(n.first, static_cast<int>(index))));
      return;
    }
    case PrefSpecial::Gamma:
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
      MemberText(row.member) = ColorToHex(color < 0 ? 0 : static_cast<uint32_t>(color));
      break;
    }
    case PrefRowKind::Date: StoreInt(row.member, ClampDateValue(GetControlState(n.first))); break;
  }
}

void StoreAllPages() {
  ForEachRow([](const PrefRow& row, const RowNumbers& n, const PrefControl&) { StoreRow(row, n); });
  // Colour correction runs only when one of its values is away from neutral.
  gSettings.doImageColorCorrection = (gSettings.imageBrightness != 0 || gSettings.imageContrast != 0 ||
                                      gSettings.imageGamma != 1.0f || gSettings.imageInvert != 0)
                                         ? 1
                                         : 0;
}

// --- choosers ---------------------------------------------------------------------------------

void ChooseWatermarkFont() {
  FontChoice font;
  font.family = GetControlText(kFontBox);
  font.points = ReadFieldNumber(GetControlText(kFontSizeField));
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
    AddControlItem(kFontBox, -1, name);
    gSettings.wmFonts += "," + name;
  }
  SelectFontByName(name);
  SetControlText(kFontSizeField, std::to_string(font.points));
  SelectComboItemByData(kFontStyleList, font.flags & (kFontBold | kFontItalic));
}

void SelectWatermarkImage() {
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
                     TrimBlanks(GetControlText(kImageField)), filter, 0, false);
  if (chosen.empty()) return;
  SetControlText(kImageField, chosen.front());
  // A double click on the chosen file can leave its second click behind for the page.
  (void)WaitWindowEvent(2);
}

void ClosePreferencesWindow() {
  if (IsUiFontLoaded(kTitleFontSlot)) FreeUiFont(kTitleFontSlot);
  CloseOverMainWindow(kPreferencesWindow);
}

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
  FillOutputFormatCombo(kPreferencesOutputFormatList, false);
  // The default list of recent folders is empty, and filling the box from an empty list keeps it.
  ForgetOutputFolders();
  SaveSettings();
  ApplyInterfaceChanges();
  ClosePreferencesWindow();
}

void HandleControl(int number, int type) {
  switch (number) {
    case kPrefPageList: ShowPreferencesPage(static_cast<int>(GetControlState(kPrefPageList))); return;
    case kPrefDefaultsButton: PressDefaults(); return;
    case kPrefOkButton: PressOk(); return;
    case kPrefCancelButton: ClosePreferencesWindow(); return;
    case kInputFormatList: ShowInputOptions(); return;
    case kRawLoadList: UpdateRawControls(); return;
    case kPreferencesOutputFormatList: ShowOutputOptions(); return;
    case kRotationCheck: EnableRotationOptions(); return;
    case kResizeCheck: EnableResizeOptions(); return;
    case kThresholdCheck: UpdateThresholdControls(); return;
    case kDitherCheck: EnableDitherOptions(); return;
    case kFrameTypeList: UpdateFrameControls(); return;
    case kWatermarkTypeList: UpdateWatermarkPages(); return;
    case kTextSizeList: UpdateTextScaleControls(); return;
    case kImageSizeList: UpdateScaleFields(); return;
    case kFontButton: ChooseWatermarkFont(); return;
    case kImageButton: SelectWatermarkImage(); return;
    case kFontColorButton:
      AddCustomColor(kFontColorBox, gSettings.wmFontColors, static_cast<uint32_t>(GetComboColor(kFontColorBox)));
      return;
    case kBackColorButton:
      AddCustomColor(kBackColorBox, gSettings.wmBackColors, static_cast<uint32_t>(GetComboColor(kBackColorBox)));
      return;
    case kTimestampList: EnableTimestampOptions(); return;
    default: break;
  }
  for (const auto& pair : kColorButtons) {
    if (number == pair[0]) {
      PickButtonColor(pair[0], pair[1], GetControlColor(pair[1]));
      return;
    }
  }
  const PrefControl* control = FindPrefControl(number);
  if (control && (control->kind == PrefControlKind::Slider || control->kind == PrefControlKind::NumberField)) {
    HandlePairEvent(*control, type);
  }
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
  if (!IsWindowOpen(kPreferencesWindow)) return;
  switch (event.kind) {
    case kEventClose: ClosePreferencesWindow(); return;
    case kEventCommand:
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
    if (c != '\t' && c != '\r' && c != '\n') out += c;
  }
  return out;
}
