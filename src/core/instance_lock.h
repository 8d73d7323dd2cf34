// One running instance per program title.
#pragma once

#include <string>

// Returns the lock handle only when this process now holds the lock named after the title;
// otherwise runs CleanupAtExit and ends the process silently with exit code 0.
int EnsureSingleInstance(const std::string& name);
int ReleaseSingleInstance(int handle);
