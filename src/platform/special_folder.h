// Folders of the user's own that the operating system names.
#pragma once

#include <string>

// The user's application-data folder: where per-user settings live.
inline constexpr int kAppDataFolder = 26;

// The path of the special folder, without a trailing '/', or the empty text when it cannot be
// determined or the id is not one this system knows. The application-data folder is
// $XDG_CONFIG_HOME when that is an absolute path, else .config in the home folder: $HOME, or
// the user's entry in the password database when HOME is unset or empty.
std::string GetSpecialFolder(int folderId);
