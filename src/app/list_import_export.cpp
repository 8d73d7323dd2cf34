#include "app/list_import_export.h"

#include <chrono>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/window_numbers.h"
#include "core/conversion_job.h"
#include "core/input_files.h"
#include "core/progress_state.h"
#include "core/ui_texts.h"
#include "platform/file_system.h"
#include "platform/gui/window_layer.h"

namespace {

constexpr int kEndTimer = 1;
constexpr int kEndPauseMs = 700;
constexpr int kPollMs = 15;

struct ProgressWindowKind {
  int window;
  const char* titleKey;  // group "Dialog"
  int bar;
  WorkerProc worker;
  bool (*askBreak)();
  const char* stoppedKey;   // group "Msg"
  const char* finishedKey;  // group "Msg", with the result count as %s1%
};

const ProgressWindowKind kFolderImport = {kFolderImportWindow,    "Import Progress",
                                          kFolderImportBar,       ImportFolderThread,
                                          AskBreakImport,         "Import is not complete",
                                          "Import complete"};
const ProgressWindowKind kListImport = {kListImportWindow,      "Import Progress",
                                        kListImportBar,         ImportListThread,
                                        AskBreakListImport,     "Import is not complete",
                                        "Import complete"};
const ProgressWindowKind kListExport = {kListExportWindow,      "Export Progress",
                                        kListExportBar,         ExportListThread,
                                        AskBreakExport,         "Export is not complete",
                                        "Export complete"};

bool AskWarningKey(int owner, const char* key) {
  return AskWarningQuestion(owner, GetUiText("Msg", key));
}

std::string ListFileFilter() {
  return GetUiText("Dialog", "Text Files") + "|*.txt;*.lst|" + GetUiText("Dialog", "All Files") +
         " (*.*)|*.*";
}

std::string DefaultListName() { return FolderPart(gJob.currentFile) + "list.txt"; }

// Rows that import workers accepted are carried to the list by posted work; all of it must be
// in the list before the end text speaks of them.
void DrainAcceptedRows() {
  DrainPostedWork();
  DrainAcceptedInputFiles();
}

void RunProgressWindow(const ProgressWindowKind& kind, int maximum) {
  if (!OpenWindow(kind.window, 0, 0, 300, 40, GetUiText("Dialog", kind.titleKey),
                  kWindowCloseBox | kWindowHidden | kWindowCentered, kMainWindow)) {
    return;
  }
  CreateProgressBar(kind.bar, ControlParent{kind.window, -1}, 10, 10, 280, 20, 0, 1,
                    kProgressSmooth);
  ShowOverMainWindow(kind.window);
  SetControlRange(kind.bar, 0, maximum);

  bool workerSet = StartWorker(kind.worker, WorkerKind::Import);
  bool stopped = false;
  int32_t lastShown = 0;
  // The poll also runs when events keep arriving faster than its interval.
  auto lastPoll = std::chrono::steady_clock::now();
  for (bool done = false; !done;) {
    const WindowEvent event = WaitWindowEvent(kPollMs);
    if (event.kind == kEventClose && event.window == kind.window) {
      if (!workerSet) {
        done = true;
      } else if (IsWorkerRunning()) {
        // The worker waits at its gate while the user decides; a Yes clears the run flag before
        // the gate opens, so no further item is begun.
        HoldWorker();
        stopped = kind.askBreak();
        ResumeWorker(stopped);
      }
    }
    const auto now = std::chrono::steady_clock::now();
    if (done || !workerSet) continue;
    if (event.kind != kEventNone && now - lastPoll < std::chrono::milliseconds(kPollMs)) continue;
    lastPoll = now;
    if (IsWorkerRunning()) {
      const int32_t processed = ReadProgress().itemsProcessed;
      if (processed > lastShown) {
        SetControlState(kind.bar, processed);
        lastShown = processed;
      }
      continue;
    }
    const int32_t result = FinishWorker();
    workerSet = false;
    DrainAcceptedRows();
    // An export that could not write its file saved nothing, whatever it counted.
    if (stopped || (kind.worker == ExportListThread && ExportListFailed())) {
      SetStatusText(kMainWindow, 0, GetUiText("Msg", kind.stoppedKey));
    } else {
      SetStatusText(kMainWindow, 0,
                    FillMessageArgs(GetUiText("Msg", kind.finishedKey), std::to_string(result)));
      SetControlState(kind.bar, maximum);
    }
    done = true;
  }

  // The end stays readable for a moment; whatever the user does meanwhile is dropped.
  AddWindowTimer(kind.window, kEndTimer, kEndPauseMs);
  for (;;) {
    const WindowEvent event = WaitWindowEvent(-1);
    if (event.kind == kEventTimer && event.window == kind.window && event.source == kEndTimer) break;
  }
  RemoveWindowTimer(kind.window, kEndTimer);
  CloseOverMainWindow(kind.window);
}

}  // namespace

bool AskBreakImport() { return AskWarningKey(kFolderImportWindow, "Ask break import"); }
bool AskBreakListImport() { return AskWarningKey(kListImportWindow, "Ask break import"); }
bool AskBreakExport() { return AskWarningKey(kListExportWindow, "Ask break export"); }
bool AskOverwriteFile() { return AskWarningKey(kMainWindow, "Ask overwrite file"); }

void ImportFolderProgress() {
  std::vector<FolderEntry> entries;
  ListFolder(gJob.inputFolder, &entries);
  RunProgressWindow(kFolderImport, static_cast<int>(entries.size()));
}

void ImportListProgress() {
  // A last line without a line feed is not counted.
  RunProgressWindow(kListImport, CountFileLines(gJob.currentFile) + 1);
}

void ExportListProgress() {
  RunProgressWindow(kListExport, static_cast<int>(ExportRows().size()));
}

bool ImportInputFiles() {
  const std::vector<std::string> chosen =
      OpenFileDialog(kMainWindow, GetUiText("Dialog", "Import Input Files"), DefaultListName(),
                     ListFileFilter(), 0, false);
  // Cancelled, missing, empty or a folder.
  if (chosen.empty() || GetFileSize(chosen.front()) <= 0) return false;
  ResetProgressResult();
  gJob.currentFile = chosen.front();
  ImportListProgress();
  return true;
}

bool ExportInputFiles() {
  const std::string defaultName = DefaultListName();
  const int rows = CountControlItems(kFileList);
  if (rows <= 0) {
    ShowWarning(GetUiText("Msg", "Empty input files"));
    return false;
  }
  std::string name = SaveFileDialog(kMainWindow, GetUiText("Dialog", "Export Input Files"),
                                    defaultName, ListFileFilter(), 0);
  if (name.empty()) return false;
  if (FilePart(name).find('.') == std::string::npos) name += ".txt";
  if (GetFileSize(name) > 0 && !AskOverwriteFile()) return false;
  ResetProgressResult();
  gJob.currentFile = name;
  // The worker writes from this copy of the rows' exact bytes; it never reads the window.
  std::vector<std::string> snapshot;
  snapshot.reserve(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) snapshot.push_back(GetControlItemText(kFileList, i));
  SetExportRows(std::move(snapshot));
  ExportListProgress();
  SetExportRows({});
  return true;
}
