// Drawing on 32-bit canvases for the frame and watermark layers: anti-aliased boxes, paths and
// text, raster text and flood fill that write pixels unblended, drawing one canvas onto another
// with a constant alpha or through a per-pixel filter, and PNG encoding for FreeImage.
//
// Colours are packed as everywhere in the program: red in the low byte, then green, blue and
// alpha (0xAABBGGRR), not premultiplied.
#pragma once

#include "platform/fonts.h"

#include <FreeImage.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct Canvas;
struct CanvasDeleter {
  void operator()(Canvas* canvas) const;
};
using CanvasPtr = std::unique_ptr<Canvas, CanvasDeleter>;

// A canvas filled with color (0 is transparent); nullptr when the size is not positive or
// the memory is not there.
CanvasPtr CreateCanvas(int width, int height, uint32_t color = 0);
// A canvas holding a copy of a FreeImage bitmap of any standard depth; pictures without an
// alpha channel come out opaque.
CanvasPtr CanvasFromBitmap(FIBITMAP* dib);
int CanvasWidth(const Canvas& canvas);
int CanvasHeight(const Canvas& canvas);
// Scales the content to the new size (bilinear).
bool ResizeCanvas(Canvas& canvas, int width, int height);
uint32_t GetCanvasPixel(const Canvas& canvas, int x, int y);

// Vector drawing: anti-aliased, blended over what is there, into the innermost open layer.
// A layer collects drawing and lands on the canvas with one opacity when it ends.
void BeginLayer(Canvas& canvas);
void EndLayer(Canvas& canvas, int opacity);
void FillVectorOutput(Canvas& canvas, uint32_t color);
void FillBox(Canvas& canvas, double x, double y, double width, double height, uint32_t color);
// Fills SVG-style path data of "M"/"m" moves, "L"/"l" lines and "Z"/"z" closes (non-zero rule).
// A number may carry several signs ("--5" is 5). False when the data cannot be read.
bool FillPath(Canvas& canvas, std::string_view pathData, uint32_t color);
// Text whose cell's top-left corner is at (x, y).
void DrawVectorText(Canvas& canvas, const FontFace& font, int x, int y, std::string_view utf8, uint32_t color);

// Raster drawing writes colour and alpha as given, without blending.
void FloodFill(Canvas& canvas, int x, int y, uint32_t color);
// The text cell (raster width by raster height) becomes back, the glyphs and the font's lines front.
void DrawRasterText(Canvas& canvas, const FontFace& font, int x, int y, std::string_view utf8, uint32_t front,
                    uint32_t back);

enum class DrawMode {
  Blend,        // source over the target, scaled by the constant alpha
  AllChannels,  // the target takes the source's colour and alpha (scaled by the constant alpha)
};
void DrawCanvas(Canvas& target, const Canvas& source, int x, int y, int alpha, DrawMode mode);

// Returns the colour to write for a source pixel (its alpha already scaled by the constant
// alpha) over the target pixel.
using PixelFilter = uint32_t (*)(int x, int y, uint32_t source, uint32_t target);
void DrawCanvasFiltered(Canvas& target, const Canvas& source, int x, int y, int alpha, PixelFilter filter);

// RGBA PNG of the canvas; false when encoding fails.
bool EncodeCanvasPng(const Canvas& canvas, std::vector<uint8_t>* png);
