// The answers a test queues for the modal dialogs, as its user would give them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/window_layer.h"

// A message box closed with the button.
inline DialogAnswer ButtonAnswer(int button) {
  DialogAnswer a;
  a.kind = kDialogMessage;
  a.button = button;
  return a;
}
// An open, save or folder dialog's choice; no path at all is a cancel.
inline DialogAnswer PathsAnswer(int kind, std::vector<std::string> paths) {
  DialogAnswer a;
  a.kind = kind;
  a.paths = std::move(paths);
  a.cancel = a.paths.empty();
  return a;
}
// One file chosen in the open dialog.
inline DialogAnswer FileAnswer(const std::string& path) { return PathsAnswer(kDialogOpenFile, {path}); }
inline DialogAnswer ColorAnswer(uint32_t color) {
  DialogAnswer a;
  a.kind = kDialogColor;
  a.color = static_cast<int>(color);
  return a;
}
inline DialogAnswer FontAnswer(const std::string& family, int points, int flags) {
  DialogAnswer a;
  a.kind = kDialogFont;
  a.font.family = family;
  a.font.points = points;
  a.font.flags = flags;
  return a;
}
inline DialogAnswer CancelAnswer(int kind) {
  DialogAnswer a;
  a.kind = kind;
  a.cancel = true;
  return a;
}
