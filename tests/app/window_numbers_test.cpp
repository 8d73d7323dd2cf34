// Every window owns one range of control numbers, the ranges do not overlap, and what each window
// really creates stays inside its own range: a new control that strays into another window's
// numbers would be refused by the window layer.
#include "app/about_window.h"
#include "app/custom_converter_window.h"
#include "app/file_list_commands.h"
#include "app/preferences_pages.h"
#include "app/preferences_window.h"
#include "app/uninstall_prompt.h"
#include "app/window_numbers.h"
#include "platform/gui/window_layer.h"

#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(WindowNumbersTest, EveryWindowHasOneRangeAndNoTwoRangesOverlap) {
  std::vector<WindowControlRange> ranges(std::begin(kWindowControlRanges),
                                         std::end(kWindowControlRanges));
  std::sort(ranges.begin(), ranges.end(),
            [](const WindowControlRange& a, const WindowControlRange& b) { return a.first < b.first; });
  for (size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_LE(ranges[i].first, ranges[i].last) << "window " << ranges[i].window;
    if (i > 0) {
      EXPECT_LT(ranges[i - 1].last, ranges[i].first)
          << "windows " << ranges[i - 1].window << " and " << ranges[i].window;
    }
  }
  for (int window : {kMainWindow, kPreferencesWindow, kFolderImportWindow, kConversionWindow,
                     kListImportWindow, kListExportWindow, kCustomConverterWindow,
                     kInputChooserWindow, kAboutWindow, kUninstallWindow}) {
    EXPECT_EQ(std::count_if(ranges.begin(), ranges.end(),
                            [window](const WindowControlRange& r) { return r.window == window; }),
              1)
        << "window " << window;
  }
  EXPECT_EQ(ControlRangeOf(9), nullptr);
}

TEST(WindowNumbersTest, NamedControlsLieInTheRangeOfTheirWindow) {
  const struct {
    int control;
    int window;
  } kNamed[] = {
      {kMainContainer, kMainWindow},          {kConvertButton, kMainWindow},
      {kPrefPageList, kPreferencesWindow},    {kPrefCancelButton, kPreferencesWindow},
      {kPrefFirstNumber, kPreferencesWindow}, {kPrefLastNumber, kPreferencesWindow},
      {kFolderImportBar, kFolderImportWindow}, {kConvertFileLabel, kConversionWindow},
      {kConvertOkButton, kConversionWindow},  {kListImportBar, kListImportWindow},
      {kListExportBar, kListExportWindow},    {kConverterFromLabel, kCustomConverterWindow},
      {kConverterEscapeCommand, kCustomConverterWindow},
      {kChooseFilesButton, kInputChooserWindow}, {kChooserEscapeCommand, kInputChooserWindow},
      {kAboutBanner, kAboutWindow},           {kAboutOkButton, kAboutWindow},
      {kUninstallCheckBox, kUninstallWindow}, {kUninstallNextButton, kUninstallWindow},
  };
  for (const auto& named : kNamed) {
    const WindowControlRange* range = ControlRangeOf(named.window);
    ASSERT_NE(range, nullptr) << "window " << named.window;
    EXPECT_GE(named.control, range->first) << "control " << named.control;
    EXPECT_LE(named.control, range->last) << "control " << named.control;
  }
}

class WindowControlsTest : public MainWindowFixture {
 protected:
  // Every control that exists now lies in the range of the window it belongs to.
  void ExpectControlsInTheirRanges(const std::string& what) {
    int seen = 0;
    for (int control = 0; control < 1024; ++control) {
      if (!IsControl(control)) continue;
      ++seen;
      const int window = ControlWindow(control);
      const WindowControlRange* range = ControlRangeOf(window);
      ASSERT_NE(range, nullptr) << what << ": control " << control << " of window " << window;
      EXPECT_TRUE(control >= range->first && control <= range->last)
          << what << ": control " << control << " of window " << window;
    }
    EXPECT_GT(seen, 0) << what;
  }
};

TEST_F(WindowControlsTest, EachOpenWindowCreatesOnlyItsOwnNumbers) {
  ExpectControlsInTheirRanges("main window");
  const struct {
    const char* what;
    int window;
    void (*open)();
  } kWindows[] = {
      {"Preferences", kPreferencesWindow, &OpenPreferencesWindow},
      {"About", kAboutWindow, &OpenAboutWindow},
      {"custom converter", kCustomConverterWindow, &OpenCustomConverterWindow},
      {"input chooser", kInputChooserWindow, &OpenInputChooserWindow},
      {"uninstall prompt", kUninstallWindow, [] { OpenUninstallWindow(); }},
  };
  for (const auto& w : kWindows) {
    w.open();
    ASSERT_TRUE(IsWindowOpen(w.window)) << w.what;
    ExpectControlsInTheirRanges(w.what);
    CloseWindow(w.window);
  }
}

}  // namespace
