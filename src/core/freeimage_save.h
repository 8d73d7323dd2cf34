// The image library's writers, given a file whose every write is checked: the library's own
// file handling ignores short writes and a failed close, so a full disk gave empty pages that
// counted as saved.
#pragma once

#include <FreeImage.h>

#include <string>

// Writes image to path (created or truncated) with the library's writer for format. True only
// when the writer reports success and every write, the flush and the close succeeded.
bool SaveWithFreeImage(FREE_IMAGE_FORMAT format, FIBITMAP* image, const std::string& path,
                       int flags);
