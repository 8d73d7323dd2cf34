#include "core/frame_step.h"

Bitmap ApplyFrame(Bitmap image, int /*width*/, int /*height*/) { return image; }
