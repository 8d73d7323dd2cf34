// Move-only owner of a FreeImage bitmap: every pipeline step takes one and returns the one to
// go on with, so a replaced bitmap is always released.
#pragma once

#include <FreeImage.h>

#include <memory>

struct BitmapDeleter {
  void operator()(FIBITMAP* dib) const {
    if (dib) FreeImage_Unload(dib);
  }
};

using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;
