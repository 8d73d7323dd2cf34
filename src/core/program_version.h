// The program's version text and title.
#pragma once

#include <cstdint>
#include <string>

// 260 -> "2.6", 261 -> "2.6.1", 300 -> "3.0".
std::string FormatVersion(int32_t version);
// name, a blank and FormatVersion(version): "Pellucimorph Glintrove 2.6".
std::string GetProgramTitle(const std::string& name, int32_t version);
