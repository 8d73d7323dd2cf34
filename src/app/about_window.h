// The About window (8): the program's name and version with the maker's web and mail links.
#pragma once

struct WindowEvent;  // platform/gui/window_layer.h

// Help > About: opens window 8 centred on the main window and disables the main window.
void OpenAboutWindow();
// An event of window 8: OK, Enter, Esc and the close box close it; the links open in the browser.
void HandleAboutEvent(const WindowEvent& event);
