#include "app/conversion_window.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/recent_out_folders.h"
#include "app/window_numbers.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/convert_files_thread.h"
#include "core/format_lists.h"
#include "core/input_file_map.h"
#include "core/output_formats.h"
#include "core/progress_state.h"
#include "core/progress_text.h"
#include "core/ui_texts.h"
#include "core/watermark_step.h"
#include "platform/file_system.h"
#include "platform/gui/window_layer.h"
#include "platform/text.h"

namespace {

constexpr int kPollMs = 15;
constexpr int kLineWidth = 280;

void SetMainStatus(const std::string& text) { SetStatusText(kMainWindow, 0, text); }

std::string Msg(const char* key) { return GetUiText("Msg", key); }

// A refusal: the warning, and the status text when the check names one.
int Refuse(const std::string& warning, bool stoppedStatus) {
  if (stoppedStatus) SetMainStatus(Msg("Conversion is not complete"));
  ShowWarning(warning);
  return 0;
}

std::string ProgressTitle(const std::string& head, int32_t processed, int32_t total) {
  return head + " " + FillMessageArgs(Msg("Progress"), std::to_string(processed),
                                      std::to_string(total));
}

std::string TimeRemainingText(const std::string& value) {
  return FillMessageArgs(GetUiText("Dialog", "Time Remaining"), value);
}

// What window 3 shows of a run.
struct ConversionView {
  int32_t total = 0;
  bool showTime = false;
  int characterWidth = 7;
  int lineCapacity = kLineWidth / 7;
  ProgressSnapshot last;  // the copy of the progress record taken at the last poll
  int32_t shown = 0;
  bool stopped = false;
};

void ShowProgress(ConversionView& view) {
  view.last = ReadProgress();
  const ProgressSnapshot& s = view.last;
  if (s.itemsProcessed <= view.shown) return;
  view.shown = s.itemsProcessed;
  SetWindowTitle(kConversionWindow,
                 ProgressTitle(GetUiText("Dialog", "Convert Progress"), s.itemsProcessed, view.total));
  std::string line = s.currentItemText;
  if (static_cast<int64_t>(CountTextCharacters(line)) * view.characterWidth > kLineWidth) {
    line = ShortenMiddle(line, view.lineCapacity);
  }
  SetControlText(kConvertFileLabel, line);
  if (view.showTime && s.previousItemDuration != 0) {
    // The previous file's time for each file not finished yet, the one in work included.
    const int64_t left = static_cast<int64_t>(view.total) - s.itemsProcessed + 1;
    SetControlText(kConvertTimeLabel, TimeRemainingText(FormatDuration(s.previousItemDuration * left)));
  }
  SetControlState(kConvertProgressBar, s.itemsProcessed);
}

// The worker has ended: its counts are read once more, since a run shorter than one poll has
// never been shown.
void ShowEnd(ConversionView& view) {
  view.last = ReadProgress();
  const int32_t converted = FinishWorker();
  const int32_t processed = view.last.itemsProcessed;
  if (view.stopped) {
    const std::string stopped = Msg("Conversion is not complete");
    SetMainStatus(stopped);
    SetControlText(kConvertFileLabel, stopped);
    SetWindowTitle(kConversionWindow, ProgressTitle(stopped, processed, view.total));
  } else {
    const std::string complete = Msg("Conversion complete");
    SetMainStatus(complete);
    SetWindowTitle(kConversionWindow, ProgressTitle(complete, processed, view.total));
    SetControlText(kConvertFileLabel, FillMessageArgs(Msg("Files converted"),
                                                      std::to_string(converted),
                                                      std::to_string(view.total)));
    SetControlText(kConvertTimeLabel, TimeRemainingText("00:00:00"));
    SetControlState(kConvertProgressBar, view.total + 1);
  }
  EnableControl(kConvertOkButton, true);
}

}  // namespace

bool AskBreakConversion() {
  return AskWarningQuestion(kConversionWindow, Msg("Ask break conversion"));
}

int RunConversionWindow() {
  ConversionView view;
  view.total = static_cast<int32_t>(InputFileMap.Size());
  view.showTime = view.total >= 5;

  if (!OpenWindow(kConversionWindow, 0, 0, 300, 130, GetUiText("Dialog", "Convert Progress"),
                  kWindowCloseBox | kWindowHidden | kWindowCentered, kMainWindow)) {
    SetMainStatus(Msg("Conversion is not complete"));
    return 0;
  }
  const ControlParent in{kConversionWindow, -1};
  CreateLabel(kConvertFileLabel, in, 10, 13, 280, 20, std::string());
  CreateLabel(kConvertTimeLabel, in, 10, 33, 280, 20,
              TimeRemainingText(GetUiText("Dialog", "Time Unknown")));
  CreateProgressBar(kConvertProgressBar, in, 10, 60, 280, 20, 0, view.total + 1, kProgressSmooth);
  NameControlByLabel(kConvertTimeLabel, kConvertProgressBar);
  CreateButton(kConvertOkButton, in, 110, 95, 80, 25, GetUiText("Dialog", "OK"), kButtonDefault);
  EnableControl(kConvertOkButton, false);
  // Enter is the OK button's key; Esc stays a close request, so it asks before stopping.
  AddShortcut(kConversionWindow, kKeyReturn, kConvertOkButton);
  if (!view.showTime) {
    ShowControl(kConvertTimeLabel, false);
    MoveControl(kConvertProgressBar, 10, 50, kKeep, kKeep);
  }
  ShowOverMainWindow(kConversionWindow);

  // The average character width of the window's font; at least 1 so that the line capacity
  // stays a real division.
  const int measured = TextWidth(kConversionWindow, "abc123:\\-");
  if (measured > 0) view.characterWidth = std::max(1, measured / 9);
  view.lineCapacity = kLineWidth / view.characterWidth;

  bool workerSet = StartWorker(ConvertFilesThread, WorkerKind::Conversion);
  if (!workerSet) {
    view.stopped = true;
    SetMainStatus(Msg("Conversion is not complete"));
    SetControlText(kConvertFileLabel, Msg("Conversion is not complete"));
    EnableControl(kConvertOkButton, true);
  }
  // The poll also runs when events keep arriving faster than its interval, so a stream of them
  // never hides the progress or the end.
  auto lastPoll = std::chrono::steady_clock::now();
  for (bool done = false; !done;) {
    const WindowEvent event = WaitWindowEvent(kPollMs);
    if (event.window == kConversionWindow) {
      if ((event.kind == kEventControl || event.kind == kEventCommand) &&
          event.source == kConvertOkButton) {
        if (!workerSet) done = true;
      } else if (event.kind == kEventClose) {
        if (workerSet && IsWorkerRunning()) {
          // Held at its gate while the user decides; a Yes clears the run flag before the gate
          // opens, so the next file is never begun.
          HoldWorker();
          view.stopped = AskBreakConversion();
          ResumeWorker(view.stopped);
        } else {
          // A worker that ended since the last poll still gets its end shown, so the status bar
          // never keeps "Converting...".
          if (workerSet) ShowEnd(view);
          workerSet = false;
          done = true;
        }
      }
    }
    const auto now = std::chrono::steady_clock::now();
    if (done || !workerSet) continue;
    if (event.kind != kEventNone && now - lastPoll < std::chrono::milliseconds(kPollMs)) continue;
    lastPoll = now;
    if (IsWorkerRunning()) {
      ShowProgress(view);
    } else {
      ShowEnd(view);
      workerSet = false;
    }
  }

  CloseOverMainWindow(kConversionWindow);
  return 0;
}

int StartConversion() {
  gJob.outputFolder = TrimBlanks(GetControlText(kOutputFolderBox));
  const int selected = static_cast<int>(GetControlState(kOutputFormatBox));
  const int64_t index = selected >= 0 ? GetControlItemData(kOutputFormatBox, selected) : -1;
  gJob.target.extension = index >= 0 && index < static_cast<int64_t>(OutputExtensionList.size())
                              ? OutputExtensionList[static_cast<size_t>(index)]
                              : std::string();
  SetMainStatus(GetUiText("General", "Preparing"));

  const AppSettings& s = gSettings;
  if (InputFileMap.Empty()) return Refuse(Msg("Empty input files"), true);
  if (gJob.outputFolder.empty()) return Refuse(Msg("Empty output folder"), true);
  if (gJob.outputFolder.back() != '/') gJob.outputFolder += '/';
  if (!IsFolder(gJob.outputFolder)) {
    return Refuse(FillMessageArgs(Msg("Invalid output folder"), gJob.outputFolder), true);
  }
  if (s.doImageResize && s.imageWidth == 0) return Refuse(Msg("Invalid width"), true);
  if (s.doImageResize && s.imageHeight == 0) return Refuse(Msg("Invalid height"), true);
  bool fontLoaded = false;
  if (s.doWatermark == WatermarkKind::Text) {
    if (!LoadWatermarkFont()) {
      return Refuse(FillMessageArgs(Msg("Invalid watermark font"), s.wmFont), false);
    }
    fontLoaded = true;
  } else if (s.doWatermark == WatermarkKind::Picture) {
    if (s.wmImage.empty()) return Refuse(Msg("Empty watermark image"), false);
    if (GetFileSize(s.wmImage) <= 0) {
      return Refuse(FillMessageArgs(Msg("Invalid watermark image"), s.wmImage), false);
    }
  }

  FillOutputTarget(gJob.target.extension, gJob.target);
  if (AddRecentOutputFolder(gJob.outputFolder)) FillOutputFolders();
  SetMainStatus(GetUiText("General", "Converting"));
  RunConversionWindow();
  if (fontLoaded) ReleaseWatermarkFont();
  return 0;
}
