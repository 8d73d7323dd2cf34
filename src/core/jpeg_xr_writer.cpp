/*
 * Copies a FreeImage bitmap into a tightly packed, top-first buffer and passes it to the JPEG XR
 * encoder. FormOf first decides which pixel layout the encoder is told about and turns away images
 * that have none, so nothing is copied for those. Two-colour pages may also have their bits
 * flipped on the way, depending on their palette.
 */
#include "core/jpeg_xr_writer.h"

#include "platform/jpeg_xr_encoder.h"

#include <cstring>
#include <vector>

namespace {

// The image type is tested before the depth, because a depth alone does not tell integer pixels
// from float ones. Callers may use the form only when the result is true.
bool FormOf(FIBITMAP* image, JxrPixels* form) {
  const unsigned bpp = FreeImage_GetBPP(image);
  switch (FreeImage_GetImageType(image)) {
    case FIT_RGB16: *form = JxrPixels::Rgb48; return true;
    case FIT_RGBF: *form = JxrPixels::RgbFloat96; return true;
    case FIT_BITMAP: break;
    default: return false;
  }
  switch (bpp) {
    case 1: *form = JxrPixels::BlackWhite; return true;
    // Palette pages and inverted greys are refused, since the indices go out without a palette.
    case 8: *form = JxrPixels::Grey8; return FreeImage_GetColorType(image) == FIC_MINISBLACK;
    case 16:
      *form = FreeImage_GetGreenMask(image) == FI16_565_GREEN_MASK ? JxrPixels::Rgb565
                                                                   : JxrPixels::Rgb555;
      return true;
    // FreeImage keeps 24 and 32 bits as B, G, R(, A) in memory on this machine.
    case 24: *form = JxrPixels::Bgr24; return true;
    case 32: *form = JxrPixels::Bgra32; return true;
    default: return false;
  }
}

// The weights add up to 10000, so white gives 2,550,000, well within an int. The result serves for
// comparing two colours only.
int Luma(const RGBQUAD& c) { return c.rgbRed * 2126 + c.rgbGreen * 7152 + c.rgbBlue * 722; }

}  // namespace

bool WriteJpegXr(FIBITMAP* image, const std::string& path) {
  if (!image) return false;
  JxrPixels form{};
  if (!FormOf(image, &form)) return false;
  const unsigned width = FreeImage_GetWidth(image);
  const unsigned height = FreeImage_GetHeight(image);
  // Bytes per row without FreeImage's padding to four bytes: 10 pixels at 24 bits take 30 bytes
  // here but 32 in the bitmap, hence the copy row by row. Adding 7 rounds up, so 10 pixels at 1
  // bit take 2 bytes.
  const size_t stride = (static_cast<size_t>(width) * FreeImage_GetBPP(image) + 7) / 8;
  // The encoder reads 1 as white, whatever the palette says.
  bool invert = false;
  if (form == JxrPixels::BlackWhite) {
    const RGBQUAD* palette = FreeImage_GetPalette(image);
    // Flips when index 0 is the lighter colour. Equal brightness or no palette leaves the bits as
    // they are.
    invert = palette && Luma(palette[0]) > Luma(palette[1]);
  }
  // FreeImage keeps the bottom row first.
  std::vector<uint8_t> rows(stride * height);
  for (unsigned y = 0; y < height; ++y) {
    uint8_t* row = rows.data() + y * stride;
    std::memcpy(row, FreeImage_GetScanLine(image, height - 1 - y), stride);
    if (invert) {
      for (size_t i = 0; i < stride; ++i) row[i] = static_cast<uint8_t>(~row[i]);
    }
  }
  return EncodeJpegXr(path, form, width, height, rows.data(), stride);
}
