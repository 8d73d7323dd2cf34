// The transform and adjustment steps of the page pipeline. Each reads its switches from
// gSettings, returns the image unchanged when switched off, and otherwise hands back the image
// to go on with (none when FreeImage fails, so the page's save fails later).
#pragma once

#include "core/bitmap.h"

#include <cstdint>

Bitmap RotateImageToSettings(Bitmap image);
// width and height are the image's current size.
Bitmap ResizeImageToSettings(Bitmap image, int width, int height);
// unit 0 pixels, 1 percent of current; any other unit gives 0.
int32_t ResolveSizeValue(int32_t value, int unit, int32_t current);
int GetResizeFilter();

Bitmap ApplyFlip(Bitmap image);
Bitmap AdjustImageColors(Bitmap image);
Bitmap ApplyGreyscale(Bitmap image);
Bitmap ApplyThreshold(Bitmap image);
Bitmap ApplyDither(Bitmap image);
int GetDitherAlgorithm();
