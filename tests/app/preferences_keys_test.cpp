// Esc on an open drop-down list of the Preferences puts the list away and keeps the window with
// its edits; Esc on the window itself is still Cancel.

#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/open_list_keys.h"

#include "preferences_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace prefs_test;

TEST_F(PreferencesWindowTest, EscOnAnOpenListKeepsTheWindowAndItsEdits) {
  const AppSettings before = gSettings;
  Open();
  ASSERT_TRUE(Choose(20, 5));  // Check for Updates: Never
  ASSERT_TRUE(OpenComboList(20));
  ASSERT_TRUE(PressKeyInOpenPopup(kKeyEscape));
  LetWindowSystemRun(5);
  Pump();
  ASSERT_TRUE(IsWindowOpen(kPrefs));
  EXPECT_FALSE(IsComboListOpen(20));
  EXPECT_EQ(GetControlState(20), 5);

  ASSERT_TRUE(PressKey(kPrefs, kKeyEscape));
  LetWindowSystemRun(5);
  Pump();
  EXPECT_FALSE(IsWindowOpen(kPrefs));
  ExpectSameSettings(before, gSettings);
}

}  // namespace
