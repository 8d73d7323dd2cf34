// Folders of the user's own that the operating system names, and replacing a file in one step.
#pragma once

#include <string>

// The user's application-data folder: where per-user settings live.
inline constexpr int kAppDataFolder = 26;

// The path of the special folder, without a trailing '/', or the empty text when it cannot be
// determined or the id is not one this system knows. The application-data folder is
// $XDG_CONFIG_HOME when that is an absolute path, else $HOME/.config.
std::string GetSpecialFolder(int folderId);

// Writes data to a new file in the target's folder, flushes it to the disk and renames it over
// the target, so the target holds either its old content or all of the new one. On failure the
// temporary file is removed and the target is left as it was.
bool ReplaceFileAtomically(const std::string& path, const std::string& data);
