// "-T" of the real binary on the offscreen platform: the two pictures, where they go, and that
// nothing else is touched.
#include "support/jpeg_probe.h"
#include "support/program_run.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testutil::ProgramRun;

size_t EntryCount(const std::string& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The small picture's height rounded from the big one's aspect ratio, as the mode computes it.
int ExpectedSmallHeight(int width, int height) {
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  return static_cast<int>(std::lround(180.0f / ratio));
}

class ScreenshotModeE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home_.File("run"));
    fs::permissions(home_.File("run"), fs::perms::owner_all);
    fs::create_directories(ConfigFolder());
  }

  std::string ConfigFolder() const { return home_.File(".config/Pellucimorph/glintrove/"); }

  // Offscreen, with a home of its own.
  ProgramRun Run(const std::string& binary, const std::vector<std::string>& args) {
    const std::vector<std::string> env = {"HOME=" + home_.path(), "PATH=/usr/bin:/bin",
                                          "XDG_RUNTIME_DIR=" + home_.File("run"),
                                          "QT_QPA_PLATFORM=offscreen"};
    return testutil::RunProgram(binary, args, env, work_.path());
  }

  void ExpectPictures(const std::string& folder) {
    const auto big = testutil::ProbeJpeg(testutil::ReadFileText(folder + "glintrove1.jpg"));
    const auto small = testutil::ProbeJpeg(testutil::ReadFileText(folder + "glintrove1x.jpg"));
    ASSERT_TRUE(big.valid);
    ASSERT_TRUE(small.valid);
    // The inner size is 510 x 330; what the frame adds depends on the window system.
    EXPECT_GE(big.width, 510);
    EXPECT_GE(big.height, 330);
    EXPECT_LE(big.width, 530);
    EXPECT_LE(big.height, 380);
    EXPECT_EQ(small.width, 180);
    EXPECT_EQ(small.height, ExpectedSmallHeight(big.width, big.height));
    EXPECT_EQ(big.quality, 90);
    EXPECT_EQ(small.quality, 90);
  }

  testutil::TempDir home_;
  testutil::TempDir work_;
};

TEST_F(ScreenshotModeE2eTest, WritesBothPicturesSilentlyAndLeavesTheSettingsAlone) {
  // A settings file that any save would rewrite in full.
  const std::string config = ConfigFolder() + "config.ini";
  const std::string settings = "[Window]\r\nWidth=900\r\nHeight=700\r\n";
  ASSERT_TRUE(testutil::WriteFileText(config, settings));
  testutil::TempDir shots;
  const ProgramRun r = Run(GLINTROVE_BINARY, {"-T", shots.path()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  ExpectPictures(shots.path());
  EXPECT_EQ(EntryCount(shots.path()), 2u);
  EXPECT_EQ(testutil::ReadFileText(config), settings);
  EXPECT_EQ(EntryCount(ConfigFolder()), 1u);
}

TEST_F(ScreenshotModeE2eTest, WritesNoSettingsFileWhereNoneWas) {
  testutil::TempDir shots;
  const ProgramRun r = Run(GLINTROVE_BINARY, {"-T", shots.path()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(EntryCount(ConfigFolder()), 0u);
  EXPECT_EQ(EntryCount(home_.File(".config/")), 1u);  // only the folder this test made
}

TEST_F(ScreenshotModeE2eTest, AFolderThatDoesNotExistWritesNothing) {
  testutil::TempDir shots;
  const ProgramRun r = Run(GLINTROVE_BINARY, {"-T", shots.File("missing/")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(EntryCount(shots.path()), 0u);
  EXPECT_EQ(EntryCount(work_.path()), 0u);
}

// Without a folder the pictures go beside the program: a copy of the program and its module in a
// folder of their own, so the build folder is left alone.
TEST_F(ScreenshotModeE2eTest, WithoutAFolderThePicturesGoIntoTheProgramFolder) {
  testutil::TempDir program;
  const fs::path built = fs::path(GLINTROVE_BINARY).parent_path();
  fs::copy_file(GLINTROVE_BINARY, program.File("glintrove"));
  fs::copy_file(built / "glintrove_desktop.so", program.File("glintrove_desktop.so"));
  const ProgramRun r = Run(program.File("glintrove"), {"-T"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  ExpectPictures(program.path());
  EXPECT_EQ(EntryCount(work_.path()), 0u);
}

}  // namespace
