// Move-only owners of FreeImage handles. Every pipeline step takes a bitmap and returns the one
// to go on with, so a replaced bitmap is always released.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

struct BitmapDeleter {
  void operator()(FIBITMAP* dib) const {
    if (dib) FreeImage_Unload(dib);
  }
};

using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

struct MemoryStreamDeleter {
  void operator()(FIMEMORY* stream) const {
    if (stream) FreeImage_CloseMemory(stream);
  }
};

// A read-only stream over bytes the caller keeps alive for as long as the stream and everything
// loaded from it; none for bytes beyond the library's 32-bit sizes.
using MemoryStream = std::unique_ptr<FIMEMORY, MemoryStreamDeleter>;
inline MemoryStream OpenMemoryStream(const std::string& bytes) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<DWORD>::max()) return MemoryStream();
  auto* data = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
  return MemoryStream(FreeImage_OpenMemory(data, static_cast<DWORD>(bytes.size())));
}
