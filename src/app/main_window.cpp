#include "app/main_window.h"

#include "app/accepted_files.h"
#include "app/preferences_pages.h"
#include "app/recent_out_folders.h"
#include "app/themes.h"
#include "app/update_check.h"
#include "app/window_numbers.h"
#include "core/app_settings.h"
#include "core/build_constants.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/icon_maps.h"
#include "core/input_files.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/program_version.h"
#include "core/ui_texts.h"
#include "platform/file_system.h"
#include "platform/gui/file_drops.h"
#include "platform/gui/list_selection.h"
#include "platform/gui/window_layer.h"
#include "platform/text.h"

#include <iterator>

namespace {

// The window metrics live beside the settings in the record's layout values.
enum MetricIndex { kMenuHeight = 0, kToolbarHeight = 1, kStatusHeight = 2, kContentOffset = 3,
                   kRowBaseValue = 4 };

// The second member names the container; with -1 the control sits directly in the window.
constexpr ControlParent kInMain{kMainWindow, -1};
constexpr ControlParent kInContainer{kMainWindow, kMainContainer};

struct MenuItemRow {
  const char* title;  // group "Menu"; a new title opens a new drop-down
  int id;
  const char* captionKey;  // group "Menu"
  const char* shortcut;    // shown after a TAB; nullptr for none
  const char* icon;        // MenuIconMap name
  bool separatorAfter;
};

// Rows of one title must stay together: AddMenuRows compares a title only with the one before it,
// so a "File" row placed after "Help" would open a second File menu. The shortcut column is
// caption text and registers no key.
constexpr MenuItemRow kMainMenuRows[] = {
    {"File", kCmdNew, "New", "Ctrl+N", "New", true},
    {"File", kCmdSelectInputFiles, "Select Input Files", nullptr, "Add", false},
    {"File", kCmdSelectOutputFolder, "Select Output Folder", nullptr, "OutFolder", true},
    {"File", kCmdImportInputFiles, "Import Input Files", nullptr, "ImportFiles", false},
    {"File", kCmdExportInputFiles, "Export Input Files", nullptr, "ExportFiles", true},
    {"File", kCmdExit, "Exit", "Alt+X", "Exit", false},
    {"Edit", kCmdCopy, "Copy", "Ctrl+C", "Copy", false},
    {"Edit", kCmdDelete, "Delete", "Ctrl+Del", "Delete", true},
    {"Edit", kCmdSelectAll, "Select All", "Ctrl+A", "SelectAll", false},
    {"Converter", kCmdConvert, "Convert", "F5", "Convert", true},
    {"Converter", kCmdCustomConverter, "Custom Converter", nullptr, "CustomConverter", true},
    {"Converter", kCmdPreferences, "Preferences", nullptr, "Preferences", false},
    {"Help", kCmdManual, "Manual", "F1", "Help", true},
    {"Help", kCmdSendFeedback, "Send Feedback", nullptr, "Email", false},
    {"Help", kCmdVisitHomepage, "Visit Homepage", nullptr, "Web", false},
    {"Help", kCmdCheckForNewVersion, "Check For New Version", nullptr, "Updates", true},
    {"Help", kCmdAbout, "About", nullptr, "About", false},
};

// Without titles AddMenuRows opens no drop-down, and the items go straight into the popup.
constexpr MenuItemRow kPopupRows[] = {
    {nullptr, kCmdCopy, "Copy", "Ctrl+C", "Copy", false},
    {nullptr, kCmdDelete, "Delete", "Ctrl+Del", "Delete", true},
    {nullptr, kCmdSelectAll, "Select All", "Ctrl+A", "SelectAll", false},
};

struct ToolbarRow {
  int id;
  const char* icon;        // ToolbarIconMap name
  const char* tooltipKey;  // group "Menu", the caption without shortcut
  bool separatorAfter;
};

// Buttons appear in the order of these rows. The ids are those of the menu, so both ways lead to
// the same command.
constexpr ToolbarRow kMainToolbarRows[] = {
    {kCmdNew, "New", "New", false},
    {kCmdSelectInputFiles, "Add", "Select Input Files", false},
    {kCmdSelectOutputFolder, "OutFolder", "Select Output Folder", true},
    {kCmdPreferences, "Preferences", "Preferences", true},
    {kCmdConvert, "Convert", "Convert", true},
    {kCmdManual, "Help", "Manual", false},
    {kCmdSendFeedback, "Email", "Send Feedback", false},
    {kCmdVisitHomepage, "Web", "Visit Homepage", false},
    {kCmdCheckForNewVersion, "Updates", "Check For New Version", false},
};

struct ShortcutRow {
  int key;
  int id;
};

// These work from the start, whichever control is active. Ctrl+C, Ctrl+Del and Ctrl+A are missing
// on purpose of the table's scope: the file list's event handler adds them. A key changed here
// needs the same change in the menu row's shortcut text.
constexpr ShortcutRow kMainShortcuts[] = {
    {kModCtrl | 'N', kCmdNew},
    {kModAlt | 'X', kCmdExit},
    {kKeyF5, kCmdConvert},
    {kKeyF1, kCmdManual},
};

std::string MenuText(const char* key) { return GetUiText("Menu", key); }

// The shortcut text follows a TAB and is not translated: only the caption goes through the UI
// texts.
std::string Caption(const MenuItemRow& row) {
  std::string caption = MenuText(row.captionKey);
  if (row.shortcut) caption += std::string("\t") + row.shortcut;
  return caption;
}

void AddMenuRows(int menu, const MenuItemRow* rows, size_t count) {
  const char* title = nullptr;
  for (size_t i = 0; i < count; ++i) {
    const MenuItemRow& row = rows[i];
    // Titles are compared as text, not as pointers, since equal literals need not share an
    // address. A row without a title stays in the current menu.
    if (row.title && (!title || std::string(title) != row.title)) {
      title = row.title;
      AddMenuTitle(menu, MenuText(title));
    }
    AddMenuItem(menu, row.id, Caption(row), FindIconSlot(MenuIconMap, row.icon));
    if (row.separatorAfter) AddMenuSeparator(menu);
  }
}

int MenuSlot(const char* name) { return FindIconSlot(MenuIconMap, name); }

// The heights are only as fresh as the last creation of the bars: CreateMainMenu,
// CreateMainToolbar and OpenMainWindow write them, and a layout made before that would use old
// values.
MainWindowMetrics Metrics() {
  MainWindowMetrics m;
  m.menuHeight = gSettings.layoutValues[kMenuHeight];
  m.toolbarHeight = gSettings.layoutValues[kToolbarHeight];
  m.statusHeight = gSettings.layoutValues[kStatusHeight];
  m.contentOffset = gSettings.layoutValues[kContentOffset];
  return m;
}

// AddInputFile's report of an accepted file; may come from an import worker.
void OnInputFileAccepted(const std::string& path) { QueueAcceptedFile(path); }

// Draining changes controls, while a file may be accepted on a worker thread, so the wake only
// hands the work over to the UI thread.
void WakeUiThreadForAcceptedFiles() { RunOnUiThread(&DrainAcceptedInputFiles); }

// Without the main window accepted files have no rows to go to, and a drain would take the empty
// text of a box that is gone for "no output folder yet" and overwrite the job's output folder.
void StopReportingAcceptedFiles() {
  SetInputFileAcceptedHook(nullptr);
  SetAcceptedFilesWake(nullptr);
  TakeAcceptedFiles();
}

}  // namespace

MainWindowMetrics MainMetrics() { return Metrics(); }

// Runs at creation and again from ApplyInterfaceChanges, so it has to leave both menus and the
// stored height complete each time.
void CreateMainMenu() {
  CreateMenuBar(kMainMenu, kMainWindow);
  AddMenuRows(kMainMenu, kMainMenuRows, std::size(kMainMenuRows));
  // Measured after the rows are in, so the height belongs to the filled menu bar.
  gSettings.layoutValues[kMenuHeight] = GetMenuBarHeight(kMainWindow);
  CreatePopupMenu(kFileListPopup);
  AddMenuRows(kFileListPopup, kPopupRows, std::size(kPopupRows));
}

void CreateMainToolbar() {
  // The icon size follows the UI size setting, so the toolbar's height can change on a rebuild;
  // that is why it is measured again below.
  CreateToolbar(kMainToolbar, kInMain, GetToolbarIconSize(gSettings.uiSize));
  for (const ToolbarRow& row : kMainToolbarRows) {
    AddToolbarButton(kMainToolbar, row.id, FindIconSlot(ToolbarIconMap, row.icon),
                     MenuText(row.tooltipKey));
    if (row.separatorAfter) AddToolbarSeparator(kMainToolbar);
  }
  gSettings.layoutValues[kToolbarHeight] = GetToolbarHeight(kMainToolbar);
}

// Two toolbars of one button each, placed beside their boxes. Creation gives them no position:
// OpenMainWindow and LayoutMainWindow move them, and after a rebuild the posted size event leads
// to that move.
void CreateComboToolbars() {
  CreateToolbar(kFolderToolbar, kInContainer, 16);
  AddToolbarButton(kFolderToolbar, kCmdSelectOutputFolder, MenuSlot("OutFolder"),
                   MenuText("Select Output Folder"));
  CreateToolbar(kFormatToolbar, kInContainer, 16);
  AddToolbarButton(kFormatToolbar, kCmdOutputFormatOptions, MenuSlot("OutFormat"),
                   MenuText("Output Format Options"));
}

bool OpenMainWindow() {
  const int width = gSettings.windowWidth;
  const int height = gSettings.windowHeight;
  if (!OpenWindow(kMainWindow, gSettings.windowX, gSettings.windowY, width, height,
                  GetProgramTitle(kProductString, kProgramVersion),
                  kWindowCloseBox | kWindowMinimize | kWindowMaximize | kWindowResizable |
                      kWindowHidden)) {
    return false;
  }
  SetWindowMinSize(kMainWindow, kMinWindowWidth, kMinWindowHeight);
  AcceptFileDrops(kMainWindow, true);
  KeepDroppedFileLists(kMainWindow);

  CreateMainMenu();
  CreateMainToolbar();
  CreateStatusBar(kMainWindow, 1);
  gSettings.layoutValues[kStatusHeight] = GetStatusBarHeight(kMainWindow);
  gSettings.layoutValues[kContentOffset] = 0;
  gSettings.layoutValues[kRowBaseValue] = kRowBase;

  const MainLayout l = InitialMainLayout(width, height, Metrics());
  CreateContainer(kMainContainer, kInMain, l.container.x, l.container.y, l.container.width,
                  l.container.height);
  CreateReportList(kFileList, kInContainer, l.fileList.x, l.fileList.y, l.fileList.width,
                   l.fileList.height, GetUiText("General", "Filename"), l.fileListColumnWidth,
                   kListMultiSelect | kListFullRowSelect);
  LeaveCopyKeyToProgram(kFileList);
  CreateLabel(kOutputFolderLabel, kInContainer, l.folderLabel.x, l.folderLabel.y,
              l.folderLabel.width, l.folderLabel.height, GetUiText("General", "Output Folder"));
  CreateComboBox(kOutputFolderBox, kInContainer, l.folderBox.x, l.folderBox.y, l.folderBox.width,
                 l.folderBox.height, kComboImages);
  NameControlByLabel(kOutputFolderLabel, kOutputFolderBox);
  CreateComboToolbars();
  MoveToolbar(kFolderToolbar, l.folderButton.x, l.folderButton.y, 24, 24);
  CreateLabel(kOutputFormatLabel, kInContainer, l.formatLabel.x, l.formatLabel.y,
              l.formatLabel.width, l.formatLabel.height, GetUiText("General", "Output Format"));
  CreateComboBox(kOutputFormatBox, kInContainer, l.formatBox.x, l.formatBox.y, l.formatBox.width,
                 l.formatBox.height, kComboImages);
  NameControlByLabel(kOutputFormatLabel, kOutputFormatBox);
  MoveToolbar(kFormatToolbar, l.formatButton.x, l.formatButton.y, 24, 24);
  CreateImageButton(kConvertButton, kInContainer, l.convertButton.x, l.convertButton.y,
                    l.convertButton.width, l.convertButton.height,
                    FindIconSlot(ButtonImageMap, "Convert"), MenuText("Convert"));

  for (const ShortcutRow& s : kMainShortcuts) AddShortcut(kMainWindow, s.key, s.id);
  return true;
}

// Called for each size event and once directly at start-up. It moves existing controls only, so
// they must all have been created.
void LayoutMainWindow() {
  int x = 0, y = 0, w = 0, h = 0;
  if (!GetWindowRect(kMainWindow, x, y, w, h)) return;
  const MainLayout l = ComputeMainLayout(w, h, Metrics());
  // kKeep leaves a coordinate as created. It stands where ComputeMainLayout doesn't change the
  // value, so a new rule there also needs its argument here.
  MoveControl(kMainContainer, kKeep, l.container.y, l.container.width, l.container.height);
  MoveControl(kFileList, kKeep, kKeep, l.fileList.width, l.fileList.height);
  SetListColumnWidth(kFileList, 0, l.fileListColumnWidth);
  MoveControl(kOutputFolderLabel, kKeep, l.folderLabel.y, kKeep, kKeep);
  MoveControl(kOutputFolderBox, kKeep, l.folderBox.y, l.folderBox.width, kKeep);
  MoveToolbar(kFolderToolbar, l.folderButton.x, l.folderButton.y, 24, 24);
  MoveControl(kOutputFormatLabel, kKeep, l.formatLabel.y, kKeep, kKeep);
  MoveControl(kOutputFormatBox, kKeep, l.formatBox.y, l.formatBox.width, kKeep);
  MoveToolbar(kFormatToolbar, l.formatButton.x, l.formatButton.y, 24, 24);
  MoveControl(kConvertButton, l.convertButton.x, kKeep, kKeep, kKeep);
}

// Rebuilds the rows from the extension list and selects the one matching the settings. Each row's
// data holds the index into that list, which is how the selection is turned back into a format.
void FillOutputFormatCombo(int control, bool withDescriptions) {
  ClearControlItems(control);
  const int slot = MenuSlot("New");
  // Row 0 stays selected when the stored format matches no extension.
  int selected = 0;
  for (size_t i = 0; i < OutputExtensionList.size(); ++i) {
    const std::string& extension = OutputExtensionList[i];
    if (extension.empty()) continue;
    std::string text = ToUpperAscii(extension);
    if (withDescriptions) {
      const OutputFormat* format = FindOutputFormat(extension);
      // An extension without a known format still gets a row, with empty brackets after its name.
      text += std::string(" (") + (format ? format->description : "") + ")";
    }
    const int index = AddControlItem(control, static_cast<int>(i), text, slot);
    // The returned index is used for the row and i for the data, because skipped empty extensions
    // can make the two differ.
    SetControlItemData(control, index, static_cast<int64_t>(i));
    // Compared in the list's own spelling; the capitals are for display only.
    if (extension == gSettings.outputFormat) selected = index;
  }
  SetControlState(control, selected);
}

void FillOutputFolders() {
  // With no recent folders the box keeps what it has, such as the empty row that StartMainWindow
  // adds.
  if (gSettings.recentOutFolders.empty()) return;
  const OutputFolderItems items =
      ListOutputFolderItems(gSettings.recentOutFolders, gSettings.outFoldersNumber, gJob.outputFolder);
  ClearControlItems(kOutputFolderBox);
  const int slot = MenuSlot("FavFolder");
  for (const std::string& folder : items.items) AddControlItem(kOutputFolderBox, -1, folder, slot);
  // -1 selects nothing, as there may be no row to select.
  SetControlState(kOutputFolderBox, items.items.empty() ? -1 : items.selected);
}

void ForgetOutputFolders() {
  ClearControlItems(kOutputFolderBox);
  AddControlItem(kOutputFolderBox, -1, std::string());
  SetControlState(kOutputFolderBox, 0);
}

// Rows and the button refer to images by slot, so after a theme has been loaded the slots are
// looked up again and set on the existing rows. Texts and selections stay untouched.
void ApplyMainImages() {
  SetControlImage(kConvertButton, FindIconSlot(ButtonImageMap, "Convert"));
  const int folderSlot = MenuSlot("FavFolder");
  for (int i = 0, n = CountControlItems(kOutputFolderBox); i < n; ++i) {
    SetControlItemImage(kOutputFolderBox, i, folderSlot);
  }
  const int formatSlot = MenuSlot("New");
  for (int i = 0, n = CountControlItems(kOutputFormatBox); i < n; ++i) {
    SetControlItemImage(kOutputFormatBox, i, formatSlot);
  }
}

void NewFileList() {
  FillOutputFolders();
  NewSession();
  ClearControlItems(kFileList);
  // This has to follow FillOutputFolders, which selects a row itself; the new session starts
  // without a chosen folder.
  SetControlState(kOutputFolderBox, -1);
  SetStatusText(kMainWindow, 0, GetUiText("General", "Ready"));
  SetActiveControl(kFileList);
}

// Moves the queued paths into the file list, on the UI thread. The first path that finds the
// output folder box empty also supplies a folder for it.
void DrainAcceptedInputFiles() {
  for (const std::string& path : TakeAcceptedFiles()) {
    AddControlItem(kFileList, -1, path);
    // A folder already shown is kept, whether the user typed it or an earlier path supplied it.
    if (!GetControlText(kOutputFolderBox).empty()) continue;
    // The imported folder goes before the file's own: for a file in /pics/old/ imported from
    // /pics/, the proposal is /pics/.
    const std::string folder = gJob.inputFolder.empty() ? FolderPart(path) : gJob.inputFolder;
    AddRecentOutputFolder(folder);
    gJob.outputFolder = folder;
    // Comes last because it builds the rows from the history and picks the selection from the
    // job's output folder, both set just above.
    FillOutputFolders();
  }
}

// Makes the window act as a modal one by disabling the main window. Each call needs a later
// CloseOverMainWindow, or the main window stays without input.
void ShowOverMainWindow(int window) {
  ShowWindow(window, true);
  EnableWindow(kMainWindow, false);
  ActivateWindow(window);
}

void CloseOverMainWindow(int window) {
  // Enabled before the other window closes, so the main window can take the focus at once.
  EnableWindow(kMainWindow, true);
  CloseWindow(window);
  ActivateWindow(kMainWindow);
}

void StartMainWindow() {
  InitInputFormats();
  InitOutputFormats();
  SetAcceptedFilesWake(&WakeUiThreadForAcceptedFiles);
  SetInputFileAcceptedHook(&OnInputFileAccepted);
  WhenWindowCloses(kMainWindow, &StopReportingAcceptedFiles);
  if (gSettings.isMaximized) SetWindowState(kMainWindow, kWindowMaximized);
  if (gSettings.recentOutFolders.empty()) AddControlItem(kOutputFolderBox, -1, std::string());
  FillOutputFormatCombo(kOutputFormatBox, true);
  NewFileList();
  ShowWindow(kMainWindow, true);
  ActivateWindow(kMainWindow);
  PostSizeEvent(kMainWindow);
  if (gJob.modeWord == "T") return;
  // The start-up question runs its own loop before ours sees the posted size event: lay the
  // window out now, or it shows its unsized controls behind the question.
  LayoutMainWindow();
  CheckForUpdatesIfDue();
}

void ApplyInterfaceChanges() {
  if (gJob.interfaceChange == 2) {
    LoadTheme(false, false, true);
    CreateMainToolbar();
    PostSizeEvent(kMainWindow);
    gJob.interfaceChange = 0;
  } else if (gJob.interfaceChange == 1) {
    LoadTheme(true, true, true);
    CreateMainMenu();
    CreateMainToolbar();
    CreateComboToolbars();
    ApplyMainImages();
    PostSizeEvent(kMainWindow);
    gJob.interfaceChange = 0;
  }
  // Both boxes list the formats in the same order.
  if (IsControl(PreferencesFormatBox())) {
    const int64_t index = GetControlState(PreferencesFormatBox());
    if (index >= 0) SetControlState(kOutputFormatBox, index);
  }
  if (CountControlItems(kOutputFolderBox) != gSettings.outFoldersNumber) FillOutputFolders();
}
