// The input extension aliases the program knows, and the ones a file may carry to be accepted.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One input alias: format id 0, the canonical extension, its description and no depths.
struct FormatEntry {
  int32_t formatId = 0;
  std::string extension;
  std::string description;
  std::string allowedDepths;  // comma-separated; input formats have none
};

// Alias (lower case) -> entry whose extension is the canonical extension of the alias's family and
// whose description is the alias's own; format id 0 and no depths. 79 aliases in entry order.
extern std::vector<std::pair<std::string, FormatEntry>> InputFormatTable;

// The lower-case extensions a file may carry to be accepted; with the built-in lists just "ico".
// Holds one empty element when no alias matches.
extern std::vector<std::string> AcceptedInputExtensions;

int InitInputFormats();
// nullptr when the alias is unknown.
const FormatEntry* FindInputFormat(const std::string& alias);
// Rebuilds AcceptedInputExtensions from InputExtensionList and InputFormatTable.
int BuildInputExtensionList();
