// The "-U" mode: a small window that offers the maker's uninstall page.
#pragma once

inline constexpr int kUninstallWindow = 10;
inline constexpr int kUninstallCheckBox = 392;
inline constexpr int kUninstallNextButton = 393;

// Opens window 10 (centred on the screen, no owner) with its check box, ticked, and the Next
// button, and gives it the focus. Returns 0; without a window system nothing opens.
int OpenUninstallWindow();
// Opens the window and waits for the user: Next opens the uninstall page when the box is ticked,
// and Next or the close box ends the prompt. Returns once the window is closed (at once when it
// could not be opened).
void RunUninstallPrompt();
// RunUninstallPrompt, then CleanupAtExit and the end of the process with exit code 0.
[[noreturn]] void RunUninstall();
