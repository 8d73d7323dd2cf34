/*
 * Draws on premultiplied canvases through pixman. Boxes, paths, vector text, whole-canvas fills
 * and canvas-on-canvas drawing go to the innermost open layer that could be allocated, or else to
 * the base; raster text, flood fill, pixel reads and resizing work on the base directly.
 * BeginLayer and EndLayer nest, and EndLayer blends its layer into the one below. Shapes become
 * trapezoids for pixman, while glyphs arrive one by one through a callback and end as masks or
 * plain pixels.
 */
#include "platform/drawing.h"

#include "platform/canvas_internal.h"
#include "platform/path_data.h"
#include "platform/polygon_tessellator.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// Layers still open are released too; the null entries of failed allocations are skipped.
void CanvasDeleter::operator()(Canvas* canvas) const {
  if (!canvas) return;
  for (pixman_image_t* layer : canvas->layers) {
    if (layer) pixman_image_unref(layer);
  }
  if (canvas->base) pixman_image_unref(canvas->base);
  delete canvas;
}

namespace {

// Canvas sides are kept within what pixman's 16.16 fixed-point coordinates can address.
constexpr int kMaxSide = 32767;

int ClampAlpha(int alpha) { return std::clamp(alpha, 0, 255); }

// pixman clears the memory it allocates here, so a new image starts fully transparent. A side
// outside 1 to kMaxSide gives nullptr.
pixman_image_t* NewImage(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, 0);
}

// pixman takes premultiplied 16-bit channels, and the factor 257 stretches 255 to 65535. Red 255
// at alpha 128 gives 255 * 128 * 257 / 255 = 32896, the same as the alpha channel.
pixman_image_t* SolidImage(uint32_t color) {
  uint32_t a = color >> 24;
  auto channel = [&](uint32_t v) { return static_cast<uint16_t>(v * a * 257 / 255); };
  pixman_color_t c;
  c.red = channel(color & 0xFF);
  c.green = channel((color >> 8) & 0xFF);
  c.blue = channel((color >> 16) & 0xFF);
  c.alpha = static_cast<uint16_t>(a * 257);
  return pixman_image_create_solid_fill(&c);
}

// A uniform mask that scales whatever is drawn through it. Clamping first keeps the product within
// 16 bits.
pixman_image_t* AlphaMask(int alpha) {
  pixman_color_t c;
  c.red = c.green = c.blue = c.alpha = static_cast<uint16_t>(ClampAlpha(alpha) * 257);
  return pixman_image_create_solid_fill(&c);
}

pixman_image_t* Target(Canvas& canvas) {
  for (auto it = canvas.layers.rbegin(); it != canvas.layers.rend(); ++it) {
    if (*it) return *it;
  }
  return canvas.base;
}

// Replaces pixels, alpha included, instead of blending, and writes to the base even while layers
// are open.
void WriteRect(Canvas& canvas, int x, int y, int width, int height, uint32_t premultiplied) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(canvas.width, x + width), y1 = std::min(canvas.height, y + height);
  for (int yy = y0; yy < y1; ++yy) std::fill(Row(canvas.base, yy) + x0, Row(canvas.base, yy) + x1, premultiplied);
}

void FillPolygons(Canvas& canvas, const std::vector<PathPolygon>& subpaths, uint32_t color) {
  std::vector<pixman_trapezoid_t> traps = Trapezoids(subpaths);
  if (traps.empty()) return;
  pixman_image_t* src = SolidImage(color);
  if (!src) return;
  // Coverage is gathered in an 8-bit mask, so partly covered edge pixels blend in proportion.
  pixman_composite_trapezoids(PIXMAN_OP_OVER, src, Target(canvas), PIXMAN_a8, 0, 0, 0, 0,
                              static_cast<int>(traps.size()), traps.data());
  pixman_image_unref(src);
}

}  // namespace

CanvasPtr CreateCanvas(int width, int height, uint32_t color) {
  pixman_image_t* image = NewImage(width, height);
  if (!image) return nullptr;
  CanvasPtr canvas(new Canvas);
  canvas->base = image;
  canvas->width = width;
  canvas->height = height;
  // Colour 0 needs no fill, since the new image is already transparent.
  if (color != 0) WriteRect(*canvas, 0, 0, width, height, Premultiply(color));
  return canvas;
}

CanvasPtr CanvasFromBitmap(FIBITMAP* dib) {
  if (!dib || FreeImage_GetImageType(dib) != FIT_BITMAP) return nullptr;
  const bool hasAlpha = FreeImage_GetBPP(dib) == 32;
  // Either the caller's own bitmap or a converted copy; only the copy is unloaded at the end.
  FIBITMAP* rgba = hasAlpha ? dib : FreeImage_ConvertTo32Bits(dib);
  if (!rgba) return nullptr;
  const int width = static_cast<int>(FreeImage_GetWidth(rgba));
  const int height = static_cast<int>(FreeImage_GetHeight(rgba));
  CanvasPtr canvas = CreateCanvas(width, height);
  if (canvas) {
    for (int y = 0; y < height; ++y) {
      // FreeImage stores rows bottom-up.
      const BYTE* src = FreeImage_GetScanLine(rgba, height - 1 - y);
      uint32_t* dst = Row(canvas->base, y);
      for (int x = 0; x < width; ++x, src += 4) {
        uint32_t packed = src[FI_RGBA_RED] | (src[FI_RGBA_GREEN] << 8) | (src[FI_RGBA_BLUE] << 16) |
                          (static_cast<uint32_t>(src[FI_RGBA_ALPHA]) << 24);
        dst[x] = Premultiply(packed);
      }
    }
  }
  if (rgba != dib) FreeImage_Unload(rgba);
  return canvas;
}

int CanvasWidth(const Canvas& canvas) { return canvas.width; }
int CanvasHeight(const Canvas& canvas) { return canvas.height; }

bool ResizeCanvas(Canvas& canvas, int width, int height) {
  if (width == canvas.width && height == canvas.height) return true;
  pixman_image_t* image = NewImage(width, height);
  if (!image) return false;
  pixman_transform_t scale;
  // The transform maps target positions to source positions, hence old size over new: shrinking
  // from 200 to 100 gives a factor of 2.
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(static_cast<double>(canvas.width) / width),
                              pixman_double_to_fixed(static_cast<double>(canvas.height) / height));
  pixman_image_set_transform(canvas.base, &scale);
  pixman_image_set_filter(canvas.base, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // Repeating the edge pixels keeps bilinear samples at the border from mixing in transparency.
  pixman_image_set_repeat(canvas.base, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, canvas.base, nullptr, image, 0, 0, 0, 0, 0, 0, width, height);
  // The transform and filter were set on the old base and go with it; the new one starts without
  // them. A failed allocation returns earlier, with the canvas unchanged.
  pixman_image_unref(canvas.base);
  canvas.base = image;
  canvas.width = width;
  canvas.height = height;
  return true;
}

// A position outside gives 0, the same as a fully transparent pixel. What is drawn in an open
// layer does not show here until EndLayer has brought it down to the base.
uint32_t GetCanvasPixel(const Canvas& canvas, int x, int y) {
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return 0;
  return Unpremultiply(Row(canvas.base, y)[x]);
}

// A failed allocation still pushes its null entry, so each EndLayer pops the entry of its own
// BeginLayer.
void BeginLayer(Canvas& canvas) { canvas.layers.push_back(NewImage(canvas.width, canvas.height)); }

void EndLayer(Canvas& canvas, int opacity) {
  if (canvas.layers.empty()) return;
  pixman_image_t* layer = canvas.layers.back();
  // Popped before Target is called, which then finds the layer below instead of this one.
  canvas.layers.pop_back();
  if (!layer) return;
  pixman_image_t* mask = AlphaMask(opacity);
  pixman_image_composite32(PIXMAN_OP_OVER, layer, mask, Target(canvas), 0, 0, 0, 0, 0, 0, canvas.width,
                           canvas.height);
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(layer);
}

void FillVectorOutput(Canvas& canvas, uint32_t color) {
  pixman_image_t* src = SolidImage(color);
  if (!src) return;
  pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, Target(canvas), 0, 0, 0, 0, 0, 0, canvas.width,
                           canvas.height);
  pixman_image_unref(src);
}

void FillBox(Canvas& canvas, double x, double y, double width, double height, uint32_t color) {
  if (width <= 0 || height <= 0) return;
  FillPolygons(canvas, {{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}}, color);
}

// The result tells whether the text could be parsed, not whether anything was drawn.
bool FillPath(Canvas& canvas, std::string_view pathData, uint32_t color) {
  std::vector<PathPolygon> subpaths;
  if (!ParsePathData(pathData, &subpaths)) return false;
  FillPolygons(canvas, subpaths, color);
  return true;
}

void DrawVectorText(Canvas& canvas, const FontFace& font, int x, int y, std::string_view utf8, uint32_t color) {
  pixman_image_t* src = SolidImage(color);
  if (!src) return;
  pixman_image_t* target = Target(canvas);
  std::vector<uint8_t> coverage;
  RenderGlyphs(font, utf8, true, [&](const GlyphImage& g) {
    // pixman wants rows on 4-byte boundaries, FreeType packs them tighter.
    int stride = (g.width + 3) & ~3;
    // A glyph 5 pixels wide gets a stride of 8; assign also zeroes the 3 spare bytes and whatever
    // the previous glyph left.
    coverage.assign(static_cast<size_t>(stride) * g.height, 0);
    for (int row = 0; row < g.height; ++row)
      std::memcpy(&coverage[static_cast<size_t>(row) * stride], g.buffer + static_cast<ptrdiff_t>(row) * g.pitch,
                  static_cast<size_t>(g.width));
    // The mask uses the coverage memory without copying it, so it must be released before the next
    // glyph refills the buffer.
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, g.width, g.height,
                                                    reinterpret_cast<uint32_t*>(coverage.data()), stride);
    if (!mask) return;
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, target, 0, 0, 0, 0, x + g.x, y + g.y, g.width, g.height);
    pixman_image_unref(mask);
  });
  pixman_image_unref(src);
  TextLine lines[2];
  int count = DecorationLines(font, lines);
  double width = VectorTextWidth(font, utf8);
  // Drawn as boxes, the decoration lines get the same target and soft edges as the glyphs.
  for (int i = 0; i < count; ++i) FillBox(canvas, x, y + lines[i].y, width, lines[i].thickness, color);
}

void FloodFill(Canvas& canvas, int x, int y, uint32_t color) {
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
  const uint32_t fill = Premultiply(color);
  const uint32_t seed = Row(canvas.base, y)[x];
  // Pixels filled with the seed's own colour would go on matching it, and spans would be pushed
  // again without end.
  if (seed == fill) return;
  // Scanline fill of the 4-connected region of the seed's colour.
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    uint32_t* row = Row(canvas.base, sy);
    // Another span may have filled this pixel since it was pushed.
    if (row[sx] != seed) continue;
    int left = sx, right = sx;
    while (left > 0 && row[left - 1] == seed) --left;
    while (right + 1 < canvas.width && row[right + 1] == seed) ++right;
    std::fill(row + left, row + right + 1, fill);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= canvas.height) continue;
      const uint32_t* next = Row(canvas.base, ny);
      for (int nx = left; nx <= right; ++nx) {
        // Only the first pixel of each run is pushed, since the pop widens it both ways. Below a
        // span from 2 to 8, seed pixels at 2, 3 and 6 push just 2 and 6.
        if (next[nx] == seed && (nx == left || next[nx - 1] != seed)) stack.emplace_back(nx, ny);
      }
    }
  }
}

void DrawRasterText(Canvas& canvas, const FontFace& font, int x, int y, std::string_view utf8, uint32_t front,
                    uint32_t back) {
  const int width = RasterTextWidth(font, utf8);
  const uint32_t frontPixel = Premultiply(front);
  // The box goes down before the glyphs and replaces what was there, so a background with alpha 0
  // clears the area instead of leaving it as it was.
  WriteRect(canvas, x, y, width, RasterTextHeight(font), Premultiply(back));
  RenderGlyphs(font, utf8, false, [&](const GlyphImage& g) {
    for (int row = 0; row < g.height; ++row) {
      int py = y + g.y + row;
      if (py < 0 || py >= canvas.height) continue;
      const uint8_t* bits = g.buffer + static_cast<ptrdiff_t>(row) * g.pitch;
      uint32_t* dst = Row(canvas.base, py);
      for (int col = 0; col < g.width; ++col) {
        int px = x + g.x + col;
        // Mono glyphs hold one bit per pixel, leftmost in the highest bit: column 10 is bit 0x20
        // of byte 1. Others hold a byte of coverage, cut at 128, so no pixel is blended.
        bool on = g.mono ? (bits[col >> 3] & (0x80 >> (col & 7))) != 0 : bits[col] >= 128;
        if (on && px >= 0 && px < canvas.width) dst[px] = frontPixel;
      }
    }
  });
  TextLine lines[2];
  int count = DecorationLines(font, lines);
  for (int i = 0; i < count; ++i) WriteRect(canvas, x, y + lines[i].y, width, lines[i].thickness, frontPixel);
}

// Blend lays the source over the target. Otherwise the source, scaled by alpha, replaces it, and
// its transparent pixels clear what they land on. Only the source's base is read, not its open
// layers.
void DrawCanvas(Canvas& target, const Canvas& source, int x, int y, int alpha, DrawMode mode) {
  pixman_image_t* mask = AlphaMask(alpha);
  pixman_image_composite32(mode == DrawMode::Blend ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, source.base, mask,
                           Target(target), 0, 0, 0, 0, x, y, source.width, source.height);
  if (mask) pixman_image_unref(mask);
}

void DrawCanvasFiltered(Canvas& target, const Canvas& source, int x, int y, int alpha, PixelFilter filter) {
  const uint32_t scale = static_cast<uint32_t>(ClampAlpha(alpha));
  pixman_image_t* dstImage = Target(target);
  for (int sy = 0; sy < source.height; ++sy) {
    int ty = y + sy;
    if (ty < 0 || ty >= target.height) continue;
    const uint32_t* src = Row(source.base, sy);
    uint32_t* dst = Row(dstImage, ty);
    for (int sx = 0; sx < source.width; ++sx) {
      int tx = x + sx;
      if (tx < 0 || tx >= target.width) continue;
      uint32_t s = Unpremultiply(src[sx]);
      // Rounded scaling: a source alpha of 200 drawn at 128 gives (25600 + 127) / 255 = 100.
      uint32_t a = ((s >> 24) * scale + 127) / 255;
      s = (s & 0x00FFFFFF) | (a << 24);
      // The filter gets target coordinates and both pixels in straight alpha. Its result is stored
      // as it is, so any blending with the target is up to the filter.
      dst[tx] = Premultiply(filter(tx, ty, s, Unpremultiply(dst[tx])));
    }
  }
}
