// What a window's menu bar and tool buttons show, read back from the widgets, for tests that check
// captions, separators, icons and tooltips as a user sees them.
#pragma once

#include <string>
#include <vector>

struct MenuEntryView {
  std::string title;    // the drop-down's title
  std::string caption;  // empty for a separator
  bool separator = false;
  bool hasIcon = false;
};
// Every entry of the window's menu bar, drop-down by drop-down, in order.
std::vector<MenuEntryView> ViewMenuBar(int window);

struct ToolButtonView {
  std::string tooltip;
  bool hasIcon = false;
  bool inMainToolbar = false;  // false: a one-button toolbar inside the window
  bool separatorBefore = false;
  int width = 0;
  int height = 0;
};
// The window's tool buttons: the main toolbar's in order, then the others.
std::vector<ToolButtonView> ViewToolButtons(int window);

// The pixel sizes of the icon the window shows (its own or the program's), smallest first; empty
// when it has none or the window is not open.
std::vector<int> WindowIconSizes(int window);

// Whether a combo box's text area, as its style lays it out at the box's present size, holds
// every item's text (and picture) whole; false for anything but a combo box.
bool ComboShowsItemsWhole(int control);
