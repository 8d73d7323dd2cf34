#include "core/devil_writer.h"

#include "core/bitmap.h"
#include "platform/file_system.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <cstdio>
#include <new>
#include <vector>

namespace {

// DevIL's own file procedures ignore short writes and a failed close. These write the same bytes
// through a checked file and keep whether the last file closed whole; the worker is the only
// DevIL user at a time.
bool gDevilFileWhole = false;

OutputFile* FileOf(ILHANDLE handle) { return static_cast<OutputFile*>(handle); }

ILHANDLE ILAPIENTRY OpenForDevil(ILconst_string path) {
  gDevilFileWhole = false;
  auto* file = new (std::nothrow) OutputFile();
  if (file && OpenOutputFile(path, file)) return file;
  delete file;
  return nullptr;
}

void ILAPIENTRY CloseForDevil(ILHANDLE handle) {
  gDevilFileWhole = CloseOutputFile(FileOf(handle));
  delete FileOf(handle);
}

ILint ILAPIENTRY PutForDevil(ILubyte byte, ILHANDLE handle) {
  return WriteOutputItems(FileOf(handle), &byte, 1, 1) == 1 ? byte : EOF;
}

ILint ILAPIENTRY SeekForDevil(ILHANDLE handle, ILint offset, ILint origin) {
  return SeekOutputFile(FileOf(handle), offset, origin);
}

ILint ILAPIENTRY TellForDevil(ILHANDLE handle) {
  return static_cast<ILint>(TellOutputFile(FileOf(handle)));
}

ILint ILAPIENTRY WriteForDevil(const void* data, ILuint size, ILuint count, ILHANDLE handle) {
  return static_cast<ILint>(WriteOutputItems(FileOf(handle), data, size, count));
}

bool SaveThroughCheckedFile(ILenum type, const std::string& path) {
  gDevilFileWhole = false;
  ilSetWrite(OpenForDevil, CloseForDevil, PutForDevil, SeekForDevil, TellForDevil, WriteForDevil);
  const bool saved = ilSave(type, path.c_str()) == IL_TRUE;
  ilResetWrite();
  return saved && gDevilFileWhole;
}

}  // namespace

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
  if (ok) ok = SaveThroughCheckedFile(static_cast<ILenum>(ilType), tempPath);
  ilDeleteImages(1, &name);

  if (ok) return MoveIntoPlace(tempPath, outputPath) ? DevilSaveResult::Saved : DevilSaveResult::Failed;
  RemoveFile(tempPath);
  return DevilSaveResult::Failed;
}
