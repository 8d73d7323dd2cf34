// Profile files: options of the command line kept in a PreferencesFile, group "CLI", one long
// option name per key ("--WM-TEXT = Sale"), applied to gSettings.
#pragma once

#include <string>

// Applies every key line of the first "CLI" group in file order, so a repeated key ends with its
// later value. False only when the path is empty or cannot be read; a file without that group
// applies nothing and is true. Reports nothing itself.
bool LoadProfile(const std::string& path);
