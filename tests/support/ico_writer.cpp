/*
 * Turns pictures into icon frames and frames into icon files. An Image goes through BmpEntry or
 * PngEntry, which produce the frame bytes and let MakeEntry fill in the matching directory fields;
 * BmpEntry hands the paletted depths on to PalettedEntry. Serialize lays out the header, the
 * directory and then the frame data, with the optional overrides replacing computed values, and
 * WriteIco puts the result on disk. The Put functions patch frame or file bytes in place, so they
 * are called between building and writing. No state is kept between calls.
 */
#include "ico_writer.h"

#include "core/icon_format.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace icotest {
namespace {

// Callers pass 0 for colorsUsed, which in this header means the full palette for the depth;
// PalettedEntry therefore writes all 1 << bitCount colours.
std::vector<uint8_t> FrameHeader(int width, int height, int bitCount, uint32_t imageSize,
                                 uint32_t colorsUsed) {
  BitmapInfoHeader header;
  header.width = width;
  header.height = height * 2;
  header.bitCount = static_cast<uint16_t>(bitCount);
  header.sizeImage = imageSize;
  header.clrUsed = colorsUsed;
  std::vector<uint8_t> h;
  AppendBitmapInfoHeader(h, header);
  return h;
}

// The AND mask, bottom-up: bit set = transparent.
void AppendMask(std::vector<uint8_t>& out, int width, int height,
                const std::vector<bool>& transparent) {
  size_t rowBytes = static_cast<size_t>(BitmapRowBytes(width, 1));
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < width; ++x) {
      size_t i = static_cast<size_t>(y) * width + x;
      // The leftmost pixel is the highest bit: x = 10 lands in byte 1 as 0x80 >> 2 = 0x20. An
      // empty vector leaves the whole mask opaque.
      if (!transparent.empty() && transparent[i]) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

Entry MakeEntry(int width, int height, int bitCount, std::vector<uint8_t> data) {
  Entry e;
  e.width = IconSizeByte(width);
  e.height = IconSizeByte(height);
  // A 4-bit frame gets 16 here, and depths above 8 bits have no palette and get 0.
  e.colorCount = bitCount <= 8 ? static_cast<uint8_t>((1 << bitCount) & 0xFF) : 0;
  e.planes = 1;
  e.bitCount = static_cast<uint16_t>(bitCount);
  e.data = std::move(data);
  return e;
}

// Squared distance is enough because only comparisons use it. Alpha is ignored, and the largest
// result, 3 x 255 x 255 = 195075, fits an int.
int ColorDistance(uint32_t a, uint32_t b) {
  int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
  int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
  int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

// libpng hands over the stream in pieces, so each one is appended to the vector that EncodePng
// registered as the io pointer.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Has to exist although it does nothing: given a null flush function, libpng falls back to its
// stdio one, which would treat the vector as a FILE.
void PngFlush(png_structp) {}

}  // namespace

Image SolidImage(int width, int height, uint32_t argb) {
  Image img;
  img.width = width;
  img.height = height;
  img.pixels.assign(static_cast<size_t>(width) * height, argb);
  return img;
}

Image SampleArt(int width, int height, int variant) {
  static const uint32_t kInner[] = {0x3A7BD5, 0xE8553E, 0x2EAD6B, 0x8E44AD};
  static const uint32_t kOuter[] = {0x0B2A5B, 0x6B1406, 0x0B4D2A, 0x3B0F52};
  // The mask wraps the variant into the four colour pairs, so 5 gives the same picture as 1.
  uint32_t inner = kInner[variant & 3];
  uint32_t outer = kOuter[variant & 3];
  Image img = SolidImage(width, height, 0);
  double cx = width / 2.0, cy = height / 2.0;
  double radius = std::min(width, height) / 2.0 - 0.5;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double d = std::sqrt(dx * dx + dy * dy);
      // Coverage falls from 1 to 0 over one pixel at the rim. For a 32 x 32 picture the radius is
      // 15.5, so a pixel centre 15 away is opaque, one 15.5 away gets alpha 128, and one 16 away
      // stays transparent.
      double edge = std::clamp(radius - d + 0.5, 0.0, 1.0);
      if (edge <= 0) continue;
      // Light from the upper left.
      double t = std::clamp(std::sqrt((dx + radius / 3) * (dx + radius / 3) +
                                      (dy + radius / 3) * (dy + radius / 3)) /
                                (radius * 1.4),
                            0.0, 1.0);
      uint32_t c = 0;
      // Blends blue, green and red in turn, each in its own 8 bits.
      for (int s = 0; s < 24; s += 8) {
        double a = (inner >> s) & 0xFF, b = (outer >> s) & 0xFF;
        c |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << s;
      }
      img.At(x, y) = (static_cast<uint32_t>(std::lround(edge * 255)) << 24) | c;
    }
  }
  return img;
}

// indices needs width x height values, top row first; the rows are turned bottom-up here. The same
// size holds for transparent unless it is empty.
Entry PalettedEntry(int width, int height, int bitCount, const std::vector<uint32_t>& palette,
                    const std::vector<uint8_t>& indices, const std::vector<bool>& transparent) {
  std::vector<uint8_t> pal;
  size_t entries = static_cast<size_t>(1) << bitCount;
  for (size_t i = 0; i < entries; ++i) {
    // A short palette is filled up with black, since the pixel data must start after the full
    // table; surplus colours are dropped.
    uint32_t c = i < palette.size() ? palette[i] : 0;
    pal.push_back(static_cast<uint8_t>(c));
    pal.push_back(static_cast<uint8_t>(c >> 8));
    pal.push_back(static_cast<uint8_t>(c >> 16));
    pal.push_back(0);
  }
  size_t rowBytes = static_cast<size_t>(BitmapRowBytes(width, bitCount));
  std::vector<uint8_t> pixels;
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < width; ++x) {
      uint8_t idx = indices[static_cast<size_t>(y) * width + x];
      size_t bit = static_cast<size_t>(x) * bitCount;
      // Pixels fill each byte from the high bits down. At 4 bits, x = 2 starts at bit 8 and gets
      // shift 4, while x = 3 starts at bit 12 and gets shift 0, both in byte 1.
      int shift = 8 - bitCount - static_cast<int>(bit % 8);
      // Masking the index keeps one that is too large from spilling into the neighbouring pixel.
      row[bit / 8] |= static_cast<uint8_t>((idx & ((1 << bitCount) - 1)) << shift);
    }
    pixels.insert(pixels.end(), row.begin(), row.end());
  }
  std::vector<uint8_t> mask;
  AppendMask(mask, width, height, transparent);
  std::vector<uint8_t> data = FrameHeader(width, height, bitCount,
                                               static_cast<uint32_t>(pixels.size() + mask.size()),
                                               0);
  data.insert(data.end(), pal.begin(), pal.end());
  data.insert(data.end(), pixels.begin(), pixels.end());
  data.insert(data.end(), mask.begin(), mask.end());
  return MakeEntry(width, height, bitCount, std::move(data));
}

Entry BmpEntry(const Image& image, int bitCount, bool opaqueMask) {
  const int w = image.width, h = image.height;
  std::vector<bool> transparent(static_cast<size_t>(w) * h, false);
  if (!opaqueMask) {
    // Only alpha 0 counts as transparent; a pixel with alpha 1 stays opaque in the mask.
    for (size_t i = 0; i < transparent.size(); ++i) transparent[i] = (image.pixels[i] >> 24) == 0;
  }
  if (bitCount == 1 || bitCount == 4 || bitCount == 8) {
    const size_t capacity = static_cast<size_t>(1) << bitCount;
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      // Alpha is dropped before the lookup, so transparent pixels take up palette slots too.
      // Colours are numbered in the order they first appear.
      uint32_t rgb = image.pixels[i] & 0xFFFFFF;
      auto it = std::find(palette.begin(), palette.end(), rgb);
      if (it != palette.end()) {
        indices[i] = static_cast<uint8_t>(it - palette.begin());
      } else if (palette.size() < capacity) {
        indices[i] = static_cast<uint8_t>(palette.size());
        palette.push_back(rgb);
      } else {
        size_t best = 0;
        // The strict comparison keeps the lower index on a tie.
        for (size_t p = 1; p < palette.size(); ++p)
          if (ColorDistance(palette[p], rgb) < ColorDistance(palette[best], rgb)) best = p;
        indices[i] = static_cast<uint8_t>(best);
      }
    }
    return PalettedEntry(w, h, bitCount, palette, indices, transparent);
  }

  size_t rowBytes = static_cast<size_t>(BitmapRowBytes(w, bitCount));
  std::vector<uint8_t> pixels;
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < w; ++x) {
      uint32_t c = image.At(x, y);
      uint8_t r = static_cast<uint8_t>(c >> 16), g = static_cast<uint8_t>(c >> 8),
              b = static_cast<uint8_t>(c), a = static_cast<uint8_t>(c >> 24);
      if (bitCount == 16) {
        // Five bits per channel with the top bit clear: 0xFF8000 becomes 0x7E00, stored as 00 7E.
        uint16_t v = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        row[x * 2] = static_cast<uint8_t>(v);
        row[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
      } else if (bitCount == 24) {
        row[x * 3] = b;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = r;
      } else {
        row[x * 4] = b;
        row[x * 4 + 1] = g;
        row[x * 4 + 2] = r;
        row[x * 4 + 3] = a;
      }
    }
    pixels.insert(pixels.end(), row.begin(), row.end());
  }
  std::vector<uint8_t> mask;
  AppendMask(mask, w, h, transparent);
  std::vector<uint8_t> data = FrameHeader(w, h, bitCount, static_cast<uint32_t>(pixels.size() + mask.size()), 0);
  data.insert(data.end(), pixels.begin(), pixels.end());
  data.insert(data.end(), mask.begin(), mask.end());
  return MakeEntry(w, h, bitCount, std::move(data));
}

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this setjmp, so a failure at any later step ends
  // here, and the caller gets an empty vector.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 4);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint32_t c = image.At(x, y);
      // Pixels are 0xAARRGGBB integers, while PNG wants the bytes in the order R, G, B, A.
      row[x * 4] = static_cast<uint8_t>(c >> 16);
      row[x * 4 + 1] = static_cast<uint8_t>(c >> 8);
      row[x * 4 + 2] = static_cast<uint8_t>(c);
      row[x * 4 + 3] = static_cast<uint8_t>(c >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Entry PngEntry(const Image& image) {
  Entry e = MakeEntry(image.width, image.height, 32, EncodePng(image));
  return e;
}

std::vector<uint8_t> Serialize(const File& file) {
  std::vector<uint8_t> out;
  IconHeader header;
  header.reserved = file.reserved;
  header.type = file.type;
  header.count = file.countOverride ? *file.countOverride : static_cast<uint16_t>(file.entries.size());
  AppendIconHeader(out, header);
  // Uses the real number of entries even when countOverride lies about it. With two entries the
  // first frame starts at 6 + 2 x 16 = 38.
  uint32_t offset = static_cast<uint32_t>(DirectoryEnd(file.entries.size()));
  for (const Entry& e : file.entries) {
    IconDirEntry entry;
    entry.width = e.width;
    entry.height = e.height;
    entry.colorCount = e.colorCount;
    entry.reserved = e.reserved;
    entry.planes = e.planes;
    entry.bitCount = e.bitCount;
    entry.bytesInRes = e.sizeOverride ? *e.sizeOverride : static_cast<uint32_t>(e.data.size());
    entry.imageOffset = e.offsetOverride ? *e.offsetOverride : offset;
    AppendIconDirEntry(out, entry);
    // Advances by the real data size, so an override on one entry leaves the offsets of those
    // after it correct.
    offset += static_cast<uint32_t>(e.data.size());
  }
  for (const Entry& e : file.entries) out.insert(out.end(), e.data.begin(), e.data.end());
  // Only ever shortens the file; a limit beyond its end changes nothing.
  if (file.truncateTo && *file.truncateTo < out.size()) out.resize(*file.truncateTo);
  return out;
}

bool WriteIco(const std::string& path, const File& file) {
  std::vector<uint8_t> bytes = Serialize(file);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // If the file could not be opened, the write does nothing and the failed stream yields false.
  return static_cast<bool>(f);
}

bool WriteIco(const std::string& path, const std::vector<Entry>& entries) {
  File file;
  file.entries = entries;
  return WriteIco(path, file);
}

// at() throws std::out_of_range when an offset lies beyond the data, so a wrong offset in a test
// shows up instead of corrupting memory.
void PutLE16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
  bytes.at(offset) = static_cast<uint8_t>(value);
  bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void PutLE32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

// PNG stores its numbers high byte first: 256 becomes 00 00 01 00.
void PutBE32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (24 - 8 * i));
}

}  // namespace icotest
