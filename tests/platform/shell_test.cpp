/*
 * Runs LaunchDesktopOpener against a PATH the test controls: first a temp folder holding a small
 * script, then a folder with no opener. The script leaves its findings in a record file, and the
 * test reads them back from there. PATH belongs to the whole process, so both tests restore it
 * before a fatal assertion could leave the body.
 */
#include "platform/shell.h"
#include "support/test_util.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A stand-in opener on PATH records how many arguments it got and the first one verbatim.
TEST(ShellTest, TargetReachesTheOpenerAsOneUntouchedArgument) {
  const testutil::TempDir temp;
  const fs::path dir = temp.path();
  fs::path record = dir / "record";
  fs::path opener = dir / "xdg-open";
  {
    std::ofstream script(opener);
    // Writing to a .part file and renaming it means the polling loop below cannot see a
    // half-written record.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".part'\n"
           << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
  }
  chmod(opener.c_str(), 0755);
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

  const std::string target =
      "mailto:a@b.example?subject=Pellucimorph Glintrove 2.6 Feedback; touch $(echo x) `id` *";
  bool started = LaunchDesktopOpener(target);
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(started);

  // The opener may still be running after the call returns, so wait up to 500 x 10 ms = 5 s.
  for (int i = 0; i < 500 && !fs::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(record);
  std::string count, first;
  std::getline(in, count);
  std::getline(in, first);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(first, target);
  EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST(ShellTest, MissingOpenerIsReportedNotFatal) {
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", "/nonexistent-folder", 1);
  EXPECT_FALSE(LaunchDesktopOpener("https://www.pellucimorph.example/"));
  setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
