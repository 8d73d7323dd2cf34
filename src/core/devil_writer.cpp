#include "core/devil_writer.h"

#include "core/bitmap.h"
#include "platform/file_system.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <new>
#include <vector>

DevilSaveResult SaveWithDevil(FIBITMAP* image, int32_t ilType, const std::string& outputPath,
                              const std::string& tempPath) {
  if (!image) return DevilSaveResult::Failed;
  // The raw copy below moves whole library rows into rows of three or four bytes per pixel. Any
  // other layout (a depth a hand-edited settings file can ask for) would overrun the buffer or
  // be misread, so it becomes 24-bit first; float pixels have no such form and fail.
  Bitmap converted;
  if (FreeImage_GetImageType(image) != FIT_BITMAP ||
      (FreeImage_GetBPP(image) != 24 && FreeImage_GetBPP(image) != 32)) {
    converted.reset(FreeImage_ConvertTo24Bits(image));
    if (!converted) return DevilSaveResult::Failed;
    image = converted.get();
  }
  const unsigned bpp = FreeImage_GetBPP(image);
  const ILubyte channels = bpp == 32 ? 4 : 3;
  const ILenum pixelFormat = bpp == 32 ? IL_BGRA : IL_BGR;
  const unsigned width = FreeImage_GetWidth(image);
  const unsigned height = FreeImage_GetHeight(image);
  const size_t pitch = static_cast<size_t>(width) * channels;  // DevIL wants unpadded rows

  // Zero-filled, so a depth the raw copy does not handle gives black rather than stale heap.
  std::vector<BYTE> buffer;
  try {
    buffer.assign(pitch * height, 0);
  } catch (const std::bad_alloc&) {
    return DevilSaveResult::NoMemory;
  }
  // Bottom row first: DevIL's default origin is the lower left corner.
  FreeImage_ConvertToRawBits(buffer.data(), image, static_cast<int>(pitch), bpp, 0xFF0000,
                             0x00FF00, 0x0000FF, FALSE);

  ilEnable(IL_FILE_OVERWRITE);
  ILuint name = 0;
  ilGenImages(1, &name);
  ilBindImage(name);
  bool ok = ilTexImage(width, height, ilGetInteger(IL_IMAGE_DEPTH), channels, pixelFormat,
                       IL_UNSIGNED_BYTE, buffer.data()) == IL_TRUE;
  if (ok && ilType == IL_DDS) ok = iluBuildMipmaps() == IL_TRUE;
  if (ok) ok = ilSave(static_cast<ILenum>(ilType), tempPath.c_str()) == IL_TRUE;
  ilDeleteImages(1, &name);

  if (ok) ok = RenamePath(tempPath, outputPath);
  if (!ok) {
    RemoveFile(tempPath);
    return DevilSaveResult::Failed;
  }
  return DevilSaveResult::Saved;
}
