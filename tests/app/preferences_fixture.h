// The Preferences window under test: a stand-in main window, settings in a temporary folder,
// and the main loop's share of handing window 1's events to the window.
#pragma once

#include "app/dialog_answers.h"
#include "app/preferences_pages.h"
#include "app/preferences_window.h"
#include "app/settings_file.h"
#include "app/themes.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/hex_color.h"
#include "core/icon_maps.h"
#include "core/output_formats.h"
#include "core/preferences_file.h"
#include "core/ui_texts.h"
#include "platform/fonts.h"
#include "platform/gui/preferences_controls.h"
#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/window_layer.h"

#include "support/test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace prefs_test {

// Windows and controls are addressed by plain number. The control numbers here lie outside 16 to
// 339, the range the pages use, so ViewAll() does not record them.
constexpr int kMain = 0;
constexpr int kPrefs = 1;
constexpr int kPageList = 13;
constexpr int kTitleLabel = 15;
constexpr int kDefaults = 342;
constexpr int kOk = 343;
constexpr int kCancel = 344;

// Everything a control shows, to compare a window before OK with the one opened after it.
struct ControlView {
  // For a list this is the index of the chosen item: after Choose(20, 5) it reads 5.
  int64_t state = 0;
  std::string text;
  int items = 0;
  bool enabled = false;
  bool visible = false;
  // Two maps from ViewAll() are equal only if they hold the same control numbers and all five
  // fields match for each.
  bool operator==(const ControlView&) const = default;
};

inline std::map<int, ControlView> ViewAll() {
  std::map<int, ControlView> views;
  for (const PrefControl& control : PreferencesControls()) {
    ControlView v;
    v.state = GetControlState(control.number);
    v.text = GetControlText(control.number);
    v.items = CountControlItems(control.number);
    v.enabled = IsControlEnabled(control.number);
    v.visible = IsControlVisible(control.number);
    views[control.number] = v;
  }
  return views;
}

// Settings compared value by value; floats by their bits, so NaN equals NaN.
inline void ExpectSameSettings(const AppSettings& want, const AppSettings& got) {
  // The walk covers only the settings in PersistedSettings(); a member missing from that table is
  // not compared.
  for (const SettingDef& def : PersistedSettings()) {
    SCOPED_TRACE(std::string(def.group) + "/" + def.key);
    if (auto p = std::get_if<std::string AppSettings::*>(&def.member)) {
      EXPECT_EQ(want.*(*p), got.*(*p));
    } else if (auto p = std::get_if<float AppSettings::*>(&def.member)) {
      // Comparing bits also means that 0.0 and -0.0 count as different.
      EXPECT_EQ(std::memcmp(&(want.*(*p)), &(got.*(*p)), sizeof(float)), 0) << want.*(*p) << " " << got.*(*p);
    } else {
      EXPECT_EQ(GetSettingInt(want, def), GetSettingInt(got, def));
    }
  }
}

class PreferencesWindowTest : public ::testing::Test {
 protected:
  // The environment must be set before StartWindowSystem(), since Qt picks its platform when the
  // application starts. The last argument 0 keeps a QT_QPA_PLATFORM given from outside, while 1
  // replaces the user's own HOME and config folder.
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("HOME", temp_.File("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", temp_.File("xdg").c_str(), 1);
    std::string failure;
    ASSERT_TRUE(StartWindowSystem(&failure)) << failure;
    UseQueuedDialogAnswers(true);
    SetMissingAnswerHandler([](const DialogRequest& r) { ADD_FAILURE() << "unanswered dialog of kind " << r.kind; });
    TakeDialogRequests();
    BuildExtensionLists();
    InitOutputFormats();
    LoadUiTexts();
    FillIconMaps();
    // The globals outlive a test, so they are reset here. The file path comes after the reset,
    // because assigning a fresh AppSettings would overwrite it.
    gSettings = AppSettings{};
    SetDefaultSettings(0);
    gSettings.settingsFilePath = temp_.File("config.ini");
    gJob = ConversionJob{};
    // Two made-up themes keep the theme list independent of the archives on disk.
    ThemeMap = {{"handdrawn", "Hand Drawn"}, {"dark", "Dark Night"}};
    ASSERT_TRUE(OpenWindow(kMain, 100, 100, 510, 330, "main", 0));
    ShowWindow(kMain, true);
    ClearWindowEvents();
  }
  void TearDown() override {
    CloseWindow(kPrefs);
    CloseWindow(kMain);
    ClearWindowEvents();
    ThemeMap.clear();
    while (QueuedDialogAnswers() > 0) ADD_FAILURE() << "answer left over";
  }

  // The main loop's share: hand every queued event of window 1 to the window.
  void Pump() {
    // Events that handling adds to the queue are taken in the same loop. Events of other windows
    // are removed and dropped.
    for (WindowEvent e = PollWindowEvent(); e.kind != kEventNone; e = PollWindowEvent()) {
      if (e.window == kPrefs) HandlePreferencesEvent(e);
    }
  }
  // The events are handled before the return, so a test can check the outcome at once. The other
  // input helpers work the same way.
  bool Click(int control) {
    const bool ok = ClickControl(control);
    Pump();
    return ok;
  }
  bool Choose(int control, int index) {
    const bool ok = ChooseItem(control, index);
    Pump();
    return ok;
  }
  bool Replace(int control, const std::string& text) {
    const bool ok = ReplaceText(control, text);
    Pump();
    return ok;
  }
  bool Type(int control, const std::string& text) {
    const bool ok = TypeText(control, text);
    Pump();
    return ok;
  }
  // A failed ASSERT leaves only this helper; the calling test runs on.
  void ShowPage(int page) { ASSERT_TRUE(Choose(kPageList, page)); }
  // The start page travels through gJob, so it must be set before the window opens; Open(2) starts
  // at Input.
  void Open(int startPage = 0) {
    gJob.preferencesStartPage = static_cast<int8_t>(startPage);
    OpenPreferencesWindow();
    ASSERT_TRUE(IsWindowOpen(kPrefs));
    Pump();
  }
  std::string Config() { return testutil::ReadFileText(gSettings.settingsFilePath); }

  // GoogleTest builds a new fixture object for each test, so each gets its own folder.
  testutil::TempDir temp_;
};

}  // namespace prefs_test
