// The desktop module's entry points: the one header Main and the command line include to reach
// the desktop face. The module is loaded by name at run time (platform/desktop_loader.h), so these
// are plain C functions looked up by the names below.
#pragma once

extern "C" {

// Starts the desktop application after the command line returned; returns when it ends (the
// caller then runs the common exit path).
void GlintroveDesktopStart(int argc, char** argv);
// The "-T" mode: screenshots of the main window into folder (empty: the program folder).
void GlintroveScreenshots(const char* folder);
// The "-U" mode: the uninstall prompt.
void GlintroveUninstallPrompt();

}  // extern "C"

inline constexpr char kDesktopStartName[] = "GlintroveDesktopStart";
inline constexpr char kScreenshotsName[] = "GlintroveScreenshots";
inline constexpr char kUninstallPromptName[] = "GlintroveUninstallPrompt";

using DesktopStartFunction = void (*)(int argc, char** argv);
using ScreenshotsFunction = void (*)(const char* folder);
using UninstallPromptFunction = void (*)();
