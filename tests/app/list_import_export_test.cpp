// File > Import and File > Export with their progress windows: exact list bytes, the overwrite
// question, failures, the stop question at an exact item and the end texts.
#include "app/list_import_export.h"

#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>

#include "conversion_fixture.h"

namespace {

// Runs list export, list import and folder import to their end and checks the dialogs asked, the
// bytes written, the rows added and the status text. The run function returns only when its work
// is over, so a test cannot act in between; ProgressDriver does that from the wait hook, which
// must be installed before the run starts. For a stop at an exact item the driver holds the worker
// and releases one item at a time. Dialog answers are queued in the order the dialogs will appear.
const char kFilter[] = "Text Files|*.txt;*.lst|All Files (*.*)|*.*";

// Acts as the user while a progress window runs: steps a held worker one item at a time once
// the bar shows the item before, answers the stop question after a given number of items, and
// notes what the window and the main window looked like.
struct ProgressDriver {
  // The window and its bar must be set before Install, since Act returns at once while the window
  // is not open.
  int window = 0;
  int bar = 0;
  bool stepping = false;
  // Begun starts at 0 and only grows, so -1 means the question is never asked.
  int stopAt = -1;
  int answer = kAnswerYes;
  bool useEscape = false;  // Esc instead of the close box

  // Items released to the held worker so far; it stays 0 in a run without stepping.
  int begun = 0;
  bool asked = false;
  bool opened = false;
  bool mainEnabledWhileOpen = false;
  // The bar's upper end as last read; -1 means the window was never seen open.
  int maximum = -1;
  std::string endStatus;
  // Holds a real time only once endStatus is no longer empty.
  std::chrono::steady_clock::time_point endSeen;

  // The worker is held before the run begins, or it could pass items before the first look. The
  // hook keeps a pointer to this driver, which must therefore stay alive and in place while the
  // hook can be called.
  void Install() {
    if (stepping) HoldWorker();
    SetWaitHook([this](int) { Act(); });
  }

  void Act() {
    if (!IsWindowOpen(window)) return;
    opened = true;
    // Once set it stays set, so a single moment with the main window enabled is enough to be
    // noticed.
    if (IsWindowEnabled(kMainWindow)) mainEnabledWhileOpen = true;
    int minimum = 0;
    GetControlRange(bar, minimum, maximum);
    const std::string status = GetStatusText(kMainWindow, 0);
    // Keeps the first end text and the time it appeared; later looks leave both alone.
    if (endStatus.empty() && (status.rfind("Import", 0) == 0 || status.rfind("Export", 0) == 0)) {
      endStatus = status;
      endSeen = std::chrono::steady_clock::now();
    }
    // A worker held before item n + 1 has arrived n + 1 times after n releases. With stopAt 2 the
    // driver steps at arrivals 1 and 2 and asks at arrival 3.
    if (!stepping || asked || WorkerGateArrivals() != begun + 1) return;
    // The bar may lag behind the worker. Waiting until it shows the released items makes the
    // question come at a settled count.
    if (GetControlState(bar) != begun) return;
    if (begun == stopAt) {
      // Set before the call, so that an Act reached while the question is open returns above
      // instead of asking twice. The driver releases no items after this point.
      asked = true;
      AskToStop(window, answer, useEscape);
      return;
    }
    StepWorker();
    ++begun;
  }
};

// The user's stop: the question is asked once this many items have begun, and answered so.
struct StopAt {
  int items;
  int answer = kAnswerYes;
  bool useEscape = false;
};

class ListImportExportTest : public DesktopRunTest {
 protected:
  enum class Run { Export, Import, FolderImport };

  // When the target is a list with content, the answer to the overwrite question has to be queued
  // after this one.
  static void QueueSaveAnswer(const std::string& name) {
    QueueDialogAnswer(PathsAnswer(kDialogSaveFile, {name}));
  }
  static void QueueOpenAnswer(const std::string& name) { QueueDialogAnswer(FileAnswer(name)); }

  // A driver watching the run's progress window from now on; with a stop it also holds the
  // worker and lets one item begin at a time.
  ProgressDriver& Watch(Run run, std::optional<StopAt> stop = std::nullopt) {
    auto driver = std::make_unique<ProgressDriver>();
    switch (run) {
      case Run::Export: driver->window = kListExportWindow, driver->bar = kListExportBar; break;
      case Run::Import: driver->window = kListImportWindow, driver->bar = kListImportBar; break;
      case Run::FolderImport: driver->window = kFolderImportWindow, driver->bar = kFolderImportBar; break;
    }
    if (stop) {
      driver->stepping = true;
      driver->stopAt = stop->items;
      driver->answer = stop->answer;
      driver->useEscape = stop->useEscape;
    }
    drivers_.push_back(std::move(driver));
    drivers_.back()->Install();
    return *drivers_.back();
  }

  // A list file naming `count` fresh icons, one a line; the icons are returned in their order.
  std::vector<std::string> WriteIconList(const std::string& name, int count, const char* lineEnd) {
    std::vector<std::string> icons;
    std::string data;
    for (int i = 0; i < count; ++i) {
      icons.push_back(Icon("in/" + std::to_string(i) + ".ico"));
      data += icons.back() + lineEnd;
    }
    EXPECT_TRUE(WriteWholeFile(root_ + name, data));
    return icons;
  }

 private:
  std::vector<std::unique_ptr<ProgressDriver>> drivers_;  // a driver's hook points at it
};

TEST_F(ListImportExportTest, ExportOfAnEmptyListOnlyWarns) {
  // Answers the warning itself; the single request recorded below shows that no save dialog
  // followed it.
  QueueAnswer(kAnswerOk);
  EXPECT_FALSE(ExportInputFiles());
  const std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, kDialogMessage);
  EXPECT_EQ(asked[0].text, "No input file(s) found. Please, add valid file(s) and try again!");
}

TEST_F(ListImportExportTest, ExportWritesTheRowsExactBytesAndAddsTxt) {
  Queue({"/t/a.ico", "/t/\xC3\xA9.ico", "/t/\xFF.ico"});
  gJob.currentFile = root_ + "lists/earlier.txt";
  QueueSaveAnswer(root_ + "saved");
  const ProgressDriver& run = Watch(Run::Export);
  EXPECT_TRUE(ExportInputFiles());
  const auto returned = std::chrono::steady_clock::now();

  const std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, kDialogSaveFile);
  EXPECT_EQ(asked[0].title, "Export Input Files");
  EXPECT_EQ(asked[0].path, root_ + "lists/list.txt");
  EXPECT_EQ(asked[0].filter, kFilter);
  EXPECT_EQ(asked[0].filterIndex, 0);

  EXPECT_EQ(testutil::ReadFileText(root_ + "saved.txt"),
            std::string("\xEF\xBB\xBF/t/a.ico\r\n/t/\xC3\xA9.ico\r\n/t/\xFF.ico\r\n"));
  EXPECT_FALSE(PathExists(root_ + "saved"));
  EXPECT_EQ(gJob.currentFile, root_ + "saved.txt");
  EXPECT_EQ(Status(), "Export complete, entries saved: 3");
  EXPECT_EQ(run.endStatus, Status());
  EXPECT_EQ(run.maximum, 3);
  EXPECT_FALSE(run.mainEnabledWhileOpen);
  EXPECT_GE(returned - run.endSeen, std::chrono::milliseconds(650));
  EXPECT_FALSE(IsWindowOpen(kListExportWindow));
  EXPECT_TRUE(IsWindowEnabled(kMainWindow));
}

TEST_F(ListImportExportTest, AnExistingListIsReplacedOnlyAfterYes) {
  Queue({"/t/new.ico"});
  const std::string old = "\xEF\xBB\xBF/t/old.ico\r\n";
  const std::string target = root_ + "l.txt";
  ASSERT_TRUE(WriteWholeFile(target, old));

  // The save dialog comes first and the overwrite question second, so their answers are queued in
  // that order.
  QueueSaveAnswer(target);
  QueueAnswer(kAnswerNo);
  EXPECT_FALSE(ExportInputFiles());
  std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].title, "Warning");
  EXPECT_EQ(asked[1].text, "The file already exist. Do you want to overwrite it?");
  EXPECT_EQ(asked[1].flags, kBoxYesNo | kBoxIconWarning);
  EXPECT_EQ(testutil::ReadFileText(target), old);

  QueueSaveAnswer(target);
  QueueAnswer(kAnswerYes);
  EXPECT_TRUE(ExportInputFiles());
  EXPECT_EQ(testutil::ReadFileText(target), std::string("\xEF\xBB\xBF/t/new.ico\r\n"));

  // An empty file is no list to lose: no question.
  ASSERT_TRUE(WriteWholeFile(target, ""));
  // Throws away the requests of the run answered with yes, so the count below belongs to the last
  // export alone.
  TakeDialogRequests();
  QueueSaveAnswer(target);
  EXPECT_TRUE(ExportInputFiles());
  EXPECT_EQ(TakeDialogRequests().size(), 1u);
}

TEST_F(ListImportExportTest, AListThatCannotBeWrittenEndsAsStopped) {
  Queue({"/t/a.ico"});
  QueueSaveAnswer(root_ + "no/such/folder/list.txt");
  // True although nothing was written: the result tells that the export was run, and the status
  // text tells how it ended.
  EXPECT_TRUE(ExportInputFiles());
  EXPECT_EQ(Status(), "Export stopped");
}

TEST_F(ListImportExportTest, YesToTheExportQuestionKeepsTheRowsWrittenSoFar) {
  Queue({"/t/1.ico", "/t/2.ico", "/t/3.ico", "/t/4.ico", "/t/5.ico"});
  QueueSaveAnswer(root_ + "part.txt");
  const ProgressDriver& run = Watch(Run::Export, StopAt{2});
  EXPECT_TRUE(ExportInputFiles());
  ASSERT_TRUE(run.asked);
  const std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].text, "Do you want to break the export?");
  EXPECT_EQ(Status(), "Export stopped");
  EXPECT_EQ(testutil::ReadFileText(root_ + "part.txt"),
            std::string("\xEF\xBB\xBF/t/1.ico\r\n/t/2.ico\r\n"));
}

TEST_F(ListImportExportTest, ImportCountsOnlyNewIconsAndListsThemBeforeReturning) {
  const std::string queued = Icon("in/queued.ico");
  Queue({queued});
  const std::string fresh = Icon("in/fresh.ico");
  const std::string text = root_ + "in/note.txt";
  ASSERT_TRUE(WriteWholeFile(text, "x"));
  const std::string list = root_ + "three.lst";
  ASSERT_TRUE(WriteWholeFile(list, fresh + "\n" + queued + "\n" + text + "\n"));

  QueueOpenAnswer(list);
  const ProgressDriver& run = Watch(Run::Import);
  EXPECT_TRUE(ImportInputFiles());

  const std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, kDialogOpenFile);
  EXPECT_EQ(asked[0].title, "Import Input Files From A List");
  EXPECT_EQ(asked[0].filter, kFilter);
  EXPECT_FALSE(asked[0].multiple);
  EXPECT_EQ(run.maximum, 4);
  EXPECT_EQ(Status(), "Import complete, new files added: 1");
  EXPECT_EQ(ListRows(), (std::vector<std::string>{queued, fresh}));
  EXPECT_EQ(gJob.currentFile, list);
  EXPECT_TRUE(IsWindowEnabled(kMainWindow));
}

TEST_F(ListImportExportTest, AnEmptyListFileImportsNothing) {
  const std::string list = root_ + "empty.txt";
  ASSERT_TRUE(WriteWholeFile(list, ""));
  QueueOpenAnswer(list);
  const ProgressDriver& run = Watch(Run::Import);
  EXPECT_FALSE(ImportInputFiles());
  EXPECT_FALSE(run.opened);
}

TEST_F(ListImportExportTest, YesToTheImportQuestionBeginsNoFurtherLine) {
  const std::vector<std::string> icons = WriteIconList("five.txt", 5, "\r\n");
  QueueOpenAnswer(root_ + "five.txt");
  const ProgressDriver& run = Watch(Run::Import, StopAt{2});
  EXPECT_TRUE(ImportInputFiles());
  ASSERT_TRUE(run.asked);
  EXPECT_EQ(TakeDialogRequests().back().text, "Do you want to break the import?");
  EXPECT_EQ(Status(), "Import stopped");
  EXPECT_EQ(WorkerGateArrivals(), 3);
  EXPECT_EQ(ListRows(), (std::vector<std::string>{icons[0], icons[1]}));
  EXPECT_EQ(run.maximum, 6);
}

TEST_F(ListImportExportTest, NoToTheQuestionAskedByEscapeLetsTheImportFinish) {
  const std::vector<std::string> icons = WriteIconList("four.txt", 4, "\n");
  QueueOpenAnswer(root_ + "four.txt");
  const ProgressDriver& run = Watch(Run::Import, StopAt{2, kAnswerNo, true});
  EXPECT_TRUE(ImportInputFiles());
  ASSERT_TRUE(run.asked);
  const std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].text, "Do you want to break the import?");
  EXPECT_EQ(Status(), "Import complete, new files added: 4");
  EXPECT_EQ(ListRows(), icons);
  EXPECT_FALSE(IsWindowOpen(kListImportWindow));
  EXPECT_TRUE(IsWindowEnabled(kMainWindow));
}

TEST_F(ListImportExportTest, FolderImportBarCountsTheTopLevelEntries) {
  Icon("tree/a.ico");
  Icon("tree/sub/b.ico");
  ASSERT_TRUE(WriteWholeFile(root_ + "tree/c.txt", "x"));
  gJob.inputFolder = root_ + "tree/";
  ResetProgressResult();
  const ProgressDriver& run = Watch(Run::FolderImport);
  ImportFolderProgress();
  EXPECT_EQ(run.maximum, 3);
  EXPECT_EQ(Status(), "Import complete, new files added: 2");
  EXPECT_EQ(ListRows().size(), 2u);

  // An empty folder leaves the bar a plain bar of one step, not a busy animation.
  ASSERT_TRUE(MakeFolder(root_ + "empty/"));
  gJob.inputFolder = root_ + "empty/";
  ResetProgressResult();
  const ProgressDriver& empty = Watch(Run::FolderImport);
  ImportFolderProgress();
  EXPECT_EQ(empty.maximum, 1);
  EXPECT_EQ(Status(), "Import complete, new files added: 0");
}

}  // namespace
