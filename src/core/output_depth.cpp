#include "core/output_depth.h"

#include "core/conversion_job.h"
#include "core/drawn_layer.h"
#include "core/output_formats.h"

#include <string>

namespace {

Bitmap Convert(Bitmap image, FIBITMAP* (*convert)(FIBITMAP*)) {
  if (!image) return image;
  return Bitmap(convert(image.get()));
}

}  // namespace

Bitmap ConvertToOutputDepth(Bitmap image) {
  if (!image) return image;
  OutputTarget& target = gJob.target;
  if (target.automaticDepth) {
    target.bitsPerPixel = NextAllowedBpp(target.extension, gJob.sourceBitDepth);
  }
  const int32_t bpp = target.bitsPerPixel;
  int32_t current = static_cast<int32_t>(FreeImage_GetBPP(image.get()));
  if (current == bpp) return image;
  const OutputFormat* format = FindOutputFormat(target.extension);
  // Of the conversions below only 32 bits keep alpha (48 and 96 bits hold none either). The
  // alpha dropped would leave whatever colour the icon stored under its transparent pixels, so
  // a page with transparency goes on white first, as pages of formats without alpha do.
  if (bpp != 32 && format && format->keepsAlpha && FreeImage_IsTransparent(image.get())) {
    image = CompositeOnWhite(std::move(image));
    if (!image) return image;
    current = static_cast<int32_t>(FreeImage_GetBPP(image.get()));
    if (current == bpp) return image;
  }
  const DepthRule rule = format ? format->depthRule : DepthRule::Palette565;
  switch (bpp) {
    case 96:
      // The library takes 16-bit pixels for 24-bit ones here and reads past their end.
      if (current == 16) image = Convert(std::move(image), FreeImage_ConvertTo24Bits);
      return Convert(std::move(image), FreeImage_ConvertToRGBF);
    case 48: return Convert(std::move(image), FreeImage_ConvertToRGB16);
    case 32: return Convert(std::move(image), FreeImage_ConvertTo32Bits);
    case 24: return Convert(std::move(image), FreeImage_ConvertTo24Bits);
    case 16:
      if (current > 32) image = Convert(std::move(image), FreeImage_ConvertTo24Bits);
      if (rule == DepthRule::Palette555) {
        return Convert(std::move(image), FreeImage_ConvertTo16Bits555);
      }
      return Convert(std::move(image), FreeImage_ConvertTo16Bits565);
    case 8:
      if (rule == DepthRule::Grey565) {
        return Convert(std::move(image), FreeImage_ConvertTo8Bits);
      }
      if (current != 24) image = Convert(std::move(image), FreeImage_ConvertTo24Bits);
      if (!image) return image;
      return Bitmap(FreeImage_ColorQuantizeEx(image.get(), FIQ_WUQUANT, 256, 0, nullptr));
    case 4: return Convert(std::move(image), FreeImage_ConvertTo4Bits);
    case 1:
      if (!image) return image;
      return Bitmap(FreeImage_Dither(image.get(), FID_FS));
    default: return Bitmap();
  }
}
