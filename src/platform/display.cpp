/*
 * Passes size requests to the installed source; without one they return false.
 */
#include "platform/display.h"

namespace {
DisplaySizeSource gSource = nullptr;
}

void SetDisplaySizeSource(DisplaySizeSource source) { gSource = source; }

bool GetPrimaryDisplaySize(int& width, int& height) {
  return gSource != nullptr && gSource(width, height);
}
