#include "platform/special_folder.h"

#include "platform/text.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? TrimBlanks(value) : std::string();
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Services started without a login environment (HOME unset) still belong to a user.
std::string HomeFromPasswordDatabase() {
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir) {
    return {};
  }
  return TrimBlanks(found->pw_dir);
}

}  // namespace

std::string GetSpecialFolder(int folderId) {
  if (folderId != kAppDataFolder) return {};
  // A relative XDG_CONFIG_HOME is invalid and must be ignored, so settings never depend on the
  // current folder.
  const std::string xdg = Environment("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg.front() == '/') return WithoutTrailingSlashes(xdg);
  std::string home = Environment("HOME");
  if (home.empty()) home = HomeFromPasswordDatabase();
  if (home.empty()) return {};
  home = WithoutTrailingSlashes(home);
  if (home == "/") home.clear();
  return home + "/.config";
  return {};
}
