#include "core/bmp_exact_palette.h"

#include "core/bmp_rle.h"
#include "core/conversion_job.h"
#include "platform/file_system.h"

#include <cstdint>
#include <cstring>

namespace {

void PutU32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t GetU32(const BYTE* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

}  // namespace

int CountUsedColors(FIBITMAP* image) {
  if (!image || FreeImage_GetBPP(image) != 8) return 0;
  const unsigned width = FreeImage_GetWidth(image);
  const unsigned height = FreeImage_GetHeight(image);
  int highest = -1;
  for (unsigned y = 0; y < height; ++y) {
    const BYTE* row = FreeImage_GetScanLine(image, y);
    for (unsigned x = 0; x < width; ++x) {
      if (row[x] > highest) highest = row[x];
    }
  }
  return highest + 1;
}

bool SaveBmpExactPalette(FIBITMAP* image, const std::string& path) {
  if (!image || FreeImage_GetBPP(image) != 8 || !FreeImage_GetPalette(image)) return false;
  const int n = CountUsedColors(image);
  if (n < 1 || n > 256) return false;

  const int flags = gJob.target.saveFlags;
  std::string library;
  if (!SaveBmpToBuffer(image, flags, &library)) return false;
  // The library's file (with our RLE8 pixels when asked) carries the full 256-entry table; its
  // pixels start where its header says (1078 for an 8-bit image), and they are kept byte for byte.
  const size_t pixelStart = GetU32(reinterpret_cast<const BYTE*>(library.data()) + 10);
  if (pixelStart < kFileHeaderSize + kInfoHeaderSize || pixelStart > library.size()) return false;
  const size_t pixelBytes = library.size() - pixelStart;
  const size_t tableBytes = static_cast<size_t>(n) * 4;
  const size_t offset = kFileHeaderSize + kInfoHeaderSize + tableBytes;

  std::string file(offset + pixelBytes, '\0');
  file[0] = 'B';
  file[1] = 'M';
  PutU32(file, 2, static_cast<uint32_t>(file.size()));
  PutU32(file, 10, static_cast<uint32_t>(offset));

  // A copy of the image's header: changing the image's own colours-used field would shrink the
  // palette FreeImage sees.
  BITMAPINFOHEADER header = *FreeImage_GetInfoHeader(image);
  static_assert(sizeof(BITMAPINFOHEADER) == kInfoHeaderSize);
  // The pixels are RLE8 exactly when the save flags asked for it; any other compression value
  // would describe bytes that are not there.
  header.biCompression = (flags & BMP_SAVE_RLE) ? 1 : 0;
  header.biSizeImage = static_cast<DWORD>(pixelBytes);
  header.biClrUsed = static_cast<DWORD>(n);
  header.biClrImportant = static_cast<DWORD>(n);
  std::memcpy(&file[kFileHeaderSize], &header, kInfoHeaderSize);

  const RGBQUAD* palette = FreeImage_GetPalette(image);
  for (int i = 0; i < n; ++i) {
    char* entry = &file[kFileHeaderSize + kInfoHeaderSize + static_cast<size_t>(i) * 4];
    entry[0] = static_cast<char>(palette[i].rgbBlue);
    entry[1] = static_cast<char>(palette[i].rgbGreen);
    entry[2] = static_cast<char>(palette[i].rgbRed);
    entry[3] = 0;
  }
  std::memcpy(&file[offset], library.data() + pixelStart, pixelBytes);
  return WriteWholeFile(path, file);
}
