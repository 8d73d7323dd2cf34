/*
 * Opens the desktop module on the first lookup, keeps its handle in gModule for later ones and
 * finds functions in it by name.
 */
#include "platform/desktop_loader.h"

#include <dlfcn.h>

#include "platform/program_path.h"

namespace {

void* gModule = nullptr;

}  // namespace

void* FindDesktopFunction(const char* name, std::string* failure) {
  if (gModule == nullptr) {
    // By absolute path only: the library search path must not pick the module.
    const std::string path = GetProgramFolder() + kDesktopModuleFile;
    gModule = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // gModule stays null after a failed open, so the next call tries again.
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
