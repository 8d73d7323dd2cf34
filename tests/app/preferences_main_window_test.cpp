// The Preferences window over the real main window, reached through the main loop's dispatch.
#include "app/main_loop.h"
#include "app/main_window.h"
#include "app/preferences_pages.h"
#include "app/recent_out_folders.h"
#include "app/themes.h"
#include "app/window_numbers.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/icon_maps.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/ui_texts.h"
#include "platform/gui/image_slots.h"
#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/window_layer.h"

#include "app/dialog_answers.h"
#include "main_window_fixture.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kOk = 343;
constexpr int kPageList = 13;

// Here events of both windows go through the real dispatch, so the tests see what the main window
// does after the Preferences close.
class PreferencesMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The preparation runs first so that the changes to settings and themes below are not
    // overwritten by it.
    PrepareMainWindowState(temp_);
    gSettings.updateRange = 5;  // no update check at start
    ThemeMap.clear();
    ASSERT_TRUE(OpenMainWindow());
    StartMainWindow();
    Pump();
  }
  void TearDown() override {
    CloseWindow(kPreferencesWindow);
    CloseWindow(kMainWindow);
    ClearWindowEvents();
  }
  // The window system runs first so that pending input can become queued events, which are then
  // handled. Each simulated action needs this call before its effect is checked.
  void Pump() {
    LetWindowSystemRun(5);
    HandleQueuedEvents();
  }

  testutil::TempDir temp_;
};

TEST_F(PreferencesMainWindowTest, TheMenuOpensGeneralAndOkEnablesTheMainWindowAgain) {
  ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdPreferences));
  Pump();
  ASSERT_TRUE(IsWindowOpen(kPreferencesWindow));
  // The main window takes no input while the Preferences are open, and closing them has to lift
  // that again.
  EXPECT_FALSE(IsWindowEnabled(kMainWindow));
  EXPECT_EQ(GetControlState(kPageList), 0);
  // Centred on the main window.
  int mx, my, mw, mh, px, py, pw, ph;
  ASSERT_TRUE(GetWindowRect(kMainWindow, mx, my, mw, mh));
  ASSERT_TRUE(GetWindowRect(kPreferencesWindow, px, py, pw, ph));
  // The centres are compared, not the corners. With the main window at x 100 and 510 wide its
  // centre is 355, so a window 600 wide may start anywhere from 51 to 59.
  EXPECT_NEAR(px + pw / 2, mx + mw / 2, 4);
  EXPECT_NEAR(py + ph / 2, my + mh / 2, 40);
  ASSERT_TRUE(ClickControl(kOk));
  Pump();
  EXPECT_FALSE(IsWindowOpen(kPreferencesWindow));
  EXPECT_TRUE(IsWindowEnabled(kMainWindow));
}

TEST_F(PreferencesMainWindowTest, TheFormatChosenOnTheOutputPageIsSelectedInTheMainWindow) {
  ASSERT_TRUE(ClickToolbarButton(kFormatToolbar, kCmdOutputFormatOptions));
  Pump();
  ASSERT_TRUE(IsWindowOpen(kPreferencesWindow));
  EXPECT_EQ(GetControlState(kPageList), 3);
  const auto png = std::find(OutputExtensionList.begin(), OutputExtensionList.end(), "png");
  const int index = static_cast<int>(png - OutputExtensionList.begin());
  ASSERT_TRUE(ChooseItem(PreferencesFormatBox(), index));
  Pump();
  ASSERT_TRUE(ClickControl(kOk));
  Pump();
  EXPECT_EQ(gSettings.outputFormat, "png");
  EXPECT_EQ(GetControlState(kOutputFormatBox), index);
  EXPECT_EQ(GetControlText(kOutputFormatBox).rfind("PNG", 0), 0u);
  // The next opening starts at General again.
  ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdPreferences));
  Pump();
  EXPECT_EQ(GetControlState(kPageList), 0);
}

TEST_F(PreferencesMainWindowTest, AnotherIconSizeRebuildsTheToolbarAtThatSize) {
  // Measured before the change, so that the later check proves growth and not just a large
  // toolbar.
  const int before = GetToolbarHeight(kMainToolbar);
  ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdPreferences));
  Pump();
  ASSERT_TRUE(ChooseItem(kPageList, 1));
  Pump();
  ASSERT_TRUE(ChooseItem(27, 4));  // Huge: 64 pixels
  Pump();
  ASSERT_TRUE(ClickControl(kOk));
  Pump();
  EXPECT_EQ(gSettings.uiSize, 4);
  EXPECT_EQ(gJob.interfaceChange, 0);
  EXPECT_GT(GetToolbarHeight(kMainToolbar), before);
  EXPECT_GE(GetToolbarHeight(kMainToolbar), 64);
}

TEST_F(PreferencesMainWindowTest, DefaultsShowBmpInTheMainWindow) {
  // Starting from tga makes bmp a real change; the refill brings the box in line with the setting.
  gSettings.outputFormat = "tga";
  FillOutputFormatCombo(kOutputFormatBox, true);
  ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdPreferences));
  Pump();
  // The answer must be queued before the click, because the question comes up while the click is
  // being handled.
  QueueDialogAnswer(ButtonAnswer(kAnswerYes));
  ASSERT_TRUE(ClickControl(342));
  Pump();
  EXPECT_FALSE(IsWindowOpen(kPreferencesWindow));
  EXPECT_EQ(gSettings.outputFormat, "bmp");
  EXPECT_EQ(GetControlState(kOutputFormatBox), 0);
  // Defaults writes the settings file itself, with no OK needed.
  EXPECT_NE(testutil::ReadFileText(gSettings.settingsFilePath).find("Format = bmp"), std::string::npos);
}

// The default list of recent folders is empty; the box must not go on offering the old ones.
TEST_F(PreferencesMainWindowTest, DefaultsEmptyTheOutputFolderBoxWithTheList) {
  gSettings.recentOutFolders = "/work/out/\t/work/old/";
  gJob.outputFolder = "/work/out/";
  FillOutputFolders();
  ASSERT_EQ(CountControlItems(kOutputFolderBox), 2);
  ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdPreferences));
  Pump();
  QueueDialogAnswer(ButtonAnswer(kAnswerYes));
  ASSERT_TRUE(ClickControl(342));
  Pump();
  EXPECT_EQ(gSettings.recentOutFolders, "");
  ASSERT_EQ(CountControlItems(kOutputFolderBox), 1);
  EXPECT_EQ(GetControlText(kOutputFolderBox), "");
  // The next folder starts the list and the box afresh.
  ASSERT_TRUE(AddRecentOutputFolder("/work/new/"));
  gJob.outputFolder = "/work/new/";
  FillOutputFolders();
  ASSERT_EQ(CountControlItems(kOutputFolderBox), 1);
  EXPECT_EQ(GetControlText(kOutputFolderBox), "/work/new/");
}

// The reload after Defaults depends on the theme in effect, not on what the list showed: the
// default theme picked but not confirmed was never loaded, so Defaults must load it.
TEST_F(PreferencesMainWindowTest, DefaultsLoadTheDefaultThemeWhenAnotherOneIsInEffect) {
  // copy_file does not create missing folders, so the target folder has to exist first.
  std::filesystem::create_directories(temp_.File("gfx"));
  for (const char* name : {"dusk.zip", "handdrawn.zip"}) {
    std::filesystem::copy_file(testutil::SourcePath(std::string("gfx/") + name), temp_.File("gfx/") + name);
  }
  gJob.programFolder = temp_.path();  // the themes of this test, not those beside the binary
  ScanThemes();
  // SetUp emptied the map, so a size of 2 means the scan found both copies and nothing else.
  ASSERT_EQ(ThemeMap.size(), 2u);
  struct Case {
    const char* inEffect;
    bool reloads;
  } cases[] = {{"dusk", true}, {"handdrawn", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inEffect);
    // Only the setting is changed; no theme is loaded at this point.
    gSettings.uiTheme = c.inEffect;
    ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdPreferences));
    Pump();
    ASSERT_TRUE(ChooseItem(kPageList, 1));
    Pump();
    const std::vector<std::string> keys = SortedThemeKeys();
    const int defaultItem = static_cast<int>(std::find(keys.begin(), keys.end(), "handdrawn") - keys.begin());
    // The list shows the default theme in both cases, so the theme in effect is the only
    // difference between them.
    ASSERT_TRUE(ChooseItem(25, defaultItem));
    Pump();
    QueueDialogAnswer(ButtonAnswer(kAnswerYes));
    // Read after the pick and just before the click, so that only a reload caused by Defaults
    // changes the number.
    const int generation = ImageSlotGeneration();
    ASSERT_TRUE(ClickControl(342));
    Pump();
    EXPECT_EQ(gSettings.uiTheme, "handdrawn");
    EXPECT_EQ(ImageSlotGeneration() != generation, c.reloads);
  }
}

}  // namespace
