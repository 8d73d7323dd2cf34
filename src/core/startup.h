// Program title and version text, the single-instance lock, the end-of-process clean-up and the
// hand-off of files and addresses to the desktop's opener.
#pragma once

#include <cstdint>
#include <string>

// 260 -> "2.6", 261 -> "2.6.1", 300 -> "3.0".
std::string FormatVersion(int32_t version);
// name, a blank and FormatVersion(version): "Pellucimorph Glintrove 2.6".
std::string GetProgramTitle(const std::string& name, int32_t version);

// A clean-up a module wants at every way out (stop a worker, remove a temporary file, close a
// library). Hooks run once, newest first; registering the same hook twice keeps one.
using CleanupHook = void (*)();
void RegisterCleanup(CleanupHook hook);
// Runs the registered hooks. The first call does the work; later calls, from any thread (the
// console-close watcher included), wait until it is done and return.
void CleanupAtExit();
// CleanupAtExit, then the end of the process with exit code 0: the one way out of every path.
[[noreturn]] void EndProcess();
// Marks a file that is being written under a temporary name for as long as the guard lives: a
// process that ends in the meantime (the console closed mid-save) removes it in CleanupAtExit
// instead of leaving a half-written file in the output folder. One at a time (one worker).
struct TemporaryFileGuard {
  explicit TemporaryFileGuard(const std::string& path);
  ~TemporaryFileGuard();
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
};

// Lets the console's close (SIGHUP, SIGTERM) and Ctrl+C (SIGINT) run CleanupAtExit and end with exit code 0. Call
// first thing in Main, before any thread starts.
void WatchConsoleClose();

// Returns the lock handle only when this process now holds the lock named after the title;
// otherwise runs CleanupAtExit and ends the process silently with exit code 0.
int EnsureSingleInstance(const std::string& name);
int ReleaseSingleInstance(int handle);

// Opens a file, web address or mail address with the desktop's opener. The outcome is ignored.
int OpenWithShell(const std::string& target);
