#include "platform/console.h"

#include <cstdio>

void PrintLine(const std::string& text) {
  std::string line = text.empty() ? std::string(" ") : text;
  line += '\n';
  // One write per line keeps lines from the worker and the main thread whole.
  fwrite(line.data(), 1, line.size(), stdout);
  fflush(stdout);
}
