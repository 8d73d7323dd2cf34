// The file-list commands and the input chooser, driven offscreen with queued dialog answers.
#include "app/file_list_commands.h"

#include "app/main_loop.h"
#include "app/main_window.h"
#include "app/themes.h"
#include "app/window_numbers.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/icon_maps.h"
#include "core/input_file_map.h"
#include "core/input_files.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/ui_texts.h"
#include "platform/file_system.h"
#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/window_layer.h"

#include "app/dialog_answers.h"
#include "main_window_fixture.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Drives the add, delete, copy, select-all and folder commands through the offscreen main window
// and compares the rows it shows with the paths held in InputFileMap. Rows come from AddRows or
// from a dialog whose answer was queued beforehand; a test then acts by key, menu or direct call
// and uses Pump to let queued events take effect. An answer has to be queued before the command
// that opens its dialog, since the dialog takes it from the queue. Rows and Queue read the same
// paths from two places, and a delete must keep both in step.
class FileListCommandsTest : public MainWindowFixture {
 protected:
  // The chooser is closed before the base class closes the main window under it. The answer count
  // comes last: a value above 0 means a dialog the test expected never opened.
  void TearDown() override {
    SetInputFileAcceptedHook(nullptr);
    CloseWindow(kInputChooserWindow);
    MainWindowFixture::TearDown();
    EXPECT_EQ(QueuedDialogAnswers(), 0);
  }

  // The default content is not empty because a zero-byte .ico is refused as input. EXPECT is used
  // since a gtest ASSERT cannot stand in a function that returns a value.
  std::string File(const std::string& name, const std::string& content = "icon") {
    const std::string path = temp_.File(name);
    EXPECT_TRUE(testutil::WriteFileText(path, content));
    return path;
  }

  // Rows r0..r(n-1), each a queued file.
  std::vector<std::string> AddRows(int n) {
    std::vector<std::string> rows;
    for (int i = 0; i < n; ++i) {
      rows.push_back(File("r" + std::to_string(i) + ".ico"));
      EXPECT_TRUE(AddInputFile(rows.back()));
    }
    // Handles the work and events the additions left behind, so tests start from a settled list.
    Pump();
    return rows;
  }

  // The first row replaces the selection and the others extend it. An ASSERT that fails here
  // leaves only this helper, not the calling test.
  void Select(const std::vector<int>& rows) {
    ASSERT_FALSE(rows.empty());
    ASSERT_TRUE(ChooseItem(kFileList, rows[0]));
    for (size_t i = 1; i < rows.size(); ++i) ASSERT_TRUE(ChooseMoreItems(kFileList, rows[i]));
    Pump();
  }

  // Row indexes in ascending order, whatever order they were selected in; empty when nothing is
  // selected.
  std::vector<int> SelectedRows() {
    std::vector<int> rows;
    for (int i = 0, n = CountControlItems(kFileList); i < n; ++i) {
      if (GetControlItemState(kFileList, i)) rows.push_back(i);
    }
    return rows;
  }

  std::vector<std::string> Queue() {
    std::vector<std::string> paths;
    InputFileMap.ForEach([&](const std::string& path, const InputFileEntry&) { paths.push_back(path); });
    return paths;
  }

  // An empty vector becomes a cancel in PathsAnswer.
  static void QueueFiles(std::vector<std::string> files) {
    QueueDialogAnswer(PathsAnswer(kDialogOpenFile, std::move(files)));
  }
  // An empty folder is a cancel.
  static void QueueFolder(const std::string& folder) {
    std::vector<std::string> chosen;
    // A vector holding one empty string would still count as a chosen path, so for a cancel the
    // vector itself must stay empty.
    if (!folder.empty()) chosen.push_back(folder);
    QueueDialogAnswer(PathsAnswer(kDialogFolder, chosen));
  }

};

TEST_F(FileListCommandsTest, DeleteLeavesTheExpectedRowSelected) {
  struct Case {
    std::vector<int> selected;
    std::vector<int> left;  // indexes of the original rows
    int selectedAfter;
  };
  // With five rows, removing 1 and 2 moves r3 up to row 1, which is then selected. Removing 3 and
  // 4 leaves no row 3, so the new last row, 2, is taken. An emptied list has nothing to select,
  // written as -1.
  const Case cases[] = {
      {{3, 4}, {0, 1, 2}, 2},
      {{1, 2}, {0, 3, 4}, 1},
      {{0}, {1, 2, 3, 4}, 0},
      {{0, 1, 2, 3, 4}, {}, -1},
  };
  for (const Case& c : cases) {
    // Each case adds the same five paths, and a path still queued would not be added again, so the
    // list must be emptied first.
    ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdNew));
    Pump();
    const std::vector<std::string> rows = AddRows(5);
    Select(c.selected);
    // The shortcut works here because Select has already caused a list event, which is what
    // registers the edit shortcuts.
    ASSERT_TRUE(PressKey(kMainWindow, kModCtrl | kKeyDelete));
    Pump();
    std::vector<std::string> expected;
    for (int i : c.left) expected.push_back(rows[static_cast<size_t>(i)]);
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Queue(), expected);
    // The -1 case is compared with an empty vector, as SelectedRows never returns a negative
    // index.
    EXPECT_EQ(SelectedRows(), c.selectedAfter < 0 ? std::vector<int>{} : std::vector<int>{c.selectedAfter});
  }
}

TEST_F(FileListCommandsTest, DeletingManyRowsKeepsTheOthersInOrder) {
  const std::vector<std::string> rows = AddRows(40);
  std::vector<int> selected;
  // Rows 1 to 38 go, so just the first and the last of the forty stay.
  for (int i = 1; i < 39; ++i) selected.push_back(i);
  Select(selected);
  DeleteSelectedFiles();
  EXPECT_EQ(Rows(), (std::vector<std::string>{rows[0], rows[39]}));
  EXPECT_EQ(Queue(), (std::vector<std::string>{rows[0], rows[39]}));
  // The topmost removed row was 1 and two rows are left, so the selection lands on row 1, the
  // former r39.
  EXPECT_EQ(SelectedRows(), std::vector<int>{1});
}

TEST_F(FileListCommandsTest, DeleteWithNothingSelectedChangesNothing) {
  const std::vector<std::string> rows = AddRows(3);
  // With the list active, the missing selection is the one reason left for the delete to do
  // nothing.
  SetActiveControl(kFileList);
  DeleteSelectedFiles();
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(Queue(), rows);
  EXPECT_TRUE(SelectedRows().empty());
}

TEST_F(FileListCommandsTest, DeleteRemovesAFileWhoseNameIsNotUtf8) {
  // The bytes FF and FE never occur in UTF-8. The row must give them back unchanged, and the
  // delete must find the map entry under the same bytes.
  const std::string odd = File("bad\xff\xfe.ico");
  ASSERT_TRUE(AddInputFile(odd));
  Pump();
  ASSERT_EQ(Rows(), std::vector<std::string>{odd});
  Select({0});
  DeleteSelectedFiles();
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(InputFileMap.Empty());
}

TEST_F(FileListCommandsTest, CopyJoinsSelectedRowsWithLineFeeds) {
  const std::vector<std::string> rows = AddRows(3);
  // A marker text: if the copy with no selection wrote even an empty string, the comparison below
  // would fail.
  SetClipboardText("before");
  SetActiveControl(kFileList);
  CopySelectedFiles();
  EXPECT_EQ(GetClipboardText(), "before");

  Select({0, 2});
  ASSERT_TRUE(PressKey(kMainWindow, kModCtrl | 'C'));
  Pump();
  EXPECT_EQ(GetClipboardText(), rows[0] + "\n" + rows[2]);
}

TEST_F(FileListCommandsTest, CopyKeyBeforeAnyListEventCopiesNothing) {
  // Rows added without a list event: the edit shortcuts are not registered yet, and the list
  // has a current row (its focus frame) but no selected one.
  AddRows(2);
  // Going to another control and back makes the list active anew after its rows exist, without a
  // row being chosen.
  SetActiveControl(kOutputFormatBox);
  SetActiveControl(kFileList);
  Pump();
  SetClipboardText("before");
  ASSERT_TRUE(PressKey(kMainWindow, kModCtrl | 'C'));
  Pump();
  EXPECT_EQ(GetClipboardText(), "before");
}

TEST_F(FileListCommandsTest, EditCommandsActOnlyWhileTheListIsActive) {
  AddRows(3);
  Select({1});
  // Many list events: each registers the edit shortcuts again, which replaces them.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(ChooseItem(kFileList, i % 3));
  // The loop ends with i = 29, so row 2 (29 % 3) is the one left selected.
  Pump();
  // The menu still accepts both commands while the format box is active; the unchanged rows and
  // the single selected row show that they had no effect on the list.
  SetActiveControl(kOutputFormatBox);
  ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdSelectAll));
  ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdDelete));
  Pump();
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_EQ(SelectedRows().size(), 1u);

  SetActiveControl(kFileList);
  ASSERT_TRUE(PressKey(kMainWindow, kModCtrl | 'A'));
  Pump();
  EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
}

TEST_F(FileListCommandsTest, ChosenFilesAreAddedOnceInOrder) {
  const std::string a = File("a.ico");
  const std::string x = File("x.txt");
  const std::string b = File("B.ICO");
  const std::string empty = File("empty.ico", "");
  // The dialog is expected to start at this path, and the field is expected to be empty after the
  // files were taken.
  gJob.currentFile = a;
  // Of the five paths two are added: the second a.ico is a duplicate, x.txt is no icon and
  // empty.ico has no bytes. B.ICO passes, so the extension is matched without regard to case.
  QueueFiles({a, a, x, b, empty});
  EXPECT_TRUE(SelectInputFiles());
  Pump();
  EXPECT_EQ(Rows(), (std::vector<std::string>{a, b}));
  std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Select Input Files");
  EXPECT_TRUE(asked[0].multiple);
  EXPECT_EQ(asked[0].path, a);
  EXPECT_EQ(asked[0].filterIndex, 0);
  // rfind with position 0 looks at the start alone, so this checks how the filter begins.
  EXPECT_EQ(asked[0].filter.rfind("All Supported Files|*.ico|", 0), 0u) << asked[0].filter;
  EXPECT_EQ(gJob.currentFile, "");

  // The same files again add nothing; a cancel adds nothing either.
  QueueFiles({a, b});
  EXPECT_FALSE(SelectInputFiles());
  QueueFiles({});
  EXPECT_FALSE(SelectInputFiles());
  EXPECT_EQ(Rows().size(), 2u);
  // The last request belongs to the cancelled dialog, which had no current file to start from.
  EXPECT_EQ(TakeDialogRequests().back().path, "");
}

TEST_F(FileListCommandsTest, FirstAcceptedFileSetsTheOutputFolder) {
  const std::string a = File("a.ico");
  QueueFiles({a});
  EXPECT_TRUE(SelectInputFiles());
  Pump();
  EXPECT_EQ(GetControlText(kOutputFolderBox), temp_.path());
  EXPECT_EQ(gJob.outputFolder, temp_.path());
  // The newest folder stands first in the list, so comparing the beginning is enough.
  EXPECT_EQ(gSettings.recentOutFolders.substr(0, temp_.path().size()), temp_.path());

  // The second file comes from another folder: an output folder that is already set must not
  // follow it.
  testutil::TempDir other;
  const std::string b = other.File("b.ico");
  ASSERT_TRUE(testutil::WriteFileText(b, "icon"));
  QueueFiles({b});
  EXPECT_TRUE(SelectInputFiles());
  Pump();
  EXPECT_EQ(gJob.outputFolder, temp_.path());
}

TEST_F(FileListCommandsTest, InputFolderDialogImportsTheTree) {
  const std::string folder = temp_.path() + "in/";
  ASSERT_TRUE(MakeFolder(folder));
  ASSERT_TRUE(MakeFolder(folder + "sub/"));
  // Both folders must exist before File can write into them. The order is also the expected row
  // order, the folder's own icon before the one in sub.
  const std::vector<std::string> files = {File("in/a.ico"), File("in/sub/b.ico")};
  QueueFolder(folder);
  EXPECT_TRUE(SelectInputFolder());
  Pump();
  EXPECT_EQ(Rows(), files);
  EXPECT_EQ(gJob.inputFolder, folder);
  // The output folder becomes the chosen root, although b.ico lies deeper.
  EXPECT_EQ(GetControlText(kOutputFolderBox), folder);
  EXPECT_EQ(TakeDialogRequests().at(0).title, "Select Input Folder");

  // A cancel imports nothing; the next dialog starts at the input folder.
  QueueFolder("");
  EXPECT_FALSE(SelectInputFolder());
  // The earlier request was already taken, so index 0 is the cancelled dialog, and its path shows
  // that the input folder was kept.
  EXPECT_EQ(TakeDialogRequests().at(0).path, folder);
}

TEST_F(FileListCommandsTest, OutputFolderDialog) {
  testutil::TempDir chosen;
  // An older entry shows that the new folder is put in front of it, with a tab between them.
  gSettings.recentOutFolders = "/old/";
  QueueFolder(chosen.path());
  SelectOutputFolder();
  EXPECT_EQ(gJob.outputFolder, chosen.path());
  EXPECT_EQ(GetControlText(kOutputFolderBox), chosen.path());
  EXPECT_EQ(gSettings.recentOutFolders, chosen.path() + "\t/old/");
  EXPECT_EQ(TakeDialogRequests().at(0).title, "Select Output Folder");
  // Empties the event queue, so the events counted after the cancel come from that second call.
  Pump();

  // A cancel changes nothing; the next dialog starts at the folder shown.
  QueueFolder("");
  SelectOutputFolder();
  EXPECT_EQ(gJob.outputFolder, chosen.path());
  EXPECT_EQ(TakeDialogRequests().at(0).path, chosen.path());
  EXPECT_GT(PendingWindowEvents(), 0);  // the relayout
  Pump();
}

TEST_F(FileListCommandsTest, InputChooserOpensOverADisabledMainWindowAndCloses) {
  ASSERT_TRUE(ClickToolbarButton(kMainToolbar, kCmdSelectInputFiles));
  Pump();
  ASSERT_TRUE(IsWindowVisible(kInputChooserWindow));
  EXPECT_FALSE(IsWindowEnabled(kMainWindow));
  EXPECT_EQ(GetWindowTitle(kInputChooserWindow), "Add Input Files...");
  ASSERT_TRUE(PressKey(kInputChooserWindow, kKeyEscape));
  Pump();
  EXPECT_FALSE(IsWindowOpen(kInputChooserWindow));
  EXPECT_TRUE(IsWindowEnabled(kMainWindow));

  // A double click in the list opens it too; the files button runs the open dialog.
  const std::string a = File("a.ico");
  // The list has no rows yet, since a.ico is only on disk; -1 stands for a double click that hits
  // no row.
  ASSERT_TRUE(DoubleClickControl(kFileList, -1));
  Pump();
  ASSERT_TRUE(IsWindowOpen(kInputChooserWindow));
  // Must be queued before the click, because the files button opens the dialog.
  QueueFiles({a});
  ASSERT_TRUE(ClickControl(364));
  Pump();
  EXPECT_FALSE(IsWindowOpen(kInputChooserWindow));
  EXPECT_TRUE(IsWindowEnabled(kMainWindow));
  EXPECT_EQ(Rows(), std::vector<std::string>{a});

  ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdSelectInputFiles));
  Pump();
  // The third way out, after Esc and the files button. Each has to enable the main window again,
  // or the user could not go on working in it.
  ASSERT_TRUE(CloseWindowAsUser(kInputChooserWindow));
  Pump();
  EXPECT_FALSE(IsWindowOpen(kInputChooserWindow));
  EXPECT_TRUE(IsWindowEnabled(kMainWindow));
}

}  // namespace
