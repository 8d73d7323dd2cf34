#include "app/desktop_entry.h"

#include <cstdio>
#include <string>

#include "app/desktop_start.h"
#include "app/uninstall_prompt.h"

extern "C" void GlintroveDesktopStart(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (!StartDesktopWindowSystem()) return;
  // The main window and its loop are not built yet.
  std::fputs("glintrove: the desktop face is not built yet\n", stderr);
}

extern "C" void GlintroveScreenshots(const char* folder) {
  (void)folder;
  if (!StartDesktopWindowSystem()) return;
  std::fputs("glintrove: the screenshot (-T) mode is not built yet\n", stderr);
}

extern "C" void GlintroveUninstallPrompt() {
  if (!StartDesktopWindowSystem()) return;
  RunUninstall();
}
