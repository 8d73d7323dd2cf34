/*
 * Checks the mode that opens the main window with sample content and writes two JPEG pictures of
 * it, one at full size and one 180 pixels wide. The tests give MakeScreenshots a temporary folder,
 * then examine the files, the window left open and any request reaching a local server. The
 * settings, the job and the web host are global, so the fixture prepares them before each test and
 * restores the host afterwards.
 */
#include "app/screenshot_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/maker_pages.h"
#include "app/window_numbers.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/input_files.h"
#include "core/ui_texts.h"
#include "platform/gui/window_layer.h"
#include "support/jpeg_probe.h"
#include "support/loopback_http_server.h"
#include "support/test_util.h"

namespace fs = std::filesystem;

namespace {


// The height is 180 * height / width, rounded, and at least 1 for a picture that has a size: 8 x 1
// gives 22.5 and so 23, while 5000 x 1 gives 0.036 and is raised to 1. A zero or negative side
// gives 0 before any division.
TEST(SmallScreenshotHeightTest, KeepsTheAspectRatioRoundingHalvesAwayFromZero) {
  struct Case {
    int width, height, expected;
  };
  const Case cases[] = {
      {514, 334, 117},  // the offscreen frame around 510 x 330: 116.96
      {510, 330, 116},  // 116.47
      {180, 90, 90},    {90, 180, 360},
      {8, 1, 23},       // 22.5 exactly: away from zero, not to even
      {200, 5, 5},      // 4.5 exactly
      {360, 1, 1},      // 0.5 exactly
      {5000, 1, 1},     // still one row
      {0, 330, 0},      {510, 0, 0},   {-4, 3, 0},  // no picture: no size, no division
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(SmallScreenshotHeight(c.width, c.height), c.expected);
  }
}

class ScreenshotModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadUiTexts();
    SetDefaultSettings(1);
    NewSession();
    gJob.modeWord = "T";
    savedHost_ = MakerWebHost();
  }
  void TearDown() override {
    // The hook, the window and its pending events outlive a test unless they are removed here, and
    // would then act on the next one.
    SetInputFileAcceptedHook(nullptr);
    CloseWindow(kMainWindow);
    ClearWindowEvents();
    SetMakerWebHost(savedHost_);
    gJob.modeWord.clear();
  }

  std::string savedHost_;
};

TEST_F(ScreenshotModeTest, WritesBothPicturesAtQuality90WithTheSmallOne180Wide) {
  testutil::TempDir dir;
  // Without the trailing '/', and over pictures already there.
  testutil::WriteFileText(dir.File("glintrove1.jpg"), "old");
  testutil::WriteFileText(dir.File("glintrove1x.jpg"), "old");
  std::string folder = dir.path();
  // The temporary path ends in '/', so removing the last character gives the folder name without
  // it.
  folder.pop_back();
  EXPECT_EQ(MakeScreenshots(folder), 0);

  const auto big = testutil::ProbeJpeg(testutil::ReadFileText(dir.File("glintrove1.jpg")));
  const auto small = testutil::ProbeJpeg(testutil::ReadFileText(dir.File("glintrove1x.jpg")));
  ASSERT_TRUE(big.valid);
  ASSERT_TRUE(small.valid);
  int frameW = 0, frameH = 0;
  // The picture covers the whole window frame, so it is compared with the frame size. The 510 x
  // 330 checked further down is the window rectangle, which the frame may exceed.
  ASSERT_TRUE(GetWindowFrameSize(kMainWindow, frameW, frameH));
  EXPECT_EQ(big.width, frameW);
  EXPECT_EQ(big.height, frameH);
  EXPECT_GE(big.width, 510);
  EXPECT_GE(big.height, 330);
  EXPECT_EQ(small.width, 180);
  EXPECT_EQ(small.height, SmallScreenshotHeight(big.width, big.height));
  EXPECT_EQ(big.quality, 90);
  EXPECT_EQ(small.quality, 90);
  // The sample rows, the sample output folder, the focus on Convert.
  ASSERT_EQ(CountControlItems(kFileList), 7);
  EXPECT_EQ(GetControlItemText(kFileList, 0), "/home/user/images/pic0102.ico");
  EXPECT_EQ(GetControlItemText(kFileList, 6), "/home/user/images/winter.ico");
  EXPECT_EQ(GetControlText(kOutputFolderBox), "/home/user/converted/");
  EXPECT_EQ(GetActiveControl(kMainWindow), kConvertButton);
  int x, y, w, h;
  ASSERT_TRUE(GetWindowRect(kMainWindow, x, y, w, h));
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 400);
  EXPECT_EQ(w, 510);
  EXPECT_EQ(h, 330);
  // Only the two pictures: no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST_F(ScreenshotModeTest, AnEmptyFolderMeansTheProgramFolder) {
  testutil::TempDir dir;
  // The program folder is pointed at the temporary one, so the pictures of an empty argument can
  // be found there.
  gJob.programFolder = dir.path();
  MakeScreenshots("");
  EXPECT_TRUE(testutil::ProbeJpeg(testutil::ReadFileText(dir.File("glintrove1.jpg"))).valid);
  EXPECT_TRUE(testutil::ProbeJpeg(testutil::ReadFileText(dir.File("glintrove1x.jpg"))).valid);
}

TEST_F(ScreenshotModeTest, AFolderThatDoesNotExistWritesNothingAndOpensNothing) {
  testutil::TempDir dir;
  // Covers a missing folder with and without the trailing '/', and a path that names an ordinary
  // file.
  const std::string cases[] = {dir.File("missing"), dir.File("missing/"),
                               dir.File("a-file")};
  testutil::WriteFileText(dir.File("a-file"), "x");
  for (const std::string& folder : cases) {
    SCOPED_TRACE(folder);
    // The result is 0 here as it is after success, so it does not tell whether pictures were
    // written; the closed window and the folder contents do.
    EXPECT_EQ(MakeScreenshots(folder), 0);
    EXPECT_FALSE(IsWindowOpen(kMainWindow));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// An update check that is due by the settings is still never made: the pictures need no network.
TEST_F(ScreenshotModeTest, MakesNoNetworkConnection) {
  testutil::LoopbackHttpServer server(testutil::WholeReply("2.7\r\n"));
  // Any update check would now go to the local server, which records its requests.
  SetMakerWebHost(server.HostAndPort());
  gSettings.updateRange = 0;
  gSettings.updateDate = 0;
  testutil::TempDir dir;
  MakeScreenshots(dir.path());
  // A check might run in the background, so the window system gets time to let a late request
  // arrive before the list is declared empty.
  LetWindowSystemRun(300);
  EXPECT_TRUE(server.Requests().empty());
  // Shows that the pictures were really made, since an early return would also have sent no
  // request.
  EXPECT_TRUE(testutil::ProbeJpeg(testutil::ReadFileText(dir.File("glintrove1.jpg"))).valid);
}

}  // namespace
