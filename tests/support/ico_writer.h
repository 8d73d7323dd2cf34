// A small ICO writer for test fixtures and the sample icons. It builds well-formed frames
// (BMP-style at 1, 4, 8, 16, 24 and 32 bits, PNG-style) and keeps every header field and every
// directory field in plain structs, so a test can break exactly one of them before writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace icotest {

// A picture to encode: top-down rows of 0xAARRGGBB.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Image SolidImage(int width, int height, uint32_t argb);
// A round, shaded picture with a soft alpha edge; variant changes the colours.
Image SampleArt(int width, int height, int variant = 0);

// One directory entry and the bytes it points to. The directory fields start out as a real
// writer would fill them; change any of them, or the data, to build a broken file.
struct Entry {
  uint8_t width = 0;       // 0 means 256
  uint8_t height = 0;
  uint8_t colorCount = 0;  // palette size for depths up to 8 bits (256 -> 0)
  uint8_t reserved = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  std::vector<uint8_t> data;
  // Written instead of the real size and offset when set.
  std::optional<uint32_t> sizeOverride;
  std::optional<uint32_t> offsetOverride;
};

struct File {
  uint16_t reserved = 0;
  uint16_t type = 1;
  std::optional<uint16_t> countOverride;  // written instead of entries.size()
  std::vector<Entry> entries;
  std::optional<size_t> truncateTo;  // cut the finished file to this many bytes
};

// Offsets inside a BMP-style frame's header, for patching.
constexpr size_t kBihSize = 0;
constexpr size_t kBihWidth = 4;
constexpr size_t kBihHeight = 8;  // twice the height: colour rows and mask rows
constexpr size_t kBihPlanes = 12;
constexpr size_t kBihBitCount = 14;
constexpr size_t kBihCompression = 16;
constexpr size_t kBihClrUsed = 32;

// Offsets inside a PNG-style frame (signature, IHDR length and tag first).
constexpr size_t kPngIhdrWidth = 16;
constexpr size_t kPngIhdrHeight = 20;

// A BMP-style frame. Depths 1, 4 and 8 get a palette built from the picture's colours (nearest
// colour once it is full); pixels with alpha 0 set their AND-mask bit unless opaqueMask is true.
// 32-bit frames keep the alpha channel as well as the mask.
Entry BmpEntry(const Image& image, int bitCount, bool opaqueMask = false);
// A paletted frame from explicit colours (0x00RRGGBB) and indices; transparent (optional, one
// flag per pixel) sets AND-mask bits.
Entry PalettedEntry(int width, int height, int bitCount, const std::vector<uint32_t>& palette,
                    const std::vector<uint8_t>& indices, const std::vector<bool>& transparent = {});
// A PNG-style frame: 8-bit RGBA encoded with libpng.
Entry PngEntry(const Image& image);
std::vector<uint8_t> EncodePng(const Image& image);

std::vector<uint8_t> Serialize(const File& file);
bool WriteIco(const std::string& path, const File& file);
// Shorthand for a file whose entries are all well formed.
bool WriteIco(const std::string& path, const std::vector<Entry>& entries);

// Little- and big-endian patching for broken-file cases.
void PutLE16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void PutLE32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
void PutBE32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

// Size of the header plus directory of a file with count entries (where frame data begins).
constexpr size_t DirectoryEnd(size_t count) { return 6 + 16 * count; }

}  // namespace icotest
