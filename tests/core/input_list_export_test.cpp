// The list file's writing side: exact bytes, skipped rows, permissions, failures and stops, and
// the line count that sizes the import's progress bar.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/input_files.h"
#include "queue_fixture.h"
#include "support/test_util.h"

namespace {

// Directs exports to list.txt in the test's root folder. The rows are handed to the worker through
// shared state, so TearDown empties them before the base class cleans up.
class ExportListTest : public QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    gJob.currentFile = root_ + "list.txt";
  }
  void TearDown() override {
    SetExportRows({});
    QueueTest::TearDown();
  }

  // Runs the export of the rows to the job's current file; the result count.
  static int32_t Export(std::vector<std::string> rows) {
    // The worker adds to the previous result, so the count is reset here to make the return value
    // that of this run alone.
    SetExportRows(std::move(rows));
    ResetProgressResult();
    return RunWorker(ExportListThread, WorkerKind::Import);
  }

  // Returns everything in the root folder, so that a temporary file left beside the list would
  // show.
  std::vector<std::string> FilesInRoot() const {
    std::vector<FolderEntry> entries;
    ListFolder(root_, &entries);
    std::vector<std::string> names;
    for (const FolderEntry& e : entries) names.push_back(e.name);
    return names;
  }

  // Lets the held worker handle one row, then waits until it stands at the gate again. The
  // argument is the running total of arrivals, not the number of rows to advance.
  static void Step(int arrivals) {
    StepWorker();
    while (WorkerGateArrivals() < arrivals) usleep(1000);
  }
};

TEST_F(ExportListTest, WritesMarkRowBytesAndCrLfOnly) {
  // The lone 0xFF in the third row is not valid UTF-8. Paths are plain bytes here and must be
  // written unchanged.
  EXPECT_EQ(Export({"/t/a.ico", "/t/\xC3\xA9.ico", "/t/\xFF.ico"}), 3);
  EXPECT_FALSE(ExportListFailed());
  EXPECT_EQ(testutil::ReadFileText(gJob.currentFile),
            std::string("\xEF\xBB\xBF/t/a.ico\r\n/t/\xC3\xA9.ico\r\n/t/\xFF.ico\r\n"));
  EXPECT_EQ(gProgress.itemsProcessed, 3);
  // Nothing is left beside the list.
  EXPECT_EQ(FilesInRoot(), std::vector<std::string>{"list.txt"});
}

TEST_F(ExportListTest, RowsWithLineBreaksAreSkippedAndNotCounted) {
  // Written out, the second row would read back as two lines, and the second of them, /etc/x.ico,
  // would name a different file. Skipped rows still count as processed, hence 4 items but a result
  // of 2.
  EXPECT_EQ(Export({"/t/a.ico", "/t/b\n/etc/x.ico", "/t/c\r.ico", "/t/d.ico"}), 2);
  EXPECT_EQ(testutil::ReadFileText(gJob.currentFile),
            std::string("\xEF\xBB\xBF/t/a.ico\r\n/t/d.ico\r\n"));
  EXPECT_EQ(gProgress.itemsProcessed, 4);
  // What was written reads back as the same rows.
  EXPECT_EQ(ReadInputListLines(testutil::ReadFileText(gJob.currentFile)),
            (std::vector<std::string>{"/t/a.ico", "/t/d.ico"}));
}

TEST_F(ExportListTest, NewListGetsTheOrdinaryModeAndAnOldOneKeepsItsMode) {
  // The usual 0666 without the bits of 027 gives 0640. The mask belongs to the whole process, so
  // it is put back right after the export.
  const mode_t saved = umask(027);
  Export({"/t/a.ico"});
  umask(saved);
  struct stat st {};
  ASSERT_EQ(stat(gJob.currentFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // This mode differs from the 0640 of the first export, so a list replaced without carrying the
  // old mode over would fail.
  ASSERT_EQ(chmod(gJob.currentFile.c_str(), 0604), 0);
  EXPECT_EQ(Export({"/t/b.ico"}), 1);
  ASSERT_EQ(stat(gJob.currentFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(testutil::ReadFileText(gJob.currentFile), std::string("\xEF\xBB\xBF/t/b.ico\r\n"));
}

TEST_F(ExportListTest, ResultCountsAddUpOverExports) {
  // The Export helper would reset the count between the runs. Here two runs over the same two rows
  // must give 2 + 2 = 4.
  SetExportRows({"/t/a.ico", "/t/b.ico"});
  ResetProgressResult();
  RunWorker(ExportListThread, WorkerKind::Import);
  EXPECT_EQ(RunWorker(ExportListThread, WorkerKind::Import), 4);
}

TEST_F(ExportListTest, AListThatCannotBeCreatedSavesNothing) {
  gJob.currentFile = root_ + "no/such/folder/list.txt";
  EXPECT_EQ(Export({"/t/a.ico"}), 0);
  EXPECT_TRUE(ExportListFailed());
  EXPECT_FALSE(PathExists(gJob.currentFile));
  // The next good export clears the failure.
  gJob.currentFile = root_ + "list.txt";
  EXPECT_EQ(Export({"/t/a.ico"}), 1);
  EXPECT_FALSE(ExportListFailed());
}

TEST_F(ExportListTest, FailedWritesLeaveTheOldListAsItWas) {
  const std::string old = "\xEF\xBB\xBF/old/keep.ico\r\n";
  ASSERT_TRUE(WriteWholeFile(gJob.currentFile, old));
  std::vector<std::string> rows;
  // With its line end a row takes 46 to 48 bytes, so 200 rows come to over 9000 bytes, far beyond
  // the limit of 1000 set below.
  for (int i = 0; i < 200; ++i) rows.push_back("/t/a/long/enough/path/to/fill/the/disk/" + std::to_string(i) + ".ico");

  // A file-size limit makes the writes fail as a full disk would.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit savedLimit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &savedLimit), 0);
  struct rlimit limit = savedLimit;
  // Lowering just the soft limit allows it to be raised again later. As SIGXFSZ is ignored, a
  // write past the limit returns an error instead of ending the process.
  limit.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const int32_t saved = Export(rows);
  // The limit is lifted before the signal regains its default action; in the other order a large
  // write in between could kill the test run.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &savedLimit), 0);
  signal(SIGXFSZ, SIG_DFL);

  EXPECT_EQ(saved, 0);
  EXPECT_TRUE(ExportListFailed());
  EXPECT_EQ(testutil::ReadFileText(gJob.currentFile), old);
  EXPECT_EQ(FilesInRoot(), std::vector<std::string>{"list.txt"});
}

TEST_F(ExportListTest, StopAfterTheSecondRowKeepsTheRowsWritten) {
  ASSERT_TRUE(WriteWholeFile(gJob.currentFile, "old"));
  SetExportRows({"/t/1.ico", "/t/2.ico", "/t/3.ico", "/t/4.ico", "/t/5.ico"});
  ResetProgressResult();
  HoldWorker();
  ASSERT_TRUE(StartWorker(ExportListThread, WorkerKind::Import));
  while (WorkerGateArrivals() < 1) usleep(1000);
  // The worker waits at the gate before each row. Arrival 1 is before row 1, so reaching arrival 3
  // means that two rows are done.
  Step(2);
  Step(3);
  // While the worker waits before the third row the old list is still whole.
  EXPECT_EQ(testutil::ReadFileText(gJob.currentFile), "old");
  // Released with true, the worker stops before row 3. A stop is not a failure: the two finished
  // rows still replace the old list.
  ResumeWorker(true);
  EXPECT_EQ(FinishWorker(), 2);
  EXPECT_EQ(gProgress.itemsProcessed, 2);
  EXPECT_FALSE(ExportListFailed());
  EXPECT_EQ(testutil::ReadFileText(gJob.currentFile),
            std::string("\xEF\xBB\xBF/t/1.ico\r\n/t/2.ico\r\n"));
}

class CountFileLinesTest : public QueueTest {};

TEST_F(CountFileLinesTest, CountsLineFeedsAcrossBlocks) {
  const size_t block = 64 * 1024;
  // Fills size bytes and puts a line feed at each given offset, which must be below size.
  auto withFeedsAt = [](size_t size, std::vector<size_t> at, char fill) {
    std::string data(size, fill);
    for (size_t i : at) data[i] = '\n';
    return data;
  };
  struct Case {
    const char* name;
    std::string data;
    int expected;
  };
  // Line feeds are counted, not lines, so three lines without a final feed give 2. The boundary
  // cases put feeds at offsets such as 65535 and 65536, where counting block by block could lose
  // one or count it twice.
  const Case cases[] = {
      {"empty", "", 0},
      {"three lines ending with a feed", "a\nb\nc\n", 3},
      {"last line without a feed", "a\nb\nc", 2},
      {"carriage returns alone are no lines", "a\rb\r\n", 1},
      {"feed as the last byte of a full block", withFeedsAt(block, {block - 1}, 'x'), 1},
      {"feed as the first byte of the second block", withFeedsAt(block + 1, {block}, 'x'), 1},
      {"feeds on both sides of the boundary", withFeedsAt(block + 5, {0, block - 1, block}, 'x'), 3},
      {"bytes of 0xFF are not feeds", withFeedsAt(block + 33, {block + 32}, '\xFF'), 1},
      {"only feeds, two blocks and a bit", std::string(2 * block + 7, '\n'), int(2 * block + 7)},
  };
  for (const Case& c : cases) {
    const std::string path = Put("lines.txt", c.data);
    EXPECT_EQ(CountFileLines(path), c.expected) << c.name;
  }
  // A missing file and a folder both count as 0 lines instead of raising an error.
  EXPECT_EQ(CountFileLines(root_ + "missing.txt"), 0);
  EXPECT_EQ(CountFileLines(root_), 0);
}

}  // namespace
