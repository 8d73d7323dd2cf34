// The 23 output formats: library ids, descriptions, allowed depths and save flags.
#pragma once

#include <cstdint>
#include <string>

struct FormatEntry {
  int32_t formatId = 0;  // FreeImage format, or the DevIL type code for psd, dds and pcx
  std::string extension;
  std::string description;
  std::string allowedDepths;  // comma-separated, ascending
};

int InitOutputFormats();
// nullptr when the extension is not one of the 23.
const FormatEntry* FindOutputFormat(const std::string& extension);
bool IsOutputFormat(const std::string& text);
int32_t NextAllowedBpp(const std::string& extension, int32_t sourceBpp);
int32_t GetSaveFlags(const std::string& extension);
