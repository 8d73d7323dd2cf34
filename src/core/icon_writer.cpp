#include "core/icon_writer.h"

#include "core/bitmap.h"
#include "core/icon_format.h"
#include "platform/file_system.h"

#include <cstdint>
#include <vector>

namespace {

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

  const size_t colourRow = BitmapRowBytes(w, bpp);
  const size_t maskRow = BitmapRowBytes(w, 1);

  BitmapInfoHeader frame;
  frame.width = static_cast<int32_t>(w);
  frame.height = static_cast<int32_t>(h * 2);
  frame.bitCount = static_cast<uint16_t>(bpp);
  frame.sizeImage = static_cast<uint32_t>((colourRow + maskRow) * h);
  if (bpp == 16) frame.clrUsed = tableEntries;
  const size_t frameBytes = BitmapInfoHeader::kSize + tableEntries * 4 + frame.sizeImage;

  IconHeader header;
  header.count = 1;
  IconDirEntry entry;
  entry.width = IconSizeByte(static_cast<int>(w));
  entry.height = IconSizeByte(static_cast<int>(h));
  entry.colorCount = static_cast<uint8_t>(colours < 256 ? colours : 0);
  entry.bitCount = static_cast<uint16_t>(bpp);
  entry.bytesInRes = static_cast<uint32_t>(frameBytes);
  entry.imageOffset = IconHeader::kSize + IconDirEntry::kSize;  // the frame follows at once

  std::vector<uint8_t> file;
  file.reserve(entry.imageOffset + frameBytes);
  AppendIconHeader(file, header);
  AppendIconDirEntry(file, entry);
  AppendBitmapInfoHeader(file, frame);
  if (bpp == 16) file.insert(file.end(), 4, 0);  // the one black entry of the table
  for (unsigned i = 0; i < colours; ++i) {
    file.push_back(palette[i].rgbBlue);
    file.push_back(palette[i].rgbGreen);
    file.push_back(palette[i].rgbRed);
    file.push_back(0);
  }
  // Both bitmaps bottom row first, as FreeImage keeps its rows.
  const size_t used = (static_cast<size_t>(w) * bpp + 7) / 8;
  for (unsigned y = 0; y < h; ++y) {
    const BYTE* row = FreeImage_GetScanLine(image, y);
    file.insert(file.end(), row, row + used);
    file.insert(file.end(), colourRow - used, 0);
  }
  for (unsigned y = 0; y < h; ++y) {
    const BYTE* row = FreeImage_GetScanLine(image, y);
    std::vector<uint8_t> mask(maskRow, 0);
    for (unsigned x = 0; x < w; ++x) {
      if (IsTransparentPixel(image, row, x)) mask[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    file.insert(file.end(), mask.begin(), mask.end());
  }
  return WriteWholeFile(path, std::string(file.begin(), file.end()));
}
