#include "core/program_version.h"

#include <algorithm>

std::string FormatVersion(int32_t version) {
  std::string text = std::to_string(version);
  // Each dot goes before a character that exists: one digit stays "1", two give "1.0".
  if (text.size() > 1) text.insert(1, ".");
  if (text.size() > 3) text.insert(3, ".");
  if (!text.empty() && text.back() == '0') text.resize(std::min<size_t>(3, text.size()));
  return text;
}

std::string GetProgramTitle(const std::string& name, int32_t version) {
  return name + " " + FormatVersion(version);
}
