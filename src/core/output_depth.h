// The last step of the page pipeline: brings the image to the depth the run writes.
#pragma once

#include "core/bitmap.h"

// With automatic depth, first stores NextAllowedBpp(extension, source depth) in the job's
// OutputTarget. A page with transparency that a format keeping alpha gets at a depth other than
// 32 bits is composited on white first; a page already at the target depth is left as it is. No
// image when the target is not one of 1, 4, 8, 16, 24, 32, 48, 96.
Bitmap ConvertToOutputDepth(Bitmap image);
