// Esc while a drop-down list is open closes the list only: the window's Esc shortcut (Cancel in
// the Preferences) must not fire as well.

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/open_list_keys.h"
#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/window_layer.h"
#include "window_events.h"

namespace {

constexpr int kWin = 60;
constexpr int kList = 61;
constexpr int kCancel = 62;

TEST(OpenListKeys, EscClosesAnOpenListAndFiresNoWindowShortcut) {
  ClearWindowEvents();
  ASSERT_TRUE(OpenWindow(kWin, 0, 0, 300, 100, "Dialog", 0));
  CreateComboBox(kList, {kWin, -1}, 10, 10, 200, 21);
  AddControlItem(kList, 0, "One");
  AddControlItem(kList, 1, "Two");
  AddShortcut(kWin, kKeyEscape, kCancel);
  KeepEscapeForOpenLists();
  ActivateWindow(kWin);

  ASSERT_TRUE(OpenComboList(kList));
  ASSERT_TRUE(IsComboListOpen(kList));
  ASSERT_TRUE(PressKeyInOpenPopup(kKeyEscape));
  EXPECT_TRUE(DrainWindowEvents().empty());
  EXPECT_FALSE(IsComboListOpen(kList));
  EXPECT_TRUE(IsWindowOpen(kWin));

  // With the list closed, Esc is the window's shortcut again.
  ASSERT_TRUE(PressKey(kWin, kKeyEscape));
  const std::vector<WindowEvent> events = DrainWindowEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, kEventCommand);
  EXPECT_EQ(events[0].source, kCancel);
  CloseWindow(kWin);
  ClearWindowEvents();
}

}  // namespace
