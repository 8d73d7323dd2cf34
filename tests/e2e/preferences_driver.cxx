// Preloaded into the real glintrove process by the Preferences end-to-end test. It stands in front
// of the window layer's WaitWindowEvent and, one step per wait, acts as a user would through the
// layer's own drivers in the loaded desktop module: opens the Preferences from the menu, changes a
// setting, presses OK and leaves with File > Exit. Everything else is the real program.

#include "platform/gui/window_layer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void* Module() {
  static void* handle = [] {
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string path(exe, n > 0 ? static_cast<size_t>(n) : 0);
    path = path.substr(0, path.rfind('/') + 1) + "glintrove_desktop.so";
    return dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  }();
  return handle;
}

template <typename F>
F Find(const char* name) {
  void* symbol = Module() ? dlsym(Module(), name) : nullptr;
  if (!symbol) {
    std::fprintf(stderr, "preferences driver: %s not found\n", name);
    std::_Exit(3);
  }
  return reinterpret_cast<F>(symbol);
}

int gStep = 0;
int gWaits = 0;

}  // namespace

WindowEvent WaitWindowEvent(int timeoutMs) {
  using Wait = WindowEvent (*)(int);
  using MenuDriver = bool (*)(int, int);
  using IsOpen = bool (*)(int);
  using Click = bool (*)(int);
  using Choose = bool (*)(int, int);
  static Wait real = Find<Wait>("_Z15WaitWindowEventi");
  static MenuDriver chooseMenuItem = Find<MenuDriver>("_Z14ChooseMenuItemii");
  static IsOpen isWindowOpen = Find<IsOpen>("_Z12IsWindowOpeni");
  static Click clickControl = Find<Click>("_Z12ClickControli");
  static Choose chooseItem = Find<Choose>("_Z10ChooseItemii");

  // A step that cannot act yet (the window is still being built) is tried again at the next wait;
  // a run that never gets through ends instead of hanging the test.
  if (++gWaits > 2000) std::_Exit(4);
  switch (gStep) {
    case 0:
      if (chooseMenuItem(0, 17)) gStep = 1;  // Converter > Preferences...
      break;
    case 1:
      if (isWindowOpen(1) && chooseItem(13, 8)) gStep = 2;  // the Advanced page
      break;
    case 2:
      if (clickControl(339)) gStep = 3;  // Keep Subfolders
      break;
    case 3:
      if (clickControl(343)) gStep = 4;  // OK
      break;
    case 4:
      if (!isWindowOpen(1) && chooseMenuItem(0, 3)) gStep = 5;  // File > Exit
      break;
    default: break;
  }
  return real(gStep < 5 ? 50 : timeoutMs);
}
