// The end-of-process clean-up: the hooks every way out runs, and the one way out.
#pragma once

// A clean-up a module wants at every way out (stop a worker, remove a temporary file, close a
// library). Hooks run once, newest first; registering the same hook twice keeps one.
using CleanupHook = void (*)();
void RegisterCleanup(CleanupHook hook);
// Runs the registered hooks. The first call does the work; later calls, from any thread (the
// console-close watcher included), wait until it is done and return.
void CleanupAtExit();
// CleanupAtExit, then the end of the process with exit code 0: the one way out of every path.
[[noreturn]] void EndProcess();
