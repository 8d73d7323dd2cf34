// What the drawing files of the platform share about a canvas; nothing outside them includes it.
#pragma once

#include <pixman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/drawing.h"

// Pixels are pixman's premultiplied a8r8g8b8 in native byte order, which on little-endian
// machines is the B, G, R, A byte order of FreeImage's 32-bit bitmaps.
struct Canvas {
  pixman_image_t* base = nullptr;
  // Open vector layers, innermost last; nullptr marks one that could not be allocated, whose
  // drawing then goes to the layer below.
  std::vector<pixman_image_t*> layers;
  int width = 0;
  int height = 0;
};

// Colour (0xAABBGGRR, straight alpha) to a premultiplied pixel and back.
inline uint32_t Premultiply(uint32_t c) {
  uint32_t a = c >> 24;
  uint32_t r = ((c & 0xFF) * a + 127) / 255;
  uint32_t g = (((c >> 8) & 0xFF) * a + 127) / 255;
  uint32_t b = (((c >> 16) & 0xFF) * a + 127) / 255;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

inline uint32_t Unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 0) return 0;
  auto channel = [&](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
  uint32_t r = channel((p >> 16) & 0xFF);
  uint32_t g = channel((p >> 8) & 0xFF);
  uint32_t b = channel(p & 0xFF);
  return (a << 24) | (b << 16) | (g << 8) | r;
}

inline uint32_t* Row(pixman_image_t* image, int y) {
  auto* bytes = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
  return reinterpret_cast<uint32_t*>(bytes + static_cast<ptrdiff_t>(pixman_image_get_stride(image)) * y);
}
