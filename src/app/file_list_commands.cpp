#include "app/file_list_commands.h"

#include "app/file_list_logic.h"
#include "app/list_import_export.h"
#include "app/main_window.h"
#include "app/recent_out_folders.h"
#include "app/window_numbers.h"
#include "core/conversion_job.h"
#include "core/icon_maps.h"
#include "core/input_file_map.h"
#include "core/input_files.h"
#include "core/progress_state.h"
#include "core/ui_texts.h"
#include "platform/file_system.h"
#include "platform/gui/list_selection.h"
#include "platform/gui/window_layer.h"

#include <vector>

namespace {

// Up to 32 selected rows are removed singly; from 33 on the list is rebuilt from the rows that
// stay.
constexpr size_t kRowsRemovedOneByOne = 32;

void CloseInputChooser() {
  CloseOverMainWindow(kInputChooserWindow);
}

}  // namespace

void OpenInputChooserWindow() {
  if (!OpenWindow(kInputChooserWindow, 0, 0, 270, 160, GetUiText("Menu", "Select Input Files"),
                  kWindowCloseBox | kWindowHidden | kWindowCentered, kMainWindow)) {
    return;
  }
  const ControlParent in{kInputChooserWindow, -1};
  const std::string filesText = GetUiText("Menu", "Select Input File");
  const std::string folderText = GetUiText("Menu", "Select Input Folder");
  CreateImageButton(kChooseFilesButton, in, 30, 30, 80, 80, FindIconSlot(ButtonImageMap, "InFiles"),
                    filesText);
  CreateLabel(kChooseFilesLabel, in, 10, 120, 120, 30, filesText, kLabelCenter);
  CreateImageButton(kChooseFolderButton, in, 160, 30, 80, 80,
                    FindIconSlot(ButtonImageMap, "InFolder"), folderText);
  CreateLabel(kChooseFolderLabel, in, 140, 120, 120, 30, folderText, kLabelCenter);
  AddShortcut(kInputChooserWindow, kKeyEscape, kChooserEscapeCommand);
  ShowOverMainWindow(kInputChooserWindow);
  SetActiveControl(kChooseFilesButton);
}

void HandleInputChooserEvent(const WindowEvent& event) {
  if (event.kind == kEventClose) {
    CloseInputChooser();
    return;
  }
  // A shortcut (Enter, Esc) counts as an event of the control whose id it sends.
  if (event.kind != kEventControl && event.kind != kEventCommand) return;
  switch (event.source) {
    case kChooseFilesButton:
      ShowWindow(kInputChooserWindow, false);
      SelectInputFiles();
      CloseInputChooser();
      break;
    case kChooseFolderButton:
      ShowWindow(kInputChooserWindow, false);
      SelectInputFolder();
      CloseInputChooser();
      break;
    case kChooserEscapeCommand:
      CloseInputChooser();
      break;
    default:
      break;
  }
}

bool SelectInputFiles() {
  const std::vector<std::string> files =
      OpenFileDialog(kMainWindow, GetUiText("Dialog", "Select Input Files"), gJob.currentFile,
                     BuildInputFileFilter(), 0, true);
  bool added = false;
  for (const std::string& file : files) {
    if (AddInputFile(file)) added = true;
    LetWindowSystemRun(2);
  }
  // Cleared once the dialog has used it as its starting path, also when no file was chosen.
  gJob.currentFile.clear();
  PostSizeEvent(kMainWindow);
  return added;
}

bool SelectInputFolder() {
  // The job's input folder wins; the folder of the current file is used only when none is set.
  std::string start = gJob.inputFolder;
  if (start.empty() && !gJob.currentFile.empty()) start = FolderPart(gJob.currentFile);
  const std::string folder =
      FolderDialog(kMainWindow, GetUiText("Dialog", "Select Input Folder"), start);
  // An empty or unusable choice leaves here, before the old progress result and input folder are
  // touched.
  if (folder.empty() || !IsFolder(folder)) return false;
  ResetProgressResult();
  gJob.inputFolder = WithTrailingSlash(folder);
  ImportFolderProgress();
  return true;
}

void SelectOutputFolder() {
  std::string start = gJob.outputFolder;
  const std::string shown = GetControlText(kOutputFolderBox);
  // What the box shows takes precedence over the job's folder, since the two can differ until
  // StartConversion copies the box text into the job.
  if (!shown.empty()) start = FolderPart(shown);
  const std::string folder =
      FolderDialog(kMainWindow, GetUiText("Dialog", "Select Output Folder"), start);
  if (!folder.empty() && IsFolder(folder)) {
    const std::string chosen = WithTrailingSlash(folder);
    AddRecentOutputFolder(chosen);
    gJob.outputFolder = chosen;
    FillOutputFolders();
  }
  PostSizeEvent(kMainWindow);
}

// Rows give back the exact bytes of their path (a file name need not be valid UTF-8), so Copy and
// Delete name the queued files themselves.
void CopySelectedFiles() {
  if (CountControlItems(kFileList) == 0) return;
  std::vector<std::string> paths;
  for (int row : SelectedListRows(kFileList)) paths.push_back(GetControlItemText(kFileList, row));
  const std::string text = JoinClipboardText(paths);
  // With no row selected the joined text is empty, and the clipboard keeps what it had.
  if (!text.empty()) SetClipboardText(text);
}

void DeleteSelectedFiles() {
  const int count = CountControlItems(kFileList);
  if (count == 0) return;
  const std::vector<int> selected = SelectedListRows(kFileList);
  // Nothing selected: nothing is removed, and no row is picked out.
  if (selected.empty()) return;
  // The map goes first because its keys are read from the rows, which must still stand at their
  // old indexes.
  for (int row : selected) InputFileMap.Remove(GetControlItemText(kFileList, row));
  if (selected.size() <= kRowsRemovedOneByOne) {
    // From the end, so the indexes still to go stay valid.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) RemoveControlItem(kFileList, *it);
  } else {
    // Each removal moves every row below it; refilling with the rows that stay is one pass.
    std::vector<std::string> kept;
    kept.reserve(static_cast<size_t>(count) - selected.size());
    // Walks the rows and the selection in step, which needs the selected rows in ascending order.
    // With rows 0 to 4, of which 1 and 3 are selected, next advances at 1 and 3, and the paths of
    // 0, 2 and 4 are kept.
    for (int row = 0, next = 0; row < count; ++row) {
      if (next < static_cast<int>(selected.size()) && selected[static_cast<size_t>(next)] == row) {
        ++next;
      } else {
        kept.push_back(GetControlItemText(kFileList, row));
      }
    }
    ClearControlItems(kFileList);
    for (const std::string& path : kept) AddControlItem(kFileList, -1, path);
  }
  // Removing the first selected row again and again leaves its last index at the position of the
  // last selected row less the selected rows before it.
  const int lastRemoved = selected.back() - static_cast<int>(selected.size() - 1);
  const int row = RowToSelectAfterDelete(lastRemoved, CountControlItems(kFileList));
  // Negative when the deletion emptied the list, so there is no row to select.
  if (row >= 0) {
    SetControlItemState(kFileList, row, 1);
    EnsureListRowVisible(kFileList, row);
  }
}

void SelectAllFiles() {
  if (CountControlItems(kFileList) > 0) SelectAllListRows(kFileList);
}
