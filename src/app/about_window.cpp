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

constexpr int kBanner = 369;
constexpr int kTitleLine = 371;
constexpr int kNoticeLine = 372;
constexpr int kInfoFrame = 373;
constexpr int kWebLabel = 374;
constexpr int kMailLabel = 375;
constexpr int kWebLink = 376;
constexpr int kMailLink = 377;
constexpr int kOkButton = 381;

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
  CreateImage(kBanner, in, 0, 0, 360, 40, kBannerSlot);
  CreateFrame(kInfoFrame, in, 0, 40, 360, 150, std::string(), kFrameFlat);
  CreateLabel(kTitleLine, in, 20, 50, 320, 20, GetProgramTitle(kProductString, kProgramVersion),
              kLabelCenter);
  CreateLabel(kNoticeLine, in, 20, 70, 320, 20, kNotice, kLabelCenter);
  CreateLabel(kWebLabel, in, 80, 100, 60, 20, GetUiText("About", "Website"));
  CreateLabel(kMailLabel, in, 80, 120, 50, 20, GetUiText("About", "Email"));
  CreateHyperlink(kWebLink, in, 140, 100, 215, 20, MakerWebHost(), kLinkBlue);
  CreateHyperlink(kMailLink, in, 140, 120, 215, 20, kMakerMailAddress, kLinkBlue);
  CreateButton(kOkButton, in, 140, 200, 80, 25, GetUiText("Dialog", "OK"));
  AddShortcut(kAboutWindow, kKeyReturn, kOkButton);
  AddShortcut(kAboutWindow, kKeyEscape, kOkButton);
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
    case kOkButton:
      CloseAboutWindow();
      break;
    case kMailLink:
      OpenWithShell(std::string("mailto:") + kMakerMailAddress);
      break;
    case kWebLink:
      OpenWithShell("https://" + MakerWebHost() + "/");
      break;
    default:
      break;
  }
}
