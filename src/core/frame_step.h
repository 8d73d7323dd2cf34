// The solid frame of four coloured bands laid over the page image.
#pragma once

#include "core/bitmap.h"
#include "core/hex_color.h"

#include <cstdint>
#include <string>

// width and height are the image's current size. Any frame type but 0 hands back a 24-bit image.
Bitmap ApplyFrame(Bitmap image, int width, int height);
