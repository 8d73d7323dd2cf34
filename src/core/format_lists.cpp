/*
 * Rebuilds both extension lists from scratch, so a repeated call appends nothing twice; output
 * extensions keep OutputFormatTable's order.
 */
#include "core/format_lists.h"

#include "core/output_formats.h"

std::vector<std::string> InputExtensionList;
std::vector<std::string> OutputExtensionList;

void BuildExtensionLists() {
  InputExtensionList = {"ico"};
  OutputExtensionList.clear();
  for (const OutputFormat& format : OutputFormatTable()) {
    OutputExtensionList.emplace_back(format.extension);
  }
}
