/*
 * Wraps MessageBox in fixed pairs of buttons and icon. The three OK boxes ask BoxOwner at each
 * call, so they pass -1 while the main window is not open; the two questions use the caller's
 * owner and count every answer but kAnswerYes as No.
 */
#include "app/message_boxes.h"

#include "app/window_numbers.h"
#include "core/ui_texts.h"
#include "platform/gui/window_layer.h"

int BoxOwner() { return IsWindowOpen(kMainWindow) ? kMainWindow : -1; }

void ShowWarning(const std::string& message) {
  MessageBox(BoxOwner(), GetUiText("Msg", "Warning"), message, kBoxOk | kBoxIconWarning);
}

void ShowInfo(const std::string& title, const std::string& message) {
  MessageBox(BoxOwner(), title, message, kBoxOk | kBoxIconInfo);
}

void ShowError(const std::string& message) {
  MessageBox(BoxOwner(), GetUiText("Msg", "Error"), message, kBoxOk | kBoxIconError);
}

bool AskWarningQuestion(int owner, const std::string& message) {
  return MessageBox(owner, GetUiText("Msg", "Warning"), message, kBoxYesNo | kBoxIconWarning) ==
         kAnswerYes;
}

bool AskQuestion(int owner, const std::string& title, const std::string& message) {
  return MessageBox(owner, title, message, kBoxYesNo | kBoxIconQuestion) == kAnswerYes;
}
