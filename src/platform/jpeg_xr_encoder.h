// JPEG XR through jxrlib, lossless: the image library's own JPEG XR writer fails on every page.
// Kept free of FreeImage.h, whose Windows names change the layout of jxrlib's types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class JxrPixels : uint8_t {
  BlackWhite,  // 1 bit, 1 is white, rows padded to whole bytes
  Grey8,
  Rgb555,      // 16-bit words, little-endian
  Rgb565,
  Bgr24,
  Bgra32,      // alpha kept as its own plane
  Rgb48,       // 16 bits a channel
  RgbFloat96,  // 32-bit floats
};

// Rows top first, stride bytes apart. False when the file cannot be written.
bool EncodeJpegXr(const std::string& path, JxrPixels form, unsigned width, unsigned height,
                  const uint8_t* rows, size_t stride);
