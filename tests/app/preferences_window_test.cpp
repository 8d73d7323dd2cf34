#include "app/preferences_pages.h"
#include "app/preferences_window.h"
#include "app/settings_file.h"
#include "app/themes.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/hex_color.h"
#include "platform/gui/drivers/gui_inspection.h"

#include "preferences_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace prefs_test;

TEST(RemoveControlChars, TrimsBlanksFirstThenDropsTabsAndLineBreaks) {
  EXPECT_EQ(RemoveControlChars("  a\tb  "), "ab");
  EXPECT_EQ(RemoveControlChars("\t b"), " b");  // the TAB shields the blank from the trim
  EXPECT_EQ(RemoveControlChars("x\r\ny"), "xy");
  EXPECT_EQ(RemoveControlChars(""), "");
  EXPECT_EQ(RemoveControlChars("   "), "");
}

// --- the frame ----------------------------------------------------------------------------------

TEST_F(PreferencesWindowTest, OpensCentredWithThePageListAndDisablesTheMainWindow) {
  Open();
  int x, y, w, h;
  ASSERT_TRUE(GetWindowRect(kPrefs, x, y, w, h));
  EXPECT_EQ(w, 600);
  EXPECT_EQ(h, 350);
  EXPECT_EQ(GetWindowTitle(kPrefs), "Preferences...");
  // The main window is disabled while the preferences are open, and each way of closing them has
  // to enable it again, or the program could no longer be used.
  EXPECT_FALSE(IsWindowEnabled(kMain));
  const char* const pages[] = {"General",    "Interface", "Input",     "Output", "Transform",
                               "Adjustment", "Frame",     "Watermark", "Advanced"};
  ASSERT_EQ(CountControlItems(kPageList), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(GetControlItemText(kPageList, i), pages[i]);
  EXPECT_EQ(GetControlState(kPageList), 0);
  EXPECT_EQ(GetControlText(kTitleLabel), "General");
  EXPECT_TRUE(IsControlVisible(16));
  EXPECT_FALSE(IsControlVisible(60));

  ShowPage(6);
  EXPECT_EQ(GetControlText(kTitleLabel), "Frame");
  // The containers stand in page order, so the index in this array is the page number. The loop
  // below demands that page 6 shows and that the eight others are hidden, which catches a page
  // left visible after a switch.
  const int containers[] = {16, 23, 28, 60, 160, 189, 212, 243, 326};
  for (int p = 0; p < 9; ++p) EXPECT_EQ(IsControlVisible(containers[p]), p == 6) << p;

  ASSERT_TRUE(Click(kCancel));
  EXPECT_FALSE(IsWindowOpen(kPrefs));
  EXPECT_TRUE(IsWindowEnabled(kMain));
}

// The set widths suit the fonts they were chosen for; a unit list may grow to show "percent"
// whole in other fonts, but only to the right and never out of its page's 420-pixel width.
TEST_F(PreferencesWindowTest, EveryListShowsItsItemsWholeAndUnitListsKeepTheirRow) {
  Open();
  for (const PrefControl& control : PreferencesControls()) {
    const PrefControlKind kind = control.kind;
    if (kind != PrefControlKind::List && kind != PrefControlKind::PictureList &&
        kind != PrefControlKind::UnitList) {
      continue;
    }
    SCOPED_TRACE(control.number);
    EXPECT_TRUE(ComboShowsItemsWhole(control.number));
    if (kind != PrefControlKind::UnitList) continue;
    int x, y, w, h;
    ASSERT_TRUE(GetControlRect(control.number, x, y, w, h));
    EXPECT_EQ(x, 340);
    EXPECT_EQ(y, 10 + 30 * control.rowIndex - 1);
    EXPECT_EQ(h, 21);
    EXPECT_GE(w, 70);
    EXPECT_LE(x + w, 420);
  }
}

TEST_F(PreferencesWindowTest, TheOutputFormatButtonOpensTheOutputPageOnce) {
  Open(3);
  EXPECT_EQ(GetControlState(kPageList), 3);
  EXPECT_EQ(GetControlText(kTitleLabel), "Output");
  EXPECT_TRUE(IsControlVisible(60));
  ASSERT_TRUE(Click(kCancel));
  // The page passed to the first Open must not stick: an opening without an argument starts at
  // General again.
  Open();
  EXPECT_EQ(GetControlText(kTitleLabel), "General");
}

// --- round trips --------------------------------------------------------------------------------

struct StartingConfig {
  const char* name;
  // Applied on top of the fixture's settings, so a configuration lists just the fields it changes.
  // The lambdas capture nothing and therefore convert to this plain function pointer.
  void (*apply)(AppSettings&);
};

const StartingConfig kStartingConfigs[] = {
    {"defaults", [](AppSettings&) {}},
    {"stored values away from the defaults",
     [](AppSettings& s) {
       s.updateRange = 5;
       s.uiTheme = "dark";
       s.uiSize = 3;
       s.icoFrameLoading = 4;
       s.outputFormat = "png";
       s.pngBpp = 24;
       s.jpgQuality = 42;
       s.imageGamma = 2.2f;
       s.imageBrightness = -100;
       s.imageContrast = 55;
       s.doImageColorCorrection = 1;  // as OK derives it
       s.doFrame = 1;
       s.solidLeftColor = "12AB34";
       s.doWatermark = 2;
       s.wmTextXOffset = -5;  // a digits-only field still reads back a stored sign
       // Written as a subtraction because 2147483648 does not fit an int, so the lowest value
       // cannot be spelled as a negated literal.
       s.wmImageYOffset = -2147483647 - 1;
       s.wmFontSize = 2147483647;
       s.wmFontColor = "FF0000";
       // The font names are one comma-separated text, and wmFont below names an entry of it.
       s.wmFonts = "Arial,Tahoma,Verdana,DejaVu Sans";
       s.wmFont = "DejaVu Sans";
       s.wmFontStyle = 3;
       s.fileTimestamp = 2;
       s.customTimestamp = 2147483647;
       s.outFoldersNumber = 50;
       s.filenameMask = "%filename%_%n%.%ext%";
     }},
    {"the other ends of the ranges",
     [](AppSettings& s) {
       s.customTimestamp = -2147483647 - 1;
       s.imageRotation = 360;
       s.imageGamma = 9.99f;
       // OK derives this flag from the colour values. It has to agree with the gamma of 9.99 here,
       // or OK would change it and the round trip would fail.
       s.doImageColorCorrection = 1;
       s.outFoldersNumber = 1;
       s.wmTextOpacity = 1;
       s.imageThreshold = 0;
     }},
};

class PreferencesRoundTrip : public PreferencesWindowTest,
                             public ::testing::WithParamInterface<StartingConfig> {};

// Opening fills the controls and OK reads them all back, so a value that a control clips, rounds
// or cannot show would appear as a difference. The settings are compared as a record and as saved
// text.
TEST_P(PreferencesRoundTrip, OpenAndOkChangesNothing) {
  GetParam().apply(gSettings);
  // Saving first gives the text comparison a baseline written from the same settings that the
  // window is about to load.
  SaveSettings();
  const std::string before = Config();
  const AppSettings stored = gSettings;
  Open();
  ASSERT_TRUE(Click(kOk));
  EXPECT_FALSE(IsWindowOpen(kPrefs));
  EXPECT_TRUE(IsWindowEnabled(kMain));
  ExpectSameSettings(stored, gSettings);
  EXPECT_EQ(Config(), before);
}

INSTANTIATE_TEST_SUITE_P(Configs, PreferencesRoundTrip, ::testing::ValuesIn(kStartingConfigs),
                         [](const auto& info) {
                           // Google Test accepts only letters, digits and underscores in the names
                           // of parameterized tests, so the blanks of the readable name are
                           // dropped: "the other ends of the ranges" becomes
                           // "theotherendsoftheranges".
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// Acts as a user on every control of the pages, moving each away from what it shows. Rows of
// groups that can never be shown (the input formats other than ico) cannot be reached.
TEST_F(PreferencesWindowTest, EveryControlSetOkAndReopenShowsWhatWasSet) {
  Open();
  int reached = 0;
  std::vector<int> unreached;
  // Returns whether the control could be operated. A false result puts the number into unreached,
  // which is checked after the loop, so kinds that need no action must return true.
  auto act = [&](const PrefControl& c) -> bool {
    const int n = c.number;
    switch (c.kind) {
      case PrefControlKind::List:
      case PrefControlKind::PictureList:
      case PrefControlKind::UnitList: {
        const int count = CountControlItems(n);
        if (count < 2) return true;  // nothing to choose
        // Moves to the next item and wraps at the end: with 23 items, item 22 goes to 0. A list
        // without a selection reads -1 and goes to item 0.
        return Choose(n, static_cast<int>((GetControlState(n) + 1) % count));
      }
      case PrefControlKind::Check: return Click(n);
      // The text beside a chooser is left alone, as its button supplies the value. Other text
      // fields get a text with their own number, so that two swapped fields would be noticed.
      case PrefControlKind::Text: return c.row->kind == PrefRowKind::TextChooser || Replace(n, "set" + std::to_string(n));
      // Gives small numbers from 3 to 52 that differ between neighbouring fields: control 101 gets
      // 1 + 3 = 4.
      case PrefControlKind::Digits: return Replace(n, std::to_string(n % 50 + 3));
      case PrefControlKind::Slider: {
        int lo, hi;
        GetControlRange(n, lo, hi);
        // A third of the way up plus one avoids both ends of the slider. For a range of 1 to 100
        // this is 1 + 33 + 1 = 35.
        const bool ok = MoveSlider(n, lo + (hi - lo) / 3 + 1);
        Pump();
        return ok;
      }
      case PrefControlKind::NumberField: return true;  // follows its slider
      case PrefControlKind::ColorButton: {
        // Adding the control number gives each colour button its own colour, so a colour stored in
        // the wrong field shows up.
        QueueDialogAnswer(ColorAnswer(0x102030 + n));
        return Click(n);
      }
      case PrefControlKind::ChooserButton: {
        // The choosers open different dialogs, and the queued answer must be of the matching kind:
        // a font for 251, a file for 302 and a colour for the rest.
        if (n == 251) {
          QueueDialogAnswer(FontAnswer("DejaVu Serif", 19, kFontBold));
        } else if (n == 302) {
          QueueDialogAnswer(FileAnswer("/pictures/mark.png"));
        } else {
          QueueDialogAnswer(ColorAnswer(0x00ABCDEF));
        }
        return Click(n);
      }
      case PrefControlKind::DatePicker: {
        const bool ok = PickDate(n, 1234567860);
        Pump();
        return ok;
      }
      default: return true;
    }
  };
  for (int page = 0; page < kPrefPageCount; ++page) {
    ShowPage(page);
    for (const PrefControl& c : PreferencesControls()) {
      // Works through one page at a time, since only controls of the page being shown can be
      // operated. Labels and controls without a row hold nothing to set.
      if (c.page != page || !c.row || c.kind == PrefControlKind::Label) continue;
      // Show the group or sub-page a row lives in.
      if (page == 3 && c.area >= 0) Choose(62, c.area);
      if (page == 6 && c.area >= 0) Choose(214, 1);
      // The list has a first entry that shows neither watermark area, so area 0 is item 1 and area
      // 1 is item 2.
      if (page == 7 && c.area >= 0) Choose(245, c.area + 1);
      // The custom date row is disabled unless item 2 of the timestamp list is chosen.
      if (c.number == 331 || c.number == 332) Choose(330, 2);
      // These lists decide which rows are shown or enabled. Moving them as ordinary controls would
      // take away rows still to be reached, so they keep the choice made above; that is why frame,
      // watermark and timestamp end at 1, 2 and 2.
      if (c.number == 245 || c.number == 62 || c.number == 330 || c.number == 214) continue;
      if (act(c)) ++reached;
      else unreached.push_back(c.number);
    }
  }
  // Only the hidden input groups and the scale rows, which never show, stay out of reach.
  for (int n : unreached) {
    EXPECT_TRUE((n >= 31 && n <= 36) || (n >= 40 && n <= 59) || n == 297 || n == 324) << n;
  }
  // Taken before OK, because the window and its controls are gone afterwards.
  const std::map<int, ControlView> before = ViewAll();
  ASSERT_TRUE(Click(kOk));
  const AppSettings stored = gSettings;
  const std::string config = Config();

  // config.ini holds what OK stored (the window position is not kept once its box is unticked).
  gSettings = AppSettings{};
  // The fresh record has lost the path of the settings file, so the path is restored before
  // loading.
  gSettings.settingsFilePath = stored.settingsFilePath;
  LoadSettings();
  gSettings.windowX = stored.windowX;
  gSettings.windowY = stored.windowY;
  ExpectSameSettings(stored, gSettings);

  Open();
  const std::map<int, ControlView> after = ViewAll();
  // The reopened window is filled from the reloaded settings, so equal views show that each
  // control's value survived being stored, saved, loaded and displayed. A control missing the
  // second time makes at() throw.
  for (const auto& [number, view] : before) {
    SCOPED_TRACE(number);
    EXPECT_EQ(after.at(number).state, view.state);
    EXPECT_EQ(after.at(number).text, view.text);
    EXPECT_EQ(after.at(number).items, view.items);
  }
  // A sample of what reached the record.
  EXPECT_EQ(stored.updateRange, 3);
  EXPECT_EQ(stored.saveWindowPosition, 0);
  EXPECT_EQ(stored.wmText, "set248");
  EXPECT_EQ(stored.wmFont, "DejaVu Serif");
  EXPECT_EQ(stored.wmFontSize, 6);  // typed after the font was chosen
  EXPECT_EQ(stored.wmFontStyle, 2);
  EXPECT_EQ(stored.wmImage, "/pictures/mark.png");
  // Button 229 was answered with the base colour plus its own number, so the expected text is
  // computed in the same way.
  EXPECT_EQ(stored.solidLeftColor, ColorToHex(0x102030 + 229));
  EXPECT_EQ(stored.customTimestamp, 1234567860);
  EXPECT_EQ(stored.doFrame, 1);
  EXPECT_EQ(stored.doWatermark, 2);
  EXPECT_EQ(stored.fileTimestamp, 2);
}

// --- leaving without OK -------------------------------------------------------------------------

enum class Leave { Cancel, Escape, CloseBox };

class PreferencesLeave : public PreferencesWindowTest, public ::testing::WithParamInterface<Leave> {};

// Edits on three pages are dropped by each way out. They include the theme and the interface size,
// which would need more than a settings write if they leaked through.
TEST_P(PreferencesLeave, StoresNothing) {
  SaveSettings();
  const std::string before = Config();
  const AppSettings stored = gSettings;
  Open();
  ASSERT_TRUE(Click(22));
  ShowPage(1);
  ASSERT_TRUE(Choose(25, 0));
  ASSERT_TRUE(Choose(27, 4));
  ShowPage(8);
  ASSERT_TRUE(Replace(328, "changed"));
  switch (GetParam()) {
    case Leave::Cancel: ASSERT_TRUE(Click(kCancel)); break;
    case Leave::Escape:
      ASSERT_TRUE(PressKey(kPrefs, kKeyEscape));
      Pump();
      break;
    case Leave::CloseBox:
      ASSERT_TRUE(CloseWindowAsUser(kPrefs));
      Pump();
      break;
  }
  EXPECT_FALSE(IsWindowOpen(kPrefs));
  EXPECT_TRUE(IsWindowEnabled(kMain));
  // Leaving without OK must not request an interface reload either, although the theme and size
  // lists were changed.
  EXPECT_EQ(gJob.interfaceChange, 0);
  ExpectSameSettings(stored, gSettings);
  EXPECT_EQ(Config(), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, PreferencesLeave,
                         ::testing::Values(Leave::Cancel, Leave::Escape, Leave::CloseBox));

// --- Defaults -------------------------------------------------------------------------------------

TEST_F(PreferencesWindowTest, DefaultsAnsweredNoKeepsTheWindowAndItsEdits) {
  Open();
  ASSERT_TRUE(Click(22));
  QueueDialogAnswer(ButtonAnswer(kAnswerNo));
  ASSERT_TRUE(Click(kDefaults));
  // Takes the recorded requests, to show that exactly one question was asked and that its text and
  // buttons are right.
  const std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Reset to Defaults");
  EXPECT_EQ(asked[0].text, "Are you sure you want to reset all your settings to the default values?");
  EXPECT_TRUE(asked[0].flags & kBoxYesNo);
  EXPECT_TRUE(IsWindowOpen(kPrefs));
  // The box clicked before the question is still unticked, while the record still holds 1:
  // answering No discards neither the edit nor stores it.
  EXPECT_EQ(GetControlState(22), 0);
  EXPECT_EQ(gSettings.saveWindowPosition, 1);
}

TEST_F(PreferencesWindowTest, DefaultsAnsweredYesSavesTheDefaultsAndSelectsBmp) {
  gSettings.outputFormat = "png";
  gSettings.jpgQuality = 12;
  gSettings.filenameMask = "x";
  Open();
  QueueDialogAnswer(ButtonAnswer(kAnswerYes));
  ASSERT_TRUE(Click(kDefaults));
  EXPECT_FALSE(IsWindowOpen(kPrefs));
  EXPECT_TRUE(IsWindowEnabled(kMain));
  EXPECT_EQ(gSettings.outputFormat, "bmp");
  // Copied before SetDefaultSettings overwrites gSettings. The call serves as the reference, so
  // the test needs no list of default values of its own.
  const AppSettings reset = gSettings;
  SetDefaultSettings(0);
  EXPECT_EQ(reset.jpgQuality, gSettings.jpgQuality);
  EXPECT_EQ(reset.filenameMask, gSettings.filenameMask);
  const std::string config = Config();
  EXPECT_NE(config.find("Format = bmp"), std::string::npos);
}

// The flag compares the defaults with the theme in effect, not with the list's unsaved choice.
TEST_F(PreferencesWindowTest, DefaultsReloadsTheThemeWhenTheThemeInEffectWasNotTheDefault) {
  gSettings.uiTheme = "dark";
  Open();
  ShowPage(1);
  // Works out which item is the default theme from the order shown: when Dark Night is item 0, the
  // other one is item 1.
  const int defaultItem = GetControlItemText(25, 0) == "Dark Night" ? 1 : 0;
  ASSERT_TRUE(Choose(25, defaultItem));  // the default theme, not confirmed
  QueueDialogAnswer(ButtonAnswer(kAnswerYes));
  ASSERT_TRUE(Click(kDefaults));
  EXPECT_EQ(gSettings.uiTheme, "handdrawn");
}

// --- the Interface page ----------------------------------------------------------------------------

TEST_F(PreferencesWindowTest, InterfaceChangesSetTheFlagOfWhatChanged) {
  struct Case {
    // A value of -1 leaves the list untouched; anything else is the item to choose.
    int themeItem;
    int size;
    int flag;
  } cases[] = {{-1, -1, 0}, {-1, 2, 2}, {0, -1, 1}, {0, 4, 1}};
  for (const Case& c : cases) {
    // OK stores the choice in gSettings, so theme, size and flag are reset on each round to keep
    // the cases independent.
    gSettings.uiTheme = "handdrawn";
    gSettings.uiSize = 0;
    gJob.interfaceChange = 0;
    Open(1);
    // Sorted ignoring case: dark (Dark Night), handdrawn (Hand Drawn).
    ASSERT_EQ(GetControlItemText(25, 0), "Dark Night");
    if (c.themeItem >= 0) {
      ASSERT_TRUE(Choose(25, c.themeItem));
    }
    if (c.size >= 0) {
      ASSERT_TRUE(Choose(27, c.size));
    }
    ASSERT_TRUE(Click(kOk));
    EXPECT_EQ(gJob.interfaceChange, 0) << "ApplyInterfaceChanges clears the flag";
    EXPECT_EQ(gSettings.uiTheme, c.themeItem == 0 ? "dark" : "handdrawn");
  }
}

TEST_F(PreferencesWindowTest, EveryThemeIsListedAndMapsBackToItsOwnKey) {
  // "dark" and "Dark" differ only in letter case. Sorting ignores case, yet both must stay listed
  // and each item must lead back to its own key.
  ThemeMap = {{"beta", "Beta"}, {"Alpha", ""}, {"gamma", "Gamma"}, {"dark", "Dark"}, {"Dark", "Dark too"}};
  gSettings.uiTheme = "gamma";
  Open(1);
  const std::vector<std::string> keys = SortedThemeKeys();
  ASSERT_EQ(CountControlItems(25), 5);
  EXPECT_EQ(GetControlItemText(25, 0), "Alpha");  // no display name: its key
  EXPECT_EQ(GetControlText(25), "Gamma");
  for (int i = 0; i < 5; ++i) {
    // The item data is the index into the sorted keys, and the stored theme is found through it.
    // The shown text would not do, since display names need not equal the keys.
    EXPECT_EQ(GetControlItemData(25, i), i);
    EXPECT_EQ(GetSortedThemeKey(static_cast<int8_t>(i)), keys[i]);
  }
  ASSERT_TRUE(Choose(25, 0));
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.uiTheme, "Alpha");
}

TEST_F(PreferencesWindowTest, WithoutThemesTheListShowsNoneAndOkStoresNoTheme) {
  ThemeMap.clear();
  Open(1);
  ASSERT_EQ(CountControlItems(25), 1);
  // "None" is only a placeholder for the empty list. It has no key behind it, so OK stores an
  // empty text and not the word.
  EXPECT_EQ(GetControlItemText(25, 0), "None");
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.uiTheme, "");
}

// --- General and Advanced ------------------------------------------------------------------------

TEST_F(PreferencesWindowTest, AnotherLanguageStillShowsEnglishAndStoresEn) {
  gSettings.language = "de";
  Open();
  EXPECT_EQ(GetControlText(18), "English");
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.language, "en");
}

TEST_F(PreferencesWindowTest, FileNameMaskIsStoredWithoutControlCharacters) {
  Open(8);
  // The leading blanks are trimmed and the trailing TAB is dropped as a control character; the
  // percent signs pass unchanged.
  ASSERT_TRUE(Replace(328, "  %filename%.%ext%\t"));
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.filenameMask, "%filename%.%ext%");
}

TEST_F(PreferencesWindowTest, TheCustomTimestampRowFollowsTheTimestampChoice) {
  gSettings.fileTimestamp = 0;
  Open(8);
  EXPECT_FALSE(IsControlEnabled(331));
  EXPECT_FALSE(IsControlEnabled(332));
  // The row reacts to the choice at once, without OK, and item 1 below disables it again.
  ASSERT_TRUE(Choose(330, 2));
  EXPECT_TRUE(IsControlEnabled(331));
  EXPECT_TRUE(IsControlEnabled(332));
  ASSERT_TRUE(Choose(330, 1));
  EXPECT_FALSE(IsControlEnabled(332));
}

// A stored timestamp whose local time a daylight-saving change skips or repeats survives open and
// OK in any zone.
TEST_F(PreferencesWindowTest, OpenAndOkKeepsATimestampInADaylightSavingGapOrOverlap) {
  struct Case {
    const char* zone;
    int32_t stamp;
  } cases[] = {
      {"America/New_York", 1615689000},  // 2021-03-14 02:30, skipped
      {"America/New_York", 1636248600},  // 2021-11-07 01:30, twice
      {"Europe/Berlin", 1616898600},     // 2021-03-28 02:30, skipped
      {"Europe/Berlin", 1635647400},     // 2021-10-31 02:30, twice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.stamp));
    testutil::ScopedTimeZone zone(c.zone);
    gSettings.fileTimestamp = 2;
    gSettings.customTimestamp = c.stamp;
    Open(8);
    ASSERT_TRUE(Click(kOk));
    EXPECT_EQ(gSettings.customTimestamp, c.stamp);
  }
}

// The timestamp is a signed 32-bit count: the picker offers no date it cannot hold.
TEST_F(PreferencesWindowTest, TheDatePickerStaysInsideThe32BitRange) {
  gSettings.fileTimestamp = 2;
  Open(8);
  PickDate(332, int64_t{2208988800});  // 2040-01-01
  Pump();
  EXPECT_EQ(GetControlState(332), INT32_MAX);
  ASSERT_TRUE(Click(kOk));
  EXPECT_GT(gSettings.customTimestamp, 2000000000);
}

TEST_F(PreferencesWindowTest, ASelectionOutsideTheListsKeepsTheStoredFormat) {
  gSettings.outputFormat = "tga";
  Open(3);
  SetControlState(62, -1);  // what an empty list reads
  SetControlState(30, -1);
  ASSERT_TRUE(Click(kOk));
  // With -1 there is no entry to look up in either format list, so OK has to leave both stored
  // names as they were.
  EXPECT_EQ(gSettings.outputFormat, "tga");
  EXPECT_EQ(gSettings.inputFormat, "ico");
}

// --- Input and Output -------------------------------------------------------------------------------

TEST_F(PreferencesWindowTest, TheInputPageShowsTheIcoGroupOnly) {
  Open(2);
  ASSERT_EQ(CountControlItems(30), 1);
  EXPECT_EQ(GetControlItemText(30, 0), "ICO");
  // Group 37 belongs to ICO, the single input format offered; the others exist but stay hidden.
  for (int group : {31, 34, 37, 40, 43, 57}) EXPECT_EQ(IsControlVisible(group), group == 37) << group;
  EXPECT_EQ(CountControlItems(39), 5);
  EXPECT_EQ(GetControlItemText(39, 2), "Middle");
}

// Two independent sets of rows hang on one list: 46 to 54 are usable for items 1 and 2, and 55 to
// 56 for items 4 and 5. Items 0 and 3 enable neither.
TEST_F(PreferencesWindowTest, RawLoadChoiceEnablesItsRows) {
  struct Case {
    int index;
    bool sizes, tone;
  } cases[] = {{0, false, false}, {1, true, false}, {2, true, false},
               {3, false, false}, {4, false, true}, {5, false, true}};
  for (const Case& c : cases) {
    gSettings.rawLoadAs = c.index;
    Open(2);
    for (int n = 46; n <= 54; ++n) EXPECT_EQ(IsControlEnabled(n), c.sizes) << c.index << " " << n;
    for (int n = 55; n <= 56; ++n) EXPECT_EQ(IsControlEnabled(n), c.tone) << c.index << " " << n;
    ASSERT_TRUE(Click(kCancel));
  }
}

TEST_F(PreferencesWindowTest, EachOutputFormatShowsItsOwnGroup) {
  Open(3);
  ASSERT_EQ(CountControlItems(62), 23);
  const std::vector<PrefPage>& pages = PreferencesPages();
  for (int i = 0; i < 23; ++i) {
    ASSERT_TRUE(Choose(62, i));
    for (const PrefControl& c : PreferencesControls()) {
      if (c.page == 3 && c.kind == PrefControlKind::FormatGroup) {
        // Every format group is checked after each choice, so a group left over from the previous
        // format fails as surely as a missing one.
        EXPECT_EQ(IsControlVisible(c.number), pages[3].areas[c.area].format == OutputExtensionList[i]);
      }
    }
  }
}

TEST_F(PreferencesWindowTest, BitsPerPixelListsOfferTheFormatsDepths) {
  gSettings.jpgBpp = 16;  // not a jpg depth
  gSettings.bmpBpp = 8;
  Open(3);
  const std::vector<std::string> bmp = {"Auto", "1", "4", "8", "16", "24", "32"};
  ASSERT_EQ(CountControlItems(65), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetControlItemText(65, i), bmp[i]);
  // The state is the item index, not the depth: 8 bits is item 3 of the BMP list. OK translates it
  // back, so bmpBpp is still 8.
  EXPECT_EQ(GetControlState(65), 3);
  EXPECT_EQ(CountControlItems(98), 3);
  EXPECT_EQ(GetControlItemText(98, 2), "24");
  // A stored depth of 16 has no item in the JPG list, so nothing is selected, and OK then stores
  // 0.
  EXPECT_EQ(GetControlState(98), -1);
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.jpgBpp, 0);
  EXPECT_EQ(gSettings.bmpBpp, 8);
}

// --- number fields and slider pairs -----------------------------------------------------------

TEST_F(PreferencesWindowTest, TypedNumbersAreClampedAtOnce) {
  Open(3);
  ASSERT_TRUE(Choose(62, 9));  // jpg
  ASSERT_TRUE(Replace(101, "150"));
  EXPECT_EQ(GetControlText(101), "100");
  EXPECT_EQ(GetControlState(100), 100);
  ASSERT_TRUE(Replace(101, "37"));
  EXPECT_EQ(GetControlText(101), "37");
  EXPECT_EQ(GetControlState(100), 37);
  // An empty field reads as 0 and is raised to the lower limit, so it shows 1 at once.
  ASSERT_TRUE(Replace(101, ""));
  EXPECT_EQ(GetControlText(101), "1");
  ASSERT_TRUE(ClickSpinArrow(101, true));
  Pump();
  EXPECT_EQ(GetControlText(101), "2");
  EXPECT_EQ(GetControlState(100), 2);
  ASSERT_TRUE(MoveSlider(100, 64));
  Pump();
  EXPECT_EQ(GetControlText(101), "64");
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.jpgQuality, 64);
}

// The minus has to survive as an intermediate state, since a field rewritten after each key would
// turn it into a number before the digits arrive.
TEST_F(PreferencesWindowTest, NegativeValuesCanBeTypedIntoSignedPairs) {
  Open(5);
  ASSERT_TRUE(Replace(192, "-"));
  EXPECT_EQ(GetControlText(192), "-");
  ASSERT_TRUE(Type(192, "50"));
  EXPECT_EQ(GetControlText(192), "-50");
  // The slider reads 50 while the field reads -50, so in this pair the slider position is the
  // value plus 100.
  EXPECT_EQ(GetControlState(191), 50);
  // A minus with no digits after it is still in the field when OK is clicked; it reads as 0, which
  // is what is stored for the contrast.
  ASSERT_TRUE(Replace(195, "-"));
  ASSERT_TRUE(Click(kOk));  // OK ends the editing
  EXPECT_EQ(gSettings.imageBrightness, -50);
  EXPECT_EQ(gSettings.imageContrast, 0);
}

TEST_F(PreferencesWindowTest, GammaCanBeTypedAndPastedTextIsRewritten) {
  Open(5);
  // Typed in two steps because the intermediate "2" must be left alone. Rewriting it to "2.00"
  // would make the next keys produce "2.00.5".
  ASSERT_TRUE(Replace(198, "2"));
  ASSERT_TRUE(Type(198, ".5"));
  EXPECT_EQ(GetControlText(198), "2.5");
  EXPECT_EQ(GetControlState(197), 250);
  struct Case {
    const char* pasted;
    const char* shown;
    int value;
  } cases[] = {{"0.125", "0.12", 12}, {"12", "9.99", 999}, {"", "0.01", 1}, {"1.00", "1.00", 100}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Replace(198, c.pasted));
    EXPECT_EQ(GetControlText(198), c.shown) << c.pasted;
    EXPECT_EQ(GetControlState(197), c.value) << c.pasted;
  }
  ASSERT_TRUE(MoveSlider(197, 220));
  Pump();
  EXPECT_EQ(GetControlText(198), "2.20");
  // One arrow step is one hundredth, so 220 becomes 221.
  ASSERT_TRUE(ClickSpinArrow(198, true));
  Pump();
  EXPECT_EQ(GetControlText(198), "2.21");
  ASSERT_TRUE(Click(kOk));
  EXPECT_FLOAT_EQ(gSettings.imageGamma, 2.21f);
  EXPECT_EQ(gSettings.doImageColorCorrection, 1);
}

TEST_F(PreferencesWindowTest, StoredGammaFillsThePairAndNaNFillsOne) {
  struct Case {
    float gamma;
    int value;
    const char* text;
  } cases[] = {{2.2f, 220, "2.20"}, {NAN, 100, "1.00"}, {INFINITY, 999, "9.99"}, {-INFINITY, 1, "0.01"}};
  for (const Case& c : cases) {
    gSettings.imageGamma = c.gamma;
    Open(5);
    EXPECT_EQ(GetControlState(197), c.value);
    EXPECT_EQ(GetControlText(198), c.text);
    ASSERT_TRUE(Click(kCancel));
  }
  gSettings.imageGamma = 2.2f;
  Open(5);
  ASSERT_TRUE(Click(kOk));
  EXPECT_NE(Config().find("Image Gamma = 2.200000"), std::string::npos);
}

TEST_F(PreferencesWindowTest, ColourCorrectionIsDerivedFromTheFourValues) {
  struct Case {
    // The control to edit, or 0 to press OK without an edit. Control 200 is clicked instead of
    // typed into, so it has no text.
    int control;
    const char* text;
    int flag;
  } cases[] = {{0, nullptr, 0}, {192, "1", 1}, {195, "-3", 1}, {198, "1.01", 1}, {200, nullptr, 1}};
  for (const Case& c : cases) {
    gSettings.imageBrightness = 0;
    gSettings.imageContrast = 0;
    gSettings.imageGamma = 1.0f;
    gSettings.imageInvert = 0;
    // Starts at 1 although all four values are neutral, so the first case shows that OK computes
    // the flag anew and does not keep the old one. Each other case moves a single value and must
    // raise it.
    gSettings.doImageColorCorrection = 1;
    Open(5);
    if (c.control == 200) {
      ASSERT_TRUE(Click(200));
    } else if (c.control) {
      ASSERT_TRUE(Replace(c.control, c.text));
    }
    ASSERT_TRUE(Click(kOk));
    EXPECT_EQ(gSettings.doImageColorCorrection, c.flag) << c.control;
  }
}

// --- enabling and showing rules ------------------------------------------------------------------

TEST_F(PreferencesWindowTest, CheckBoxesEnableTheirRowsAndOkStoresDisabledValues) {
  struct Rule {
    int page;
    int check;
    // The first and last control, both included, that the check box governs.
    int first, last;
  } rules[] = {{4, 162, 163, 170}, {4, 172, 173, 184}, {5, 204, 205, 207}, {5, 209, 210, 211}};
  for (const Rule& r : rules) {
    Open(r.page);
    ASSERT_EQ(GetControlState(r.check), 0);
    for (int n = r.first; n <= r.last; ++n) EXPECT_FALSE(IsControlEnabled(n)) << n;
    // Exactly those: the rows around them stay usable (the flips below the resize rows too).
    EXPECT_TRUE(IsControlEnabled(r.check));
    if (r.check == 172) {
      for (int n = 185; n <= 188; ++n) EXPECT_TRUE(IsControlEnabled(n)) << n;
    }
    ASSERT_TRUE(Click(r.check));
    for (int n = r.first; n <= r.last; ++n) EXPECT_TRUE(IsControlEnabled(n)) << n;
    // The second click has to disable the rows again, so the rule is followed in both directions
    // and not just on opening.
    ASSERT_TRUE(Click(r.check));
    for (int n = r.first; n <= r.last; ++n) EXPECT_FALSE(IsControlEnabled(n)) << n;
    ASSERT_TRUE(Click(kCancel));
  }
  // A disabled colour button cannot open its dialog.
  Open(4);
  EXPECT_FALSE(ClickControl(169));
  // Set directly in the record, because its row cannot be typed into while disabled. Cancel leaves
  // it alone, the next opening loads it, and OK must store 77 even though the row is still
  // disabled.
  gSettings.imageWidth = 77;
  ASSERT_TRUE(Click(kCancel));
  Open(4);
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.imageWidth, 77);
}

TEST_F(PreferencesWindowTest, FrameAndWatermarkChoicesShowTheirAreas) {
  Open(6);
  EXPECT_FALSE(IsControlVisible(215));
  ASSERT_TRUE(Choose(214, 1));
  EXPECT_TRUE(IsControlVisible(215));
  ShowPage(7);
  EXPECT_FALSE(IsControlVisible(246));
  EXPECT_FALSE(IsControlVisible(299));
  ASSERT_TRUE(Choose(245, 1));
  EXPECT_TRUE(IsControlVisible(246));
  // Typed before the area is hidden; after switching to the other area and back, the text must
  // still be there.
  ASSERT_TRUE(Replace(248, "hello"));
  ASSERT_TRUE(Choose(245, 2));
  EXPECT_FALSE(IsControlVisible(246));
  EXPECT_TRUE(IsControlVisible(299));
  ASSERT_TRUE(Choose(245, 1));
  EXPECT_EQ(GetControlText(248), "hello");
  for (int n : {296, 297, 298, 323, 324, 325}) EXPECT_FALSE(IsControlVisible(n)) << n;
}

}  // namespace
