// The "-U" mode: a small window that offers the maker's uninstall page.
#pragma once

#include "app/window_numbers.h"

// Opens window 10 (centred on the screen, no owner) with its check box, ticked, and the Next
// button, and gives it the focus. Returns 0; without a window system nothing opens.
int OpenUninstallWindow();
// Opens the window and waits for the user: Next opens the uninstall page when the box is ticked,
// and Next or the close box ends the prompt. Returns once the window is closed (at once when it
// could not be opened).
void RunUninstallPrompt();
// RunUninstallPrompt, then CleanupAtExit and the end of the process with exit code 0.
[[noreturn]] void RunUninstall();
