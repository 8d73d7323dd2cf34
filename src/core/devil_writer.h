// Writes psd, dds (with mipmaps) and pcx through DevIL from the image's BGR or BGRA pixels.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <string>

enum class DevilSaveResult {
  Saved,
  Failed,    // nothing written at outputPath; an existing file there is left alone
  NoMemory,  // the pixel buffer could not be allocated
};

// Saves to tempPath and renames it over outputPath only when DevIL reports success and every
// write, the flush and the close of the file succeeded, and only over nothing or a regular file
// the user may write, so a failed save never costs the user an existing file. ilType is IL_PSD, IL_DDS or IL_PCX; a 32-bit image
// is written with four channels, any other with three. DevIL and ILU must be initialised.
DevilSaveResult SaveWithDevil(FIBITMAP* image, int32_t ilType, const std::string& outputPath,
                              const std::string& tempPath);
