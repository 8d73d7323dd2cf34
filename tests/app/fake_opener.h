// A stand-in for xdg-open on PATH that records every target it is given, one per line, so tests
// see what the program would have opened without starting a browser or a mail program.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/test_util.h"

class FakeOpener {
 public:
  FakeOpener() : oldPath_(getenv("PATH") ? getenv("PATH") : "") {
    const std::string script = dir_.File("xdg-open");
    testutil::WriteFileText(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + Log() + "'\n");
    chmod(script.c_str(), 0755);
    setenv("PATH", (dir_.path() + ":" + oldPath_).c_str(), 1);
  }
  ~FakeOpener() { setenv("PATH", oldPath_.c_str(), 1); }
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;

  // The targets opened so far; waits up to two seconds for the first `count` to arrive (the
  // opener is started without waiting for it).
  std::vector<std::string> Opened(size_t count = 1) const {
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) {
      lines = Lines();
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
  }
  // For "nothing was opened": gives a started opener time to write before looking.
  std::vector<std::string> OpenedAfterPause() const {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return Lines();
  }

 private:
  std::string Log() const { return dir_.File("opened.log"); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const std::string text = testutil::ReadFileText(Log());
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  testutil::TempDir dir_;
  std::string oldPath_;
};
