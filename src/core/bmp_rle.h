// RLE8 coding of 8-bit BMP files. The image library's own RLE8 writer sends a byte it never set
// and records the uncompressed file size, so readers refuse its files and no two runs agree.
#pragma once

#include <FreeImage.h>

#include <string>

// The image's pixels (8 bits per pixel) as a BI_RLE8 stream, bottom row first: runs of one
// index as (count, index) pairs, other stretches of 3 or more indices in absolute mode padded to
// a 16-bit boundary, an end-of-line marker between rows and the end-of-bitmap marker after the
// last. Row padding is not looked at. Empty for an image that is not 8-bit.
std::string EncodeRle8(FIBITMAP* image);

// The image as a BMP file in memory, exactly as the library writes it uncompressed, except that
// an 8-bit image gets RLE8 pixels when flags hold BMP_SAVE_RLE, with compression, image size and
// file size to match (other depths ignore RLE, as in the library). False when the library cannot
// write the image.
bool SaveBmpToBuffer(FIBITMAP* image, int flags, std::string* file);

// True when SaveBmpToBuffer codes this image differently from the library's writer.
bool BmpNeedsOwnRle8(FIBITMAP* image, int flags);

// SaveBmpToBuffer's file written to path; true when every byte was written.
bool SaveBmpFile(FIBITMAP* image, int flags, const std::string& path);
