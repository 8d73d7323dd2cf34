// The text or picture watermark laid over the page image, and the shared font slot that the
// starters of a run load before a text watermark is drawn.
#pragma once

#include "core/bitmap.h"
#include "platform/fonts.h"

#include <cstdint>
#include <string>
#include <vector>

// The WatermarkFont slot among the program's font slots.
inline constexpr int kWatermarkFontSlot = 2;

// Font attribute flags of the "Font Style" (0 Regular, 1 Bold, 2 Italic, 3 Bold Italic) and
// "Font Effect" (0 none, 1 Underline, 2 Strikethrough) settings; other values give 0.
int GetFontStyleFlags(int style);
int GetFontEffectFlags(int effect);

// Loads the watermark font of the settings into the shared slot; false when the font cannot
// be loaded (the slot is then empty). Starting fontconfig happens here, not at program start.
bool LoadWatermarkFont();
void ReleaseWatermarkFont();

// The "Text" setting with its file-name tokens replaced.
std::string ExpandWatermarkText();

// The measured text box: the lines split on "%eol%" (any case), the box size with padding and
// the distance from one line's top to the next (0 for a single line).
struct WatermarkTextBox {
  std::vector<std::string> lines;
  int width = 0;
  int height = 0;
  int step = 0;
};
WatermarkTextBox MeasureWatermarkText(const FontFace& font, const std::string& text);

// x of a line of the given width in a box of the given width, by "Text Alignment".
int GetWatermarkLineX(int lineWidth, int boxWidth);

// The picture of the "Image" setting as the watermark loader reads it (Windows bitmaps,
// icons, PNG, JPEG) as a standard bitmap; none when it cannot be loaded, which includes a
// picture whose header declares a size WatermarkPictureSizeAllowed refuses (a few hundred
// bytes can declare gigabytes of pixels). The starters only check that the file is not empty:
// a picture that fails here leaves the pages unmarked.
Bitmap LoadWatermarkPicture(const std::string& path);
inline constexpr uint64_t kMaxWatermarkPictureSide = 8192;
inline constexpr uint64_t kMaxWatermarkPicturePixels = 32u << 20;
bool WatermarkPictureSizeAllowed(uint64_t width, uint64_t height);

// While one exists (the worker holds one for its run), the picture watermark is loaded and
// drawn once, at its first page, and every later page gets the same layer. Without one every
// page loads the picture anew.
struct WatermarkRunScope {
  WatermarkRunScope();
  ~WatermarkRunScope();
  WatermarkRunScope(const WatermarkRunScope&) = delete;
  WatermarkRunScope& operator=(const WatermarkRunScope&) = delete;
};

// The layer turned by the watermark kind's rotation (1 to 359 degrees, counter-clockwise).
Bitmap RotateWatermark(Bitmap layer);
// The layer's top-left part that fits the room left by the offsets (and the frame bands when
// the boundary is the frame); none when no room is left.
Bitmap ClipWatermark(Bitmap layer, int width, int height, int layerWidth, int layerHeight);
void GetWatermarkPosition(int* x, int* y, int width, int height, int layerWidth, int layerHeight);

// The per-pixel filter of a greyscale picture: (77 R + 150 G + 29 B) >> 8, alpha kept.
uint32_t GreyscaleFilter(int x, int y, uint32_t source, uint32_t target);

// width and height are the image's current size. Any watermark type but 0 hands back a
// 24-bit image, with or without the watermark.
Bitmap ApplyWatermark(Bitmap image, int width, int height);
