// The lock that keeps a second copy of the program from running: flock() on a file named after
// the program title.
#pragma once

#include <string>

// Where the lock file of that name lives: $XDG_RUNTIME_DIR/<name>.lock, else
// <temp folder>/<name>-<user id>.lock (the temp folder being $TMPDIR or /tmp).
std::string InstanceLockPath(const std::string& name, bool runtimeFolder);

// Takes the lock; the open file descriptor while this process holds it, -1 when another process
// holds it or no lock file can be opened in either place.
int AcquireInstanceLock(const std::string& name);
void ReleaseInstanceLock(int handle);
