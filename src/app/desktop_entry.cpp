#include "app/desktop_entry.h"

#include <string>

#include "app/desktop_face.h"
#include "app/desktop_start.h"
#include "app/screenshot_mode.h"
#include "app/uninstall_prompt.h"
#include "platform/desktop_failure.h"

extern "C" void GlintroveDesktopStart(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (!StartDesktopWindowSystem()) return;
  // A window system that starts but cannot give us a window is no display either; the caller
  // releases the lock and ends with code 0.
  if (!RunDesktopFace()) ReportNoDisplay("no main window");
}

extern "C" void GlintroveScreenshots(const char* folder) {
  if (!StartDesktopWindowSystem()) return;
  RunScreenshotMode(folder != nullptr ? folder : "");
}

extern "C" void GlintroveUninstallPrompt() {
  if (!StartDesktopWindowSystem()) return;
  RunUninstall();
}
