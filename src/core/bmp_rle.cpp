#include "core/bmp_rle.h"

#include "platform/file_system.h"

#include <cstdint>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
// Offsets of the fields the coding changes.
constexpr size_t kFileSizeAt = 2;
constexpr size_t kPixelOffsetAt = 10;
constexpr size_t kCompressionAt = kFileHeaderSize + 16;
constexpr size_t kImageSizeAt = kFileHeaderSize + 20;
constexpr uint32_t kBiRle8 = 1;

constexpr unsigned kMaxCount = 255;
// Shorter runs inside a stretch of differing indices cost more as pairs than as absolute bytes.
constexpr unsigned kRunBreaksAbsolute = 3;
// Absolute mode needs at least 3 indices: 0 to 2 after the 0 escape are markers.
constexpr unsigned kMinAbsolute = 3;

void PutU32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t GetU32(const std::string& data, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(data[at + i]);
  return v;
}

// Length of the run of equal indices starting at x, at most kMaxCount.
unsigned RunLength(const BYTE* row, unsigned x, unsigned width) {
  unsigned n = 1;
  while (x + n < width && n < kMaxCount && row[x + n] == row[x]) ++n;
  return n;
}

void PutPair(std::string& out, unsigned a, unsigned b) {
  out += static_cast<char>(a);
  out += static_cast<char>(b);
}

// Indices [x, end) as runs, for stretches too short for absolute mode.
void PutRuns(std::string& out, const BYTE* row, unsigned x, unsigned end) {
  while (x < end) {
    const unsigned run = RunLength(row, x, end);
    PutPair(out, run, row[x]);
    x += run;
  }
}

void PutRow(std::string& out, const BYTE* row, unsigned width) {
  unsigned x = 0;
  while (x < width) {
    const unsigned run = RunLength(row, x, width);
    if (run >= kRunBreaksAbsolute) {
      PutPair(out, run, row[x]);
      x += run;
      continue;
    }
    unsigned end = x + 1;
    while (end < width && end - x < kMaxCount && RunLength(row, end, width) < kRunBreaksAbsolute) {
      ++end;
    }
    const unsigned count = end - x;
    if (count < kMinAbsolute) {
      PutRuns(out, row, x, end);
    } else {
      PutPair(out, 0, count);
      out.append(reinterpret_cast<const char*>(row + x), count);
      if (count & 1) out += '\0';  // each absolute stretch ends on a 16-bit boundary
    }
    x = end;
  }
}

}  // namespace

std::string EncodeRle8(FIBITMAP* image) {
  std::string out;
  if (!image || FreeImage_GetBPP(image) != 8) return out;
  const unsigned width = FreeImage_GetWidth(image);
  const unsigned height = FreeImage_GetHeight(image);
  // The library's scan line 0 is the bottom row, which BMP stores first.
  for (unsigned y = 0; y < height; ++y) {
    if (y > 0) PutPair(out, 0, 0);  // end of line
    PutRow(out, FreeImage_GetScanLine(image, y), width);
  }
  PutPair(out, 0, 1);  // end of bitmap
  return out;
}

bool BmpNeedsOwnRle8(FIBITMAP* image, int flags) {
  return image && FreeImage_GetBPP(image) == 8 && (flags & BMP_SAVE_RLE) == BMP_SAVE_RLE;
}

bool SaveBmpToBuffer(FIBITMAP* image, int flags, std::string* file) {
  file->clear();
  if (!image) return false;
  FIMEMORY* stream = FreeImage_OpenMemory();
  if (!stream) return false;
  // The library writes headers, colour table and plain pixels; only its RLE8 coding is wrong.
  const bool ok = FreeImage_SaveToMemory(FIF_BMP, image, stream, flags & ~BMP_SAVE_RLE);
  BYTE* data = nullptr;
  DWORD size = 0;
  if (ok && FreeImage_AcquireMemory(stream, &data, &size) && data) {
    file->assign(reinterpret_cast<const char*>(data), size);
  }
  FreeImage_CloseMemory(stream);
  if (file->size() < kFileHeaderSize + kInfoHeaderSize) return false;
  if (!BmpNeedsOwnRle8(image, flags)) return true;

  const size_t pixelStart = GetU32(*file, kPixelOffsetAt);
  if (pixelStart < kFileHeaderSize + kInfoHeaderSize || pixelStart > file->size()) return false;
  const std::string pixels = EncodeRle8(image);
  file->resize(pixelStart);
  file->append(pixels);
  PutU32(*file, kFileSizeAt, static_cast<uint32_t>(file->size()));
  PutU32(*file, kCompressionAt, kBiRle8);
  PutU32(*file, kImageSizeAt, static_cast<uint32_t>(pixels.size()));
  return true;
}

bool SaveBmpFile(FIBITMAP* image, int flags, const std::string& path) {
  std::string file;
  return SaveBmpToBuffer(image, flags, &file) && WriteWholeFile(path, file);
}
