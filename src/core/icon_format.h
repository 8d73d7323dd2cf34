// The records of an icon file as small structs, read from and appended to bytes (all numbers
// little-endian on disk). The icon validation, our icon writer and the tests' fixture writer
// share them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// ICONDIR: the file's first six bytes.
struct IconHeader {
  uint16_t reserved = 0;
  uint16_t type = 1;  // 1 icon, 2 cursor
  uint16_t count = 0;
  static constexpr size_t kSize = 6;
};

// ICONDIRENTRY: one per image, right after the header. Readers trust the frame's own header
// over these fields, which real icons often get wrong.
struct IconDirEntry {
  uint8_t width = 0;       // 0 means 256 pixels
  uint8_t height = 0;      // 0 means 256 pixels
  uint8_t colorCount = 0;  // palette entries below 8 bits, else 0
  uint8_t reserved = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t bytesInRes = 0;   // size of the frame's data
  uint32_t imageOffset = 0;  // from the start of the file
  static constexpr size_t kSize = 16;
};

// The byte a directory entry keeps a side of 1 to 256 pixels in.
constexpr uint8_t IconSizeByte(int pixels) { return pixels >= 256 ? 0 : static_cast<uint8_t>(pixels); }

// BITMAPINFOHEADER of a BMP-style frame. Its height counts the colour rows and the AND-mask rows
// together, twice the picture's height. Compression 0 stores 16-bit pixels as 5-5-5.
struct BitmapInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t clrUsed = 0;  // colour-table entries; 0 means all of the depth's (up to 8 bits)
  uint32_t clrImportant = 0;
  static constexpr size_t kSize = 40;
};

// A row of a frame's colour or mask bitmap is padded to whole 32-bit words.
constexpr uint64_t BitmapRowBytes(uint64_t width, uint64_t bitCount) {
  return (width * bitCount + 31) / 32 * 4;
}

// Each reads its record's kSize bytes at p.
IconHeader ReadIconHeader(const uint8_t* p);
IconDirEntry ReadIconDirEntry(const uint8_t* p);
BitmapInfoHeader ReadBitmapInfoHeader(const uint8_t* p);

void AppendIconHeader(std::vector<uint8_t>& out, const IconHeader& header);
void AppendIconDirEntry(std::vector<uint8_t>& out, const IconDirEntry& entry);
void AppendBitmapInfoHeader(std::vector<uint8_t>& out, const BitmapInfoHeader& header);
