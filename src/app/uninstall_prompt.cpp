#include "app/uninstall_prompt.h"

#include "app/maker_pages.h"
#include "core/cleanup.h"
#include "core/shell_open.h"
#include "core/ui_texts.h"
#include "platform/gui/window_layer.h"

int OpenUninstallWindow() {
  if (!OpenWindow(kUninstallWindow, 0, 0, 300, 100, GetUiText("Uninstall", "Title"),
                  kWindowCloseBox | kWindowCentered)) {
    return 0;
  }
  const ControlParent client{kUninstallWindow, -1};
  CreateCheckBox(kUninstallCheckBox, client, 30, 20, 250, 20, GetUiText("Uninstall", "Uninstall Text"));
  SetControlState(kUninstallCheckBox, 1);
  CreateButton(kUninstallNextButton, client, 200, 60, 80, 25, GetUiText("Uninstall", "Next"));
  ActivateWindow(kUninstallWindow);
  return 0;
}

void RunUninstallPrompt() {
  OpenUninstallWindow();
  // Nothing to wait for when the window did not open.
  while (IsWindowOpen(kUninstallWindow)) {
    const WindowEvent event = WaitWindowEvent(-1);
    if (event.window != kUninstallWindow) continue;
    if (event.kind == kEventClose) break;
    if (event.kind == kEventControl && event.source == kUninstallNextButton) {
      // The page is fixed: nothing the user or anything else provides goes into it.
      if (GetControlState(kUninstallCheckBox) == 1) OpenWithShell(UninstallPageAddress());
      break;
    }
  }
  CloseWindow(kUninstallWindow);
}

void RunUninstall() {
  RunUninstallPrompt();
  EndProcess();
}
