// Kept apart from the word tables: it is the only piece that needs the output format table.
#include "cli/option_words.h"

#include "core/output_formats.h"

#include <charconv>

bool IsValidBpp(const std::string& outputExtension, int32_t bitsPerPixel) {
  if (bitsPerPixel == 0) return true;
  const FormatEntry* entry = FindOutputFormat(outputExtension);
  if (!entry) return false;
  std::string_view depths = entry->allowedDepths;
  while (!depths.empty()) {
    const size_t comma = depths.find(',');
    const std::string_view field = depths.substr(0, comma);
    int32_t depth = 0;
    std::from_chars(field.data(), field.data() + field.size(), depth);
    if (depth == bitsPerPixel) return true;
    if (comma == std::string_view::npos) break;
    depths.remove_prefix(comma + 1);
  }
  return false;
}
