#include "platform/special_folder.h"

#include "platform/text.h"

#include <cstdlib>

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? TrimBlanks(value) : std::string();
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string GetSpecialFolder(int folderId) {
  if (folderId != kAppDataFolder) return {};
  // A relative XDG_CONFIG_HOME is invalid and must be ignored, so settings never depend on the
  // current folder.
  const std::string xdg = Environment("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg.front() == '/') return WithoutTrailingSlashes(xdg);
  const std::string home = Environment("HOME");
  if (!home.empty()) return WithoutTrailingSlashes(home) + "/.config";
  return {};
}
