#include "platform/desktop_loader.h"

#include <dlfcn.h>

#include <system_error>
#include <thread>

#include "platform/fonts.h"
#include "platform/program_path.h"

namespace {

void* gModule = nullptr;

void* OpenModule(const std::string& path) {
  // fontconfig reads its configuration and caches on a second thread while Qt loads, instead of
  // when the first window lays out its text.
  std::thread fonts;
  try {
    fonts = std::thread(&LoadDefaultFontConfiguration);
  } catch (const std::system_error&) {
  }
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (fonts.joinable()) fonts.join();
  return module;
}

}  // namespace

void* FindDesktopFunction(const char* name, std::string* failure) {
  if (gModule == nullptr) {
    // By absolute path only: the library search path must not pick the module.
    const std::string path = GetProgramFolder() + kDesktopModuleFile;
    gModule = OpenModule(path);
    if (gModule == nullptr) {
      if (failure != nullptr) {
        const char* reason = dlerror();
        *failure = reason != nullptr ? reason : "cannot load " + path;
      }
      return nullptr;
    }
  }
  dlerror();
  void* function = dlsym(gModule, name);
  if (function == nullptr && failure != nullptr) {
    *failure = std::string("the desktop module has no ") + name;
  }
  return function;
}
