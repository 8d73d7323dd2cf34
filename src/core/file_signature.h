// Names the kind of a file from its first bytes, for the worker's debug lines.
#pragma once

#include <string>

inline constexpr const char* kUnrecognizedFormat = "[ERROR] UNRECOGNIZED";

// A name from the signature table, or kUnrecognizedFormat. Only ever opens the file for reading.
std::string DetectFileFormat(const std::string& path);
