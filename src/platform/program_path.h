// Where the running program file lives.
#pragma once

#include <string>

// Folder of the running executable, ending with '/'; "./" when the kernel will not say.
std::string GetProgramFolder();
