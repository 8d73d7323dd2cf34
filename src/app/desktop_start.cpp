#include "app/desktop_start.h"

#include <cstdio>
#include <string>

#include "platform/gui/window_layer.h"

bool StartDesktopWindowSystem() {
  std::string failure;
  if (StartWindowSystem(&failure)) return true;
  std::fprintf(stderr, "glintrove: cannot open the display: %s\n", failure.c_str());
  return false;
}
