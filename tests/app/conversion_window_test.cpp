// Convert from the main window: the refusals, window 3 while the worker runs and at its end,
// the stop question at an exact file, and the same output files as a console run.
#include "app/conversion_window.h"

#include <unistd.h>

#include "conversion_fixture.h"
#include "core/watermark_step.h"
#include "platform/fonts.h"
#include "support/program_run.h"

extern char** environ;

namespace {

// What window 3 showed at one moment.
struct Seen {
  // The defaulted comparison covers all five fields, so one EXPECT_EQ checks the whole window at
  // once.
  std::string title;
  std::string fileLine;
  std::string timeLine;
  bool okEnabled = false;
  int64_t bar = 0;
  bool operator==(const Seen&) const = default;
};

// The values are filled in by position, so their order must stay that of the fields in Seen.
Seen LookAtWindow3() {
  return {GetWindowTitle(kConversionWindow), GetControlText(kConvertFileLabel),
          GetControlText(kConvertTimeLabel), IsControlEnabled(kConvertOkButton),
          GetControlState(kConvertProgressBar)};
}

// Acts as the user while window 3 runs its loop: with the worker held at its gate it lets one
// file begin each time the window has shown the one before, answers the stop question once a
// given number of files has begun, and presses OK at the end.
struct RunDriver {
  // Files the driver lets begin. It matters only when stepping is set; otherwise the worker runs
  // freely.
  int total = 0;
  bool stepping = false;
  // Number of begun files at which the stop question is raised. begun starts at 0, so -1 never
  // matches and no question is asked.
  int stopAt = -1;
  int answer = kAnswerYes;
  bool useEscape = false;
  bool closeAfterEnd = false;  // close box once the worker ended, before a poll could show it
  bool enterAtEnd = false;     // Enter instead of a click on OK
  bool enterPressed = false;

  // Files released through StepWorker so far, which is also the number the title must show before
  // the next one is released.
  int begun = 0;
  bool asked = false;
  bool mainEnabledWhileOpen = false;
  std::vector<Seen> seen;  // each change of the title
  Seen end;

  // Call this before StartConversion, so that a stepped worker is held before its first file. The
  // hook keeps a pointer to this driver, which must therefore outlive the run.
  void Install() {
    if (stepping) HoldWorker();
    SetWaitHook([this](int) { Act(); });
  }

  // Takes at most one user action per wait of the window's loop. The end of the run is looked at
  // first, then the forced close, and only then the gate, so a finished window is never stepped or
  // asked to stop.
  void Act() {
    if (!IsWindowOpen(kConversionWindow)) return;
    if (IsWindowEnabled(kMainWindow)) mainEnabledWhileOpen = true;
    const Seen now = LookAtWindow3();
    // Only a new title adds an entry. A time line or bar that changes under the same title is not
    // recorded.
    if (seen.empty() || seen.back().title != now.title) seen.push_back(now);
    // An enabled OK button is the sign that the run is over, whether it completed or was stopped.
    if (now.okEnabled) {
      // Reaching this point after Enter means the key did not close the window. The failure is
      // recorded and OK clicked, so that the loop can still end instead of waiting for the
      // fixture's alarm.
      if (enterPressed) {
        ADD_FAILURE() << "Enter left the ended window open";
        ClickControl(kConvertOkButton);
        return;
      }
      // Taken before OK is pressed, because the controls cannot be read once the window has
      // closed.
      end = now;
      if (enterAtEnd) {
        enterPressed = true;
        PressKey(kConversionWindow, kKeyReturn);
      } else {
        ClickControl(kConvertOkButton);
      }
      return;
    }
    // Waiting inside the hook keeps the window's loop from polling, so the worker is done while
    // the window still looks busy. The flag is cleared first so that the close box is used only
    // once.
    if (closeAfterEnd) {
      while (IsWorkerRunning()) usleep(500);
      closeAfterEnd = false;
      CloseWindowAsUser(kConversionWindow);
      return;
    }
    // The worker arrives at the gate once before each file. With 2 files begun, the third arrival
    // means the second is finished and the worker is waiting to start the third.
    if (!stepping || asked || WorkerGateArrivals() != begun + 1) return;
    // The window must also have shown the file last released, or its title would be missing from
    // seen. The bracket and slash make the match exact: "(1/" is not found in "(10/10)".
    if (begun > 0 && now.title.find("(" + std::to_string(begun) + "/") == std::string::npos) return;
    // With stopAt 3 the question comes when three files are done and the fourth is held at the
    // gate. Setting asked first keeps a further call from asking again, and from then on the
    // driver releases no more files, whichever answer is queued.
    if (begun == stopAt) {
      asked = true;
      AskToStop(kConversionWindow, answer, useEscape);
      return;
    }
    if (begun < total) {
      StepWorker();
      ++begun;
    }
  }
};

class ConversionWindowTest : public DesktopRunTest {
 protected:
  // The base SetUp has to run first: it sets root_, builds the format lists that ChooseFormat
  // searches and opens the window whose boxes are set here.
  void SetUp() override {
    DesktopRunTest::SetUp();
    out_ = root_ + "out/";
    ASSERT_TRUE(MakeFolder(out_));
    ChooseOutputFolder(out_);
    ChooseFormat("bmp");
  }

  // Numbering from 10 keeps the names at two digits, so name order equals queue order: Icons(3)
  // gives 10.ico, 11.ico and 12.ico.
  std::vector<std::string> Icons(int n) {
    std::vector<std::string> paths;
    for (int i = 0; i < n; ++i) paths.push_back(Icon("in/" + std::to_string(i + 10) + ".ico"));
    return paths;
  }

  std::string out_;
};

TEST_F(ConversionWindowTest, RefusalsComeInOrderWithTheirWarnings) {
  struct Case {
    const char* name;
    std::function<void(ConversionWindowTest&)> arrange;
    std::string warning;
    std::string status;
  };
  const std::string missing = root_ + "missing";
  const std::string emptyPicture = root_ + "empty.png";
  const std::vector<Case> cases = {
      {"empty queue, with an empty output folder as well",
       [](ConversionWindowTest&) {
         InputFileMap.Clear();
         ClearControlItems(kOutputFolderBox);
       },
       "No input file(s) found. Please, add valid file(s) and try again!", "Conversion stopped"},
      {"empty output folder",
       [](ConversionWindowTest&) {
         ClearControlItems(kOutputFolderBox);
         AddControlItem(kOutputFolderBox, -1, "   ");
         SetControlState(kOutputFolderBox, 0);
       },
       "The output folder's field is empty. Please, select existed output folder and try again!",
       "Conversion stopped"},
      {"missing output folder",
       [missing](ConversionWindowTest&) { ChooseOutputFolder(missing); },
       "The following output folder is invalid or doesn't exist:\r\n" + missing +
           "/\r\n\r\nPlease, correct the output path and try again!",
       "Conversion stopped"},
      {"zero width",
       [](ConversionWindowTest&) {
         gSettings.doImageResize = 1;
         gSettings.imageWidth = 0;
         gSettings.imageHeight = 0;
       },
       "Invalid resize width value!", "Conversion stopped"},
      {"zero height",
       [](ConversionWindowTest&) {
         gSettings.doImageResize = 1;
         gSettings.imageWidth = 10;
         gSettings.imageHeight = 0;
       },
       "Invalid resize height value!", "Conversion stopped"},
      {"font at a size the font library cannot set",
       [](ConversionWindowTest&) {
         gSettings.doWatermark = 1;
         gSettings.wmFont = "No Such Family Qx";
         gSettings.wmFontSize = kMaxFontPoints + 1;
       },
       "Unable to load selected font for a watermark: No Such Family Qx", "Preparing..."},
      {"no watermark picture",
       [](ConversionWindowTest&) {
         gSettings.doWatermark = 2;
         gSettings.wmImage.clear();
       },
       "Selected watermark image is invalid/empty!", "Preparing..."},
      {"empty watermark picture",
       [emptyPicture](ConversionWindowTest&) {
         WriteWholeFile(emptyPicture, "");
         gSettings.doWatermark = 2;
         gSettings.wmImage = emptyPicture;
       },
       "Unable to load selected file as a watermark image: " + emptyPicture, "Preparing..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputFileMap.Clear();
    ClearControlItems(kFileList);
    Queue({Icon("in/a.ico")});
    ChooseOutputFolder(out_);
    gSettings.doImageResize = 0;
    gSettings.doWatermark = 0;
    c.arrange(*this);
    bool opened = false;
    SetWaitHook([&](int) { opened = opened || IsWindowOpen(kConversionWindow); });
    QueueAnswer(kAnswerOk);
    EXPECT_EQ(StartConversion(), 0);
    SetWaitHook({});
    const std::vector<DialogRequest> asked = TakeDialogRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, kDialogMessage);
    EXPECT_EQ(asked[0].title, "Warning");
    EXPECT_EQ(asked[0].text, c.warning);
    EXPECT_TRUE(asked[0].flags & kBoxIconWarning);
    EXPECT_EQ(Status(), c.status);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(IsWindowOpen(kConversionWindow));
    EXPECT_TRUE(IsWindowEnabled(kMainWindow));
    EXPECT_TRUE(FileNames(out_).empty());
    EXPECT_EQ(GetFont(kWatermarkFontSlot), nullptr);
  }
  // The refused folder is kept as the job's, with its separator added.
  EXPECT_EQ(QueuedDialogAnswers(), 0);
}

TEST_F(ConversionWindowTest, FiveFilesShowTheEstimateFromTheSecondOnAndTheCountAtTheEnd) {
  std::vector<std::string> files = Icons(5);
  // Overwrites the third good icon under the same name, so the queue still has five entries but
  // only four can be converted.
  files[2] = Broken("in/12.ico");
  Queue(files);
  RunDriver run;
  run.total = 5;
  run.stepping = true;
  run.Install();
  StartConversion();

  // Each file fast enough for the one-second floor: the estimate is 1 s per file left.
  std::vector<std::pair<std::string, std::string>> expected = {
      {"Converting (1/5)", "Time Remaining: Unknown"},
      {"Converting (2/5)", "Time Remaining: 00:00:04"},
      {"Converting (3/5)", "Time Remaining: 00:00:03"},
      {"Converting (4/5)", "Time Remaining: 00:00:03"},  // the broken third file hid the update
  };
  // seen may also hold titles from before and after the run, so only the "Converting (" ones are
  // kept.
  std::vector<std::pair<std::string, std::string>> running;
  for (const Seen& s : run.seen) {
    if (s.title.rfind("Converting (", 0) != 0) continue;
    running.push_back({s.title, s.timeLine});
    EXPECT_FALSE(s.okEnabled);
    // "Converting (" is 12 characters long and stoi stops at the slash, so "Converting (3/5)"
    // gives 3 and the path files[2].
    const std::string& path = files[std::stoi(s.title.substr(12)) - 1];
    // A path wider than the line keeps both its ends.
    if (s.fileLine != path) {
      EXPECT_NE(s.fileLine.find("..."), std::string::npos) << s.fileLine;
      EXPECT_EQ(s.fileLine.substr(0, 6), path.substr(0, 6));
      EXPECT_EQ(s.fileLine.substr(s.fileLine.size() - 10), path.substr(path.size() - 10));
      EXPECT_LT(s.fileLine.size(), path.size());
    }
    EXPECT_EQ(s.bar, std::stoi(s.title.substr(12)));
  }
  // The last file may end before a poll shows it.
  if (running.size() == 5) expected.push_back({"Converting (5/5)", "Time Remaining: 00:00:01"});
  EXPECT_EQ(running, expected);
  // The title counts files handled and the file line counts those converted, so the broken one
  // makes it 5/5 but 4 of 5. The bar ends at 6, one past the number of files, so it is not full
  // while the last file is still being converted.
  EXPECT_EQ(run.end, (Seen{"Conversion complete (5/5)", "Files converted: 4 of 5",
                           "Time Remaining: 00:00:00", true, 6}));
  EXPECT_FALSE(run.mainEnabledWhileOpen);
  EXPECT_EQ(Status(), "Conversion complete");
  EXPECT_FALSE(IsWindowOpen(kConversionWindow));
  EXPECT_TRUE(IsWindowEnabled(kMainWindow));
  EXPECT_EQ(FileNames(out_), (std::vector<std::string>{"10.bmp", "11.bmp", "13.bmp", "14.bmp"}));
  // The list is left as it was, and the folder is the newest recent one.
  EXPECT_EQ(ListRows(), files);
  EXPECT_EQ(GetRecentOutFolder(0), out_);
}

TEST_F(ConversionWindowTest, FourFilesHideTheTimeLine) {
  Queue(Icons(4));
  // A folder without its separator is used, and recorded, with it.
  ChooseOutputFolder(root_ + "out");
  // Not installed, because this test sets its own hook and calls Act from it. The worker is not
  // stepped.
  RunDriver run;
  bool checked = false;
  SetWaitHook([&](int) {
    // The layout is checked once, the first time the hook finds the window open.
    if (!checked && IsWindowOpen(kConversionWindow)) {
      checked = true;
      int x = 0, y = 0, w = 0, h = 0;
      EXPECT_TRUE(GetControlRect(kConvertProgressBar, x, y, w, h));
      EXPECT_EQ(y, 50);
      EXPECT_FALSE(IsControlVisible(kConvertTimeLabel));
      int minimum = -1, maximum = -1;
      GetControlRange(kConvertProgressBar, minimum, maximum);
      EXPECT_EQ(maximum, 5);
    }
    // Act presses OK at the end; without it nothing here would close the window.
    run.Act();
  });
  StartConversion();
  // Proves that the checks inside the hook ran at all.
  EXPECT_TRUE(checked);
  EXPECT_EQ(run.end.title, "Conversion complete (4/4)");
  EXPECT_EQ(run.end.timeLine, "Time Remaining: 00:00:00");  // written while hidden too
  EXPECT_EQ(GetRecentOutFolder(0), out_);
  EXPECT_EQ(FileNames(out_).size(), 4u);
}

TEST_F(ConversionWindowTest, YesDuringTheThirdOfTenStopsBeforeTheFourth) {
  Queue(Icons(10));
  RunDriver run;
  run.total = 10;
  run.stepping = true;
  run.stopAt = 3;
  run.answer = kAnswerYes;
  run.Install();
  StartConversion();

  ASSERT_TRUE(run.asked);
  const std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Warning");
  EXPECT_EQ(asked[0].text, "Do you want to break the conversion?");
  EXPECT_EQ(asked[0].flags, kBoxYesNo | kBoxIconWarning);
  // The time line is compared with itself, which leaves it unchecked on purpose while the other
  // four fields are still compared. The bar stays at 3 instead of jumping to the end.
  EXPECT_EQ(run.end, (Seen{"Conversion stopped (3/10)", "Conversion stopped",
                           run.end.timeLine, true, 3}));
  EXPECT_EQ(Status(), "Conversion stopped");
  // Three arrivals were let through and the fourth was the one held during the question, so the
  // fourth file never began.
  EXPECT_EQ(WorkerGateArrivals(), 4);
  EXPECT_EQ(FileNames(out_), (std::vector<std::string>{"10.bmp", "11.bmp", "12.bmp"}));
}

TEST_F(ConversionWindowTest, NoToTheQuestionAskedByEscapeLetsTheRunFinish) {
  Queue(Icons(6));
  RunDriver run;
  run.total = 6;
  run.stepping = true;
  // The question comes after two of the six files, so a run that wrongly stopped would leave fewer
  // than six outputs.
  run.stopAt = 2;
  run.answer = kAnswerNo;
  run.useEscape = true;
  run.Install();
  StartConversion();

  ASSERT_TRUE(run.asked);
  EXPECT_EQ(TakeDialogRequests().size(), 1u);
  EXPECT_EQ(run.end.title, "Conversion complete (6/6)");
  EXPECT_EQ(run.end.fileLine, "Files converted: 6 of 6");
  EXPECT_EQ(FileNames(out_).size(), 6u);
}

// No poll ever sees the worker busy, so the final count cannot be pieced together from progress
// shown earlier.
TEST_F(ConversionWindowTest, ARunShorterThanAPollEndsWithItsRealCount) {
  Queue(Icons(3));
  RunDriver run;
  run.total = 3;
  SetWaitHook([&](int) {
    // Before the first poll the worker is already done.
    while (IsWorkerRunning()) usleep(500);
    run.Act();
  });
  StartConversion();
  EXPECT_EQ(run.end.title, "Conversion complete (3/3)");
  EXPECT_EQ(run.end.fileLine, "Files converted: 3 of 3");
}

TEST_F(ConversionWindowTest, ClosingAfterTheWorkerEndedStillShowsTheEnd) {
  Queue(Icons(2));
  RunDriver run;
  run.total = 2;
  // The close box is used while the window still looks busy. The run must then end as complete,
  // not as stopped.
  run.closeAfterEnd = true;
  run.Install();
  StartConversion();
  // No question: there was nothing left to stop.
  EXPECT_TRUE(TakeDialogRequests().empty());
  EXPECT_EQ(Status(), "Conversion complete");
  EXPECT_FALSE(IsWindowOpen(kConversionWindow));
  EXPECT_TRUE(IsWindowEnabled(kMainWindow));
}

// The offered fonts include ones a Linux desktop lacks (Tahoma, Verdana); each converts in the
// face fontconfig matches for it.
TEST_F(ConversionWindowTest, EveryOfferedWatermarkFontConvertsAndIsReleasedAfterTheRun) {
  for (const char* font : {"Liberation Sans", "Arial", "Tahoma", "Verdana"}) {
    SCOPED_TRACE(font);
    InputFileMap.Clear();
    ClearControlItems(kFileList);
    Queue(Icons(1));
    gSettings.doWatermark = 1;
    gSettings.wmFont = font;
    gSettings.wmText = "W";
    RunDriver run;
    run.total = 1;
    run.enterAtEnd = true;
    run.Install();
    StartConversion();
    EXPECT_EQ(run.end.fileLine, "Files converted: 1 of 1");
    EXPECT_FALSE(IsWindowOpen(kConversionWindow));
    EXPECT_EQ(GetFont(kWatermarkFontSlot), nullptr);
  }
}

TEST_F(ConversionWindowTest, OutputsEqualAConsoleRunOfTheSameIcons) {
  const std::string in = root_ + "in/";
  for (const char* sample : {"badge_4bit.ico", "orb_32bit_multisize.ico", "orb_8bit.ico",
                             "orb_png256.ico"}) {
    std::filesystem::create_directories(in);
    std::filesystem::copy_file(testutil::SourcePath(std::string("samples/") + sample), in + sample);
  }
  const std::string home = root_ + "home/";
  ASSERT_TRUE(MakeFolder(home));
  for (const char* extension : {"bmp", "tga", "ppm", "pcx", "ico", "png"}) {
    SCOPED_TRACE(extension);
    const std::string desk = root_ + "desk_" + extension + "/";
    const std::string cons = root_ + "cons_" + extension + "/";
    ASSERT_TRUE(MakeFolder(desk));
    ASSERT_TRUE(MakeFolder(cons));

    // Queue and rows are emptied for each format, or the files of the former pass would add to the
    // expected four.
    InputFileMap.Clear();
    ClearControlItems(kFileList);
    gJob.inputFolder = in;
    ResetProgressResult();
    AddFolderFiles(in);  // the same order and subfolders as the console's folder import
    DrainAcceptedInputFiles();
    ChooseOutputFolder(desk);
    ChooseFormat(extension);
    RunDriver run;
    run.Install();
    StartConversion();
    // Stops the test if the window run failed, since comparing its folder would then say nothing.
    // An end that was never recorded has an empty line and fails here too.
    ASSERT_EQ(run.end.fileLine, "Files converted: 4 of 4");

    ASSERT_EQ(testutil::RunConsoleProgram({"-i", in, "-o", cons, "-c", extension}, home), 0);
    const std::vector<std::string> names = FileNames(desk);
    // Two empty folders would compare as equal, so at least one output is required first.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names, FileNames(cons));
    for (const std::string& name : names) {
      // Compared byte by byte, so a difference in a header or in compression counts as well as one
      // in the pixels.
      EXPECT_EQ(testutil::ReadFileBytes(desk + name), testutil::ReadFileBytes(cons + name)) << name;
    }
  }
}

}  // namespace
