// The desktop's Convert command: the checks before a run, and window 3, which runs the
// conversion worker, shows its progress and result and lets the user stop it.
#pragma once

#include "app/window_numbers.h"

// Converts the queued files with the output folder and format of the main window; a refusal is
// a warning box and leaves window 3 unopened. Returns 0.
int StartConversion();
// Opens window 3, runs the worker over the queue and returns once the user has closed it.
int RunConversionWindow();
// "Do you want to break the conversion?": true for Yes.
bool AskBreakConversion();
