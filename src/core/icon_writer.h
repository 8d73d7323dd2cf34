// Our own writer of one-image icons, for the pages the image library cannot write as icons.
#pragma once

#include <FreeImage.h>

#include <string>

// The library refuses pages that are not square or smaller than 16 px, and writes 16-bit pages
// with a bit-field header but without its colour masks, which no reader opens.
bool LibraryWritesIconPage(FIBITMAP* image);

// Writes the image (1, 4, 8, 16, 24 or 32 bits, 1 to 256 px on each side) as an icon of one
// image: the directory, then a BMP frame with its AND mask. 16 bits are stored as plain 5-5-5.
// False for other images or when the file cannot be written.
bool WriteIconFile(FIBITMAP* image, const std::string& path);
