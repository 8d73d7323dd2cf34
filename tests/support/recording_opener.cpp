/*
 * Puts a shell script named xdg-open in a private folder and that folder first on PATH, so
 * programs started later by name find the script. The script appends to a file there, which
 * Targets polls. The destructor restores PATH before dir_ removes the folder.
 */
#include "support/recording_opener.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace testutil {

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFileText(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

RecordingOpener::RecordingOpener() {
  const std::string record = dir_.File("targets");
  // Each call appends one whole line in one write, so calls close together do not mix.
  WriteFileText(dir_.File("xdg-open"),
                "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record + "'\n");
  chmod(dir_.File("xdg-open").c_str(), 0755);
  const char* path = getenv("PATH");
  oldPath_ = path ? path : "";
  setenv("PATH", (dir_.path() + ":" + oldPath_).c_str(), 1);
}

RecordingOpener::~RecordingOpener() { setenv("PATH", oldPath_.c_str(), 1); }

std::vector<std::string> RecordingOpener::Targets(size_t expected) {
  using namespace std::chrono;
  const std::string record = dir_.File("targets");
  const auto end = steady_clock::now() + seconds(5);
  // A file not yet created reads as no lines, so polling may start before the first call.
  while (ReadLines(record).size() < expected && steady_clock::now() < end) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  // With expected 0 the loop ends at once, and this wait alone catches an unwanted call.
  std::this_thread::sleep_for(milliseconds(150));
  return ReadLines(record);
}

}  // namespace testutil
