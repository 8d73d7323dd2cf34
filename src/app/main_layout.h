// Where the main window's controls go for a given inner size: the rows of labels and boxes stay
// anchored to the bottom of the content area and the Convert button to its right edge.
#pragma once

struct LayoutRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct MainWindowMetrics {
  int menuHeight = 0;
  int toolbarHeight = 0;
  int statusHeight = 0;
  int contentOffset = 0;  // always 0; kept because the layout counts with it
};

// Controls as created, inside the container; the layout moves them at once.
inline constexpr int kRowBase = 100;
inline constexpr int kMinWindowWidth = 510;
inline constexpr int kMinWindowHeight = 330;

// Only the coordinates the layout changes are meaningful; the rest keep their created values,
// which the struct carries so a caller can set whole rectangles.
struct MainLayout {
  LayoutRect container;
  LayoutRect fileList;
  int fileListColumnWidth = 0;
  LayoutRect folderLabel;
  LayoutRect folderBox;
  LayoutRect folderButton;
  LayoutRect formatLabel;
  LayoutRect formatBox;
  LayoutRect formatButton;
  LayoutRect convertButton;
};

// The rectangles as created (before the first layout), for a window of the given size.
MainLayout InitialMainLayout(int width, int height, const MainWindowMetrics& metrics);
// The rectangles after a size event of a window of inner size width x height.
MainLayout ComputeMainLayout(int width, int height, const MainWindowMetrics& metrics);

// Toolbar icon pixels for the "UI Size" setting: 0..4 -> 16, 24, 32, 48, 64; else 16.
int GetToolbarIconSize(int uiSize);
