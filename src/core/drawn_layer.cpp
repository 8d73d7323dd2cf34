/*
 * Turns a drawn canvas into a FreeImage bitmap and flattens and merges page bitmaps.
 * FlattenTo24Bits prepares the page, because CompositeLayer needs a 24-bit background, and
 * CompositeLayer then lays the result of LoadCanvasLayer over it. An empty image passes through
 * each step unchanged.
 */
#include "core/drawn_layer.h"

#include <vector>

Bitmap LoadCanvasLayer(const Canvas& canvas) {
  std::vector<uint8_t> png;
  if (!EncodeCanvasPng(canvas, &png) || png.empty()) return nullptr;
  // The stream reads png's own buffer, so the vector must outlive it.
  FIMEMORY* stream = FreeImage_OpenMemory(png.data(), static_cast<DWORD>(png.size()));
  if (!stream) return nullptr;
  Bitmap layer(FreeImage_LoadFromMemory(FIF_PNG, stream, 0));
  FreeImage_CloseMemory(stream);
  if (layer && FreeImage_GetBPP(layer.get()) != 32) layer.reset();
  return layer;
}

Bitmap ConvertTo24Bits(Bitmap image) {
  if (!image || FreeImage_GetBPP(image.get()) == 24) return image;
  Bitmap converted(FreeImage_ConvertTo24Bits(image.get()));
  return converted ? std::move(converted) : std::move(image);
}

Bitmap CompositeOnWhite(Bitmap image) {
  if (!image) return image;
  // Compositing takes 8- and 32-bit pages; others go through 32 bits first.
  const unsigned bpp = FreeImage_GetBPP(image.get());
  if (bpp < 8 || bpp > 32) image.reset(FreeImage_ConvertTo32Bits(image.get()));
  if (!image) return image;
  RGBQUAD white{};
  white.rgbRed = white.rgbGreen = white.rgbBlue = 255;
  // FALSE ignores any background colour stored with the image, so white is what shows through.
  image.reset(FreeImage_Composite(image.get(), FALSE, &white, nullptr));
  return image;
}

Bitmap FlattenTo24Bits(Bitmap image) {
  if (!image || !FreeImage_IsTransparent(image.get())) return ConvertTo24Bits(std::move(image));
  return ConvertTo24Bits(CompositeOnWhite(std::move(image)));
}

Bitmap CompositeLayer(FIBITMAP* layer, Bitmap image) {
  if (!layer || !image) return image;
  Bitmap composed(FreeImage_Composite(layer, FALSE, nullptr, image.get()));
  return composed ? std::move(composed) : std::move(image);
}
