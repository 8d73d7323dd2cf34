#include "app/about_window.h"

#include <string>

#include "app/main_window.h"
#include "app/maker_pages.h"
#include "app/window_numbers.h"
#include "core/build_constants.h"
#include "core/program_version.h"
#include "core/shell_open.h"
#include "core/ui_texts.h"
#include "platform/gui/window_layer.h"

namespace {

// LoadBuiltinImages puts the banner picture into this slot, so the number has to agree with the
// one used there.
constexpr int kBannerSlot = 0;
constexpr int kLinkBlue = 0x00FF0000;  // 0x00BBGGRR
constexpr const char* kNotice = "Copyright (C) Pellucimorph. All rights reserved.";

void CloseAboutWindow() {
  CloseOverMainWindow(kAboutWindow);
}

}  // namespace

void OpenAboutWindow() {
  if (!OpenWindow(kAboutWindow, 0, 0, 360, 240, GetUiText("About", "Title"),
                  kWindowCloseBox | kWindowHidden | kWindowCentered, kMainWindow)) {
    return;
  }
  const ControlParent in{kAboutWindow, -1};
  CreateImage(kAboutBanner, in, 0, 0, 360, 40, kBannerSlot);
  CreateFrame(kAboutInfoFrame, in, 0, 40, 360, 150, std::string(), kFrameFlat);
  CreateLabel(kAboutTitleLine, in, 20, 50, 320, 20, GetProgramTitle(kProductString, kProgramVersion),
              kLabelCenter);
  CreateLabel(kAboutNoticeLine, in, 20, 70, 320, 20, kNotice, kLabelCenter);
  CreateLabel(kAboutWebLabel, in, 80, 100, 60, 20, GetUiText("About", "Website"));
  CreateLabel(kAboutMailLabel, in, 80, 120, 50, 20, GetUiText("About", "Email"));
  CreateHyperlink(kAboutWebLink, in, 140, 100, 215, 20, MakerWebHost(), kLinkBlue);
  CreateHyperlink(kAboutMailLink, in, 140, 120, 215, 20, kMakerMailAddress, kLinkBlue);
  CreateButton(kAboutOkButton, in, 140, 200, 80, 25, GetUiText("Dialog", "OK"));
  AddShortcut(kAboutWindow, kKeyReturn, kAboutOkButton);
  AddShortcut(kAboutWindow, kKeyEscape, kAboutOkButton);
  ShowOverMainWindow(kAboutWindow);
}

void HandleAboutEvent(const WindowEvent& event) {
  if (event.kind == kEventClose) {
    CloseAboutWindow();
    return;
  }
  // Enter and Esc arrive as commands carrying the OK button's number.
  if (event.kind != kEventControl && event.kind != kEventCommand) return;
  switch (event.source) {
    case kAboutOkButton:
      CloseAboutWindow();
      break;
    case kAboutMailLink:
      OpenWithShell(std::string("mailto:") + kMakerMailAddress);
      break;
    case kAboutWebLink:
      OpenWithShell("https://" + MakerWebHost() + "/");
      break;
    default:
      break;
  }
}
