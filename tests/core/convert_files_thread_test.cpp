/*
 * Runs the conversion worker on small icons and checks its counts, numbering, files, timestamps
 * and printed lines. The fixture points the global job at a 24-bit bmp target and an output
 * folder; a test then writes icons, queues them and starts the worker. RunWorker goes through the
 * queue in one call. For a look between files, HoldWorker comes before StartWorker, Step lets one
 * item through, and ReleaseWorker must precede FinishWorker so that the held worker can end.
 */
#include "core/convert_files_thread.h"

#include <unistd.h>

#include <FreeImage.h>

#include <sstream>

#include "core/input_files.h"
#include "support/ico_writer.h"
#include "queue_fixture.h"

namespace {

class ConvertWorkerTest : public QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    gJob.outputFolder = root_ + "out/";
    ASSERT_TRUE(MakeFolder(gJob.outputFolder));
    gJob.target.extension = "bmp";
    gJob.target.formatId = FIF_BMP;
    gJob.target.bitsPerPixel = 24;
    // The expected counter values below all build on this start: it goes up by one for each
    // converted file.
    gJob.counter = 1;
  }

  // A well-formed icon of frames 16 x 16 pixels each.
  std::string Icon(const std::string& relative, int frames = 1) {
    std::vector<icotest::Entry> entries;
    for (int i = 0; i < frames; ++i) {
      // The frames differ in the lowest colour byte, so no two frames of an icon are the same
      // picture.
      entries.push_back(icotest::BmpEntry(icotest::SolidImage(16, 16, 0xFF336699 + i), 32));
    }
    // Names such as "in/sub/deep/a.ico" need their folders made first.
    std::filesystem::create_directories(std::filesystem::path(root_ + relative).parent_path());
    EXPECT_TRUE(icotest::WriteIco(root_ + relative, entries));
    return root_ + relative;
  }

  // Queuing does not look at the content: a text file named b.ico is accepted too and fails later,
  // in the worker.
  void Queue(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) ASSERT_TRUE(AddInputFile(p)) << p;
  }

  // Lets the held worker begin one more item and waits until it stands at the next gate.
  static void Step(int arrivals) {
    // The argument is the total number of gate arrivals since the start, not a step count. The
    // worker already stands at gate 1, so the first call passes 2 and the next one 3.
    StepWorker();
    while (WorkerGateArrivals() < arrivals) usleep(1000);
  }
};

TEST_F(ConvertWorkerTest, EmptyQueueEndsAtOnce) {
  EXPECT_EQ(RunWorker(ConvertFilesThread, WorkerKind::Conversion), 0);
  EXPECT_EQ(gProgress.itemsProcessed, 0);
}

TEST_F(ConvertWorkerTest, CountsAndDurationsAcrossAFailure) {
  Queue({Icon("a.ico"), Put("b.ico", "not an icon"), Icon("c.ico")});
  HoldWorker();
  ASSERT_TRUE(StartWorker(ConvertFilesThread, WorkerKind::Conversion));
  while (WorkerGateArrivals() < 1) usleep(1000);
  EXPECT_EQ(ReadProgress().itemsProcessed, 0);

  Step(2);  // a.ico converted
  ProgressSnapshot s = ReadProgress();
  EXPECT_EQ(s.itemsProcessed, 1);
  EXPECT_EQ(s.currentItemText, root_ + "a.ico");
  EXPECT_EQ(s.previousItemDuration, 0);  // nothing before the first file
  EXPECT_EQ(gJob.counter, 2);
  // Kept to show that the failing second file leaves the random number alone.
  const int32_t rndAfterFirst = gJob.randomNumber;
  EXPECT_GE(rndAfterFirst, 1);
  EXPECT_LE(rndAfterFirst, 99999);

  Step(3);  // b.ico failed
  s = ReadProgress();
  EXPECT_EQ(s.itemsProcessed, 2);
  EXPECT_GE(s.previousItemDuration, 1000);  // a fast success still publishes a full second
  EXPECT_EQ(gJob.counter, 2);               // a failed file uses up no number
  EXPECT_EQ(gJob.randomNumber, rndAfterFirst);

  ReleaseWorker();
  // The worker returns the two converted files, while itemsProcessed below counts all three, the
  // failure included.
  EXPECT_EQ(FinishWorker(), 2);
  EXPECT_EQ(gProgress.itemsProcessed, 3);
  EXPECT_EQ(gProgress.previousItemDuration, 0);  // the failure before the last file
  EXPECT_EQ(gJob.counter, 3);
  EXPECT_TRUE(IsFile(root_ + "out/a.bmp"));
  EXPECT_FALSE(PathExists(root_ + "out/b.bmp"));
  EXPECT_TRUE(IsFile(root_ + "out/c.bmp"));
}

TEST_F(ConvertWorkerTest, StopFinishesTheCurrentFile) {
  for (const char* name : {"1.ico", "2.ico", "3.ico", "4.ico", "5.ico"}) Queue({Icon(name)});
  HoldWorker();
  ASSERT_TRUE(StartWorker(ConvertFilesThread, WorkerKind::Conversion));
  while (WorkerGateArrivals() < 1) usleep(1000);
  Step(2);
  Step(3);  // the second file is done; the worker waits before the third
  // Stop is asked while the worker is still held. After a release it could already have begun the
  // third file.
  StopWorker();
  ReleaseWorker();
  EXPECT_EQ(FinishWorker(), 2);
  EXPECT_EQ(gProgress.itemsProcessed, 2);
  EXPECT_TRUE(IsFile(root_ + "out/2.bmp"));
  EXPECT_FALSE(PathExists(root_ + "out/3.bmp"));
  // The numbering continues in the next run, which converts the whole queue again.
  EXPECT_EQ(RunWorker(ConvertFilesThread, WorkerKind::Conversion), 5);
  // 1 at the start, 2 from the stopped run and 5 from the full one make 8.
  EXPECT_EQ(gJob.counter, 8);
}

TEST_F(ConvertWorkerTest, KeepSubfoldersMirrorsTheInputTree) {
  // Subfolders are taken relative to this folder: in/sub/deep/a.ico goes to out/sub/deep/.
  gJob.inputFolder = root_ + "in/";
  Queue({Icon("in/sub/deep/a.ico"), Icon("in/b.ico")});
  gSettings.keepSubfolders = 1;
  EXPECT_EQ(RunWorker(ConvertFilesThread, WorkerKind::Conversion), 2);
  EXPECT_TRUE(IsFile(root_ + "out/sub/deep/a.bmp"));
  EXPECT_TRUE(IsFile(root_ + "out/b.bmp"));

  // Emptied, or the nested files of the first run would make the check for out/sub fail.
  std::filesystem::remove_all(root_ + "out/");
  ASSERT_TRUE(MakeFolder(root_ + "out/"));
  gSettings.keepSubfolders = 0;
  EXPECT_EQ(RunWorker(ConvertFilesThread, WorkerKind::Conversion), 2);
  EXPECT_TRUE(IsFile(root_ + "out/a.bmp"));
  EXPECT_FALSE(PathExists(root_ + "out/sub"));
}

TEST_F(ConvertWorkerTest, SubfoldersAreMadeOnlyBelowAnExistingOutputFolder) {
  gJob.relativeSubfolder = "x/y/";
  // Both missing levels, x and x/y, are made in one call.
  EnsureOutputSubfolder();
  EXPECT_TRUE(IsFolder(root_ + "out/x/y/"));
  // An output folder that does not exist is not created, and so nothing below it either.
  gJob.outputFolder = root_ + "none/";
  CreateOutputSubfolders();
  EXPECT_FALSE(PathExists(root_ + "none"));
  gJob.outputFolder = root_ + "out/";
  // With no relative subfolder the call must leave the folder as it was, which the two listings
  // show.
  gJob.relativeSubfolder = "";
  std::vector<FolderEntry> before, after;
  ListFolder(root_ + "out/", &before);
  CreateOutputSubfolders();
  ListFolder(root_ + "out/", &after);
  EXPECT_EQ(before.size(), after.size());
}

TEST_F(ConvertWorkerTest, TimestampsReachEveryFileWritten) {
  const std::string single = Icon("single.ico");
  const std::string multi = Icon("multi.ico", 3);
  // The second field is not zero, so a copy that kept whole seconds alone would fail the
  // comparison.
  const FileTime inputTime{1500000000, 123456789};
  ASSERT_TRUE(SetModificationTime(single, inputTime));
  ASSERT_TRUE(SetModificationTime(multi, inputTime));
  Queue({single, multi});
  const std::vector<std::string> outputs = {root_ + "out/single.bmp", root_ + "out/multi[1].bmp",
                                            root_ + "out/multi[2].bmp",
                                            root_ + "out/multi[3].bmp"};
  auto timeOf = [](const std::string& p) {
    FileTime t;
    EXPECT_TRUE(GetModificationTime(p, &t)) << p;
    return t;
  };

  // The three modes run over the same outputs. 1 takes the input file's time, 2 the custom date,
  // and 0 leaves the time of writing.
  gSettings.fileTimestamp = 1;
  ASSERT_EQ(RunWorker(ConvertFilesThread, WorkerKind::Conversion), 2);
  for (const std::string& out : outputs) EXPECT_EQ(timeOf(out), inputTime) << out;

  gSettings.fileTimestamp = 2;
  gSettings.customTimestamp = 1262347200;  // 2010-01-01 12:00:00 on the local clock
  ASSERT_EQ(RunWorker(ConvertFilesThread, WorkerKind::Conversion), 2);
  for (const std::string& out : outputs) {
    EXPECT_EQ(timeOf(out), (FileTime{DateValueToEpochSeconds(1262347200), 0})) << out;
    // The conversion back must return the same date value, so the two functions undo each other
    // here.
    EXPECT_EQ(EpochSecondsToDateValue(timeOf(out).seconds), 1262347200);
  }

  gSettings.fileTimestamp = 0;
  // The files still carry the 2010 date from the run before, so a recent time proves that they
  // were written again. The second of slack allows for a file system clock slightly behind time().
  const int64_t before = time(nullptr);
  ASSERT_EQ(RunWorker(ConvertFilesThread, WorkerKind::Conversion), 2);
  for (const std::string& out : outputs) EXPECT_GE(timeOf(out).seconds, before - 1) << out;
}

// A final line break adds no empty entry, so the count of six below is exact.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ConvertWorkerTest, DebugRunPrintsPerFileLines) {
  const std::string good = Icon("a.ico");
  const std::string bad = Put("b.ico", "not an icon");
  Queue({good, bad});
  gJob.modeWord = "DEBUG";
  testing::internal::CaptureStdout();
  RunWorker(ConvertFilesThread, WorkerKind::Conversion);
  std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Processing: " + good);
  // A find from the end limited to position 0 tests whether the line starts with the prefix; the
  // next check wants some text after it.
  EXPECT_EQ(lines[1].rfind("File Format: ", 0), 0u);
  EXPECT_NE(lines[1], "File Format: ");
  EXPECT_EQ(lines[2], "[OK] Saving As: " + root_ + "out/a.bmp");
  EXPECT_EQ(lines[3], "Processing: " + bad);
  EXPECT_EQ(lines[4].rfind("File Format: ", 0), 0u);
  EXPECT_EQ(lines[5], "[ERROR] Unable to convert the file!");

  // Neither a console run without the debug word nor a desktop run prints anything.
  for (int console : {1, 0}) {
    gJob.consoleRun = static_cast<uint8_t>(console);
    // The console run loses the debug word and the desktop run keeps it, so each case lacks just
    // one of the two conditions for printing.
    gJob.modeWord = console ? "" : "DEBUG";
    testing::internal::CaptureStdout();
    RunWorker(ConvertFilesThread, WorkerKind::Conversion);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
}

TEST_F(ConvertWorkerTest, TenThousandFileQueueIsWalked) {
  const std::string icon = Icon("model.ico");
  std::string bytes;
  // One icon's bytes are reused for all the good files, which saves encoding thousands of them.
  ASSERT_TRUE(ReadWholeFile(icon, &bytes));
  ASSERT_TRUE(MakeFolder(root_ + "big/"));
  char name[32];
  for (int i = 0; i < 10000; ++i) {
    // Five digits with leading zeros, so the name shows the index: 09993 ends in 3 and is broken,
    // 09999 is good.
    snprintf(name, sizeof name, "big/%05d.ico", i);
    // Every tenth file is broken; the run goes on past each of them.
    Put(name, i % 10 == 3 ? std::string("broken") : bytes);
  }
  gJob.inputFolder = root_ + "big/";
  ResetProgressResult();
  // The import takes in broken files as well, hence the full 10000.
  ASSERT_EQ(RunWorker(ImportFolderThread, WorkerKind::Import), 10000);
  // One file in ten is broken, which leaves 9000; the counter then stands at 1 + 9000.
  EXPECT_EQ(RunWorker(ConvertFilesThread, WorkerKind::Conversion), 9000);
  EXPECT_EQ(gProgress.itemsProcessed, 10000);
  EXPECT_EQ(gJob.counter, 9001);
  EXPECT_TRUE(IsFile(root_ + "out/09999.bmp"));
  EXPECT_FALSE(PathExists(root_ + "out/09993.bmp"));
}

}  // namespace
