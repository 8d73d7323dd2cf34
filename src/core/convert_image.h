// Per-file conversion: opens the job's current icon, runs each chosen page through the pipeline
// and saves it.
#pragma once

#include "core/bmp_exact_palette.h"

#include <string>
#include <vector>

// What the last ConvertImageFile call wrote. ConvertImageFile empties it when it begins and
// appends the path of every page it saved, in order (gJob.outputPath stays the last one); the
// worker gives each of them the chosen file timestamp.
struct ConvertImageResult {
  std::vector<std::string> writtenPaths;
};
inline ConvertImageResult gConvertResult;

bool ConvertImageFile();

// "[frame]" before a final "." + extension (any letter case) of the path's file name, else at
// the end of the path.
std::string AddFrameSuffix(const std::string& path, const std::string& extension, int frame);
