// The file being written under a temporary name, removed should the process end mid-write.
#pragma once

#include <string>

// Marks a file that is being written under a temporary name for as long as the guard lives: a
// process that ends in the meantime (the console closed mid-save) removes it in CleanupAtExit
// instead of leaving a half-written file in the output folder. One at a time (one worker).
struct TemporaryFileGuard {
  explicit TemporaryFileGuard(const std::string& path);
  ~TemporaryFileGuard();
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
};
