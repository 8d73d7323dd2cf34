#include "app/preferences_pages.h"

#include "core/option_values.h"
#include "core/output_formats.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace {

using S = AppSettings;
using K = PrefRowKind;
using Items = std::vector<const char*>;

PrefRow List(const char* label, Items items, PrefMember member,
             PrefSpecial special = PrefSpecial::None) {
  return PrefRow{K::List, label, std::move(items), member, special};
}
PrefRow Check(const char* label, uint8_t S::*member) { return PrefRow{K::Check, label, {}, member}; }
PrefRow Text(const char* label, std::string S::*member) { return PrefRow{K::Text, label, {}, member}; }
PrefRow Number(const char* label, Items units, int32_t S::*member,
               int8_t S::*unitMember = nullptr) {
  PrefRow row{K::NumberUnit, label, std::move(units), member};
  row.unitMember = unitMember;
  return row;
}
// The pair's limits are the range of the setting it edits; the slider of a range that takes
// negatives counts from 0, shifted up by as much.
PrefPairRange PairRange(const PrefMember& member) {
  const SettingDef* def = std::visit(
      [](auto m) -> const SettingDef* {
        if constexpr (std::is_same_v<decltype(m), std::monostate>) return nullptr;
        else return FindSettingOf(m);
      },
      member);
  if (def == nullptr || !IsBounded(def->range)) return {};
  const SettingRange& range = def->range;
  const int32_t offset = range.low < 0 ? -range.low : 0;
  return {range.low + offset, range.high + offset, range.low, range.high, offset};
}

PrefRow Pair(const char* label, PrefMember member, PrefSpecial special = PrefSpecial::None) {
  PrefRow row{K::SliderPair, label, {}, member, special};
  row.pair = PairRange(member);
  return row;
}
PrefRow Color(const char* label, std::string S::*member) {
  return PrefRow{K::ColorButton, label, {}, member};
}
PrefRow ColorBox(const char* label, std::string S::*member, std::string S::*list) {
  PrefRow row{K::ColorBox, label, {}, member};
  row.colorList = list;
  return row;
}
PrefRow WithData(PrefRow row, std::vector<int> data) {
  row.itemData = std::move(data);
  return row;
}
PrefRow Governing(PrefRow row, std::vector<PrefRule> rules) {
  row.rules = std::move(rules);
  return row;
}
constexpr int64_t kTicked = 1;  // a check box's state when ticked
PrefRule Enable(std::vector<const char*> rows, std::vector<int64_t> states = {kTicked}) {
  return PrefRule{PrefRuleAction::Enable, std::move(rows), -1, std::move(states)};
}
PrefRule ShowRows(std::vector<const char*> rows, int64_t state) {
  return PrefRule{PrefRuleAction::Show, std::move(rows), -1, {state}};
}
PrefRule ShowArea(int area, int64_t state) { return PrefRule{PrefRuleAction::Show, {}, area, {state}}; }

// The gif, ico and tiff groups share this list, so reordering it changes the item indexes of all
// three. Like the lists below, it is constructed during static initialization; PreferencesPages
// must therefore not be called from another file's static initializer, which may run earlier.
const Items kFrameLoading = {"All Frames", "First Frame", "Middle Frame", "Last Frame",
                             "Random Frame"};
const Items kPixels = {"Pixels"};
const Items kSizeUnits = {"Pixels", "Percent"};
// Row by row from the top left, so index 4 is the centre.
const Items kPositions = {"Top-Left",    "Top-Center",    "Top-Right",
                          "Middle-Left", "Middle-Center", "Middle-Right",
                          "Bottom-Left", "Bottom-Center", "Bottom-Right"};
const Items kBoundary = {"Bound Image", "Bound Frame"};

// The inner size stays 0, as only scroll areas use it. The format pointer is kept, not copied, so
// its text must outlive the pages.
PrefArea Group(const char* format, std::vector<PrefRow> rows) {
  return PrefArea{PrefAreaKind::FormatGroup, format, 0, 0, std::move(rows)};
}
PrefArea Scroll(int w, int h, std::vector<PrefRow> rows) {
  return PrefArea{PrefAreaKind::Scroll, nullptr, w, h, std::move(rows)};
}

// The format table names its settings by key, so the member is looked up at run time. An unknown
// key gives an empty member: the row is still built and numbered, but is bound to no setting.
PrefMember OutputMember(const std::string& key) {
  const SettingDef* def = FindSetting("Output", key);
  if (!def) return {};
  // Converts whichever member pointer the setting holds into the PrefMember alternative of the
  // same type; a setting type that PrefMember lacks would not compile here.
  return std::visit([](auto m) -> PrefMember { return m; }, def->member);
}

// One group per output format, in display order: its bits-per-pixel list, then the option rows
// the format table gives it.
std::vector<PrefArea> OutputAreas() {
  std::vector<PrefArea> areas;
  for (const OutputFormat& format : OutputFormatTable()) {
    std::vector<PrefRow> rows;
    rows.push_back(List("Bits Per Pixel", {}, OutputMember(DepthSettingKey(format)), PrefSpecial::Bpp));
    for (const FormatOption& option : format.options) {
      switch (option.kind) {
        case FormatOptionKind::Number:
          rows.push_back(Pair(option.pageLabel, OutputMember(option.key)));
          break;
        case FormatOptionKind::Flag:
          rows.push_back(PrefRow{K::Check, option.pageLabel, {}, OutputMember(option.key)});
          break;
        case FormatOptionKind::Word:
          rows.push_back(List(option.pageLabel, option.pageItems, OutputMember(option.key)));
          break;
        case FormatOptionKind::Shown:
          rows.push_back(List(option.pageLabel, option.pageItems, {}, PrefSpecial::FixedItem));
          break;
      }
    }
    areas.push_back(Group(format.extension, std::move(rows)));
  }
  return areas;
}

std::vector<PrefPage> BuildPages() {
  std::vector<PrefPage> pages;
  pages.push_back(PrefPage{
      "General", false, 0, 0,
      {List("Language", {}, &S::language, PrefSpecial::Language),
       List("Check for Updates",
            {"Every day", "Every week", "Every month", "Every 3 months", "Every 6 months", "Never"},
            &S::updateRange),
       Check("Save window position", &S::saveWindowPosition)},
      {}});
  pages.push_back(PrefPage{
      "Interface", false, 0, 0,
      {List("UI Theme", {}, &S::uiTheme, PrefSpecial::Theme),
       List("UI Size", {"Small", "Medium", "Large", "Extra Large", "Huge"}, &S::uiSize,
            PrefSpecial::IconSize)},
      {}});
  PrefRow inputFormat = List("Input Format", {}, &S::inputFormat, PrefSpecial::InputFormat);
  inputFormat.kind = K::PictureList;
  pages.push_back(PrefPage{
      "Input", false, 0, 0,
      {inputFormat},
      {Group("dds", {List("Load As", {"Auto", "BGRA", "RGBA"}, &S::ddsLoadAs)}),
       Group("gif", {List("Frame Loading", kFrameLoading, &S::gifFrameLoading)}),
       Group("ico", {List("Frame Loading", kFrameLoading, &S::icoFrameLoading)}),
       Group("psd", {List("Color Mode", {"RGB", "CMYK", "LAB"}, &S::psdColorMode)}),
       Group("raw",
             {Governing(List("Load As", {"Auto", "RGB8", "RGB16", "RGB24", "RGB48HS", "RGB48"},
                             &S::rawLoadAs),
                        {Enable({"Header Size", "Image Width", "Image Height"},
                                {RawLoadAs::Rgb8, RawLoadAs::Rgb16}),
                         Enable({"Tone Mapping"}, {RawLoadAs::Rgb48HalfSize, RawLoadAs::Rgb48})}),
              Number("Header Size", {"Bytes"}, &S::rawHeaderSize),
              Number("Image Width", kPixels, &S::rawImageWidth),
              Number("Image Height", kPixels, &S::rawImageHeight),
              List("Tone Mapping",
                   {"None", "Linear", "Adaptive Logarithmic", "DR Reduction", "Gradient Domain"},
                   &S::rawToneMapping)}),
       Group("tiff", {List("Frame Loading", kFrameLoading, &S::tiffFrameLoading)})}});
  PrefRow outputFormat = List("Output Format", {}, &S::outputFormat, PrefSpecial::OutputFormat);
  outputFormat.kind = K::PictureList;
  pages.push_back(PrefPage{"Output", false, 0, 0, {outputFormat}, OutputAreas()});
  pages.push_back(PrefPage{
      "Transform", true, 420, 375,
      {Governing(Check("Image Rotation", &S::doImageRotation),
                 {Enable({"Rotation Type", "Rotation Angle", "Background Color"})}),
       List("Rotation Type", {"Simple Rotation", "Advanced Rotation"}, &S::imageRotationType),
       Pair("Rotation Angle", &S::imageRotation),
       Color("Background Color", &S::imageRotationBackColor),
       Governing(Check("Image Resize", &S::doImageResize),
                 {Enable({"Image Width", "Image Height", "Keep Aspect Ratio", "Resize Type",
                          "Resize Algorithm"})}),
       Number("Image Width", kSizeUnits, &S::imageWidth, &S::imageWidthUnit),
       Number("Image Height", kSizeUnits, &S::imageHeight, &S::imageHeightUnit),
       Check("Keep Aspect Ratio", &S::keepAspectRatio),
       List("Resize Type", {"All Images", "Large Images"}, &S::imageResizeType),
       List("Resize Algorithm", {"Box", "Bilinear", "Bspline", "Bicubic", "Catmullrom", "Lanczos"},
            &S::imageResizeAlgorithm),
       Check("Image Flip Horizontal", &S::doImageFlipHorizontal),
       Check("Image Flip Vertical", &S::doImageFlipVertical)},
      {}});
  pages.push_back(PrefPage{
      "Adjustment", true, 420, 285,
      {Pair("Image Brightness", &S::imageBrightness),
       Pair("Image Contrast", &S::imageContrast),
       Pair("Image Gamma", &S::imageGamma, PrefSpecial::Gamma),
       Check("Image Invert", &S::imageInvert),
       Check("Image Greyscale", &S::doImageGreyscale),
       Governing(Check("Image Threshold", &S::doImageThreshold), {Enable({"Threshold Level"})}),
       Pair("Threshold Level", &S::imageThreshold),
       Governing(Check("Image Dither", &S::doImageDither), {Enable({"Dither Algorithm"})}),
       List("Dither Algorithm",
            {"FS", "Bayer4", "Bayer8", "Bayer16", "Cluster6", "Cluster8", "Cluster16"},
            &S::imageDitherAlgorithm)},
      {}});
  pages.push_back(PrefPage{
      "Frame", false, 0, 0,
      {Governing(List("Frame Type", {"None", "Frame Solid"}, &S::doFrame), {ShowArea(0, FrameChoice::Solid)})},
      {Scroll(420, 310,
              {Number("Left", kPixels, &S::solidLeft), Number("Right", kPixels, &S::solidRight),
               Number("Top", kPixels, &S::solidTop), Number("Bottom", kPixels, &S::solidBottom),
               Color("Left Color", &S::solidLeftColor), Color("Right Color", &S::solidRightColor),
               Color("Top Color", &S::solidTopColor),
               Color("Bottom Color", &S::solidBottomColor),
               Pair("Opacity", &S::solidOpacity)})}});
  PrefRow font = List("Font", {}, &S::wmFont, PrefSpecial::Font);
  font.kind = K::ListChooser;
  PrefRow image{K::TextChooser, "Image", {}, &S::wmImage};
  pages.push_back(PrefPage{
      "Watermark", false, 0, 0,
      {Governing(List("Watermark Type", {"None", "Watermark Text", "Watermark Image"}, &S::doWatermark),
                 {ShowArea(0, WatermarkKind::Text), ShowArea(1, WatermarkKind::Picture)})},
      {Scroll(420, 610,
              {Text("Text", &S::wmText), font, Number("Font Size", {"Points"}, &S::wmFontSize),
               Number("Font Leading", kPixels, &S::wmFontLeading),
               ColorBox("Font Color", &S::wmFontColor, &S::wmFontColors),
               WithData(List("Font Style", {"Regular", "Bold", "Italic", "Bold Italic"},
                             &S::wmFontStyle),
                        {0, 256, 512, 768}),
               WithData(List("Font Effect", {"None", "Underline", "Strikeout"}, &S::wmFontEffect),
                        {0, 4, 8}),
               Check("Antialiasing", &S::wmTextAntialiasing),
               List("Text Alignment", {"Align Left", "Align Center", "Align Right"},
                    &S::wmTextAlignment),
               Number("Text Padding", kPixels, &S::wmTextPadding),
               Pair("Text Opacity", &S::wmTextOpacity),
               ColorBox("Background Color", &S::wmBackColor, &S::wmBackColors),
               Pair("Background Opacity", &S::wmBackOpacity),
               List("Boundary", kBoundary, &S::wmTextBoundary),
               List("Position", kPositions, &S::wmTextPosition),
               Number("X-Offset", kPixels, &S::wmTextXOffset),
               Number("Y-Offset", kPixels, &S::wmTextYOffset),
               Pair("Rotation Angle", &S::wmTextRotation),
               Governing(List("Size", {"Fixed"}, &S::wmTextSize),
                         {ShowRows({"Scale"}, WatermarkSize::Scaled)}),
               Pair("Scale", &S::wmTextScale)}),
       Scroll(420, 310,
              {image, Check("Image Greyscale", &S::wmImageGreyscale),
               Pair("Opacity", &S::wmImageOpacity),
               List("Boundary", kBoundary, &S::wmImageBoundary),
               List("Position", kPositions, &S::wmImagePosition),
               Number("X-Offset", kPixels, &S::wmImageXOffset),
               Number("Y-Offset", kPixels, &S::wmImageYOffset),
               Pair("Rotation Angle", &S::wmImageRotation),
               Governing(List("Size", {"Fixed"}, &S::wmImageSize),
                         {ShowRows({"Scale"}, WatermarkSize::Scaled)}),
               Pair("Scale", &S::wmImageScale)})}});
  PrefRow date{K::Date, "Custom Timestamp", {}, &S::customTimestamp};
  pages.push_back(PrefPage{
      "Advanced", false, 0, 0,
      {Text("Filename Mask", &S::filenameMask),
       Governing(List("File Timestamp", {"Current", "Original", "Custom"}, &S::fileTimestamp),
                 {Enable({"Custom Timestamp"}, {FileTimestamp::Custom})}),
       date,
       List("Out Folders History", {"Clean On Exit", "Keep Folders"}, &S::outFoldersHistory),
       Pair("Out Folders Number", &S::outFoldersNumber),
       Check("Keep Subfolders", &S::keepSubfolders)},
      {}});
  return pages;
}

// The controls after a row's label, left to right.
std::vector<PrefControlKind> RowControls(PrefRowKind kind) {
  using C = PrefControlKind;
  // The length of each answer feeds the numbering, so giving a kind another control shifts all
  // numbers after its first row. A kind without a case would fall through to the empty list and
  // leave its rows with a label only.
  switch (kind) {
    case K::List: return {C::List};
    case K::PictureList: return {C::PictureList};
    case K::ListChooser: return {C::List, C::ChooserButton};
    case K::ColorBox: return {C::PictureList, C::ChooserButton};
    case K::Check: return {C::Check};
    case K::Text: return {C::Text};
    case K::TextChooser: return {C::Text, C::ChooserButton};
    case K::NumberUnit: return {C::Digits, C::UnitList};
    case K::SliderPair: return {C::Slider, C::NumberField};
    case K::ColorButton: return {C::ColorButton, C::HexField};
    case K::Date: return {C::DatePicker};
  }
  return {};
}

// The counter is passed by reference, so numbering continues across calls. The controls keep the
// address of each row, so rows must be a vector inside the stored pages and never a temporary
// copy.
void AddRows(std::vector<PrefControl>& out, int& number, int page, int area,
             const std::vector<PrefRow>& rows) {
  for (size_t r = 0; r < rows.size(); ++r) {
    out.push_back({number++, PrefControlKind::Label, page, area, &rows[r], static_cast<int>(r), 0});
    // Column 0 went to the label; a SliderPair then gets 1 for its slider and 2 for its number
    // field.
    int column = 1;
    for (PrefControlKind kind : RowControls(rows[r].kind)) {
      out.push_back({number++, kind, page, area, &rows[r], static_cast<int>(r), column++});
    }
  }
}

std::vector<PrefControl> NumberControls() {
  std::vector<PrefControl> out;
  int number = kPrefFirstNumber;
  // Must stay a reference: with a copy, the row pointers would dangle as soon as this function
  // returns.
  const std::vector<PrefPage>& pages = PreferencesPages();
  for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
    const PrefPage& page = pages[p];
    // A container is numbered before its contents, so whoever creates widgets in number order has
    // the parent before its children.
    out.push_back({number++, page.scroll ? PrefControlKind::ScrollArea : PrefControlKind::Container,
                   p, -1, nullptr, -1, -1});
    AddRows(out, number, p, -1, page.rows);
    // Areas come after the page's own rows. On the Input page the format row takes 29 and 30, the
    // dds group 31, and its "Load As" row 32 and 33.
    for (int a = 0; a < static_cast<int>(page.areas.size()); ++a) {
      const PrefArea& area = page.areas[a];
      out.push_back({number++,
                     area.kind == PrefAreaKind::Scroll ? PrefControlKind::ScrollArea
                                                       : PrefControlKind::FormatGroup,
                     p, a, nullptr, -1, -1});
      AddRows(out, number, p, a, area.rows);
    }
  }
  return out;
}

}  // namespace

const std::vector<PrefPage>& PreferencesPages() {
  // Built once, on the first call; the vector is never changed afterwards, which keeps the row
  // addresses stored in the controls valid.
  static const std::vector<PrefPage> pages = BuildPages();
  return pages;
}

const std::vector<PrefControl>& PreferencesControls() {
  // The first call also builds the pages, because NumberControls asks for them.
  static const std::vector<PrefControl> controls = NumberControls();
  return controls;
}

const PrefControl* FindPrefControl(int number) {
  const std::vector<PrefControl>& controls = PreferencesControls();
  // Works because each control was appended with the next number and without gaps: 18 gives index
  // 2, the language list, after the General container and the label. Numbers below 16 turn
  // negative and are rejected by the check below.
  const int index = number - kPrefFirstNumber;
  if (index < 0 || index >= static_cast<int>(controls.size())) return nullptr;
  return &controls[index];
}

int PrefNumber(const char* pageKey, const char* labelKey, int column, int area) {
  const std::vector<PrefPage>& pages = PreferencesPages();
  int found = -1;
  for (const PrefControl& control : PreferencesControls()) {
    if (control.column != column || control.row == nullptr) continue;
    if (std::string_view(pages[control.page].nameKey) != pageKey) continue;
    if (area != kAnyPrefArea && control.area != area) continue;
    if (std::string_view(control.row->labelKey) != labelKey) continue;
    if (found >= 0) return -1;
    found = control.number;
  }
  return found;
}

int PrefSpecialNumber(PrefSpecial special) {
  int found = -1;
  for (const PrefControl& control : PreferencesControls()) {
    if (control.column != 1 || control.row->special != special) continue;
    if (found >= 0) return -1;
    found = control.number;
  }
  return found;
}

int PreferencesFormatBox() {
  static const int box = PrefSpecialNumber(PrefSpecial::OutputFormat);
  return box;
}
