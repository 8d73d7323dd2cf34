// The desktop face from the settings file to the end of its loop.
#pragma once

// Reads config.ini, the texts, pictures and themes, opens and starts the main window, runs the
// loop and writes config.ini at its end. False when the main window could not be opened; nothing
// was written then.
bool RunDesktopFace();
