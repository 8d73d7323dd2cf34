// The solid frame of four coloured bands, and the HexColor parsers.
#pragma once

#include "core/bitmap.h"

#include <cstdint>
#include <string>

Bitmap ApplyFrame(Bitmap image, int width, int height);
