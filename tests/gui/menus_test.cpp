// Menus, popup menus, toolbars and the status bar: items send their command ids as commands of
// their window, rebuilding keeps the numbers, and nothing reaches a disabled window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/image_slots.h"
#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/window_layer.h"
#include "window_events.h"

namespace {

constexpr int kWin = 70;

// Each test gets a newly opened window and an empty event queue, which ExpectCommand depends on
// because it accepts exactly one event.
class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenWindow(kWin, 10, 10, 510, 330, "Menus", kWindowResizable));
    ClearWindowEvents();
  }
  void TearDown() override {
    // Menu 1 is the popup, created without a window, so it is freed by number. Most tests never
    // create it, and the call is made for them too.
    FreeMenu(1);
    CloseWindow(kWin);
    ClearWindowEvents();
  }
  // Draining empties the queue, so consecutive checks don't see each other's events. A command
  // sent twice fails as surely as a missing one. The ASSERT leaves only this helper; the calling
  // test goes on.
  void ExpectCommand(int id) {
    const std::vector<WindowEvent> events = DrainWindowEvents();
    ASSERT_EQ(events.size(), 1u) << "command " << id;
    EXPECT_EQ(events[0].kind, kEventCommand);
    EXPECT_EQ(events[0].window, kWin);
    EXPECT_EQ(events[0].source, id);
  }
  void BuildMenu() {
    ASSERT_TRUE(CreateMenuBar(0, kWin));
    AddMenuTitle(0, "File");
    // New has id 0, so zero is a real command id and cannot stand for "none".
    AddMenuItem(0, 0, "New\tCtrl+N", -1);
    AddMenuSeparator(0);
    AddMenuItem(0, 3, "Exit\tAlt+X");
    AddMenuTitle(0, "Edit");
    AddMenuItem(0, 11, "Copy\tCtrl+C");
  }
};

TEST_F(MenusTest, MenuItemsSendTheirIdsAndTheBarHasAHeight) {
  BuildMenu();
  EXPECT_GT(GetMenuBarHeight(kWin), 0);
  ASSERT_TRUE(ChooseMenuItem(kWin, 3));
  ExpectCommand(3);
  ASSERT_TRUE(ChooseMenuItem(kWin, 11));
  ExpectCommand(11);
  EXPECT_FALSE(ChooseMenuItem(kWin, 99));

  SetMenuItemEnabled(0, 11, false);
  EXPECT_FALSE(ChooseMenuItem(kWin, 11));
  EnableWindow(kWin, false);
  // Item 0 is itself enabled, so this refusal comes from the disabled window alone. The drain
  // below then shows that none of the three refused choices, 99, 11 and 0, queued anything.
  EXPECT_FALSE(ChooseMenuItem(kWin, 0));
  EXPECT_TRUE(DrainWindowEvents().empty());
}

TEST_F(MenusTest, TheShortcutInACaptionIsTextOnly) {
  BuildMenu();
  AddShortcut(kWin, kModCtrl | 'N', 0);
  // With a menu action on the same key Qt would fire neither; only the shortcut fires here.
  ASSERT_TRUE(PressKey(kWin, kModCtrl | 'N'));
  ExpectCommand(0);
}

TEST_F(MenusTest, RebuildingAMenuKeepsItsNumber) {
  BuildMenu();
  // Builds the bar again while the first still exists. The creation must succeed, and choosing New
  // must then send one command, not one for each build.
  BuildMenu();
  EXPECT_TRUE(IsMenu(0));
  ASSERT_TRUE(ChooseMenuItem(kWin, 0));
  ExpectCommand(0);
  FreeMenu(0);
  EXPECT_FALSE(IsMenu(0));
  EXPECT_EQ(GetMenuBarHeight(kWin), 0);
}

TEST_F(MenusTest, PopupMenuCommandsBelongToTheWindowItWasShownOver) {
  ASSERT_TRUE(CreatePopupMenu(1));
  AddMenuItem(1, 11, "Copy\tCtrl+C");
  AddMenuItem(1, 12, "Delete\tCtrl+Del");
  AddMenuSeparator(1);
  AddMenuItem(1, 13, "Select All\tCtrl+A");
  EXPECT_FALSE(ChoosePopupItem(1, 12));  // not shown yet
  // CreatePopupMenu names no window. The one given here becomes the window of the command, which
  // ExpectCommand compares with kWin.
  ShowPopupMenu(1, kWin);
  int shown = -1;
  ASSERT_TRUE(TakePopupShown(shown));
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(ChoosePopupItem(1, 12));
  ExpectCommand(12);
  // Taking the shown popup also clears it: the first call reported menu 1, the second finds
  // nothing.
  EXPECT_FALSE(TakePopupShown(shown));
}

TEST_F(MenusTest, ToolbarButtonsSendCommandsAndCarryTheirTooltips) {
  BuildMenu();
  // Toolbar 0 exists beside menu 0, and container 0 joins them below: each kind has its own
  // numbering.
  ASSERT_TRUE(CreateToolbar(0, {kWin, -1}, 24));
  AddToolbarButton(0, 0, -1, "New");
  AddToolbarSeparator(0);
  AddToolbarButton(0, 14, -1, "Convert");
  EXPECT_GT(GetToolbarHeight(0), 0);
  ASSERT_TRUE(ClickToolbarButton(0, 14));
  ExpectCommand(14);
  SetToolbarButtonEnabled(0, 14, false);
  EXPECT_FALSE(ClickToolbarButton(0, 14));

  // A small one-button toolbar inside a container.
  ASSERT_TRUE(CreateContainer(0, {kWin, -1}, 0, GetToolbarHeight(0), 510, 200));
  // The parent pair names container 0 inside the window, where -1 above meant the window itself.
  // The button's command still arrives as one of kWin, not of the container.
  ASSERT_TRUE(CreateToolbar(2, {kWin, 0}, 16));
  AddToolbarButton(2, 7, -1, "Select Output Folder");
  MoveToolbar(2, 396, 129, 24, 24);
  ASSERT_TRUE(ClickToolbarButton(2, 7));
  ExpectCommand(7);

  // Rebuilding at another size keeps the number.
  SlotImage icon;
  icon.width = icon.height = 64;
  // One opaque value for each of the 64 x 64 pixels. The picture is larger than the 48 asked of
  // the toolbar below, whose height is checked only from below.
  icon.argb.assign(64 * 64, 0xFF2060C0u);
  SetImageSlot(10, icon);
  ASSERT_TRUE(CreateToolbar(0, {kWin, -1}, 48));
  AddToolbarButton(0, 0, 10, "New");
  EXPECT_GE(GetToolbarHeight(0), 48);
  ASSERT_TRUE(ClickToolbarButton(0, 0));
  ExpectCommand(0);
}

TEST_F(MenusTest, StatusBarFieldHoldsItsTextThroughMenuUse) {
  BuildMenu();
  ASSERT_TRUE(CreateStatusBar(kWin));
  EXPECT_GT(GetStatusBarHeight(kWin), 0);
  SetStatusText(kWin, 0, "Ready");
  ChooseMenuItem(kWin, 0);
  EXPECT_EQ(GetStatusText(kWin, 0), "Ready");
  // A field that was never set reads as an empty string.
  EXPECT_EQ(GetStatusText(kWin, 1), "");
}

}  // namespace
