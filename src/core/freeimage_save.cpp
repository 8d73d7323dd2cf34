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
  OutputFile* file = FileOf(handle);
  const size_t written = fwrite(buffer, size, count, file->stream);
  if (written != count) file->failed = true;
  return static_cast<unsigned>(written);
}

int DLL_CALLCONV SeekProc(fi_handle handle, long offset, int origin) {
  OutputFile* file = FileOf(handle);
  const int result = fseek(file->stream, offset, origin);
  if (result != 0) file->failed = true;
  return result;
}

long DLL_CALLCONV TellProc(fi_handle handle) { return ftell(FileOf(handle)->stream); }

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
