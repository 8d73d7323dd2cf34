// The Preferences window (window 1): nine pages of settings, OK, Cancel and Defaults. It is modal
// over the main window and is served by the main event loop, which hands it every event of
// window 1.
#pragma once

#include <cstdint>
#include <string>

struct WindowEvent;

// Builds, fills and shows the window at the job's start page and disables the main window.
void OpenPreferencesWindow();
// Puts the current settings into every control and shows the start page (then resets it to 0).
void FillPreferencesWindow();
// One event of window 1 (event.kind: control, command, close or other).
void HandlePreferencesEvent(const WindowEvent& event);
// Title and visible container of page 0..8; other values change nothing.
void ShowPreferencesPage(int page);
// The Yes/No question before Defaults; true only for Yes.
bool AskResetToDefaults();
// Trims blanks first, then removes every TAB, CR and LF wherever it stands.
std::string RemoveControlChars(const std::string& text);
