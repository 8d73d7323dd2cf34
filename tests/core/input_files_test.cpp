#include "core/input_files.h"

#include <unistd.h>

#include "queue_fixture.h"

namespace {

TEST(RelativeSubfolderTest, OnlyARootAtTheStartCounts) {
  struct Case {
    const char* file;
    const char* root;
    const char* expected;
  };
  const Case cases[] = {
      {"/in/sub/deep/a.ico", "/in/", "sub/deep/"},
      {"/in/a.ico", "/in/", ""},
      {"/other/a.ico", "/in/", ""},
      {"/in/a.ico", "", ""},
      {"", "/in/", ""},
      // The root's text further in is another folder, not the root.
      {"/data/in/x/a.ico", "/in/", ""},
      {"/in/x/in/y/a.ico", "/in/", "x/in/y/"},
      {"/inbox/a.ico", "/in", ""},
      {"/in/sub/a.ico", "/in", "sub/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetRelativeSubfolder(c.file, c.root), c.expected) << c.file << " in " << c.root;
  }
}

TEST(IsInListTest, ExactComparison) {
  std::vector<std::string> list = {"ico", "png"};
  EXPECT_TRUE(IsInList(list, "png"));
  EXPECT_FALSE(IsInList(list, "PNG"));
  EXPECT_FALSE(IsInList({}, "ico"));
}

using AddInputFileTest = QueueTest;

TEST_F(AddInputFileTest, AcceptsNonEmptyIconsOnce) {
  struct Case {
    std::string path;
    bool accepted;
  };
  std::filesystem::create_directories(root_ + "folder.ico");
  const Case cases[] = {
      {Put("empty.ico", ""), false},
      {Put("A.ICO"), true},
      {Put("a.ico"), true},  // another key than A.ICO
      {Put("a.icon"), false},
      {Put("noext"), false},
      {Put("dot.ico.png"), false},
      {Put("a.ico"), false},  // already queued
      // Names nothing or a folder: the size test lets it through, the conversion fails later.
      {root_ + "missing.ico", true},
      {root_ + "folder.ico", true},
      {root_ + "ext.ico/noext", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AddInputFile(c.path), c.accepted) << c.path;
  EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{root_ + "A.ICO", root_ + "a.ico",
                                                     root_ + "missing.ico", root_ + "folder.ico"}));
}

TEST_F(AddInputFileTest, StoresTheRelativeSubfolder) {
  gJob.inputFolder = root_;
  std::string deep = Put("sub/deep/a.ico");
  std::string top = Put("b.ico");
  ASSERT_TRUE(AddInputFile(deep));
  ASSERT_TRUE(AddInputFile(top));
  EXPECT_EQ(InputFileMap.Find(deep)->relativeSubfolder, "sub/deep/");
  EXPECT_EQ(InputFileMap.Find(top)->relativeSubfolder, "");
  EXPECT_EQ(InputFileMap.Find(deep)->added, 1);
}

std::vector<std::string> gNotified;
void RecordNotification(const std::string& path) { gNotified.push_back(path); }

TEST_F(AddInputFileTest, NotifiesTheDesktopOutsideConsoleRuns) {
  gNotified.clear();
  SetInputFileAcceptedHook(RecordNotification);
  std::string a = Put("a.ico"), b = Put("b.ico"), c = Put("c.ico");
  gJob.consoleRun = 1;
  EXPECT_TRUE(AddInputFile(a));
  gJob.consoleRun = 0;
  EXPECT_TRUE(AddInputFile(b));
  EXPECT_FALSE(AddInputFile(b));
  EXPECT_TRUE(AddInputFile(c));
  SetInputFileAcceptedHook(nullptr);
  EXPECT_TRUE(AddInputFile(Put("d.ico")));  // no hook: nothing to tell
  EXPECT_EQ(gNotified, (std::vector<std::string>{b, c}));
}

TEST(InputFileMapTest, RemovalKeepsTheOrderOfTheRest) {
  InputFileMapType map;
  for (const char* p : {"a", "b", "c", "d", "e"}) ASSERT_TRUE(map.Insert(p, {1, p}));
  // Enough removals to make the map drop its dead slots.
  for (const char* p : {"b", "d", "a"}) EXPECT_TRUE(map.Remove(p));
  EXPECT_FALSE(map.Remove("b"));
  EXPECT_TRUE(map.Insert("b", {1, "again"}));
  std::vector<std::string> order;
  map.ForEach([&](const std::string& p, const InputFileEntry&) { order.push_back(p); });
  EXPECT_EQ(order, (std::vector<std::string>{"c", "e", "b"}));
  EXPECT_EQ(map.Size(), 3u);
  EXPECT_EQ(map.Find("e")->relativeSubfolder, "e");
  EXPECT_EQ(map.Find("b")->relativeSubfolder, "again");
  EXPECT_EQ(map.Find("a"), nullptr);
}

TEST(InputFileMapTest, LookupsSurviveGrowthAndCompaction) {
  // Short paths live inside their string objects: the index must still find them after the map
  // has grown many times and dropped dead slots.
  InputFileMapType map;
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(map.Insert(std::to_string(i), {1, ""}));
  for (int i = 0; i < 5000; i += 2) ASSERT_TRUE(map.Remove(std::to_string(i)));
  for (int i = 0; i < 5000; ++i) {
    EXPECT_EQ(map.Contains(std::to_string(i)), i % 2 == 1) << i;
  }
  EXPECT_FALSE(map.Insert("1", {1, ""}));
  EXPECT_EQ(map.Size(), 2500u);
}

using FolderWalkTest = QueueTest;

TEST_F(FolderWalkTest, WalksTheTreeInNameOrder) {
  Put("tree/b.ico");
  Put("tree/a/z.ico");
  Put("tree/a/y.txt");
  Put("tree/A.ico");
  Put("tree/c/d/e.ico");
  Put("tree/c/empty.ico", "");
  EXPECT_EQ(AddFolderFiles(root_ + "tree/"), 4);
  EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{root_ + "tree/A.ico", root_ + "tree/a/z.ico",
                                                     root_ + "tree/b.ico",
                                                     root_ + "tree/c/d/e.ico"}));
  EXPECT_EQ(AddFolderFiles(root_ + "tree/"), 0);  // all queued already
  EXPECT_EQ(AddFolderFiles(root_ + "none/"), 0);
}

TEST_F(FolderWalkTest, SymbolicLinkLoopsEnd) {
  Put("tree/a.ico");
  Put("tree/sub/b.ico");
  Put("other/c.ico");
  // Back to the walk's root, to the folder itself, and a side trip outside the tree.
  ASSERT_EQ(symlink((root_ + "tree").c_str(), (root_ + "tree/sub/up").c_str()), 0);
  ASSERT_EQ(symlink(".", (root_ + "tree/sub/self").c_str()), 0);
  ASSERT_EQ(symlink((root_ + "other").c_str(), (root_ + "tree/sub/side").c_str()), 0);
  EXPECT_EQ(AddFolderFiles(root_ + "tree/"), 3);
  EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{root_ + "tree/a.ico",
                                                     root_ + "tree/sub/b.ico",
                                                     root_ + "tree/sub/side/c.ico"}));
  // The same holds on the import worker.
  InputFileMap.Clear();
  gJob.inputFolder = root_ + "tree/sub/";
  EXPECT_EQ(RunWorker(ImportFolderThread, WorkerKind::Import), 3);
  EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{root_ + "tree/sub/b.ico",
                                                     root_ + "tree/sub/side/c.ico",
                                                     root_ + "tree/sub/up/a.ico"}));
}

TEST_F(FolderWalkTest, ImportCountsTopLevelEntriesAndAddsUp) {
  Put("in/a.ico");
  Put("in/sub/b.ico");
  Put("in/sub/c.ico");
  Put("in/z.txt");
  gJob.inputFolder = root_ + "in/";
  ResetProgressResult();
  EXPECT_EQ(RunWorker(ImportFolderThread, WorkerKind::Import), 3);
  EXPECT_EQ(gProgress.itemsProcessed, 3);
  EXPECT_EQ(InputFileMap.Find(root_ + "in/sub/c.ico")->relativeSubfolder, "sub/");
  // A second import of the same command adds to the count.
  Put("more/d.ico");
  gJob.inputFolder = root_ + "more/";
  EXPECT_EQ(RunWorker(ImportFolderThread, WorkerKind::Import), 4);
  EXPECT_FALSE(ProgressLockExists());
}

// Stops the import as soon as the first file is accepted, as a user would from the desktop.
void StopOnFirstFile(const std::string&) { StopWorker(); }

TEST_F(FolderWalkTest, StopEndsAfterTheCurrentTopLevelEntry) {
  Put("in/a/1.ico");
  Put("in/a/2.ico");
  Put("in/a/deep/3.ico");
  Put("in/b.ico");
  Put("in/c.ico");
  gJob.inputFolder = root_ + "in/";
  gJob.consoleRun = 0;
  SetInputFileAcceptedHook(StopOnFirstFile);
  ResetProgressResult();
  int32_t added = RunWorker(ImportFolderThread, WorkerKind::Import);
  SetInputFileAcceptedHook(nullptr);
  EXPECT_EQ(added, 3);  // the begun subfolder is imported to its end
  EXPECT_EQ(gProgress.itemsProcessed, 1);
  EXPECT_EQ(InputFileMap.Size(), 3u);
}

TEST_F(FolderWalkTest, HeldWorkerBeginsNoItemUntilReleased) {
  Put("in/a.ico");
  Put("in/b.ico");
  gJob.inputFolder = root_ + "in/";
  ResetProgressResult();
  HoldWorker();
  ASSERT_TRUE(StartWorker(ImportFolderThread, WorkerKind::Import));
  while (WorkerGateArrivals() < 1) usleep(1000);
  EXPECT_EQ(ReadProgress().itemsProcessed, 0);
  // Let exactly one item through: the worker waits again at the next gate.
  StepWorker();
  while (WorkerGateArrivals() < 2) usleep(1000);
  EXPECT_EQ(ReadProgress().itemsProcessed, 1);
  EXPECT_TRUE(IsWorkerRunning());
  // Finishing lets the held worker go: it sees the stop and leaves its loop.
  StopWorker();
  EXPECT_EQ(FinishWorker(), 1);
  EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{root_ + "in/a.ico"}));
  // No hold is left for the next run.
  EXPECT_EQ(RunWorker(ImportFolderThread, WorkerKind::Import), 2);
}

using ListFileTest = QueueTest;

TEST_F(ListFileTest, ReadsLinesAfterAnyMark) {
  struct Case {
    std::string data;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF/a.ico\r\n  /b c.ico  \r\n\r\n\t/t.ico\n/d.ico", {"/a.ico", "/b c.ico",
                                                                      "\t/t.ico", "/d.ico"}},
      {"/a.ico\r/b.ico\n\n/c.ico\r\n", {"/a.ico", "/b.ico", "/c.ico"}},
      {"\xEF\xBB\xBF", {}},
      {"", {}},
      {"\xFF\xFE/a.ico", {"/a.ico"}},
      {"\xFE\xFF/a.ico", {"/a.ico"}},
      {std::string("\0\0\xFE\xFF/a.ico", 10), {"/a.ico"}},
      // Without a mark, reading starts at the first byte.
      {"\xEF\xBB/a.ico", {"\xEF\xBB/a.ico"}},
      // UTF-16 text read byte-wise: every line holds NULs and names nothing, including the one
      // that would otherwise be cut down to "/".
      {std::string("\xFF\xFE/\0\r\0\n\0/\0a\0", 12), {}},
      {std::string("/\0tmp\n/ok.ico", 13), {"/ok.ico"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadInputListLines(c.data), c.lines);
}

TEST_F(ListFileTest, ImportsFilesAndFoldersThatExist) {
  std::string a = Put("a.ico");
  std::string spaced = Put("with blank.ico");
  Put("tree/x.ico");
  Put("tree/sub/y.ico");
  std::string list = "\xEF\xBB\xBF" + a + "\r\n   " + spaced + "  \r\n\r\n" + root_ +
                     "missing.ico\r\n" + root_ + "tree\r\n" + Put("readme.txt") + "\r\n";
  gJob.currentFile = Put("list.lst", list);
  ResetProgressResult();
  EXPECT_EQ(RunWorker(ImportListThread, WorkerKind::Import), 4);
  EXPECT_EQ(gProgress.itemsProcessed, 4);  // the missing and empty lines are not counted
  EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{a, spaced, root_ + "tree/sub/y.ico",
                                                     root_ + "tree/x.ico"}));
}

TEST_F(ListFileTest, WideTextListsImportNothing) {
  // "/" and a file in UTF-16LE with its mark: read as UTF-8, each line carries NULs.
  Put("a.ico");
  std::string wide = "\xFF\xFE";
  for (char ch : "/\n" + root_ + "a.ico") {
    wide += ch;
    wide += '\0';
  }
  gJob.currentFile = Put("wide.txt", wide);
  ResetProgressResult();
  EXPECT_EQ(RunWorker(ImportListThread, WorkerKind::Import), 0);
  EXPECT_EQ(gProgress.itemsProcessed, 0);
  EXPECT_TRUE(InputFileMap.Empty());
}

TEST_F(ListFileTest, MissingListAddsNothing) {
  gJob.currentFile = root_ + "none.lst";
  ResetProgressResult();
  EXPECT_EQ(RunWorker(ImportListThread, WorkerKind::Import), 0);
}

TEST_F(FolderWalkTest, TenThousandFilesQueueInOrder) {
  const int kFiles = 10000;
  std::vector<std::string> expected;
  char name[32];
  for (int i = 0; i < kFiles; ++i) {
    snprintf(name, sizeof name, "big/%05d.ico", i);
    expected.push_back(Put(name));
  }
  gJob.inputFolder = root_ + "big/";
  ResetProgressResult();
  EXPECT_EQ(RunWorker(ImportFolderThread, WorkerKind::Import), kFiles);
  EXPECT_EQ(QueuedPaths(), expected);
  for (const std::string& path : expected) EXPECT_FALSE(AddInputFile(path));
  EXPECT_EQ(InputFileMap.Size(), static_cast<size_t>(kFiles));
}

}  // namespace
