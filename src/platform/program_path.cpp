/*
 * Finds the running executable's folder through its /proc link, enlarging the buffer until the
 * path fits.
 */
#include "platform/program_path.h"

#include <unistd.h>

#include <vector>

std::string GetProgramFolder() {
  std::vector<char> buf(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return "./";
    // readlink truncates silently, so a full buffer may hold a cut path.
    if (static_cast<size_t>(n) < buf.size()) {
      std::string path(buf.data(), static_cast<size_t>(n));
      size_t slash = path.rfind('/');
      if (slash == std::string::npos) return "./";
      return path.substr(0, slash + 1);
    }
    buf.resize(buf.size() * 2);
  }
}
