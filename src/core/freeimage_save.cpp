#include "core/freeimage_save.h"

#include "platform/file_system.h"

#include <cstdio>

namespace {

// The same calls as the library's own file procedures, which the writers were made against (some
// seek back to fill in sizes, some read back), but a short write marks the file failed.
OutputFile* FileOf(fi_handle handle) { return static_cast<OutputFile*>(handle); }

unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(fread(buffer, size, count, FileOf(handle)->stream));
}

unsigned DLL_CALLCONV WriteProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(WriteOutputItems(FileOf(handle), buffer, size, count));
}

int DLL_CALLCONV SeekProc(fi_handle handle, long offset, int origin) {
  return SeekOutputFile(FileOf(handle), offset, origin);
}

long DLL_CALLCONV TellProc(fi_handle handle) { return TellOutputFile(FileOf(handle)); }

}  // namespace

bool SaveWithFreeImage(FREE_IMAGE_FORMAT format, FIBITMAP* image, const std::string& path,
                       int flags) {
  if (!image) return false;
  OutputFile file;
  if (!OpenOutputFile(path, &file)) return false;
  FreeImageIO io{ReadProc, WriteProc, SeekProc, TellProc};
  const bool saved = FreeImage_SaveToHandle(format, image, &io, &file, flags) == TRUE;
  return CloseOutputFile(&file) && saved;
}
