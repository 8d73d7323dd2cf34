// JPEG XR pages, handed to the jxrlib encoder in the form it reads.
#pragma once

#include <FreeImage.h>

#include <string>

// Writes a 1-bit, 8-bit grey, 16-bit, 24-bit, 32-bit, 48-bit or 96-bit float image losslessly.
// A 1-bit image becomes black and white by the brightness of its two palette colours. False
// for other images or when the file cannot be written.
bool WriteJpegXr(FIBITMAP* image, const std::string& path);
