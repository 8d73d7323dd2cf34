#include "app/main_loop.h"

#include "app/about_window.h"
#include "app/conversion_window.h"
#include "app/custom_converter_window.h"
#include "app/file_list_commands.h"
#include "app/list_import_export.h"
#include "app/main_window.h"
#include "app/maker_links.h"
#include "app/maker_pages.h"
#include "app/preferences_window.h"
#include "app/settings_file.h"
#include "app/update_check.h"
#include "app/window_numbers.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/input_files.h"
#include "core/progress_state.h"
#include "core/shell_open.h"
#include "platform/file_system.h"
#include "platform/gui/file_drops.h"


namespace {

// Set by the Exit command or the main window's close event, and turned into the return value of
// HandleMainLoopEvent, which clears it at the start of each event.
bool gQuit = false;

void Quit() { gQuit = true; }

void OpenHelpFile() { OpenWithShell(HelpFilePath()); }
void SendFeedback() { OpenWithShell(FeedbackMailLink()); }
void VisitHomepage() { OpenWithShell(ProductPageAddress()); }

// The Output Format Options button opens the Preferences at the Output page.
void OpenOutputFormatOptions() {
  // The page travels through the job, not as an argument, so it has to be set before the window
  // opens.
  gJob.preferencesStartPage = 3;
  OpenPreferencesWindow();
}

void Convert() { StartConversion(); }
// The command table takes functions without a result; these wrappers drop the bool that tells
// whether an import or export ran.
void ImportList() { ImportInputFiles(); }
void ExportList() { ExportInputFiles(); }

struct CommandRow {
  int id;
  void (*action)();
  bool fileListOnly;  // acts only while the file list is the active control
};

// RunCommand stops at the first row with a matching id, so a second row for the same id would
// never act.
constexpr CommandRow kCommands[] = {
    {kCmdNew, &NewFileList, false},
    {kCmdExit, &Quit, false},
    {kCmdSelectInputFiles, &OpenInputChooserWindow, false},
    {kCmdSelectOutputFolder, &SelectOutputFolder, false},
    {kCmdOutputFormatOptions, &OpenOutputFormatOptions, false},
    {kCmdImportInputFiles, &ImportList, false},
    {kCmdExportInputFiles, &ExportList, false},
    {kCmdCopy, &CopySelectedFiles, true},
    {kCmdDelete, &DeleteSelectedFiles, true},
    {kCmdSelectAll, &SelectAllFiles, true},
    {kCmdConvert, &Convert, false},
    {kCmdCustomConverter, &OpenCustomConverterWindow, false},
    {kCmdPreferences, &OpenPreferencesWindow, false},
    {kCmdManual, &OpenHelpFile, false},
    {kCmdSendFeedback, &SendFeedback, false},
    {kCmdVisitHomepage, &VisitHomepage, false},
    {kCmdCheckForNewVersion, &CheckForUpdates, false},
    {kCmdAbout, &OpenAboutWindow, false},
};

// An unknown id does nothing, and so does a file-list command while another control is active:
// Delete pressed in the output folder box removes no rows.
void RunCommand(int id) {
  for (const CommandRow& row : kCommands) {
    if (row.id != id) continue;
    if (row.fileListOnly && GetActiveControl(kMainWindow) != kFileList) return;
    if (row.action) row.action();
    return;
  }
}

struct EditShortcut {
  int key;
  int id;
};

// Kept apart from the main window's own shortcuts because these are registered only once the file
// list has reported an event.
constexpr EditShortcut kEditShortcuts[] = {
    {kModCtrl | 'C', kCmdCopy},
    {kModCtrl | kKeyDelete, kCmdDelete},
    {kModCtrl | 'A', kCmdSelectAll},
};

void OnFileListEvent(int type) {
  if (type == kTypeDoubleClick) {
    OpenInputChooserWindow();
  } else if (type == kTypeRightClick) {
    // A state of -1 means no row is selected; Copy and Delete would have nothing to act on, so no
    // menu appears.
    if (GetControlState(kFileList) != -1) ShowPopupMenu(kFileListPopup, kMainWindow);
  }
  // Reached for every event type of the list, also those the branches above ignore.
  for (const EditShortcut& s : kEditShortcuts) AddShortcut(kMainWindow, s.key, s.id);
}

void OnOutputFolderBoxEvent() { gJob.outputFolder = GetControlText(kOutputFolderBox); }

void OnOutputFormatBoxEvent() {
  const int64_t index = GetControlState(kOutputFormatBox);
  // Without a selected item there is no item data to read.
  if (index < 0) return;
  // The row number can't index the extension list, because FillOutputFormatCombo skips empty
  // extensions. If entry 0 is empty, the first row carries 1 as its data.
  const int64_t data = GetControlItemData(kOutputFormatBox, static_cast<int>(index));
  if (data < 0 || data >= static_cast<int64_t>(OutputExtensionList.size())) return;
  gSettings.outputFormat = OutputExtensionList[static_cast<size_t>(data)];
}

void OnControlEvent(const WindowEvent& event) {
  switch (event.source) {
    case kFileList:
      OnFileListEvent(event.type);
      break;
    case kOutputFolderBox:
      OnOutputFolderBoxEvent();
      break;
    case kOutputFormatBox:
      OnOutputFormatBoxEvent();
      break;
    case kConvertButton:
      RunCommand(kCmdConvert);
      break;
    default:
      break;
  }
}

void OnFilesDropped(const WindowEvent& event) {
  // The names stay the list the drop delivered: a Linux file name may hold a line feed, so a
  // joined text could not be split back into the names that were dropped.
  const std::vector<std::string> names = DroppedFiles(event);
  if (names.empty()) return;
  ResetProgressResult();
  for (const std::string& name : names) {
    // A file URL with %00 names nothing: the system would read the name only up to the NUL, a
    // file or folder the user never dropped.
    if (name.find('\0') != std::string::npos) continue;
    if (IsFolder(name)) {
      gJob.inputFolder = WithTrailingSlash(name);
      ImportFolderProgress();
    } else {
      // Only files are offered: a folder named like an icon ("set.ico") would pass the queue's
      // tests and become a row.
      AddInputFile(name);
    }
    // Repaints without taking what the user does meanwhile: those events follow in order.
    LetWindowSystemRun(2);
  }
}

struct DialogRoute {
  int window;
  void (*handler)(const WindowEvent& event);
};

// The modeless dialogs of the main window, each served by its own handler.
constexpr DialogRoute kDialogRoutes[] = {
    {kPreferencesWindow, &HandlePreferencesEvent},
    {kCustomConverterWindow, &HandleCustomConverterEvent},
    {kInputChooserWindow, &HandleInputChooserEvent},
    {kAboutWindow, &HandleAboutEvent},
};

}  // namespace

bool HandleMainLoopEvent(const WindowEvent& event) {
  // Cleared here so that a quit request from an earlier call can't end the loop again.
  gQuit = false;
  for (const DialogRoute& route : kDialogRoutes) {
    if (route.window != event.window) continue;
    if (route.handler) route.handler(event);
    return !gQuit;
  }
  // Events of windows that are neither routed nor the main one are dropped, and the loop goes on.
  if (event.window != kMainWindow) return !gQuit;
  switch (event.kind) {
    case kEventClose:
      gQuit = true;
      break;
    case kEventDrop:
      OnFilesDropped(event);
      break;
    case kEventCommand:
      RunCommand(event.source);
      break;
    case kEventControl:
      OnControlEvent(event);
      break;
    case kEventSize:
      LayoutMainWindow();
      break;
    default:
      break;
  }
  return !gQuit;
}

void StoreSettingsAtExit() {
  const int state = GetWindowState(kMainWindow);
  if (state == kWindowMaximized) {
    // The stored position and size stay as they were, so the last normal rectangle isn't replaced
    // by the maximised one.
    gSettings.isMaximized = 1;
  } else if (state == kWindowNormal) {
    int x = 0, y = 0, w = 0, h = 0;
    if (GetWindowRect(kMainWindow, x, y, w, h)) {
      gSettings.isMaximized = 0;
      gSettings.windowX = x;
      gSettings.windowY = y;
      gSettings.windowWidth = w;
      gSettings.windowHeight = h;
    }
  }
  // The list is emptied before SaveSettings, so the file is written without it.
  if (gSettings.outFoldersHistory == 0) gSettings.recentOutFolders.clear();
  SaveSettings();
}

void RunMainLoop() {
  // The body is empty because the condition both waits for and handles the event.
  while (HandleMainLoopEvent(WaitWindowEvent(-1))) {
  }
  StoreSettingsAtExit();
}
