// Per-file conversion: opens the job's current icon, runs each chosen page through the pipeline
// and saves it.
#pragma once

#include <FreeImage.h>

#include <string>

bool ConvertImageFile();
bool SaveBmpExactPalette(FIBITMAP* image, const std::string& path);
int CountUsedColors(FIBITMAP* image);
