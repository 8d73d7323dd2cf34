// Starting the window system for every desktop entry point.
#pragma once

// Starts the window system. When no display can be opened it writes the one line that says so
// on standard error and returns false; the caller then ends the process the usual way.
bool StartDesktopWindowSystem();
