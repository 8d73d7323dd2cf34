// Running the real image tools (ImageMagick and others) from a test.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace imagetools {

// The text as one single-quoted shell word.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The command's standard output, and its errors only when asked for.
inline std::string RunCommand(const std::string& command, bool withErrors = false) {
  std::string out;
  FILE* pipe = popen((command + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

inline bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// ImageMagick's count of pixels that differ (beyond fuzz percent) between two pictures; -1 when
// either cannot be read. Names may carry a coder ("bmp:a[1].bmp").
inline long DifferingPixels(const std::string& a, const std::string& b, int fuzz = 0) {
  const std::string out = RunCommand("compare -metric AE -fuzz " + std::to_string(fuzz) + "% " +
                                         Quote(a) + " " + Quote(b) + " null:",
                                     true);
  return out.empty() || !std::isdigit(static_cast<unsigned char>(out[0])) ? -1
                                                                           : std::atol(out.c_str());
}

}  // namespace imagetools
