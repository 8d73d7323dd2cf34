// Stands in for the desktop's opener (xdg-open) while it lives: a script first on PATH that
// records each target it is given, one per line, so a test sees exactly what the program asked
// to open, and nothing reaches a real browser.
#pragma once

#include <string>
#include <vector>

#include "support/test_util.h"

namespace testutil {

class RecordingOpener {
 public:
  RecordingOpener();
  ~RecordingOpener();
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  // The targets opened so far. The opener runs on its own, so this waits until at least
  // `expected` have arrived (at most 5 s), then a little longer for any further one.
  std::vector<std::string> Targets(size_t expected);

 private:
  TempDir dir_;
  std::string oldPath_;
};

}  // namespace testutil
