// The desktop's event loop: the events of the open dialog windows go to their handlers, those of
// the main window are dispatched by command id, by control and for dropped files.
#pragma once

#include "platform/gui/window_layer.h"

// Runs until the close box of the main window or File > Exit, then stores the window's state and
// the recent output folders and writes config.ini.
void RunMainLoop();

// One event as the loop handles it. Returns false once the event asked to leave the loop.
bool HandleMainLoopEvent(const WindowEvent& event);

// The closing steps of the loop: the window's position, size and maximised state into the
// settings (a minimised window stores nothing), the recent output folders dropped when the
// history is cleaned on exit, then SaveSettings.
void StoreSettingsAtExit();
