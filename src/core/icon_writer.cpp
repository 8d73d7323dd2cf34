#include "core/icon_writer.h"

#include "core/bitmap.h"
#include "platform/file_system.h"

#include <cstdint>

namespace {

void PutU16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// A row of the colour or the mask bitmap is padded to whole 32-bit words.
size_t RowBytes(unsigned width, unsigned bpp) { return (static_cast<size_t>(width) * bpp + 31) / 32 * 4; }

// Bit 1 of the AND mask marks a transparent pixel; readers also take alpha from 32-bit pixels.
bool IsTransparentPixel(FIBITMAP* image, const BYTE* row, unsigned x) {
  const unsigned bpp = FreeImage_GetBPP(image);
  if (bpp == 32) return row[x * 4 + FI_RGBA_ALPHA] == 0;
  if (bpp > 8 || !FreeImage_IsTransparent(image)) return false;
  const unsigned count = FreeImage_GetTransparencyCount(image);
  const BYTE* table = FreeImage_GetTransparencyTable(image);
  unsigned index = 0;
  switch (bpp) {
    case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
    case 4: index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F; break;
    default: index = row[x]; break;
  }
  return table && index < count && table[index] == 0;
}

}  // namespace

bool LibraryWritesIconPage(FIBITMAP* image) {
  if (!image) return false;
  const unsigned w = FreeImage_GetWidth(image);
  const unsigned h = FreeImage_GetHeight(image);
  return w == h && w >= 16 && FreeImage_GetBPP(image) != 16;
}

bool WriteIconFile(FIBITMAP* image, const std::string& path) {
  if (!image || FreeImage_GetImageType(image) != FIT_BITMAP) return false;
  Bitmap converted;
  if (FreeImage_GetBPP(image) == 16 && FreeImage_GetGreenMask(image) != FI16_555_GREEN_MASK) {
    converted.reset(FreeImage_ConvertTo16Bits555(image));
    if (!converted) return false;
    image = converted.get();
  }
  const unsigned bpp = FreeImage_GetBPP(image);
  const unsigned w = FreeImage_GetWidth(image);
  const unsigned h = FreeImage_GetHeight(image);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (w < 1 || h < 1 || w > 256 || h > 256) return false;
  const RGBQUAD* palette = FreeImage_GetPalette(image);
  const unsigned colours = bpp <= 8 ? 1u << bpp : 0;
  if (colours > 0 && !palette) return false;
  // ImageMagick's and icoutils' icon readers take a 16-bit frame for a paletted one and refuse
  // it unless the header counts a colour table. The BMP header allows a table beside 16-bit
  // pixels (a palette hint that the pixels do not use), so a 16-bit frame carries one entry.
  const unsigned tableEntries = bpp == 16 ? 1 : colours;

  const size_t colourRow = RowBytes(w, bpp);
  const size_t maskRow = RowBytes(w, 1);
  const size_t frameBytes = 40 + tableEntries * 4 + (colourRow + maskRow) * h;

  std::string file;
  file.reserve(22 + frameBytes);
  // Directory: reserved, type 1 (icon), one image.
  PutU16(file, 0);
  PutU16(file, 1);
  PutU16(file, 1);
  // Its entry. A size byte of 0 means 256 pixels; the colour count is 0 from 8 bits up.
  file.push_back(static_cast<char>(w == 256 ? 0 : w));
  file.push_back(static_cast<char>(h == 256 ? 0 : h));
  file.push_back(static_cast<char>(colours < 256 ? colours : 0));
  file.push_back(0);
  PutU16(file, 1);    // planes
  PutU16(file, bpp);  // bits per pixel
  PutU32(file, static_cast<uint32_t>(frameBytes));
  PutU32(file, 22);  // the frame follows at once

  // The frame's BMP header counts the colour and the mask bitmaps in its height. Compression 0:
  // 16-bit pixels are then 5-5-5 and need no masks.
  PutU32(file, 40);
  PutU32(file, w);
  PutU32(file, h * 2);
  PutU16(file, 1);
  PutU16(file, bpp);
  PutU32(file, 0);
  PutU32(file, static_cast<uint32_t>((colourRow + maskRow) * h));
  PutU32(file, 0);
  PutU32(file, 0);
  PutU32(file, bpp == 16 ? tableEntries : 0);  // colours used: 0 means all of the depth's
  PutU32(file, 0);
  if (bpp == 16) PutU32(file, 0);  // the one black entry of the table
  for (unsigned i = 0; i < colours; ++i) {
    file.push_back(static_cast<char>(palette[i].rgbBlue));
    file.push_back(static_cast<char>(palette[i].rgbGreen));
    file.push_back(static_cast<char>(palette[i].rgbRed));
    file.push_back(0);
  }
  // Both bitmaps bottom row first, as FreeImage keeps its rows.
  for (unsigned y = 0; y < h; ++y) {
    const BYTE* row = FreeImage_GetScanLine(image, y);
    file.append(reinterpret_cast<const char*>(row), (static_cast<size_t>(w) * bpp + 7) / 8);
    file.append(colourRow - (static_cast<size_t>(w) * bpp + 7) / 8, '\0');
  }
  for (unsigned y = 0; y < h; ++y) {
    const BYTE* row = FreeImage_GetScanLine(image, y);
    std::string mask(maskRow, '\0');
    for (unsigned x = 0; x < w; ++x) {
      if (IsTransparentPixel(image, row, x)) mask[x / 8] |= static_cast<char>(0x80 >> (x % 8));
    }
    file += mask;
  }
  return WriteWholeFile(path, file);
}
