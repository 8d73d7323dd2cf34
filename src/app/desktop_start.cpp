/*
 * Passes the window system's own failure text to ReportNoDisplay, so callers only test the result.
 */
#include "app/desktop_start.h"

#include <string>

#include "platform/desktop_failure.h"
#include "platform/gui/window_layer.h"

bool StartDesktopWindowSystem() {
  std::string failure;
  if (StartWindowSystem(&failure)) return true;
  ReportNoDisplay(failure);
  return false;
}
