// The hand-off of files and addresses to the desktop's opener.
#pragma once

#include <string>

// Opens a file, web address or mail address with the desktop's opener. The outcome is ignored.
int OpenWithShell(const std::string& target);
