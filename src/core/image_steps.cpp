#include "core/image_steps.h"

#include "core/app_settings.h"
#include "core/drawn_layer.h"
#include "core/hex_color.h"

#include <cmath>
#include <cstdint>

namespace {

Bitmap To24Bits(Bitmap image) {
  if (!image) return image;
  return Bitmap(FreeImage_ConvertTo24Bits(image.get()));
}

// With the ratio kept, the longer side takes its target and the other side follows, its own target
// being ignored. A 150 x 300 image aimed at 100 x 120 gets height 120, ratio 2 and so width 60.
void ComputeResizeTarget(int width, int height, int targetWidth, int targetHeight, int* newWidth,
                         int* newHeight) {
  if (!gSettings.keepAspectRatio || width <= 0 || height <= 0) {
    *newWidth = targetWidth;
    *newHeight = targetHeight;
    return;
  }
  // The ratio and the quotient are single precision on purpose: sizes must match those the
  // program has always produced (200 x 150 at width 100 gives 75, not 74).
  if (width >= height) {
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    const float q = static_cast<float>(targetWidth) / ratio;
    *newWidth = targetWidth;
    *newHeight = static_cast<int>(std::lround(q));
  } else {
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    const float q = static_cast<float>(targetHeight) / ratio;
    *newHeight = targetHeight;
    *newWidth = static_cast<int>(std::lround(q));
  }
}

}  // namespace

Bitmap RotateImageToSettings(Bitmap image) {
  if (!image) return image;
  const int32_t angle = gSettings.imageRotation;
  if (!gSettings.doImageRotation || angle < 1 || angle > 359) return image;
  const unsigned bpp = FreeImage_GetBPP(image.get());
  if (bpp <= 16 || bpp > 32) image = To24Bits(std::move(image));
  if (!image) return image;
  if (gSettings.imageRotationType == RotationType::Simple) {
    const uint32_t c = HexToRGB(gSettings.imageRotationBackColor);
    RGBQUAD background{};
    background.rgbBlue = ColorBlue(c);
    background.rgbGreen = ColorGreen(c);
    background.rgbRed = ColorRed(c);
    background.rgbReserved = 0;
    return Bitmap(FreeImage_Rotate(image.get(), angle, &background));
  }
  if (gSettings.imageRotationType == RotationType::Advanced) {
    const double cx = FreeImage_GetWidth(image.get()) / 2.0;
    const double cy = FreeImage_GetHeight(image.get()) / 2.0;
    return Bitmap(FreeImage_RotateEx(image.get(), angle, 0, 0, cx, cy, FALSE));
  }
  return image;
}

int32_t ResolveSizeValue(int32_t value, int unit, int32_t current) {
  if (unit == SizeUnit::Pixels) return value;
  if (unit == SizeUnit::Percent) {
    // Default rounding mode: halves go to the even neighbour (12.5 -> 12, 37.5 -> 38).
    const double pixels = std::nearbyint(value / 100.0 * current);
    // A size no image can have resolves to 0, which leaves the image as it is.
    if (!(pixels >= INT32_MIN && pixels <= INT32_MAX)) return 0;
    return static_cast<int32_t>(pixels);
  }
  return 0;
}

int GetResizeFilter() {
  switch (gSettings.imageResizeAlgorithm) {
    case ResizeAlgorithm::Box: return FILTER_BOX;
    case ResizeAlgorithm::Bilinear: return FILTER_BILINEAR;
    case ResizeAlgorithm::BSpline: return FILTER_BSPLINE;
    case ResizeAlgorithm::Bicubic: return FILTER_BICUBIC;
    case ResizeAlgorithm::CatmullRom: return FILTER_CATMULLROM;
    case ResizeAlgorithm::Lanczos: return FILTER_LANCZOS3;
    default: return FILTER_BICUBIC;
  }
}

Bitmap ResizeImageToSettings(Bitmap image, int width, int height) {
  if (!image || !gSettings.doImageResize) return image;
  const int32_t tw = ResolveSizeValue(gSettings.imageWidth, gSettings.imageWidthUnit, width);
  const int32_t th = ResolveSizeValue(gSettings.imageHeight, gSettings.imageHeightUnit, height);
  if (tw <= 0 || th <= 0) return image;
  if (tw == width && th == height) return image;
  if (gSettings.imageResizeType == ResizeType::LargeImages && width < tw && height < th) return image;
  int nw = 0;
  int nh = 0;
  ComputeResizeTarget(width, height, tw, th, &nw, &nh);
  if (nw <= 0 || nh <= 0) return Bitmap();
  return Bitmap(FreeImage_Rescale(image.get(), nw, nh,
                                  static_cast<FREE_IMAGE_FILTER>(GetResizeFilter())));
}

Bitmap ApplyFlip(Bitmap image) {
  if (!image) return image;
  // FreeImage flips in place, so the image given is the one to go on with.
  if (gSettings.doImageFlipHorizontal) FreeImage_FlipHorizontal(image.get());
  if (gSettings.doImageFlipVertical) FreeImage_FlipVertical(image.get());
  return image;
}

Bitmap AdjustImageColors(Bitmap image) {
  if (!image || !gSettings.doImageColorCorrection) return image;
  const unsigned bpp = FreeImage_GetBPP(image.get());
  if (bpp < 8 || bpp > 32) image = To24Bits(std::move(image));
  if (!image) return image;
  // Works in place, so the caller gets its own bitmap back unless the depth forced a conversion.
  FreeImage_AdjustColors(image.get(), static_cast<double>(gSettings.imageBrightness),
                         static_cast<double>(gSettings.imageContrast), gSettings.imageGamma,
                         gSettings.imageInvert ? TRUE : FALSE);
  return image;
}

// Greyscale, threshold and dither give pages without alpha: a page with transparency is laid on
// white first, or the colour an icon stores under its transparent pixels (usually black) shows.
static Bitmap WithoutTransparency(Bitmap image) {
  if (!image || !FreeImage_IsTransparent(image.get())) return image;
  return CompositeOnWhite(std::move(image));
}

Bitmap ApplyGreyscale(Bitmap image) {
  if (!image || !gSettings.doImageGreyscale) return image;
  image = WithoutTransparency(std::move(image));
  if (!image) return image;
  if (FreeImage_GetBPP(image.get()) > 32) image = To24Bits(std::move(image));
  if (!image) return image;
  return Bitmap(FreeImage_ConvertToGreyscale(image.get()));
}

Bitmap ApplyThreshold(Bitmap image) {
  if (!image || !gSettings.doImageThreshold) return image;
  image = WithoutTransparency(std::move(image));
  if (!image) return image;
  // Read the depth only now, since laying the page on white may have changed it.
  const unsigned bpp = FreeImage_GetBPP(image.get());
  if (bpp < 4 || bpp > 32) image = To24Bits(std::move(image));
  if (!image) return image;
  // The result has 1 bit per pixel: grey levels below the threshold turn black, the others white.
  return Bitmap(FreeImage_Threshold(image.get(), static_cast<BYTE>(gSettings.imageThreshold)));
}

int GetDitherAlgorithm() {
  switch (gSettings.imageDitherAlgorithm) {
    case DitherAlgorithm::FloydSteinberg: return FID_FS;
    case DitherAlgorithm::Bayer4: return FID_BAYER4x4;
    case DitherAlgorithm::Bayer8: return FID_BAYER8x8;
    case DitherAlgorithm::Bayer16: return FID_BAYER16x16;
    case DitherAlgorithm::Cluster6: return FID_CLUSTER6x6;
    case DitherAlgorithm::Cluster8: return FID_CLUSTER8x8;
    case DitherAlgorithm::Cluster16: return FID_CLUSTER16x16;
    default: return FID_FS;
  }
}

Bitmap ApplyDither(Bitmap image) {
  if (!image || !gSettings.doImageDither) return image;
  image = WithoutTransparency(std::move(image));
  if (!image) return image;
  const unsigned bpp = FreeImage_GetBPP(image.get());
  if (bpp < 4 || bpp > 32) image = To24Bits(std::move(image));
  if (!image) return image;
  return Bitmap(FreeImage_Dither(image.get(),
                                 static_cast<FREE_IMAGE_DITHER>(GetDitherAlgorithm())));
}
