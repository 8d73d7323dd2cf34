/*
 * Computes the rectangles of the main window's controls with plain arithmetic and touches no
 * window. ComputeMainLayout starts from InitialMainLayout and overwrites only what depends on the
 * window's size, so a number changed in the first function can show through in the second.
 */
#include "app/main_layout.h"

MainLayout InitialMainLayout(int width, int height, const MainWindowMetrics& metrics) {
  MainLayout l;
  l.container = {0, metrics.toolbarHeight, width, height - 130};
  l.fileList = {10, 10, 380, kRowBase};
  l.fileListColumnWidth = 290;
  l.folderLabel = {10, kRowBase + 15, 380, 20};
  l.folderBox = {10, kRowBase + 30, 380, 21};
  l.folderButton = {396, kRowBase + 29, 24, 24};
  l.formatLabel = {10, kRowBase + 55, 380, 20};
  l.formatBox = {10, kRowBase + 70, 380, 21};
  l.formatButton = {396, kRowBase + 69, 24, 24};
  l.convertButton = {400, 10, 100, 100};
  return l;
}

MainLayout ComputeMainLayout(int width, int height, const MainWindowMetrics& metrics) {
  MainLayout l = InitialMainLayout(width, height, metrics);
  const int w = width;
  // The height left between the bars. With height 400 and bars of 20, 40 and 20, a is 320: the
  // list ends at 10 + 211 = 221, 5 above the folder label at 226.
  const int a = height - metrics.menuHeight - metrics.toolbarHeight - metrics.statusHeight;
  l.container.y = metrics.toolbarHeight + metrics.contentOffset;
  l.container.width = w;
  l.container.height = a - 10;
  l.fileList.width = w - 130;
  l.fileList.height = a - 109;
  l.fileListColumnWidth = w - 160;
  l.folderLabel.y = a - 94;
  l.folderBox.y = a - 79;
  l.folderBox.width = w - 130;
  l.folderButton = {w - 114, a - 80, 24, 24};
  l.formatLabel.y = a - 54;
  l.formatBox.y = a - 39;
  l.formatBox.width = w - 130;
  l.formatButton = {w - 114, a - 40, 24, 24};
  l.convertButton.x = w - 110;
  return l;
}

int GetToolbarIconSize(int uiSize) {
  static constexpr int kPixels[] = {16, 24, 32, 48, 64};
  // The range test comes before the lookup, so -1 or 5 gives 16 instead of reading outside the
  // table.
  return uiSize >= 0 && uiSize < 5 ? kPixels[uiSize] : 16;
}
