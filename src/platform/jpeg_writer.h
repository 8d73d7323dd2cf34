// JPEG encoding of 32-bit pixels with libjpeg, in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes width x height pixels of 0xAARRGGBB (alpha ignored), top row first, as a baseline
// JPEG of the given quality (1..100, clamped). False, with *jpeg left empty, when the size is not
// positive, the pixel count does not match or the library fails.
bool EncodeJpeg(const std::vector<uint32_t>& argb, int width, int height, int quality,
                std::string* jpeg);
