// The update check's questions and answers over the main window.

#include "app/maker_pages.h"
#include "app/message_boxes.h"
#include "app/update_check.h"
#include "core/app_settings.h"
#include "core/build_constants.h"
#include "core/program_version.h"
#include "core/shell_open.h"
#include "core/ui_texts.h"
#include "platform/gui/window_layer.h"

namespace {

bool AskYesNo(const char* titleKey, const char* textKey) {
  return AskQuestion(BoxOwner(), GetUiText("Msg", titleKey), GetUiText("Msg", textKey));
}

}  // namespace

bool AskCheckForUpdates() { return AskYesNo("Check for Updates", "Ask check for updates"); }

bool AskDownloadUpdate() { return AskYesNo("New Update", "New Update Text"); }

void CheckForUpdates() {
  // Only a number comes of the reply: nothing of it is shown, stored or opened.
  const std::string text =
      HttpGetText(UpdateFileAddress(), GetProgramTitle(kProductString, kProgramVersion));
  const int32_t version = ReadVersionNumber(text);
  if (version == 0) {
    ShowError(GetUiText("Msg", "Internet connection problems"));
  } else if (version <= kProgramVersion) {
    ShowInfo(GetUiText("Msg", "No Update"), GetUiText("Msg", "No Update Text"));
  } else if (AskDownloadUpdate()) {
    OpenWithShell(ProductPageAddress());
  }
}

void CheckForUpdatesIfDue() {
  if (!IsUpdateCheckDue(gSettings.updateRange, gSettings.updateDate, NowDateValue())) return;
  if (AskCheckForUpdates()) CheckForUpdates();
  // Declined or not, the next question comes one interval later.
  gSettings.updateDate = NowDateValue();
}
