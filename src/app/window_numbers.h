// The fixed numbers of the desktop's windows and of the main window's controls, menus, toolbars
// and commands. Control numbers are unique across all windows.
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

// Controls of the main window.
inline constexpr int kMainContainer = 0;
inline constexpr int kFileList = 3;
inline constexpr int kOutputFolderLabel = 4;
inline constexpr int kOutputFolderBox = 5;
inline constexpr int kOutputFormatLabel = 6;
inline constexpr int kOutputFormatBox = 7;
inline constexpr int kConvertButton = 8;

// The Preferences' own output-format box, which the main window's box follows after OK.
inline constexpr int kPreferencesFormatBox = 62;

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
