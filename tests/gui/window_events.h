// What the window layer's own tests read back after an action.
#pragma once

#include <vector>

#include "platform/gui/window_layer.h"

// Everything queued once the window system has run for a moment, oldest first, without waiting
// for more.
inline std::vector<WindowEvent> DrainWindowEvents() {
  LetWindowSystemRun(5);
  std::vector<WindowEvent> events;
  for (WindowEvent e = PollWindowEvent(); e.kind != kEventNone; e = PollWindowEvent()) events.push_back(e);
  return events;
}
