// Hands a file, web address or mail address to the desktop's opener.
#pragma once

#include <string>

// Starts xdg-open with the target as its one argument (no shell in between) and does not wait.
// False when the opener could not be started; what the opener then does is not reported.
bool LaunchDesktopOpener(const std::string& target);
