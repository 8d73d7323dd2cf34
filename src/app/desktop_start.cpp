#include "app/desktop_start.h"

#include <string>

#include "app/builtin_pictures.h"
#include "platform/desktop_failure.h"
#include "platform/gui/window_layer.h"

bool StartDesktopWindowSystem() {
  std::string failure;
  if (StartWindowSystem(&failure)) {
    SetBuiltinProgramIcon();
    return true;
  }
  ReportNoDisplay(failure);
  return false;
}
