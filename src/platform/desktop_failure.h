// The one line on standard error with which every desktop start (the desktop face, "-T" and "-U")
// ends when it cannot run, so each reason is worded once.
#pragma once

#include <string>

// The desktop module, or a function in it, cannot be found.
void ReportDesktopLoadFailure(const std::string& failure);
// The window system cannot start, or starts without giving a window.
void ReportNoDisplay(const std::string& reason);
