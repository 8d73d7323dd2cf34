#include "core/watermark_step.h"

#include "core/app_settings.h"
#include "core/drawn_layer.h"
#include "core/hex_color.h"
#include "core/icon_validation.h"
#include "core/output_naming.h"
#include "platform/drawing.h"
#include "platform/file_system.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr const char* kLineBreak = "%eol%";

// Chooses between the two parallel sets of settings; every kind other than Text reads the wmImage
// ones.
bool TextWatermark() { return gSettings.doWatermark == WatermarkKind::Text; }

int XOffset() { return TextWatermark() ? gSettings.wmTextXOffset : gSettings.wmImageXOffset; }
int YOffset() { return TextWatermark() ? gSettings.wmTextYOffset : gSettings.wmImageYOffset; }

// The room of the watermark: the image, or inside the frame bands when the kind's boundary is
// the frame and a frame is drawn.
bool InsideFrame() {
  int boundary = TextWatermark() ? gSettings.wmTextBoundary : gSettings.wmImageBoundary;
  return gSettings.doFrame != FrameChoice::None && boundary == WatermarkBoundary::Frame;
}

// Gives at least one line, even for an empty text, and keeps empty lines: "A%eol%%EOL%B" becomes
// "A", "" and "B".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t at = FindIgnoreCaseAscii(text, kLineBreak, start);
    lines.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + std::char_traits<char>::length(kLineBreak);
  }
  return lines;
}

int LineY(int line, int step) { return gSettings.wmTextPadding + line * step; }

// Returns null when the font is not loaded or a canvas cannot be made, and ApplyWatermark then
// draws nothing. The box is measured with raster text widths in both drawing modes, although the
// antialiased branch draws vector text.
Bitmap BuildTextLayer() {
  const FontFace* font = GetFont(kWatermarkFontSlot);
  if (!font) return nullptr;
  CanvasPtr text = CreateCanvas(10, 10);
  if (!text) return nullptr;
  WatermarkTextBox box = MeasureWatermarkText(*font, ExpandWatermarkText());
  if (!ResizeCanvas(*text, box.width, box.height)) return nullptr;
  const AppSettings& s = gSettings;
  const int p = s.wmTextPadding;
  // A single line starts at the padding whatever the alignment, because the box was measured
  // around that very line.
  const bool single = box.lines.size() == 1;

  CanvasPtr layer = CreateCanvas(box.width, box.height);
  if (!layer) return nullptr;
  if (!s.wmTextAntialiasing) {
    // Here the opacities are part of the colours, so the finished canvas goes to the layer at the
    // full 255.
    const uint32_t front = HexToRGBA(s.wmFontColor, s.wmTextOpacity);
    const uint32_t back = HexToRGBA(s.wmBackColor, s.wmBackOpacity);
    FloodFill(*text, 0, 0, back);
    for (size_t i = 0; i < box.lines.size(); ++i) {
      const std::string& line = box.lines[i];
      int x = single ? p : GetWatermarkLineX(RasterTextWidth(*font, line), box.width);
      int y = single ? p : LineY(static_cast<int>(i), box.step);
      DrawRasterText(*text, *font, x, y, line, front, back);
    }
    DrawCanvas(*layer, *text, 0, 0, 255, DrawMode::AllChannels);
  } else {
    // Here the colours are opaque and the opacities are applied when the two canvases are drawn on
    // the layer; having them in both places would count them twice.
    const uint32_t front = HexToRGBA(s.wmFontColor, 255);
    const uint32_t back = HexToRGBA(s.wmBackColor, 255);
    CanvasPtr background = CreateCanvas(box.width, box.height);
    if (!background) return nullptr;
    FillVectorOutput(*background, back);
    for (size_t i = 0; i < box.lines.size(); ++i) {
      const std::string& line = box.lines[i];
      // Vector widths round half to even, the default rounding mode.
      int width = static_cast<int>(std::nearbyint(VectorTextWidth(*font, line)));
      int x = single ? p : GetWatermarkLineX(width, box.width);
      int y = single ? p : LineY(static_cast<int>(i), box.step);
      DrawVectorText(*text, *font, x, y, line, front);
    }
    // The background has to go first so that the text lies over it, each with its own opacity.
    DrawCanvas(*layer, *background, 0, 0, s.wmBackOpacity, DrawMode::Blend);
    DrawCanvas(*layer, *text, 0, 0, s.wmTextOpacity, DrawMode::Blend);
  }
  return LoadCanvasLayer(*layer);
}

// FreeImage reads PNG files of 16 bits per channel into wide pixel types; the drawing works on
// standard bitmaps of 8 bits per channel.
Bitmap ToStandardBitmap(Bitmap dib) {
  if (!dib) return dib;
  // The conversions keep the number of channels, so a 64-bit picture with alpha becomes 32 bits
  // and still passes the alpha test in BuildPictureLayer. Types not listed, such as floating-point
  // pixels, give null and so no watermark.
  switch (FreeImage_GetImageType(dib.get())) {
    case FIT_BITMAP: return dib;
    case FIT_RGBA16: return Bitmap(FreeImage_ConvertTo32Bits(dib.get()));
    case FIT_RGB16: return Bitmap(FreeImage_ConvertTo24Bits(dib.get()));
    case FIT_UINT16: return Bitmap(FreeImage_ConvertTo8Bits(dib.get()));
    default: return nullptr;
  }
}

Bitmap BuildPictureLayer() {
  Bitmap picture = LoadWatermarkPicture(gSettings.wmImage);
  if (!picture) return nullptr;
  CanvasPtr source = CanvasFromBitmap(picture.get());
  if (!source) return nullptr;
  // Only a 32-bit picture is treated as having alpha; for other depths the layer starts out as
  // 0xFF000000 instead of 0.
  const bool alpha = FreeImage_GetBPP(picture.get()) == 32;
  CanvasPtr layer = CreateCanvas(CanvasWidth(*source), CanvasHeight(*source), alpha ? 0 : 0xFF000000);
  if (!layer) return nullptr;
  if (gSettings.wmImageGreyscale) {
    DrawCanvasFiltered(*layer, *source, 0, 0, gSettings.wmImageOpacity, GreyscaleFilter);
  } else {
    DrawCanvas(*layer, *source, 0, 0, gSettings.wmImageOpacity, DrawMode::AllChannels);
  }
  return LoadCanvasLayer(*layer);
}

// Within a run the picture layer is built at the first page that needs it and copied for every
// page after: the picture file and the settings that shape the layer stay as they are while the
// worker runs. A picture that cannot be loaded is not tried again either.
struct PictureRun {
  bool active = false;
  bool built = false;
  Bitmap layer;
};
PictureRun gPictureRun;

Bitmap PictureLayer() {
  if (!gPictureRun.active) return BuildPictureLayer();
  if (!gPictureRun.built) {
    gPictureRun.layer = BuildPictureLayer();
    gPictureRun.built = true;
  }
  return gPictureRun.layer ? Bitmap(FreeImage_Clone(gPictureRun.layer.get())) : nullptr;
}

}  // namespace

int GetFontStyleFlags(int style) {
  switch (style) {
    case FontStyle::Bold: return kFontBold;
    case FontStyle::Italic: return kFontItalic;
    case FontStyle::BoldItalic: return kFontBold | kFontItalic;
    default: return 0;
  }
}

int GetFontEffectFlags(int effect) {
  switch (effect) {
    case FontEffect::Underline: return kFontUnderline;
    case FontEffect::StrikeOut: return kFontStrikeOut;
    default: return 0;
  }
}

bool LoadWatermarkFont() {
  // Adding style and effect equals combining them with "|" only as long as the font constants are
  // distinct bits.
  return LoadFont(kWatermarkFontSlot, gSettings.wmFont, gSettings.wmFontSize,
                  GetFontStyleFlags(gSettings.wmFontStyle) + GetFontEffectFlags(gSettings.wmFontEffect));
}

void ReleaseWatermarkFont() { FreeFont(kWatermarkFontSlot); }

std::string ExpandWatermarkText() {
  std::string text = gSettings.wmText;
  if (std::count(text.begin(), text.end(), '%') < 2) return text;
  // Tokens are found in the setting as written, so a value that brings in a token's text
  // leaves it as it is.
  const std::string lower = ToLowerAscii(text);
  // The search runs in a lower-cased copy, so a token is found in any letter case provided the
  // list spells it in lower case.
  for (const char* token : FilenameTokens) {
    if (lower.find(token) != std::string::npos) text = ReplaceFilenameToken(text, token);
  }
  return text;
}

// The box is the text plus the padding on all four sides. Three lines of height 20 with leading 4
// and padding 5 give a step of 24 and a height of 20 + 2 * 24 + 10 = 78; LineY puts the last line
// at 53, which leaves 5 below it.
WatermarkTextBox MeasureWatermarkText(const FontFace& font, const std::string& text) {
  WatermarkTextBox box;
  box.lines = SplitLines(text);
  // 64-bit sums, saturated back to int: a padding or leading near the ends of its range gives a
  // box no canvas can hold instead of one that wrapped around.
  auto saturate = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  int64_t textWidth = 0, textHeight = 0;
  if (box.lines.size() > 1) {
    // With several lines, text width and line height are at least 10, so a text made only of line
    // breaks still has a box.
    int lineHeight = 10;
    textWidth = 10;
    for (const std::string& line : box.lines) {
      textWidth = std::max<int64_t>(textWidth, RasterTextWidth(font, line));
      lineHeight = std::max(lineHeight, RasterTextHeight(font));
    }
    const int64_t step = int64_t{lineHeight} + gSettings.wmFontLeading;
    box.step = saturate(step);
    textHeight = lineHeight + static_cast<int64_t>(box.lines.size() - 1) * step;
  } else {
    textWidth = RasterTextWidth(font, text);
    textHeight = RasterTextHeight(font);
  }
  box.width = saturate(textWidth + 2 * int64_t{gSettings.wmTextPadding});
  box.height = saturate(textHeight + 2 * int64_t{gSettings.wmTextPadding});
  return box;
}

int GetWatermarkLineX(int lineWidth, int boxWidth) {
  switch (gSettings.wmTextAlignment) {
    case TextAlignment::Left: return gSettings.wmTextPadding;
    case TextAlignment::Center: return static_cast<int>(std::lround(static_cast<float>(boxWidth - lineWidth) / 2.0f));
    case TextAlignment::Right: return boxWidth - lineWidth - gSettings.wmTextPadding;
    default: return 0;
  }
}

Bitmap LoadWatermarkPicture(const std::string& path) {
  if (path.empty()) return nullptr;
  // Read once: the bytes whose type and size are judged are the bytes that are decoded.
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) return nullptr;
  MemoryStream stream = OpenMemoryStream(bytes);
  if (!stream) return nullptr;
  const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(stream.get(), 0);
  switch (format) {
    case FIF_BMP:
    case FIF_PNG:
    case FIF_JPEG: {
      FreeImage_SeekMemory(stream.get(), 0, SEEK_SET);
      Bitmap header(FreeImage_LoadFromMemory(format, stream.get(), FIF_LOAD_NOPIXELS));
      if (!header || !WatermarkPictureSizeAllowed(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()))) {
        return nullptr;
      }
      header.reset();
      FreeImage_SeekMemory(stream.get(), 0, SEEK_SET);
      return ToStandardBitmap(Bitmap(FreeImage_LoadFromMemory(format, stream.get(), 0)));
    }
    case FIF_ICO: {
      // The icon reader trusts the file's directory; check it before FreeImage sees it. Its
      // frames are small enough by that check.
      std::vector<IconFrameInfo> frames;
      if (!ValidateIconData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &frames)) return nullptr;
      FreeImage_SeekMemory(stream.get(), 0, SEEK_SET);
      return Bitmap(FreeImage_LoadFromMemory(format, stream.get(), ICO_MAKEALPHA));
    }
    default:
      return nullptr;
  }
}

bool WatermarkPictureSizeAllowed(uint64_t width, uint64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxWatermarkPictureSide && height <= kMaxWatermarkPictureSide &&
         width * height <= kMaxWatermarkPicturePixels;
}

WatermarkRunScope::WatermarkRunScope() {
  gPictureRun = PictureRun{};
  gPictureRun.active = true;
}

WatermarkRunScope::~WatermarkRunScope() { gPictureRun = PictureRun{}; }

Bitmap RotateWatermark(Bitmap layer) {
  if (!layer) return layer;
  int angle = TextWatermark() ? gSettings.wmTextRotation : gSettings.wmImageRotation;
  // Angles are whole degrees from 1 to 359; others leave the layer as it is, and so does a
  // rotation that fails.
  if (angle < 1 || angle > 359) return layer;
  Bitmap turned(FreeImage_Rotate(layer.get(), angle, nullptr));
  return turned ? std::move(turned) : std::move(layer);
}

// Cuts the layer at its right and bottom edges to what the room leaves after the offset, whichever
// of the nine positions is set. With a width of 800, bands of 20 on both sides, an offset of 700
// and a layer of 100, the room is 760 and 60 columns remain.
Bitmap ClipWatermark(Bitmap layer, int width, int height, int layerWidth, int layerHeight) {
  if (!layer) return layer;
  // 64-bit sums: offsets and band widths are any 32-bit values the settings allow.
  const int64_t ox = XOffset(), oy = YOffset();
  int64_t w = width, h = height;
  if (InsideFrame()) {
    w -= int64_t{gSettings.solidLeft} + gSettings.solidRight;
    h -= int64_t{gSettings.solidTop} + gSettings.solidBottom;
  }
  int64_t lw = layerWidth, lh = layerHeight;
  if (lw + ox > w) lw = w - ox;
  if (lh + oy > h) lh = h - oy;
  if (lw == layerWidth && lh == layerHeight) return layer;
  // Offsets that leave no room give nothing to draw.
  if (lw <= 0 || lh <= 0) return nullptr;
  return Bitmap(FreeImage_Copy(layer.get(), 0, 0, static_cast<int>(lw), static_cast<int>(lh)));
}

void GetWatermarkPosition(int* x, int* y, int width, int height, int layerWidth, int layerHeight) {
  const int64_t ox = XOffset(), oy = YOffset();
  int64_t w = width, h = height, fx = 0, fy = 0;
  if (InsideFrame()) {
    w -= int64_t{gSettings.solidLeft} + gSettings.solidRight;
    h -= int64_t{gSettings.solidTop} + gSettings.solidBottom;
    fx = gSettings.solidLeft;
    fy = gSettings.solidTop;
  }
  const int64_t left = ox, centre = (w - layerWidth) / 2, right = w - layerWidth - ox;
  const int64_t top = oy, middle = (h - layerHeight) / 2, bottom = h - layerHeight - oy;
  int64_t px = 0, py = 0;
  int position = TextWatermark() ? gSettings.wmTextPosition : gSettings.wmImagePosition;
  switch (position) {
    case WatermarkPosition::TopLeft: px = left, py = top; break;
    case WatermarkPosition::TopCenter: px = centre, py = top; break;
    case WatermarkPosition::TopRight: px = right, py = top; break;
    case WatermarkPosition::MiddleLeft: px = left, py = middle; break;
    case WatermarkPosition::MiddleCenter: px = centre, py = middle; break;
    case WatermarkPosition::MiddleRight: px = right, py = middle; break;
    case WatermarkPosition::BottomLeft: px = left, py = bottom; break;
    case WatermarkPosition::BottomCenter: px = centre, py = bottom; break;
    case WatermarkPosition::BottomRight: px = right, py = bottom; break;
    default: break;
  }
  // A place beyond the int range lies off the image either way; the paste refuses it.
  auto clamp = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  *x = clamp(px + fx);
  *y = clamp(py + fy);
}

uint32_t GreyscaleFilter(int /*x*/, int /*y*/, uint32_t source, uint32_t /*target*/) {
  // The weights add up to 256, so white stays 255 after the shift, while pure red gives 77 * 255
  // >> 8 = 76. The top byte, the alpha, is kept.
  uint32_t g = (77 * ColorRed(source) + 150 * ColorGreen(source) + 29 * ColorBlue(source)) >> 8;
  return g | (g << 8) | (g << 16) | (source & 0xFF000000);
}

Bitmap ApplyWatermark(Bitmap image, int width, int height) {
  if (gSettings.doWatermark == WatermarkKind::None || !image) return image;
  image = FlattenTo24Bits(std::move(image));
  Bitmap layer;
  if (gSettings.doWatermark == WatermarkKind::Text) {
    layer = BuildTextLayer();
  } else if (gSettings.doWatermark == WatermarkKind::Picture) {
    layer = PictureLayer();
  }
  if (!layer) return image;

  layer = RotateWatermark(std::move(layer));
  layer = ClipWatermark(std::move(layer), width, height, static_cast<int>(FreeImage_GetWidth(layer.get())),
                        static_cast<int>(FreeImage_GetHeight(layer.get())));
  if (!layer) return image;
  int x = 0, y = 0;
  GetWatermarkPosition(&x, &y, width, height, static_cast<int>(FreeImage_GetWidth(layer.get())),
                       static_cast<int>(FreeImage_GetHeight(layer.get())));

  Bitmap canvas(FreeImage_AllocateT(FIT_BITMAP, width, height, static_cast<int>(FreeImage_GetBPP(layer.get()))));
  if (!canvas) return image;
  // A factor above 255 copies the layer; 255 would blend it with the empty canvas and lose a
  // step of every channel. A layer that does not fit at its place is refused here.
  if (!FreeImage_Paste(canvas.get(), layer.get(), x, y, 256)) return image;
  return CompositeLayer(canvas.get(), std::move(image));
}
