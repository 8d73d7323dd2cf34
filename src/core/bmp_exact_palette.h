// 8-bit BMP files whose colour table holds only the colours the pixels use.
#pragma once

#include <FreeImage.h>

#include <string>

// Writes image (8 bits per pixel) to path with a table of CountUsedColors(image) entries, RLE8
// pixels when the run's save flags ask for RLE. True when the whole file was written.
bool SaveBmpExactPalette(FIBITMAP* image, const std::string& path);
// The highest palette index any pixel uses, plus 1; row padding is not looked at.
int CountUsedColors(FIBITMAP* image);
