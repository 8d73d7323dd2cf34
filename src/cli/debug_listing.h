// The effective settings of a console run in debug mode, cut into the blocks the batch driver
// prints just before it checks the values each block shows.
#pragma once

#include "core/app_settings.h"

#include <string>
#include <vector>

enum class ListingBlock {
  InputOptions,     // the ICO frame choice
  Format,           // the chosen output format's settings
  Rotation,
  Width,
  Height,
  ResizeRest,       // aspect ratio, resize type and filter
  Flip,
  Brightness,
  Contrast,
  Gamma,
  Invert,
  Greyscale,
  Threshold,
  Dither,
  Frame,            // the frame type, and its bands when the frame is solid
  WatermarkType,
  TextWatermark,
  ImageWatermark,
  Naming,
};

// The lines of one block; the output extension picks the format block and its compression words.
std::vector<std::string> DebugListingLines(ListingBlock block, const AppSettings& settings,
                                           const std::string& outputExtension);

// A gamma value as the listing shows it: two decimals.
std::string FormatGamma(float gamma);
