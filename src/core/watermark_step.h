// The text or picture watermark, and the shared font slot loaded before a run.
#pragma once

#include "core/bitmap.h"

Bitmap ApplyWatermark(Bitmap image, int width, int height);
