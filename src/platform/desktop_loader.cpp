#include "platform/desktop_loader.h"

#include <dlfcn.h>

#include <system_error>
#include <thread>

#include "platform/fonts.h"
#include "platform/program_path.h"

namespace {

void* gModule = nullptr;

// Qt's libraries look up their tens of thousands of symbols among the module's own dependencies
// first, instead of walking the executable's forty-odd image libraries before each one; a library
// both load is one object, so what they find is the same. The module's calls into the core still
// end in the executable, the only place that defines them. The address sanitizer's runtime
// refuses deep binding, so a sanitized build searches in the ordinary order.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLINTROVE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(GLINTROVE_ADDRESS_SANITIZER)
constexpr int kOwnDependenciesFirst = 0;
#else
constexpr int kOwnDependenciesFirst = RTLD_DEEPBIND;
#endif

void* OpenModule(const std::string& path) {
  // fontconfig reads its configuration and caches on a second thread while Qt loads, instead of
  // when the first window lays out its text.
  std::thread fonts;
  try {
    fonts = std::thread(&LoadDefaultFontConfiguration);
  } catch (const std::system_error&) {
  }
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | kOwnDependenciesFirst);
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
