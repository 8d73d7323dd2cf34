// Decodes the small pictures of the desktop face (PNG and uncompressed BMP) from memory into
// plain pixels. Pictures come from theme archives, so every size is checked against the data
// and against a side limit before any pixel memory is taken.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Larger sides are refused from the header alone; no picture the program shows comes near it.
constexpr int kMaxPictureSide = 1024;

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // non-premultiplied 0xAARRGGBB, row-major, top row first
};

// PNG (any depth and colour type) or BMP (1, 4, 8, 24 or 32 bits, uncompressed), told apart by
// their signatures. False when the data is neither, is damaged, or declares a side above
// kMaxPictureSide; picture is then left empty.
bool DecodePicture(std::string_view data, DecodedPicture* picture);
// The size a PNG or BMP declares in its header, read without decoding anything (a BMP stored top
// row first gives its height as a positive number); false when the data is neither or too short.
bool PictureDeclaredSize(std::string_view data, int64_t* width, int64_t* height);
bool DecodePng(std::string_view data, DecodedPicture* picture);
bool DecodeBmp(std::string_view data, DecodedPicture* picture);
