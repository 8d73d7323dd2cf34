#include "app/custom_converter_window.h"

#include <string>

#include "app/main_window.h"
#include "app/maker_pages.h"
#include "app/message_boxes.h"
#include "app/window_numbers.h"
#include "core/conversion_job.h"
#include "core/shell_open.h"
#include "core/ui_texts.h"
#include "platform/gui/window_layer.h"

namespace {

std::string Text(const char* key) { return GetUiText("Custom-Converter", key); }

std::string SearchPageAddress(const std::string& from, const std::string& to) {
  // Joins the parts unescaped, so both must have passed through KeepAlphanumerics first.
  return "https://" + MakerWebHost() + "/find/" + from + "-" + to + "/";
}

void CloseConverterWindow() {
  CloseOverMainWindow(kCustomConverterWindow);
}

}  // namespace

std::string KeepAlphanumerics(const std::string& text) {
  std::string kept;
  for (const char c : text) {
    // Explicit ranges keep the result independent of the locale and drop the bytes of non-ASCII
    // UTF-8 characters; tar.gz becomes targz.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) kept += c;
  }
  return kept;
}

bool ReadConverterQuery() {
  gJob.converterFrom = KeepAlphanumerics(GetControlText(kConverterFromField));
  gJob.converterTo = KeepAlphanumerics(GetControlText(kConverterToField));
  return !gJob.converterFrom.empty() && !gJob.converterTo.empty();
}

void OpenCustomConverterWindow() {
  if (!OpenWindow(kCustomConverterWindow, 0, 0, 370, 60, Text("Title"),
                  kWindowCloseBox | kWindowHidden | kWindowCentered, kMainWindow)) {
    return;
  }
  const ControlParent in{kCustomConverterWindow, -1};
  CreateLabel(kConverterFromLabel, in, 10, 23, 40, 20, Text("From"));
  CreateTextField(kConverterFromField, in, 50, 20, 80, 20, std::string());
  NameControlByLabel(kConverterFromLabel, kConverterFromField);
  CreateLabel(kConverterToLabel, in, 150, 23, 30, 20, Text("To"));
  CreateTextField(kConverterToField, in, 180, 20, 80, 20, std::string());
  NameControlByLabel(kConverterToLabel, kConverterToField);
  CreateButton(kConverterSearchButton, in, 280, 18, 80, 25, Text("Search"), kButtonDefault);
  AddShortcut(kCustomConverterWindow, kKeyReturn, kConverterSearchButton);
  AddShortcut(kCustomConverterWindow, kKeyEscape, kConverterEscapeCommand);
  ShowOverMainWindow(kCustomConverterWindow);
  SetActiveControl(kConverterFromField);
}

void HandleCustomConverterEvent(const WindowEvent& event) {
  if (event.kind == kEventClose) {
    CloseConverterWindow();
    return;
  }
  // Enter and Esc arrive as commands carrying the numbers they stand for.
  if (event.kind != kEventControl && event.kind != kEventCommand) return;
  if (event.source == kConverterEscapeCommand) {
    CloseConverterWindow();
  } else if (event.source == kConverterSearchButton) {
    if (ReadConverterQuery()) {
      ShowWindow(kCustomConverterWindow, false);
      OpenWithShell(SearchPageAddress(gJob.converterFrom, gJob.converterTo));
      CloseConverterWindow();
    } else {
      ShowWarning(GetUiText("Msg", "Empty extensions"));
      // The box stands over the main window, so the keyboard would otherwise be left with
      // nobody: hand it back to the fields.
      ActivateWindow(kCustomConverterWindow);
    }
  }
}
