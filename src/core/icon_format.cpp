/*
 * Converts icon file records between little-endian bytes and structs one field at a time, so
 * neither struct padding nor the machine's byte order affects the layout. Each Read function takes
 * its fields from fixed offsets and its Append partner writes the same fields in the same order,
 * so a layout change must be made in both. Callers must have a record's full kSize bytes at hand
 * before reading it.
 */
#include "core/icon_format.h"

namespace {

uint16_t LE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t LE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Low byte first: 0x00000116 is appended as 16 01 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

IconHeader ReadIconHeader(const uint8_t* p) {
  IconHeader h;
  h.reserved = LE16(p);
  h.type = LE16(p + 2);
  h.count = LE16(p + 4);
  return h;
}

IconDirEntry ReadIconDirEntry(const uint8_t* p) {
  IconDirEntry e;
  e.width = p[0];
  e.height = p[1];
  e.colorCount = p[2];
  e.reserved = p[3];
  e.planes = LE16(p + 4);
  e.bitCount = LE16(p + 6);
  e.bytesInRes = LE32(p + 8);
  e.imageOffset = LE32(p + 12);
  return e;
}

BitmapInfoHeader ReadBitmapInfoHeader(const uint8_t* p) {
  BitmapInfoHeader h;
  h.size = LE32(p);
  // The cast keeps negative values: the bytes FF FF FF FF read as -1.
  h.width = static_cast<int32_t>(LE32(p + 4));
  h.height = static_cast<int32_t>(LE32(p + 8));
  h.planes = LE16(p + 12);
  h.bitCount = LE16(p + 14);
  h.compression = LE32(p + 16);
  h.sizeImage = LE32(p + 20);
  h.xPelsPerMeter = static_cast<int32_t>(LE32(p + 24));
  h.yPelsPerMeter = static_cast<int32_t>(LE32(p + 28));
  h.clrUsed = LE32(p + 32);
  h.clrImportant = LE32(p + 36);
  return h;
}

void AppendIconHeader(std::vector<uint8_t>& out, const IconHeader& header) {
  Put16(out, header.reserved);
  Put16(out, header.type);
  Put16(out, header.count);
}

void AppendIconDirEntry(std::vector<uint8_t>& out, const IconDirEntry& entry) {
  out.push_back(entry.width);
  out.push_back(entry.height);
  out.push_back(entry.colorCount);
  out.push_back(entry.reserved);
  Put16(out, entry.planes);
  Put16(out, entry.bitCount);
  Put32(out, entry.bytesInRes);
  Put32(out, entry.imageOffset);
}

void AppendBitmapInfoHeader(std::vector<uint8_t>& out, const BitmapInfoHeader& header) {
  Put32(out, header.size);
  Put32(out, static_cast<uint32_t>(header.width));
  Put32(out, static_cast<uint32_t>(header.height));
  Put16(out, header.planes);
  Put16(out, header.bitCount);
  Put32(out, header.compression);
  Put32(out, header.sizeImage);
  Put32(out, static_cast<uint32_t>(header.xPelsPerMeter));
  Put32(out, static_cast<uint32_t>(header.yPelsPerMeter));
  Put32(out, header.clrUsed);
  Put32(out, header.clrImportant);
}
