// Small in-memory images for the pipeline tests.
#pragma once

#include "core/bitmap.h"

#include <cstdint>

namespace pipeline_test {

// A width x height image of depth bpp (1, 4, 8: greyscale palette; 24, 32: filled with colour
// 0x00RRGGBB and alpha a).
inline Bitmap MakeImage(int width, int height, int bpp, uint32_t rgb = 0x336699, uint8_t a = 255) {
  Bitmap image(FreeImage_Allocate(width, height, bpp));
  if (!image) return image;
  if (bpp <= 8) {
    RGBQUAD* pal = FreeImage_GetPalette(image.get());
    const int n = 1 << bpp;
    for (int i = 0; i < n; ++i) {
      const BYTE v = static_cast<BYTE>(i * 255 / (n - 1));
      pal[i].rgbRed = pal[i].rgbGreen = pal[i].rgbBlue = v;
    }
    return image;
  }
  RGBQUAD c{};
  c.rgbRed = (rgb >> 16) & 0xFF;
  c.rgbGreen = (rgb >> 8) & 0xFF;
  c.rgbBlue = rgb & 0xFF;
  c.rgbReserved = a;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) FreeImage_SetPixelColor(image.get(), x, y, &c);
  }
  if (bpp == 32) FreeImage_SetTransparent(image.get(), a != 255);
  return image;
}

inline RGBQUAD PixelAt(FIBITMAP* image, int x, int y) {
  RGBQUAD c{};
  FreeImage_GetPixelColor(image, x, y, &c);
  return c;
}

}  // namespace pipeline_test
