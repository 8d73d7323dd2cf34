// Kept apart from the word tables: it is the only piece that needs the output format table.
#include "cli/option_words.h"

#include "core/output_formats.h"

bool IsValidBpp(const std::string& outputExtension, int32_t bitsPerPixel) {
  if (bitsPerPixel == 0) return true;
  const OutputFormat* format = FindOutputFormat(outputExtension);
  return format != nullptr && IsAllowedDepth(*format, bitsPerPixel);
}
