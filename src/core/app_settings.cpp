#include "core/app_settings.h"

#include "core/build_constants.h"
#include "core/format_lists.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/text.h"

AppSettings gSettings;

const char* const kDefaultWatermarkText = kMakerNotice;

namespace {

using K = SettingKind;
using D = SettingDefault;
using S = AppSettings;

// Default of both colour list rows, Font Colors and Back Colors. It is stored as one plain text;
// nothing here splits it.
constexpr const char* kColorList = "000000,FFFFFF,FF0000,FF8000,FFFF00,008000,00FFFF,0000FF,8000FF";

// Nothing in these macros checks that the kind fits the member, so the two must be matched by
// hand. A text member needs ROW_T or ROW_C: with a numeric macro its textValue is null, and
// SetDefaultSettings would assign that null to a std::string.
#define ROW_I(g, k, m, v) SettingDef{g, k, K::Int32, &S::m, D::Value, v, 0.0f, nullptr}
#define ROW_B(g, k, m, v) SettingDef{g, k, K::Int8, &S::m, D::Value, v, 0.0f, nullptr}
#define ROW_F(g, k, m, v) SettingDef{g, k, K::Flag, &S::m, D::Value, v, 0.0f, nullptr}
#define ROW_T(g, k, m, v) SettingDef{g, k, K::Text, &S::m, D::Value, 0, 0.0f, v}
// The default travels as text, so the member must be a std::string. A numeric member would take
// intValue instead, which is 0 here whatever colour the row names.
#define ROW_C(g, k, m, v) SettingDef{g, k, K::Color, &S::m, D::Value, 0, 0.0f, v}
// The value fields stay zero or null because SetDefaultSettings computes these defaults from the
// default kind and never reads them.
#define ROW_SPECIAL(g, k, kind, m, d) SettingDef{g, k, kind, &S::m, d, 0, 0.0f, nullptr}

// Works on a copy, so a row can be wrapped in place. The Window rows use it to carry an order
// other than the table's: positions 1, 4, 5, 2, 3 give IsMaximized, Width, Height, X, Y.
SettingDef InFileAt(SettingDef def, int8_t position) {
  def.fileOrder = position;
  return def;
}

SettingDef Within(SettingDef def, int32_t low, int32_t high, int8_t decimals = 0) {
  def.range = SettingRange{low, high, decimals};
  return def;
}

const SettingDef kSettings[] = {
    ROW_I("General", "CFG", cfg, 19),
    ROW_T("General", "Language", language, "en"),
    ROW_I("General", "Update Range", updateRange, 2),
    ROW_SPECIAL("General", "Update Date", K::Date, updateDate, D::Now),
    ROW_F("General", "Save Window Position", saveWindowPosition, 1),

    InFileAt(ROW_F("Window", "IsMaximized", isMaximized, 0), 1),
    InFileAt(ROW_SPECIAL("Window", "X", K::Int32, windowX, D::CenterX), 4),
    InFileAt(ROW_SPECIAL("Window", "Y", K::Int32, windowY, D::CenterY), 5),
    InFileAt(ROW_I("Window", "Width", windowWidth, 510), 2),
    InFileAt(ROW_I("Window", "Height", windowHeight, 330), 3),

    ROW_T("Interface", "UI Theme", uiTheme, "handdrawn"),
    ROW_I("Interface", "UI Size", uiSize, 2),

    ROW_SPECIAL("Input", "Format", K::Text, inputFormat, D::FirstInputExt),
    ROW_I("Input", "DDS Load As", ddsLoadAs, 0),
    ROW_I("Input", "GIF Frame Loading", gifFrameLoading, 0),
    ROW_I("Input", "ICO Frame Loading", icoFrameLoading, 0),
    ROW_I("Input", "TIFF Frame Loading", tiffFrameLoading, 0),
    ROW_I("Input", "PSD Color Mode", psdColorMode, 0),
    ROW_I("Input", "RAW Load As", rawLoadAs, 0),
    ROW_I("Input", "RAW Header Size", rawHeaderSize, 0),
    ROW_I("Input", "RAW Image Width", rawImageWidth, 0),
    ROW_I("Input", "RAW Image Height", rawImageHeight, 0),
    ROW_I("Input", "RAW Tone Mapping", rawToneMapping, 2),

    ROW_SPECIAL("Output", "Format", K::Text, outputFormat, D::FirstOutputExt),
    ROW_I("Output", "BMP BPP", bmpBpp, 0),
    ROW_I("Output", "BMP Compression", bmpCompression, 0),
    ROW_I("Output", "BMP Color Table", bmpColorTable, 0),
    ROW_I("Output", "DDS BPP", ddsBpp, 0),
    ROW_I("Output", "EXR BPP", exrBpp, 0),
    ROW_I("Output", "EXR Compression", exrCompression, 0),
    ROW_I("Output", "GIF BPP", gifBpp, 0),
    ROW_I("Output", "HDR BPP", hdrBpp, 0),
    ROW_I("Output", "ICO BPP", icoBpp, 0),
    ROW_I("Output", "J2K BPP", j2kBpp, 0),
    ROW_I("Output", "JNG BPP", jngBpp, 0),
    ROW_I("Output", "JP2 BPP", jp2Bpp, 0),
    ROW_I("Output", "JPG BPP", jpgBpp, 0),
    Within(ROW_I("Output", "JPG Quality", jpgQuality, 95), 1, 100),
    ROW_I("Output", "JPG Chroma", jpgChroma, 0),
    ROW_I("Output", "JPG Save As", jpgSaveAs, 0),
    ROW_I("Output", "JXR BPP", jxrBpp, 0),
    ROW_I("Output", "PBM BPP", pbmBpp, 0),
    ROW_I("Output", "PCX BPP", pcxBpp, 0),
    ROW_I("Output", "PFM BPP", pfmBpp, 0),
    ROW_I("Output", "PGM BPP", pgmBpp, 0),
    ROW_I("Output", "PNG BPP", pngBpp, 0),
    ROW_I("Output", "PNG Compression", pngCompression, 0),
    ROW_F("Output", "PNG Interlaced", pngInterlaced, 0),
    ROW_I("Output", "PPM BPP", ppmBpp, 0),
    ROW_I("Output", "PSD BPP", psdBpp, 0),
    ROW_I("Output", "TGA BPP", tgaBpp, 0),
    ROW_I("Output", "TGA Compression", tgaCompression, 0),
    ROW_I("Output", "TIFF BPP", tiffBpp, 0),
    ROW_I("Output", "TIFF Compression", tiffCompression, 0),
    ROW_I("Output", "TIFF Color Mode", tiffColorMode, 0),
    ROW_I("Output", "WBMP BPP", wbmpBpp, 0),
    ROW_I("Output", "WEBP BPP", webpBpp, 0),
    Within(ROW_I("Output", "WEBP Quality", webpQuality, 100), 1, 100),
    ROW_I("Output", "XPM BPP", xpmBpp, 0),

    ROW_F("Transform", "Do Image Rotation", doImageRotation, 0),
    ROW_B("Transform", "Image Rotation Type", imageRotationType, 0),
    Within(ROW_I("Transform", "Image Rotation", imageRotation, 0), 0, 360),
    ROW_C("Transform", "Image Rotation Back Color", imageRotationBackColor, "000000"),
    ROW_F("Transform", "Do Image Resize", doImageResize, 0),
    ROW_I("Transform", "Image Width", imageWidth, 0),
    ROW_B("Transform", "Image Width Unit", imageWidthUnit, 0),
    ROW_I("Transform", "Image Height", imageHeight, 0),
    ROW_B("Transform", "Image Height Unit", imageHeightUnit, 0),
    ROW_SPECIAL("Transform", "Keep Aspect Ratio", K::Flag, keepAspectRatio, D::KeepAspect),
    ROW_B("Transform", "Image Resize Type", imageResizeType, 0),
    ROW_B("Transform", "Image Resize Algorithm", imageResizeAlgorithm, 3),
    ROW_F("Transform", "Do Image Flip Horizontal", doImageFlipHorizontal, 0),
    ROW_F("Transform", "Do Image Flip Vertical", doImageFlipVertical, 0),

    ROW_F("Adjustment", "Do Image Color Correction", doImageColorCorrection, 0),
    Within(ROW_I("Adjustment", "Image Brightness", imageBrightness, 0), -100, 100),
    Within(ROW_I("Adjustment", "Image Contrast", imageContrast, 0), -100, 100),
    Within(SettingDef{"Adjustment", "Image Gamma", K::Float, &S::imageGamma, D::Value, 0, 1.0f,
                      nullptr},
           1, 999, 2),
    ROW_F("Adjustment", "Image Invert", imageInvert, 0),
    ROW_F("Adjustment", "Do Image Greyscale", doImageGreyscale, 0),
    ROW_F("Adjustment", "Do Image Threshold", doImageThreshold, 0),
    Within(ROW_I("Adjustment", "Image Threshold", imageThreshold, 0), 0, 255),
    ROW_F("Adjustment", "Do Image Dither", doImageDither, 0),
    ROW_B("Adjustment", "Image Dither Algorithm", imageDitherAlgorithm, 0),

    ROW_B("Frame", "Do Frame", doFrame, 0),
    ROW_I("Frame", "Solid Left", solidLeft, 0),
    ROW_I("Frame", "Solid Right", solidRight, 0),
    ROW_I("Frame", "Solid Top", solidTop, 0),
    ROW_I("Frame", "Solid Bottom", solidBottom, 0),
    ROW_C("Frame", "Solid Left Color", solidLeftColor, "000000"),
    ROW_C("Frame", "Solid Right Color", solidRightColor, "000000"),
    ROW_C("Frame", "Solid Top Color", solidTopColor, "000000"),
    ROW_C("Frame", "Solid Bottom Color", solidBottomColor, "000000"),
    Within(ROW_I("Frame", "Solid Opacity", solidOpacity, 255), 1, 255),

    ROW_B("Watermark", "Do Watermark", doWatermark, 0),
    ROW_T("Watermark", "Text", wmText, kMakerNotice),
    ROW_T("Watermark", "Fonts", wmFonts, "Arial,Tahoma,Verdana"),
    ROW_T("Watermark", "Font", wmFont, "Arial"),
    ROW_I("Watermark", "Font Size", wmFontSize, 14),
    ROW_I("Watermark", "Font Leading", wmFontLeading, 0),
    ROW_T("Watermark", "Font Colors", wmFontColors, kColorList),
    ROW_C("Watermark", "Font Color", wmFontColor, "FFFFFF"),
    ROW_B("Watermark", "Font Style", wmFontStyle, 0),
    ROW_B("Watermark", "Font Effect", wmFontEffect, 0),
    ROW_F("Watermark", "Text Antialiasing", wmTextAntialiasing, 0),
    ROW_B("Watermark", "Text Alignment", wmTextAlignment, 0),
    ROW_I("Watermark", "Text Padding", wmTextPadding, 0),
    Within(ROW_I("Watermark", "Text Opacity", wmTextOpacity, 255), 1, 255),
    ROW_T("Watermark", "Back Colors", wmBackColors, kColorList),
    ROW_C("Watermark", "Back Color", wmBackColor, "000000"),
    Within(ROW_I("Watermark", "Back Opacity", wmBackOpacity, 1), 1, 255),
    ROW_B("Watermark", "Text Boundary", wmTextBoundary, 0),
    ROW_B("Watermark", "Text Position", wmTextPosition, 8),
    ROW_I("Watermark", "Text X Offset", wmTextXOffset, 10),
    ROW_I("Watermark", "Text Y Offset", wmTextYOffset, 10),
    Within(ROW_I("Watermark", "Text Rotation", wmTextRotation, 0), 0, 360),
    ROW_B("Watermark", "Text Size", wmTextSize, 0),
    Within(ROW_I("Watermark", "Text Scale", wmTextScale, 10), 1, 200),
    ROW_T("Watermark", "Image", wmImage, ""),
    ROW_F("Watermark", "Image Greyscale", wmImageGreyscale, 0),
    Within(ROW_I("Watermark", "Image Opacity", wmImageOpacity, 255), 1, 255),
    ROW_B("Watermark", "Image Boundary", wmImageBoundary, 0),
    ROW_B("Watermark", "Image Position", wmImagePosition, 8),
    ROW_I("Watermark", "Image X Offset", wmImageXOffset, 10),
    ROW_I("Watermark", "Image Y Offset", wmImageYOffset, 10),
    Within(ROW_I("Watermark", "Image Rotation", wmImageRotation, 0), 0, 360),
    ROW_B("Watermark", "Image Size", wmImageSize, 0),
    Within(ROW_I("Watermark", "Image Scale", wmImageScale, 10), 1, 200),

    ROW_T("Advanced", "Filename Mask", filenameMask, "%filename%.%ext%"),
    ROW_B("Advanced", "File Timestamp", fileTimestamp, 0),
    ROW_SPECIAL("Advanced", "Custom Timestamp", K::Date, customTimestamp, D::Now),
    ROW_B("Advanced", "Out Folders History", outFoldersHistory, 1),
    Within(ROW_B("Advanced", "Out Folders Number", outFoldersNumber, 5), 1, 50),
    ROW_F("Advanced", "Keep Subfolders", keepSubfolders, 1),

    ROW_T("File", "Recent Out Folders", recentOutFolders, ""),
};

#undef ROW_I
#undef ROW_B
#undef ROW_F
#undef ROW_T
#undef ROW_C
#undef ROW_SPECIAL

}  // namespace

// The table is static, so the view and pointers to its rows stay valid for the whole run.
std::span<const SettingDef> PersistedSettings() { return kSettings; }

// A linear search that returns a pointer into the static table, or nullptr when no row has that
// group and key.
const SettingDef* FindSetting(const std::string& group, const std::string& key) {
  for (const SettingDef& def : kSettings) {
    if (EqualsIgnoreCaseAscii(group, def.group) && EqualsIgnoreCaseAscii(key, def.key)) return &def;
  }
  return nullptr;
}

const SettingDef* FindSettingOf(const SettingMember& member) {
  for (const SettingDef& def : kSettings) {
    if (def.member == member) return &def;
  }
  return nullptr;
}

bool IsBounded(const SettingRange& range) { return range.low < range.high; }

namespace {

int32_t UnitsPerWhole(int8_t decimals) {
  int32_t scale = 1;
  for (int8_t i = 0; i < decimals; ++i) scale *= 10;
  return scale;
}

}  // namespace

bool InSettingRange(const AppSettings& s, const SettingDef& def) {
  const SettingRange& range = def.range;
  if (!IsBounded(range)) return true;
  return VisitSetting(
      s, def.member, [](const std::string&) { return true; },
      [&](float v) {
        // Both quotients are correctly rounded, so they are the floats nearest the decimal ends.
        const float scale = static_cast<float>(UnitsPerWhole(range.decimals));
        return v >= static_cast<float>(range.low) / scale &&
               v <= static_cast<float>(range.high) / scale;
      },
      [&](auto v) { return v >= range.low && v <= range.high; });
}

std::string RangeUnitsText(int32_t units, int8_t decimals) {
  if (decimals <= 0) return std::to_string(units);
  const int64_t scale = UnitsPerWhole(decimals);
  const int64_t magnitude = units < 0 ? -static_cast<int64_t>(units) : units;
  std::string fraction = std::to_string(magnitude % scale);
  fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
  return (units < 0 ? "-" : "") + std::to_string(magnitude / scale) + "." + fraction;
}

std::string RangeText(const SettingRange& range) {
  return RangeUnitsText(range.low, range.decimals) + ".." +
         RangeUnitsText(range.high, range.decimals);
}

// Text members have no number and read as 0, even when the text is made of digits. A float loses
// its fraction toward zero, so a gamma of 1.8 reads as 1.
int32_t GetSettingInt(const AppSettings& s, const SettingDef& def) {
  return VisitSetting(
      s, def.member, [](const std::string&) { return int32_t{0}; },
      [](float v) { return static_cast<int32_t>(v); }, [](auto v) { return static_cast<int32_t>(v); });
}

// A text member is left as it was, without any sign to the caller. Integers are cast to the
// member's type with no range check, so an 8-bit signed member given 300 ends up with 44. The
// reference has to be removed from the type first, because decltype(v) is a reference and the cast
// must produce a plain value.
void SetSettingInt(AppSettings& s, const SettingMember& member, int64_t value) {
  VisitSetting(
      s, member, [](std::string&) {}, [&](float& v) { v = static_cast<float>(value); },
      [&](auto& v) { v = static_cast<std::remove_reference_t<decltype(v)>>(value); });
}

void SetSettingInt(AppSettings& s, const SettingDef& def, int64_t value) {
  SetSettingInt(s, def.member, value);
}

// Builds the key from the extension: "png" becomes "png BPP", which matches the "PNG BPP" row
// because the lookup ignores case. The result points into the record passed in, so it must not
// outlive that record, and it is nullptr for an extension without such a row.
int32_t* OutputBppSetting(AppSettings& s, const std::string& ext) {
  const SettingDef* def = FindSetting("Output", ext + " BPP");
  if (!def) return nullptr;
  return VisitSetting(
      s, def->member, [](std::string&) -> int32_t* { return nullptr; },
      [](float&) -> int32_t* { return nullptr; },
      [](auto& v) -> int32_t* {
        // The lambda is compiled for every remaining member type, and the address of a narrower
        // one does not convert to int32_t*. The compile-time test drops that return for those
        // types, which yield nullptr instead.
        if constexpr (std::is_same_v<decltype(v), int32_t&>) return &v;
        else return nullptr;
      });
}

// Reads the clock on each call, so the two date rows get their defaults from separate readings.
int32_t NowDateValue() { return static_cast<int32_t>(EpochSecondsToDateValue(NowEpochSeconds())); }

// The left edge that centres a window of this width: on a display 1920 wide, 510 gives (1920 -
// 510) / 2 = 705. The fallback is used when the display size cannot be read, and also when the
// window is as wide as the display or wider, so the result of the division is never zero or
// negative by way of a window that does not fit.
int32_t CenterWindowX(int32_t width, int32_t fallback) {
  int w = 0, h = 0;
  if (GetPrimaryDisplaySize(w, h) && w > width) return (w - width) / 2;
  return fallback;
}

// The same calculation for the top edge: a display 1080 high and a window of 330 give 375.
int32_t CenterWindowY(int32_t height, int32_t fallback) {
  int w = 0, h = 0;
  if (GetPrimaryDisplaySize(w, h) && h > height) return (h - height) / 2;
  return fallback;
}

namespace {

// Calling front() on an empty vector is undefined, so an empty list gives an empty string.
std::string FirstOf(const std::vector<std::string>& list) {
  return list.empty() ? std::string() : list.front();
}

}  // namespace

// Changes text members only; for a number the call does nothing, and the text is not converted.
void SetSettingText(AppSettings& s, const SettingMember& member, const std::string& value) {
  VisitSetting(s, member, [&](std::string& v) { v = value; }, [](float&) {}, [](auto&) {});
}

// Changes float members only. Integer members are skipped rather than rounded, whereas
// SetSettingInt does convert its value for a float member.
void SetSettingDecimal(AppSettings& s, const SettingMember& member, float value) {
  VisitSetting(s, member, [](std::string&) {}, [&](float& v) { v = value; }, [](auto&) {});
}

// Resets every setting in the table, not just unset ones; members of the record without a row are
// left alone. The argument affects only Keep Aspect Ratio, and the result is 0 in every case.
int SetDefaultSettings(int forCommandLine) {
  AppSettings& s = gSettings;
  for (const SettingDef& def : kSettings) {
    switch (def.defaultKind) {
      case D::Value:
        // The member's type decides which of the row's three value fields is read. Whole numbers
        // go through SetSettingInt, which narrows them to the member's size.
        VisitSetting(
            s, def.member, [&](std::string& v) { v = def.textValue; },
            [&](float& v) { v = def.floatValue; }, [&](auto&) { SetSettingInt(s, def, def.intValue); });
        break;
      case D::Now: SetSettingInt(s, def, NowDateValue()); break;
      // Width and Height come after X and Y in the record but are the constants 510 and 330.
      case D::CenterX: SetSettingInt(s, def, CenterWindowX(510, 100)); break;
      case D::CenterY: SetSettingInt(s, def, CenterWindowY(330, 100)); break;
      // The lists are read at this moment, so one that is still empty leaves the format setting
      // empty too.
      case D::FirstInputExt: SetSettingText(s, def.member, FirstOf(InputExtensionList)); break;
      case D::FirstOutputExt: SetSettingText(s, def.member, FirstOf(OutputExtensionList)); break;
      // Off for command line runs and on otherwise.
      case D::KeepAspect: SetSettingInt(s, def, forCommandLine ? 0 : 1); break;
    }
  }
  return 0;
}
