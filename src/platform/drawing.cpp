#include "platform/drawing.h"

#include <pixman.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <utility>

// Pixels are pixman's premultiplied a8r8g8b8 in native byte order, which on little-endian
// machines is the B, G, R, A byte order of FreeImage's 32-bit bitmaps.
struct Canvas {
  pixman_image_t* base = nullptr;
  // Open vector layers, innermost last; nullptr marks one that could not be allocated, whose
  // drawing then goes to the layer below.
  std::vector<pixman_image_t*> layers;
  int width = 0;
  int height = 0;
};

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

uint32_t Premultiply(uint32_t c) {
  uint32_t a = c >> 24;
  uint32_t r = ((c & 0xFF) * a + 127) / 255;
  uint32_t g = (((c >> 8) & 0xFF) * a + 127) / 255;
  uint32_t b = (((c >> 16) & 0xFF) * a + 127) / 255;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

uint32_t Unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 0) return 0;
  auto channel = [&](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
  uint32_t r = channel((p >> 16) & 0xFF);
  uint32_t g = channel((p >> 8) & 0xFF);
  uint32_t b = channel(p & 0xFF);
  return (a << 24) | (b << 16) | (g << 8) | r;
}

int ClampAlpha(int alpha) { return std::clamp(alpha, 0, 255); }

pixman_image_t* NewImage(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, 0);
}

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

uint32_t* Row(pixman_image_t* image, int y) {
  auto* bytes = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
  return reinterpret_cast<uint32_t*>(bytes + static_cast<ptrdiff_t>(pixman_image_get_stride(image)) * y);
}

void WriteRect(Canvas& canvas, int x, int y, int width, int height, uint32_t premultiplied) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(canvas.width, x + width), y1 = std::min(canvas.height, y + height);
  for (int yy = y0; yy < y1; ++yy) std::fill(Row(canvas.base, yy) + x0, Row(canvas.base, yy) + x1, premultiplied);
}

struct Point {
  double x, y;
};

// Path data: commands and numbers separated by blanks or commas; a command letter may also
// touch its first number.
class PathReader {
 public:
  explicit PathReader(std::string_view data) : data_(data) {}

  void SkipSeparators() {
    while (pos_ < data_.size() && (std::isspace(static_cast<unsigned char>(data_[pos_])) || data_[pos_] == ','))
      ++pos_;
  }
  bool AtEnd() {
    SkipSeparators();
    return pos_ >= data_.size();
  }
  bool AtCommand() {
    SkipSeparators();
    return pos_ < data_.size() && std::isalpha(static_cast<unsigned char>(data_[pos_]));
  }
  char Command() { return data_[pos_++]; }
  bool Number(double* out) {
    SkipSeparators();
    double sign = 1;
    while (pos_ < data_.size() && (data_[pos_] == '-' || data_[pos_] == '+')) {
      if (data_[pos_] == '-') sign = -sign;
      ++pos_;
    }
    size_t start = pos_;
    while (pos_ < data_.size() && (std::isdigit(static_cast<unsigned char>(data_[pos_])) || data_[pos_] == '.'))
      ++pos_;
    if (pos_ == start) return false;
    *out = sign * std::strtod(std::string(data_.substr(start, pos_ - start)).c_str(), nullptr);
    return true;
  }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

bool ParsePath(std::string_view data, std::vector<std::vector<Point>>* subpaths) {
  PathReader reader(data);
  Point current{0, 0};
  Point start{0, 0};
  char command = 0;
  while (!reader.AtEnd()) {
    if (reader.AtCommand()) command = reader.Command();
    switch (command) {
      case 'Z':
      case 'z':
        current = start;
        command = 0;  // numbers after a close need a new command
        continue;
      case 'M':
      case 'm':
      case 'L':
      case 'l': {
        double x, y;
        if (!reader.Number(&x) || !reader.Number(&y)) return false;
        bool relative = command == 'm' || command == 'l';
        Point p = relative ? Point{current.x + x, current.y + y} : Point{x, y};
        if (command == 'M' || command == 'm') {
          subpaths->push_back({p});
          start = p;
          command = relative ? 'l' : 'L';  // further pairs after a move are lines
        } else {
          if (subpaths->empty()) subpaths->push_back({current});
          subpaths->back().push_back(p);
        }
        current = p;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

pixman_fixed_t Fixed(double v) { return pixman_double_to_fixed(std::clamp(v, -32767.0, 32767.0)); }

struct Edge {
  double x1, y1, x2, y2;  // y1 < y2
  int direction;
  double XAt(double y) const { return x1 + (x2 - x1) * (y - y1) / (y2 - y1); }
};

// Splits the polygons into horizontal slabs at every vertex and pairs edges by the non-zero
// winding rule: each pair is one trapezoid.
std::vector<pixman_trapezoid_t> Trapezoids(const std::vector<std::vector<Point>>& subpaths) {
  std::vector<Edge> edges;
  std::vector<double> ys;
  for (const auto& poly : subpaths) {
    for (size_t i = 0; i < poly.size(); ++i) {
      Point a = poly[i], b = poly[(i + 1) % poly.size()];
      ys.push_back(a.y);
      if (a.y == b.y) continue;
      if (a.y < b.y)
        edges.push_back({a.x, a.y, b.x, b.y, 1});
      else
        edges.push_back({b.x, b.y, a.x, a.y, -1});
    }
  }
  // Crossing edges (a band wider than the image folds its path over) split the slabs too, so
  // that inside a slab the edges keep their left-to-right order.
  for (size_t i = 0; i < edges.size(); ++i) {
    for (size_t j = i + 1; j < edges.size(); ++j) {
      double ya = std::max(edges[i].y1, edges[j].y1), yb = std::min(edges[i].y2, edges[j].y2);
      if (yb <= ya) continue;
      double d0 = edges[i].XAt(ya) - edges[j].XAt(ya), d1 = edges[i].XAt(yb) - edges[j].XAt(yb);
      if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) ys.push_back(ya + (yb - ya) * d0 / (d0 - d1));
    }
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  std::vector<pixman_trapezoid_t> traps;
  std::vector<std::pair<double, const Edge*>> active;
  for (size_t s = 0; s + 1 < ys.size(); ++s) {
    double top = ys[s], bottom = ys[s + 1], mid = (top + bottom) / 2;
    active.clear();
    for (const Edge& e : edges) {
      if (e.y1 <= top && e.y2 >= bottom) active.emplace_back(e.XAt(mid), &e);
    }
    std::sort(active.begin(), active.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    int winding = 0;
    const Edge* left = nullptr;
    for (const auto& [x, e] : active) {
      int before = winding;
      winding += e->direction;
      if (before == 0 && winding != 0) {
        left = e;
      } else if (before != 0 && winding == 0 && left) {
        pixman_trapezoid_t t;
        t.top = Fixed(top);
        t.bottom = Fixed(bottom);
        t.left.p1 = {Fixed(left->x1), Fixed(left->y1)};
        t.left.p2 = {Fixed(left->x2), Fixed(left->y2)};
        t.right.p1 = {Fixed(e->x1), Fixed(e->y1)};
        t.right.p2 = {Fixed(e->x2), Fixed(e->y2)};
        traps.push_back(t);
      }
    }
  }
  return traps;
}

void FillPolygons(Canvas& canvas, const std::vector<std::vector<Point>>& subpaths, uint32_t color) {
  std::vector<pixman_trapezoid_t> traps = Trapezoids(subpaths);
  if (traps.empty()) return;
  pixman_image_t* src = SolidImage(color);
  if (!src) return;
  pixman_composite_trapezoids(PIXMAN_OP_OVER, src, Target(canvas), PIXMAN_a8, 0, 0, 0, 0,
                              static_cast<int>(traps.size()), traps.data());
  pixman_image_unref(src);
}

struct PngBuffer {
  std::vector<uint8_t>* out;
};

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* buffer = static_cast<PngBuffer*>(png_get_io_ptr(png));
  buffer->out->insert(buffer->out->end(), data, data + length);
}

void PngFlush(png_structp) {}

}  // namespace

CanvasPtr CreateCanvas(int width, int height, uint32_t color) {
  pixman_image_t* image = NewImage(width, height);
  if (!image) return nullptr;
  CanvasPtr canvas(new Canvas);
  canvas->base = image;
  canvas->width = width;
  canvas->height = height;
  if (color != 0) WriteRect(*canvas, 0, 0, width, height, Premultiply(color));
  return canvas;
}

CanvasPtr CanvasFromBitmap(FIBITMAP* dib) {
  if (!dib || FreeImage_GetImageType(dib) != FIT_BITMAP) return nullptr;
  const bool hasAlpha = FreeImage_GetBPP(dib) == 32;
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
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(static_cast<double>(canvas.width) / width),
                              pixman_double_to_fixed(static_cast<double>(canvas.height) / height));
  pixman_image_set_transform(canvas.base, &scale);
  pixman_image_set_filter(canvas.base, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(canvas.base, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, canvas.base, nullptr, image, 0, 0, 0, 0, 0, 0, width, height);
  pixman_image_unref(canvas.base);
  canvas.base = image;
  canvas.width = width;
  canvas.height = height;
  return true;
}

uint32_t GetCanvasPixel(const Canvas& canvas, int x, int y) {
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return 0;
  return Unpremultiply(Row(canvas.base, y)[x]);
}

void BeginLayer(Canvas& canvas) { canvas.layers.push_back(NewImage(canvas.width, canvas.height)); }

void EndLayer(Canvas& canvas, int opacity) {
  if (canvas.layers.empty()) return;
  pixman_image_t* layer = canvas.layers.back();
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

bool FillPath(Canvas& canvas, std::string_view pathData, uint32_t color) {
  std::vector<std::vector<Point>> subpaths;
  if (!ParsePath(pathData, &subpaths)) return false;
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
    coverage.assign(static_cast<size_t>(stride) * g.height, 0);
    for (int row = 0; row < g.height; ++row)
      std::memcpy(&coverage[static_cast<size_t>(row) * stride], g.buffer + static_cast<ptrdiff_t>(row) * g.pitch,
                  static_cast<size_t>(g.width));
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
  for (int i = 0; i < count; ++i) FillBox(canvas, x, y + lines[i].y, width, lines[i].thickness, color);
}

void FloodFill(Canvas& canvas, int x, int y, uint32_t color) {
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
  const uint32_t fill = Premultiply(color);
  const uint32_t seed = Row(canvas.base, y)[x];
  if (seed == fill) return;
  // Scanline fill of the 4-connected region of the seed's colour.
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    uint32_t* row = Row(canvas.base, sy);
    if (row[sx] != seed) continue;
    int left = sx, right = sx;
    while (left > 0 && row[left - 1] == seed) --left;
    while (right + 1 < canvas.width && row[right + 1] == seed) ++right;
    std::fill(row + left, row + right + 1, fill);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= canvas.height) continue;
      const uint32_t* next = Row(canvas.base, ny);
      for (int nx = left; nx <= right; ++nx) {
        if (next[nx] == seed && (nx == left || next[nx - 1] != seed)) stack.emplace_back(nx, ny);
      }
    }
  }
}

void DrawRasterText(Canvas& canvas, const FontFace& font, int x, int y, std::string_view utf8, uint32_t front,
                    uint32_t back) {
  const int width = RasterTextWidth(font, utf8);
  const uint32_t frontPixel = Premultiply(front);
  WriteRect(canvas, x, y, width, RasterTextHeight(font), Premultiply(back));
  RenderGlyphs(font, utf8, false, [&](const GlyphImage& g) {
    for (int row = 0; row < g.height; ++row) {
      int py = y + g.y + row;
      if (py < 0 || py >= canvas.height) continue;
      const uint8_t* bits = g.buffer + static_cast<ptrdiff_t>(row) * g.pitch;
      uint32_t* dst = Row(canvas.base, py);
      for (int col = 0; col < g.width; ++col) {
        int px = x + g.x + col;
        bool on = g.mono ? (bits[col >> 3] & (0x80 >> (col & 7))) != 0 : bits[col] >= 128;
        if (on && px >= 0 && px < canvas.width) dst[px] = frontPixel;
      }
    }
  });
  TextLine lines[2];
  int count = DecorationLines(font, lines);
  for (int i = 0; i < count; ++i) WriteRect(canvas, x, y + lines[i].y, width, lines[i].thickness, frontPixel);
}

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
      uint32_t a = ((s >> 24) * scale + 127) / 255;
      s = (s & 0x00FFFFFF) | (a << 24);
      dst[tx] = Premultiply(filter(tx, ty, s, Unpremultiply(dst[tx])));
    }
  }
}

bool EncodeCanvasPng(const Canvas& canvas, std::vector<uint8_t>* png) {
  png->clear();
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!writer) return false;
  png_infop info = png_create_info_struct(writer);
  if (!info) {
    png_destroy_write_struct(&writer, nullptr);
    return false;
  }
  std::vector<uint8_t> row(static_cast<size_t>(canvas.width) * 4);
  PngBuffer buffer{png};
  if (setjmp(png_jmpbuf(writer))) {
    png_destroy_write_struct(&writer, &info);
    png->clear();
    return false;
  }
  png_set_write_fn(writer, &buffer, PngWrite, PngFlush);
  // The data is decoded again at once; speed matters more than size.
  png_set_compression_level(writer, 1);
  png_set_IHDR(writer, info, static_cast<png_uint_32>(canvas.width), static_cast<png_uint_32>(canvas.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer, info);
  for (int y = 0; y < canvas.height; ++y) {
    const uint32_t* src = Row(canvas.base, y);
    for (int x = 0; x < canvas.width; ++x) {
      uint32_t c = Unpremultiply(src[x]);
      row[x * 4 + 0] = static_cast<uint8_t>(c & 0xFF);
      row[x * 4 + 1] = static_cast<uint8_t>((c >> 8) & 0xFF);
      row[x * 4 + 2] = static_cast<uint8_t>((c >> 16) & 0xFF);
      row[x * 4 + 3] = static_cast<uint8_t>(c >> 24);
    }
    png_write_row(writer, row.data());
  }
  png_write_end(writer, info);
  png_destroy_write_struct(&writer, &info);
  return true;
}
