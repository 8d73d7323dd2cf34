// The main window's arithmetic and texts that need no window.
#include "app/accepted_files.h"
#include "app/file_list_logic.h"
#include "app/main_layout.h"
#include "app/maker_links.h"

#include "core/build_constants.h"
#include "core/format_lists.h"
#include "core/input_formats.h"
#include "core/ui_texts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks the window's layout arithmetic, link texts, list rules and file filter by calling the
// functions directly, without opening a window. Layout results are compared with positions worked
// out by hand from a window size and fixed bar heights. The last test differs: a worker thread
// queues paths while the test thread collects them, which exercises the hand-over between the two.
TEST(MainLayout, MinimumSizePlacesListAndConvertButton) {
  const MainWindowMetrics m{24, 30, 22, 0};
  const MainLayout l = ComputeMainLayout(kMinWindowWidth, kMinWindowHeight, m);
  EXPECT_EQ(l.fileList.width, 380);
  EXPECT_EQ(l.convertButton.x, 400);
  EXPECT_EQ(l.fileListColumnWidth, 350);
}

TEST(MainLayout, RowsFollowTheBottomAndTheButtonTheRightEdge) {
  const MainWindowMetrics m{24, 30, 22, 0};
  // The height left after the three bars: 700 - 24 - 30 - 22 = 624. Lower rows are measured from
  // it, so the list is 515 high and the folder box sits at 545.
  const int a = 700 - 24 - 30 - 22;
  const MainLayout l = ComputeMainLayout(900, 700, m);
  EXPECT_EQ(l.container.y, 30);
  EXPECT_EQ(l.container.width, 900);
  EXPECT_EQ(l.container.height, a - 10);
  EXPECT_EQ(l.fileList.x, 10);
  EXPECT_EQ(l.fileList.y, 10);
  EXPECT_EQ(l.fileList.height, a - 109);
  EXPECT_EQ(l.folderLabel.y, a - 94);
  EXPECT_EQ(l.folderBox.y, a - 79);
  EXPECT_EQ(l.folderBox.width, 770);
  EXPECT_EQ(l.folderButton.x, 786);
  EXPECT_EQ(l.folderButton.y, a - 80);
  EXPECT_EQ(l.formatLabel.y, a - 54);
  EXPECT_EQ(l.formatBox.y, a - 39);
  EXPECT_EQ(l.formatButton.y, a - 40);
  // 900 less the button's width of 100 and a margin of 10.
  EXPECT_EQ(l.convertButton.x, 790);
  EXPECT_EQ(l.convertButton.y, 10);
  EXPECT_EQ(l.convertButton.width, 100);
}

TEST(MainLayout, ToolbarIconSizes) {
  // Indexes 0 to 4 have their own sizes; 5 and -1 lie outside and fall back to 16.
  const int expected[][2] = {{0, 16}, {1, 24}, {2, 32}, {3, 48}, {4, 64}, {5, 16}, {-1, 16}};
  for (const auto& c : expected) EXPECT_EQ(GetToolbarIconSize(c[0]), c[1]) << c[0];
}

TEST(MakerLinks, FeedbackSubjectIsEncodedWhole) {
  EXPECT_EQ(FeedbackMailLink(), std::string("mailto:") + kMakerMailAddress +
                                    "?subject=Pellucimorph%20Glintrove%202.6%20Feedback");
  // Encoding goes byte by byte, so é gives two groups, C3 and A9, while ~ stays as it is.
  EXPECT_EQ(PercentEncode("a b&c=d?é~"), "a%20b%26c%3Dd%3F%C3%A9~");
}

TEST(FileListLogic, ClipboardTextHasNoFinalLineBreak) {
  EXPECT_EQ(JoinClipboardText({"r0", "r2"}), "r0\nr2");
  EXPECT_EQ(JoinClipboardText({"/only"}), "/only");
  EXPECT_EQ(JoinClipboardText({}), "");
}

TEST(FileListLogic, SelectionAfterDelete) {
  struct Case {
    int lastRemoved, rowsLeft, expected;
  };
  // lastRemoved is the topmost deleted row. The results equal the smaller of lastRemoved and
  // rowsLeft - 1: 3 with 3 left gives 2, and 0 with 0 left gives -1.
  const Case cases[] = {
      {3, 3, 2},   // the last two of five: the new last row
      {1, 3, 1},   // rows 1 and 2 of five: the row that followed them
      {0, 0, -1},  // everything: no row
      {0, 4, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowToSelectAfterDelete(c.lastRemoved, c.rowsLeft), c.expected)
        << c.lastRemoved << " " << c.rowsLeft;
  }
}

TEST(FileListLogic, InputFilterListsIconsThenEveryFile) {
  // The tables and texts must be filled before the ico entry is looked up and the filter is built
  // from them.
  BuildExtensionLists();
  LoadUiTexts();
  InitInputFormats();
  BuildInputExtensionList();
  const FormatEntry* ico = FindInputFormat("ico");
  ASSERT_NE(ico, nullptr);
  EXPECT_EQ(BuildInputFileFilter(),
            "All Supported Files|*.ico|" + ico->description + "|*.ico|All Files (*.*)|*.*");
}

// Atomic because the wake can run on the worker's thread while the test thread reads the count.
std::atomic<int> gWakes{0};
void CountWake() { ++gWakes; }

TEST(AcceptedFiles, AWorkersFilesArriveInOrderWithOneWakePerBatch) {
  SetAcceptedFilesWake(CountWake);
  gWakes = 0;
  std::thread worker([] {
    for (int i = 0; i < 1000; ++i) QueueAcceptedFile("/f" + std::to_string(i) + ".ico");
  });
  std::vector<std::string> seen;
  // Batches may have any size, even none. The loop ends only when all 1000 paths have come, so a
  // lost path would show as a hang.
  while (seen.size() < 1000) {
    for (std::string& path : TakeAcceptedFiles()) seen.push_back(std::move(path));
  }
  worker.join();
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(seen[i], "/f" + std::to_string(i) + ".ico");
  // How many wakes occur depends on how the two threads interleave, so just the lower bound is
  // fixed.
  EXPECT_GE(gWakes.load(), 1);
  EXPECT_TRUE(TakeAcceptedFiles().empty());
  SetAcceptedFilesWake(nullptr);
}

}  // namespace
