#include "cli/option_table.h"

#include "cli/option_words.h"
#include "core/output_formats.h"
#include "platform/number_text.h"
#include "platform/text.h"

#include <memory>
#include <vector>

namespace {

using S = AppSettings;
using K = OptionKind;
namespace W = WordCategory;

// An option that steers the run itself (input, output, mode flags) rather than a setting.
OptionRow RunOption(const char* name, const char* shortName, OptionKind kind, OptionRole role) {
  // Filled by position, so the order must follow the fields of OptionRow. The target is a null
  // member, as the option loop handles these roles itself, and the null profile key keeps a
  // profile from naming them.
  return OptionRow{name, shortName, kind, role, -1, {}, 1, {}, 0, nullptr, false, true};
}

// The name serves as the profile key too, unless the row is changed afterwards. Category -1 is for
// kinds that need no word list.
OptionRow Set(const char* name, OptionKind kind, SettingMember target, int8_t category = -1) {
  return OptionRow{name, nullptr, kind, OptionRole::Setting, category, target, 1, {}, 0, name, false,
                   false};
}

OptionRow Word(const char* name, int8_t category, SettingMember target) {
  return Set(name, K::Word, target, category);
}

// Gives a row its one side effect: "--width=100" stores the width and also sets doImageResize to
// 1. The row is copied in and handed back, so these helpers can be nested.
OptionRow Also(OptionRow row, SettingMember member, int32_t value) {
  row.alsoSets = member;
  row.alsoValue = value;
  return row;
}

OptionRow Usage(OptionRow row) {
  // Only a mark on the row: UsageLines prints a fixed text, so a newly marked option needs its own
  // line there.
  row.inUsage = true;
  return row;
}

// Option names of the output settings follow their keys: "JPG Chroma" is "--JPG-CHROMA". The
// strings live as long as the table.
const char* OptionNameOf(const std::string& key) {
  // Rows keep bare pointers into these strings. Each string has its own heap object because a
  // growing vector moves its elements, and a short std::string may keep its characters inside
  // itself, so its c_str would change.
  static std::vector<std::unique_ptr<std::string>> names;
  std::string name = "--" + ToUpperAscii(key);
  for (char& c : name) {
    if (c == ' ') c = '-';
  }
  names.push_back(std::make_unique<std::string>(std::move(name)));
  return names.back()->c_str();
}

OptionRow OutputSetting(const std::string& key, OptionKind kind, int8_t category = -1) {
  const SettingDef* def = FindSetting("Output", key);
  return Set(OptionNameOf(key), kind, def ? def->member : SettingMember{}, category);
}

// One depth option per output format, 0 meaning automatic, then each format's save options,
// in the formats' order.
std::vector<OptionRow> OutputRows() {
  std::vector<OptionRow> rows;
  for (const OutputFormat& format : OutputFormatTable()) {
    rows.push_back(OutputSetting(DepthSettingKey(format), K::Number));
  }
  for (const OutputFormat& format : OutputFormatTable()) {
    for (const FormatOption& option : format.options) {
      switch (option.kind) {
        case FormatOptionKind::Number: rows.push_back(OutputSetting(option.key, K::Number)); break;
        case FormatOptionKind::Flag: rows.push_back(OutputSetting(option.key, K::Flag)); break;
        case FormatOptionKind::Word:
          rows.push_back(OutputSetting(option.key, K::Word, static_cast<int8_t>(option.wordCategory)));
          break;
        // An option of kind Shown gets no row, so it cannot be set from the command line or a
        // profile.
        case FormatOptionKind::Shown: break;
      }
    }
  }
  return rows;
}

std::vector<OptionRow> BuildTable() {
  std::vector<OptionRow> rows = {
      // The run itself.
      RunOption("--INPUT", "-I", K::Text, OptionRole::Input),
      RunOption("--OUTPUT", "-O", K::Text, OptionRole::Output),
      RunOption("--CONVERSION", "-C", K::Text, OptionRole::Conversion),
      RunOption("--PROFILE", nullptr, K::Text, OptionRole::Profile),
      RunOption("--DEBUG", "-D", K::Flag, OptionRole::Debug),
      RunOption("--QUIET", "-Q", K::Flag, OptionRole::Quiet),
      RunOption("--PAUSE", "-P", K::Flag, OptionRole::Pause),

      // Input. Only the ICO frame choice affects a conversion; the rest are kept for the window.
      Word("--DDS-LOAD-AS", W::DdsLoadAs, &S::ddsLoadAs),
      Word("--GIF-FRAME-LOADING", W::FrameLoading, &S::gifFrameLoading),
      Word("--ICO-FRAME-LOADING", W::FrameLoading, &S::icoFrameLoading),
      Word("--PSD-COLOR-MODE", W::ColorMode, &S::psdColorMode),
      Word("--RAW-LOAD-AS", W::RawLoadAs, &S::rawLoadAs),
      Set("--RAW-HEADER-SIZE", K::Number, &S::rawHeaderSize),
      Set("--RAW-WIDTH", K::Number, &S::rawImageWidth),
      Set("--RAW-HEIGHT", K::Number, &S::rawImageHeight),
      Word("--RAW-TONE-MAPPING", W::ToneMapping, &S::rawToneMapping),
      Word("--TIFF-FRAME-LOADING", W::FrameLoading, &S::tiffFrameLoading),
  };
  for (OptionRow& row : OutputRows()) rows.push_back(row);
  const OptionRow rest[] = {
      // Transform and adjustment: a value switches its step on; nothing switches one off.
      Word("--ROTATION-TYPE", W::RotationType, &S::imageRotationType),
      Also(Set("--ROTATION", K::Number, &S::imageRotation), &S::doImageRotation, 1),
      Set("--ROTATION-BACK-COLOR", K::Text, &S::imageRotationBackColor),
      Usage(Also(Set("--WIDTH", K::Number, &S::imageWidth), &S::doImageResize, 1)),
      Word("--WIDTH-UNIT", W::SizeUnit, &S::imageWidthUnit),
      Usage(Also(Set("--HEIGHT", K::Number, &S::imageHeight), &S::doImageResize, 1)),
      Word("--HEIGHT-UNIT", W::SizeUnit, &S::imageHeightUnit),
      Set("--KEEP-ASPECT-RATIO", K::Flag, &S::keepAspectRatio),
      Word("--RESIZE-TYPE", W::ResizeType, &S::imageResizeType),
      Word("--RESIZE-ALGORITHM", W::ResizeAlgorithm, &S::imageResizeAlgorithm),
      Usage(Set("--FLIP-HORIZONTAL", K::Flag, &S::doImageFlipHorizontal)),
      Usage(Set("--FLIP-VERTICAL", K::Flag, &S::doImageFlipVertical)),
      Usage(Also(Set("--BRIGHTNESS", K::Number, &S::imageBrightness), &S::doImageColorCorrection, 1)),
      Usage(Also(Set("--CONTRAST", K::Number, &S::imageContrast), &S::doImageColorCorrection, 1)),
      Usage(Also(Set("--GAMMA", K::Decimal, &S::imageGamma), &S::doImageColorCorrection, 1)),
      Usage(Also(Set("--INVERT", K::Flag, &S::imageInvert), &S::doImageColorCorrection, 1)),
      Usage(Set("--GREYSCALE", K::Flag, &S::doImageGreyscale)),
      Also(Set("--THRESHOLD", K::Number, &S::imageThreshold), &S::doImageThreshold, 1),
      Also(Word("--DITHER", W::DitherAlgorithm, &S::imageDitherAlgorithm), &S::doImageDither, 1),

      // Frame: only the widths switch it on (1 = solid).
      Also(Set("--FR-SOLID-LEFT", K::Number, &S::solidLeft), &S::doFrame, FrameChoice::Solid),
      Also(Set("--FR-SOLID-RIGHT", K::Number, &S::solidRight), &S::doFrame, FrameChoice::Solid),
      Also(Set("--FR-SOLID-TOP", K::Number, &S::solidTop), &S::doFrame, FrameChoice::Solid),
      Also(Set("--FR-SOLID-BOTTOM", K::Number, &S::solidBottom), &S::doFrame, FrameChoice::Solid),
      Set("--FR-SOLID-LEFT-COLOR", K::Text, &S::solidLeftColor),
      Set("--FR-SOLID-RIGHT-COLOR", K::Text, &S::solidRightColor),
      Set("--FR-SOLID-TOP-COLOR", K::Text, &S::solidTopColor),
      Set("--FR-SOLID-BOTTOM-COLOR", K::Text, &S::solidBottomColor),
      [] {
        // Profiles have always named the frame opacity this way.
        OptionRow row = Set("--FR-SOLID-OPACITY", K::Number, &S::solidOpacity);
        row.profileKey = "--WM-SOLID-OPACITY";
        return row;
      }(),

      // Watermark: the text and the picture options choose the type (1 text, 2 picture), so the
      // later of the two on the line decides.
      Also(Set("--WM-TEXT", K::Text, &S::wmText), &S::doWatermark, WatermarkKind::Text),
      Set("--WM-FONT", K::Text, &S::wmFont),
      Set("--WM-FONT-SIZE", K::Number, &S::wmFontSize),
      Set("--WM-FONT-LEADING", K::Number, &S::wmFontLeading),
      Set("--WM-FONT-COLOR", K::Text, &S::wmFontColor),
      Word("--WM-FONT-STYLE", W::FontStyle, &S::wmFontStyle),
      Word("--WM-FONT-EFFECT", W::FontEffect, &S::wmFontEffect),
      Set("--WM-TEXT-ANTIALIASING", K::Flag, &S::wmTextAntialiasing),
      Word("--WM-TEXT-ALIGNMENT", W::TextAlignment, &S::wmTextAlignment),
      Set("--WM-TEXT-PADDING", K::Number, &S::wmTextPadding),
      Set("--WM-TEXT-OPACITY", K::Number, &S::wmTextOpacity),
      Set("--WM-BACK-COLOR", K::Text, &S::wmBackColor),
      Set("--WM-BACK-OPACITY", K::Number, &S::wmBackOpacity),
      Word("--WM-TEXT-BOUNDARY", W::WatermarkBoundary, &S::wmTextBoundary),
      Word("--WM-TEXT-POSITION", W::WatermarkPosition, &S::wmTextPosition),
      Set("--WM-TEXT-X-OFFSET", K::Number, &S::wmTextXOffset),
      Set("--WM-TEXT-Y-OFFSET", K::Number, &S::wmTextYOffset),
      Set("--WM-TEXT-ROTATION", K::Number, &S::wmTextRotation),
      Word("--WM-TEXT-SIZE", W::WatermarkSize, &S::wmTextSize),
      Also(Set("--WM-IMAGE", K::Text, &S::wmImage), &S::doWatermark, WatermarkKind::Picture),
      Set("--WM-IMAGE-GREYSCALE", K::Flag, &S::wmImageGreyscale),
      Set("--WM-IMAGE-OPACITY", K::Number, &S::wmImageOpacity),
      Word("--WM-IMAGE-BOUNDARY", W::WatermarkBoundary, &S::wmImageBoundary),
      Word("--WM-IMAGE-POSITION", W::WatermarkPosition, &S::wmImagePosition),
      Set("--WM-IMAGE-X-OFFSET", K::Number, &S::wmImageXOffset),
      Set("--WM-IMAGE-Y-OFFSET", K::Number, &S::wmImageYOffset),
      Set("--WM-IMAGE-ROTATION", K::Number, &S::wmImageRotation),
      Word("--WM-IMAGE-SIZE", W::WatermarkSize, &S::wmImageSize),

      // Naming.
      [] {
        OptionRow row = Usage(Set("--FILENAME-MASK", K::Text, &S::filenameMask));
        row.profileUnquote = true;
        return row;
      }(),
      Word("--FILE-TIMESTAMP", W::FileTimestamp, &S::fileTimestamp),
      Set("--FILE-TIMESTAMP-CUSTOM", K::Number, &S::customTimestamp),
      [] {
        OptionRow row = Set("--NO-SUBFOLDERS", K::Flag, &S::keepSubfolders);
        // The option is named for the opposite of its setting, so giving it writes 0 instead of
        // the usual 1.
        row.flagValue = 0;
        return row;
      }(),
  };
  rows.insert(rows.end(), std::begin(rest), std::end(rest));
  return rows;
}

bool IsNullMember(const SettingMember& member) {
  // The variant holds member pointers of several types, hence the generic visit; a default-built
  // one holds the null pointer of its first type.
  return std::visit([](auto p) { return p == nullptr; }, member);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

}  // namespace

std::span<const OptionRow> OptionTable() {
  // Built once, at the first search, so the output format table must be ready by then. The vector
  // does not change afterwards, which keeps the row pointers returned by the searches below valid.
  static const std::vector<OptionRow> table = BuildTable();
  return table;
}

const OptionRow* FindCommandLineOption(std::string_view upperName) {
  // GetOptionName gives an empty name for a loose word, which ends here. The comparison below is
  // exact, so the caller must pass the name upper-cased.
  if (upperName.empty()) return nullptr;
  for (const OptionRow& row : OptionTable()) {
    if (upperName == row.longName || (row.shortName && upperName == row.shortName)) return &row;
  }
  return nullptr;
}

const OptionRow* FindProfileOption(std::string_view key) {
  // Unlike the command-line search, this one upper-cases the key itself. Rows with a null profile
  // key are passed over, so a profile cannot name an input, an output or another profile.
  const std::string upper = ToUpperAscii(key);
  for (const OptionRow& row : OptionTable()) {
    if (row.profileKey && upper == row.profileKey) return &row;
  }
  return nullptr;
}

int32_t ReadOptionNumber(std::string_view text) {
  // Numbers too long for any width keep their low bits.
  return ReadInteger(SkipBlanks(text), Overflow::Wrap, IntegerDigits::DecimalHexOrBinary);
}

float ReadOptionDecimal(std::string_view text) {
  return ReadDecimal(SkipBlanks(text), DecimalForm::WithExponent);
}

void ApplyOptionValue(const OptionRow& row, std::string_view value, AppSettings& s) {
  if (row.role != OptionRole::Setting) return;
  switch (row.kind) {
    case OptionKind::Text: SetSettingText(s, row.target, std::string(value)); break;
    case OptionKind::Number: SetSettingInt(s, row.target, ReadOptionNumber(value)); break;
    case OptionKind::Decimal: SetSettingDecimal(s, row.target, ReadOptionDecimal(value)); break;
    case OptionKind::Word:
      SetSettingInt(s, row.target, ParseOptionWord(row.wordCategory, TrimBlanks(value)));
      break;
    // A flag ignores any value, so "--invert=0" switches inversion on as well.
    case OptionKind::Flag: SetSettingInt(s, row.target, row.flagValue); break;
  }
  // Runs whatever the value was: "--threshold=0" still turns the threshold step on. With
  // "--wm-text=a" followed by "--wm-image=b", doWatermark ends as the picture kind.
  if (!IsNullMember(row.alsoSets)) SetSettingInt(s, row.alsoSets, row.alsoValue);
}
