#include "app/message_boxes.h"

#include "core/ui_texts.h"
#include "platform/gui/window_layer.h"

namespace {

// The boxes stand over the main window (window 0) when it is open.
constexpr int kMainWindow = 0;

int Owner() { return IsWindowOpen(kMainWindow) ? kMainWindow : -1; }

}  // namespace

void ShowWarning(const std::string& message) {
  MessageBox(Owner(), GetUiText("Msg", "Warning"), message, kBoxOk | kBoxIconWarning);
}

void ShowInfo(const std::string& title, const std::string& message) {
  MessageBox(Owner(), title, message, kBoxOk | kBoxIconInfo);
}

void ShowError(const std::string& message) {
  MessageBox(Owner(), GetUiText("Msg", "Error"), message, kBoxOk | kBoxIconError);
}
