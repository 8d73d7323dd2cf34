// JPEG-2000 through OpenJPEG, for pages the image library's coder refuses (it asks for six
// resolution levels, so 32 px on each side) or spoils (just above that size).
#pragma once

#include <FreeImage.h>

#include <string>

// Writes an 8-bit grey, 24-bit, 32-bit (with alpha) or 48-bit image as a codestream (j2k) or, when
// fileFormat is set, inside the JP2 file format, lossy at 16:1 like the library's default, with
// as many resolution levels as the smaller side allows. False when the image has another form or
// the file cannot be written.
bool WriteJpeg2000(FIBITMAP* image, const std::string& path, bool fileFormat);
