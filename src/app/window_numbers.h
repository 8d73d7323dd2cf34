// The fixed numbers of the desktop's windows, the range of control numbers each window owns, and
// every named control, menu, toolbar and command. Control numbers are unique across all windows:
// each window creates controls only inside its own range (the command ids its shortcuts send
// included), and the ranges do not overlap.
#pragma once

// Windows.
inline constexpr int kMainWindow = 0;
inline constexpr int kPreferencesWindow = 1;
inline constexpr int kFolderImportWindow = 2;
inline constexpr int kConversionWindow = 3;
inline constexpr int kListImportWindow = 4;
inline constexpr int kListExportWindow = 5;
inline constexpr int kCustomConverterWindow = 6;
inline constexpr int kInputChooserWindow = 7;
inline constexpr int kAboutWindow = 8;
inline constexpr int kUninstallWindow = 10;

struct WindowControlRange {
  int window;
  int first;
  int last;
};

inline constexpr WindowControlRange kWindowControlRanges[] = {
    {kMainWindow, 0, 12},
    {kPreferencesWindow, 13, 344},
    {kFolderImportWindow, 345, 347},
    {kConversionWindow, 348, 351},
    {kListImportWindow, 352, 354},
    {kListExportWindow, 355, 357},
    {kCustomConverterWindow, 358, 363},
    {kInputChooserWindow, 364, 368},
    {kAboutWindow, 369, 381},
    {kUninstallWindow, 382, 393},
};

// The range of the window, or nullptr for a number that is no window of the program.
constexpr const WindowControlRange* ControlRangeOf(int window) {
  for (const WindowControlRange& range : kWindowControlRanges) {
    if (range.window == window) return &range;
  }
  return nullptr;
}

// Controls of the main window.
inline constexpr int kMainContainer = 0;
inline constexpr int kFileList = 3;
inline constexpr int kOutputFolderLabel = 4;
inline constexpr int kOutputFolderBox = 5;
inline constexpr int kOutputFormatLabel = 6;
inline constexpr int kOutputFormatBox = 7;
inline constexpr int kConvertButton = 8;

// The Preferences window's frame; its pages number their own controls (preferences_pages.h).
inline constexpr int kPrefPageList = 13;
inline constexpr int kPrefTitleStrip = 14;
inline constexpr int kPrefTitleLabel = 15;
inline constexpr int kPrefDefaultsButton = 342;
inline constexpr int kPrefOkButton = 343;
inline constexpr int kPrefCancelButton = 344;

// The progress bars of the folder import, list import and list export windows.
inline constexpr int kFolderImportBar = 346;
inline constexpr int kListImportBar = 353;
inline constexpr int kListExportBar = 356;

// The conversion window.
inline constexpr int kConvertFileLabel = 348;
inline constexpr int kConvertTimeLabel = 349;
inline constexpr int kConvertProgressBar = 350;
inline constexpr int kConvertOkButton = 351;

// The custom converter.
inline constexpr int kConverterFromLabel = 358;
inline constexpr int kConverterFromField = 359;
inline constexpr int kConverterToLabel = 360;
inline constexpr int kConverterToField = 361;
inline constexpr int kConverterSearchButton = 362;
inline constexpr int kConverterEscapeCommand = 363;

// The input chooser.
inline constexpr int kChooseFilesButton = 364;
inline constexpr int kChooseFilesLabel = 365;
inline constexpr int kChooseFolderButton = 366;
inline constexpr int kChooseFolderLabel = 367;
inline constexpr int kChooserEscapeCommand = 368;

// The About window.
inline constexpr int kAboutBanner = 369;
inline constexpr int kAboutTitleLine = 371;
inline constexpr int kAboutNoticeLine = 372;
inline constexpr int kAboutInfoFrame = 373;
inline constexpr int kAboutWebLabel = 374;
inline constexpr int kAboutMailLabel = 375;
inline constexpr int kAboutWebLink = 376;
inline constexpr int kAboutMailLink = 377;
inline constexpr int kAboutOkButton = 381;

// The uninstall prompt.
inline constexpr int kUninstallCheckBox = 392;
inline constexpr int kUninstallNextButton = 393;

// Menus and toolbars of the main window.
inline constexpr int kMainMenu = 0;
inline constexpr int kFileListPopup = 1;
inline constexpr int kMainToolbar = 0;
inline constexpr int kFolderToolbar = 2;
inline constexpr int kFormatToolbar = 3;

// Commands: menu items, toolbar buttons and shortcuts send the same ids.
inline constexpr int kCmdNew = 0;
inline constexpr int kCmdExit = 3;
inline constexpr int kCmdSelectInputFiles = 4;
inline constexpr int kCmdSelectOutputFolder = 7;
inline constexpr int kCmdOutputFormatOptions = 8;
inline constexpr int kCmdImportInputFiles = 9;
inline constexpr int kCmdExportInputFiles = 10;
inline constexpr int kCmdCopy = 11;
inline constexpr int kCmdDelete = 12;
inline constexpr int kCmdSelectAll = 13;
inline constexpr int kCmdConvert = 14;
inline constexpr int kCmdCustomConverter = 16;
inline constexpr int kCmdPreferences = 17;
inline constexpr int kCmdManual = 18;
inline constexpr int kCmdSendFeedback = 21;
inline constexpr int kCmdVisitHomepage = 22;
inline constexpr int kCmdCheckForNewVersion = 23;
inline constexpr int kCmdAbout = 24;
