// Loads the desktop module, which holds the desktop face and everything that maps Qt, so the
// console face never pays for it.
#pragma once

#include <string>

// The module's file name, beside the executable.
inline constexpr char kDesktopModuleFile[] = "glintrove_desktop.so";

// Opens the module by absolute path (program folder + kDesktopModuleFile) with every symbol bound
// at once, the first time it is asked (it stays open for the rest of the process), and returns
// the named function. nullptr, with a one-line reason in *failure, when either cannot be found.
void* FindDesktopFunction(const char* name, std::string* failure);
