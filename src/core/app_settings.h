// The one process-wide record of every option, and the table of persisted settings that drives
// the defaults, config.ini and profile handling.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "core/option_values.h"

struct AppSettings {
  // Not persisted.
  std::string settingsFilePath;
  int singleInstanceHandle = -1;  // lock file descriptor, -1 when not held
  int32_t layoutValues[5] = {};   // menu bar height, toolbar height and three layout values

  // [General]
  int32_t cfg = 0;
  std::string language;
  int32_t updateRange = 0;
  int32_t updateDate = 0;
  uint8_t saveWindowPosition = 0;

  // [Window] (record order; the file lists IsMaximized, Width, Height, X, Y)
  uint8_t isMaximized = 0;
  int32_t windowX = 0;
  int32_t windowY = 0;
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;

  // [Interface]
  std::string uiTheme;
  int32_t uiSize = 0;

  // [Input]
  std::string inputFormat;
  int32_t ddsLoadAs = 0;
  int32_t gifFrameLoading = 0;
  int32_t icoFrameLoading = 0;
  int32_t tiffFrameLoading = 0;
  int32_t psdColorMode = 0;
  int32_t rawLoadAs = 0;
  int32_t rawHeaderSize = 0;
  int32_t rawImageWidth = 0;
  int32_t rawImageHeight = 0;
  int32_t rawToneMapping = 0;

  // [Output]
  std::string outputFormat;
  int32_t bmpBpp = 0;
  int32_t bmpCompression = 0;
  int32_t bmpColorTable = 0;
  int32_t ddsBpp = 0;
  int32_t exrBpp = 0;
  int32_t exrCompression = 0;
  int32_t gifBpp = 0;
  int32_t hdrBpp = 0;
  int32_t icoBpp = 0;
  int32_t j2kBpp = 0;
  int32_t jngBpp = 0;
  int32_t jp2Bpp = 0;
  int32_t jpgBpp = 0;
  int32_t jpgQuality = 0;
  int32_t jpgChroma = 0;
  int32_t jpgSaveAs = 0;
  int32_t jxrBpp = 0;
  int32_t pbmBpp = 0;
  int32_t pcxBpp = 0;
  int32_t pfmBpp = 0;
  int32_t pgmBpp = 0;
  int32_t pngBpp = 0;
  int32_t pngCompression = 0;
  uint8_t pngInterlaced = 0;
  int32_t ppmBpp = 0;
  int32_t psdBpp = 0;
  int32_t tgaBpp = 0;
  int32_t tgaCompression = 0;
  int32_t tiffBpp = 0;
  int32_t tiffCompression = 0;
  int32_t tiffColorMode = 0;
  int32_t wbmpBpp = 0;
  int32_t webpBpp = 0;
  int32_t webpQuality = 0;
  int32_t xpmBpp = 0;

  // [Transform]
  uint8_t doImageRotation = 0;
  int8_t imageRotationType = 0;
  int32_t imageRotation = 0;
  std::string imageRotationBackColor;
  uint8_t doImageResize = 0;
  int32_t imageWidth = 0;
  int8_t imageWidthUnit = 0;
  int32_t imageHeight = 0;
  int8_t imageHeightUnit = 0;
  uint8_t keepAspectRatio = 0;
  int8_t imageResizeType = 0;
  int8_t imageResizeAlgorithm = 0;
  uint8_t doImageFlipHorizontal = 0;
  uint8_t doImageFlipVertical = 0;

  // [Adjustment]
  uint8_t doImageColorCorrection = 0;
  int32_t imageBrightness = 0;
  int32_t imageContrast = 0;
  float imageGamma = 0.0f;
  uint8_t imageInvert = 0;
  uint8_t doImageGreyscale = 0;
  uint8_t doImageThreshold = 0;
  int32_t imageThreshold = 0;
  uint8_t doImageDither = 0;
  int8_t imageDitherAlgorithm = 0;

  // [Frame]
  int8_t doFrame = 0;  // a FrameChoice
  int32_t solidLeft = 0;
  int32_t solidRight = 0;
  int32_t solidTop = 0;
  int32_t solidBottom = 0;
  std::string solidLeftColor;
  std::string solidRightColor;
  std::string solidTopColor;
  std::string solidBottomColor;
  int32_t solidOpacity = 0;

  // [Watermark]
  int8_t doWatermark = 0;  // a WatermarkKind
  std::string wmText;
  std::string wmFonts;
  std::string wmFont;
  int32_t wmFontSize = 0;
  int32_t wmFontLeading = 0;
  std::string wmFontColors;
  std::string wmFontColor;
  int8_t wmFontStyle = 0;
  int8_t wmFontEffect = 0;
  uint8_t wmTextAntialiasing = 0;
  int8_t wmTextAlignment = 0;
  int32_t wmTextPadding = 0;
  int32_t wmTextOpacity = 0;
  std::string wmBackColors;
  std::string wmBackColor;
  int32_t wmBackOpacity = 0;
  int8_t wmTextBoundary = 0;
  int8_t wmTextPosition = 0;
  int32_t wmTextXOffset = 0;
  int32_t wmTextYOffset = 0;
  int32_t wmTextRotation = 0;
  int8_t wmTextSize = 0;
  int32_t wmTextScale = 0;
  std::string wmImage;
  uint8_t wmImageGreyscale = 0;
  int32_t wmImageOpacity = 0;
  int8_t wmImageBoundary = 0;
  int8_t wmImagePosition = 0;
  int32_t wmImageXOffset = 0;
  int32_t wmImageYOffset = 0;
  int32_t wmImageRotation = 0;
  int8_t wmImageSize = 0;
  int32_t wmImageScale = 0;

  // [Advanced]
  std::string filenameMask;
  int8_t fileTimestamp = 0;
  int32_t customTimestamp = 0;
  int8_t outFoldersHistory = 0;
  int8_t outFoldersNumber = 0;
  uint8_t keepSubfolders = 0;

  // [File]
  std::string recentOutFolders;
};

extern AppSettings gSettings;

// How a persisted setting is stored; the width matters when a file gives a larger number
// (one-byte settings keep the low eight bits).
enum class SettingKind { Int32, Int8, Flag, Float, Text, Color, Date };

// Defaults that are not constants.
enum class SettingDefault {
  Value,           // intValue / floatValue / textValue
  Now,             // current DateValue
  CenterX,         // CenterWindowX(510, 100)
  CenterY,         // CenterWindowY(330, 100)
  FirstInputExt,   // first element of InputExtensionList
  FirstOutputExt,  // first element of OutputExtensionList
  KeepAspect,      // 0 for the command line, 1 otherwise
};

using SettingMember = std::variant<int32_t AppSettings::*, int8_t AppSettings::*,
                                   uint8_t AppSettings::*, float AppSettings::*,
                                   std::string AppSettings::*>;

// The values a numeric setting is kept within where the program bounds it (the console checks of
// a run, the Preferences sliders), ends included, counted in units of its last decimal place:
// "Image Gamma" 0.01 to 9.99 is {1, 999, 2}. A row whose low is not below its high is unbounded.
struct SettingRange {
  int32_t low = 0;
  int32_t high = 0;
  int8_t decimals = 0;
};

struct SettingDef {
  const char* group;
  const char* key;
  SettingKind kind;
  SettingMember member;
  SettingDefault defaultKind;
  int32_t intValue;
  float floatValue;
  const char* textValue;
  // Position among its group's keys in config.ini when that differs from record order (the
  // Window group); 0 keeps record order.
  int8_t fileOrder = 0;
  SettingRange range = {};
};

// Calls the handler that fits the type of the member of s: text with std::string&, decimal
// with float&, whole with the int32_t&, int8_t& or uint8_t& (const when s is const). Every
// handler returns the same type.
template <typename Settings, typename Text, typename Decimal, typename Whole>
decltype(auto) VisitSetting(Settings& s, const SettingMember& member, Text&& text, Decimal&& decimal,
                            Whole&& whole) {
  return std::visit(
      [&](auto p) -> decltype(auto) {
        auto& value = s.*p;
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, std::string>) return text(value);
        else if constexpr (std::is_same_v<Value, float>) return decimal(value);
        else return whole(value);
      },
      member);
}

// Every persisted setting in record order.
std::span<const SettingDef> PersistedSettings();
// The row of group/key (ASCII case-insensitive), or nullptr.
const SettingDef* FindSetting(const std::string& group, const std::string& key);

// The row whose member that is, or nullptr.
const SettingDef* FindSettingOf(const SettingMember& member);

bool IsBounded(const SettingRange& range);
// Whether the row's value lies within its range, compared at the width of the member (a decimal
// as a 32-bit float, so a value read from the text "9.99" is within 0.01 to 9.99). An unbounded
// row accepts every value; a bounded one never accepts NaN.
bool InSettingRange(const AppSettings& s, const SettingDef& def);
// A count of units of the given decimal place as text: (1, 2) is "0.01", (-100, 0) is "-100".
std::string RangeUnitsText(int32_t units, int8_t decimals);
// "low..high" in that notation: "-100..100", "0.01..9.99".
std::string RangeText(const SettingRange& range);

// Integer value of a numeric row (Int32, Int8, Flag, Date), and its setter with the row's width.
int32_t GetSettingInt(const AppSettings& s, const SettingDef& def);
void SetSettingInt(AppSettings& s, const SettingDef& def, int64_t value);
// The same store for a bare member, narrowed to its width; a text member is left alone.
void SetSettingInt(AppSettings& s, const SettingMember& member, int64_t value);

// Stores into a text or a decimal member; a member of another type is left alone.
void SetSettingText(AppSettings& s, const SettingMember& member, const std::string& value);
void SetSettingDecimal(AppSettings& s, const SettingMember& member, float value);

// The "<EXT> BPP" setting of an output extension ("bmp" -> bmpBpp), or nullptr.
int32_t* OutputBppSetting(AppSettings& s, const std::string& ext);

// The user-supplied built-in values that config.ini does not hold.
extern const char* const kDefaultWatermarkText;

int32_t CenterWindowX(int32_t width, int32_t fallback);
int32_t CenterWindowY(int32_t height, int32_t fallback);
int SetDefaultSettings(int forCommandLine);

// The current local wall-clock time as seconds since 1970 taken as if it were UTC.
int32_t NowDateValue();
