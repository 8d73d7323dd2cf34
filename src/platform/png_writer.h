// PNG pages written through libpng directly. The image library's own png writer lets libpng
// choose a row filter for every row, which is most of its time at the default "no compression"
// and buys nothing when the rows are stored; everything else it writes is written here alike.
#pragma once

#include <FreeImage.h>

#include <string>

// Writes image to path (created or truncated) as the library's png writer would with the same
// flags (PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION,
// PNG_Z_BEST_COMPRESSION or a zlib level 1..9 in the low bits, PNG_INTERLACED; png.h redefines
// PNG_Z_DEFAULT_COMPRESSION as -1, so after it write 6): the same colour
// type and bit depth, palette, transparency table, resolution, background, ICC profile, text and
// time chunks, zlib level and strategy. Stored rows (no compression) carry no row filter; the
// compressed levels filter as the library does. True only when libpng finished the file and every
// write, the flush and the close succeeded; on false the file's content is worthless and the
// caller removes it.
bool WritePng(FIBITMAP* image, const std::string& path, int flags);
