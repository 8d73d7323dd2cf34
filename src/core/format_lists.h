// The input and output extension lists built at start-up.
#pragma once

#include <string>
#include <vector>

// "ico" alone: the only input format converted.
extern std::vector<std::string> InputExtensionList;
// The 23 output extensions in display order; the first is the default output format.
extern std::vector<std::string> OutputExtensionList;

void BuildExtensionLists();
