/*
 * Prints each desktop start failure to standard error as one line ending in the caller's reason.
 */
#include "platform/desktop_failure.h"

#include <cstdio>

void ReportDesktopLoadFailure(const std::string& failure) {
  std::fprintf(stderr, "glintrove: cannot load the desktop face: %s\n", failure.c_str());
}

void ReportNoDisplay(const std::string& reason) {
  std::fprintf(stderr, "glintrove: cannot open the display: %s\n", reason.c_str());
}
