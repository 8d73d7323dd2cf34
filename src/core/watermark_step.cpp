#include "core/watermark_step.h"

Bitmap ApplyWatermark(Bitmap image, int /*width*/, int /*height*/) { return image; }
