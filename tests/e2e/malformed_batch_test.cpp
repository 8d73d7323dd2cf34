// A folder of good icons with every known malformed one among them: the good ones convert, each
// bad one counts as not converted and writes nothing, and the run ends normally.
#include "support/ico_writer.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(MalformedBatchTest, GoodIconsConvertAndEveryMalformedOneFailsAlone) {
  testutil::TempDir dir;
  const std::string in = dir.File("in/"), out = dir.File("out/"), run = dir.File("run");
  fs::create_directories(in);
  fs::create_directories(out);
  fs::create_directories(run);
  fs::permissions(run, fs::perms::owner_all);

  int bad = 0;
  for (const auto& e : fs::directory_iterator(testutil::SourcePath("tests/data/malformed"))) {
    fs::copy_file(e.path(), in + e.path().filename().string());
    ++bad;
  }
  ASSERT_GE(bad, 7);
  // Good icons of every kind, named so they sort between the bad ones.
  icotest::WriteIco(in + "M_mono.ico", {icotest::BmpEntry(icotest::SampleArt(16, 16), 1)});
  icotest::WriteIco(in + "R5_rgb.ico", {icotest::BmpEntry(icotest::SampleArt(24, 24), 24)});
  icotest::WriteIco(in + "Z_png.ico", {icotest::PngEntry(icotest::SampleArt(256, 256))});
  const std::set<std::string> expected = {"M_mono.png", "R5_rgb.png", "Z_png.png"};

  const std::string command = "HOME=" + dir.path() + " XDG_CONFIG_HOME=" + dir.File("config") +
                              " XDG_RUNTIME_DIR=" + run + " '" + GLINTROVE_BINARY + "' -i '" + in +
                              "' -o '" + out + "' -c png > '" + dir.File("log.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string log = testutil::ReadFileText(dir.File("log.txt"));
  ASSERT_EQ(status, 0) << log;

  std::set<std::string> written;
  for (const auto& e : fs::directory_iterator(out)) written.insert(e.path().filename().string());
  EXPECT_EQ(written, expected) << log;
  const std::string counts =
      "Files converted: 3 of " + std::to_string(bad + static_cast<int>(expected.size()));
  EXPECT_NE(log.find(counts), std::string::npos) << log;
}

}  // namespace
