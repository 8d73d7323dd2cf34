// The custom-converter window (6, "Find a File Converter"): two extensions in, the maker's
// converter-search page for the pair out.
#pragma once

#include <string>

struct WindowEvent;  // platform/gui/window_layer.h

// Converter > Custom Converter: opens window 6 centred on the main window and disables it.
void OpenCustomConverterWindow();
// An event of window 6: Search or Enter opens the search page, Esc and the close box close it.
void HandleCustomConverterEvent(const WindowEvent& event);
// Both fields cleaned to ASCII letters and digits into the job; true when neither is empty then.
bool ReadConverterQuery();
// The text with everything but ASCII letters and digits removed, order and letter case kept: what
// is typed then cannot change the search page's path (no '/', '?', '#', '%' or blanks get in).
std::string KeepAlphanumerics(const std::string& text);
