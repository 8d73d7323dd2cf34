// The main window driven as a user would, on the offscreen platform.
#include "app/main_window.h"

#include "app/builtin_pictures.h"

#include "app/accepted_files.h"
#include "app/main_loop.h"
#include "app/maker_pages.h"
#include "app/themes.h"
#include "app/window_numbers.h"
#include "core/app_settings.h"
#include "core/build_constants.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/icon_maps.h"
#include "core/input_file_map.h"
#include "core/input_files.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/preferences_file.h"
#include "core/ui_texts.h"
#include "platform/file_system.h"
#include "platform/program_path.h"
#include "platform/text.h"
#include "platform/gui/drivers/gui_inspection.h"
#include "platform/gui/image_slots.h"
#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/window_layer.h"

#include "app/dialog_answers.h"
#include "app/fake_opener.h"
#include "main_window_fixture.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <string>
#include <thread>
#include <vector>

namespace {

// User-level calls such as PressKey, ChooseMenuItem and DropFiles only queue events; Pump() from
// the fixture has them handled and returns false once an exit was among them. A result is
// therefore checked after Pump(), not straight after the user's act.
class MainWindowTest : public MainWindowFixture {
 protected:
  // Writes a small text file, not a real picture, so these tests can check paths and rows but not
  // picture content. A name such as "A/a1.ico" needs its folder made beforehand. EXPECT is used
  // because a gtest ASSERT cannot stand in a function that returns a value.
  std::string Icon(const std::string& name) {
    const std::string path = temp_.File(name);
    EXPECT_TRUE(testutil::WriteFileText(path, "icon"));
    return path;
  }
};

TEST_F(MainWindowTest, ProgramIconIsTheBuiltinConvertPictureAndStaysWithATheme) {
  ASSERT_TRUE(SetBuiltinProgramIcon());
  const std::vector<int> sizes = WindowIconSizes(kMainWindow);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.front(), 16);
  EXPECT_EQ(sizes.back(), GetImageSlot(ButtonImageMap.front().slot)->width);
  // A theme repaints the buttons, not the program's icon.
  SetImageSlot(ButtonImageMap.front().slot, SlotImage{8, 8, std::vector<uint32_t>(64, 0xFF000000u)});
  EXPECT_EQ(WindowIconSizes(kMainWindow), sizes);
  SetProgramIcon(SlotImage{});
}

// Files accepted after the main window closed (a later conversion in the same process) reach no
// box: the job's output folder stays as it was set.
TEST_F(MainWindowTest, ClosingTheMainWindowStopsTakingAcceptedFiles) {
  AddInputFile(Icon("before.ico"));
  CloseWindow(kMainWindow);
  gJob.outputFolder = temp_.File("kept/");
  ASSERT_TRUE(AddInputFile(Icon("after.ico")));
  DrainPostedWork();
  DrainAcceptedInputFiles();
  EXPECT_EQ(gJob.outputFolder, temp_.File("kept/"));
  EXPECT_TRUE(TakeAcceptedFiles().empty());
}

TEST_F(MainWindowTest, TitleAndMinimumSizeLayout) {
  EXPECT_EQ(GetWindowTitle(kMainWindow), "Pellucimorph Glintrove 2.6");
  // The size asked for is below the minimum, so 300 x 200 comes out as 510 x 330. The list width
  // of 380 and the button at x 400 belong to exactly that size.
  ASSERT_TRUE(ResizeWindowAsUser(kMainWindow, 300, 200));
  Pump();
  int x, y, w, h;
  ASSERT_TRUE(GetWindowRect(kMainWindow, x, y, w, h));
  EXPECT_EQ(w, 510);
  EXPECT_EQ(h, 330);
  ASSERT_TRUE(GetControlRect(kFileList, x, y, w, h));
  EXPECT_EQ(w, 380);
  ASSERT_TRUE(GetControlRect(kConvertButton, x, y, w, h));
  EXPECT_EQ(x, 400);
}

// A due update check asks its question before the loop handles the posted size event: the window
// behind the question must already be laid out, not show its controls at their unsized places.
TEST(MainWindowStartTest, TheStartUpQuestionFindsTheWindowLaidOut) {
  // This test has no fixture, so it starts the window system and prepares the state itself, and at
  // its end closes the window and empties the event queue for the next test.
  std::string why;
  ASSERT_TRUE(StartWindowSystem(&why)) << why;
  testutil::TempDir temp;
  PrepareMainWindowState(temp);
  UseQueuedDialogAnswers(true);
  TakeDialogRequests();
  // Together these two values make the update check due, which is what brings up the question
  // during StartMainWindow().
  gSettings.updateRange = 2;
  gSettings.updateDate = 1000;
  // The answer must be queued first: the question is asked inside StartMainWindow(), so there is
  // no later moment at which the test could give it.
  QueueDialogAnswer(ButtonAnswer(kAnswerNo));
  ASSERT_TRUE(OpenMainWindow());
  StartMainWindow();
  EXPECT_EQ(TakeDialogRequests().size(), 1u);
  int x, y, w, h;
  ASSERT_TRUE(GetControlRect(kOutputFolderBox, x, y, w, h));
  // Copied before any queued event is handled. If the first layout waited for the size event, this
  // rectangle would differ from the one read after the queue has been emptied.
  const int asked[] = {x, y, w, h};
  // Windows events are let in first, posted work is run next, and the loop then handles events
  // until none is left. Only then is the second rectangle the settled one.
  LetWindowSystemRun(10);
  DrainPostedWork();
  while (PendingWindowEvents() > 0) HandleMainLoopEvent(PollWindowEvent());
  ASSERT_TRUE(GetControlRect(kOutputFolderBox, x, y, w, h));
  EXPECT_EQ(asked[0], x);
  EXPECT_EQ(asked[1], y);
  EXPECT_EQ(asked[2], w);
  EXPECT_EQ(asked[3], h);
  CloseWindow(kMainWindow);
  ClearWindowEvents();
}

// Every rectangle the layout sets, against the formulas, for the window's current size.
void ExpectLayoutFollowsWindow() {
  // The ASSERTs here leave only this function; a calling test goes on after a failure.
  int x, y, w, h;
  ASSERT_TRUE(GetWindowRect(kMainWindow, x, y, w, h));
  // Size and metrics are both read at call time, so the same check serves after a resize, a
  // maximise or a change of icon size.
  const MainLayout l = ComputeMainLayout(w, h, MainMetrics());
  struct Check {
    int control;
    LayoutRect want;
  };
  const Check checks[] = {
      {kMainContainer, l.container}, {kFileList, l.fileList},   {kOutputFolderLabel, l.folderLabel},
      {kOutputFolderBox, l.folderBox}, {kOutputFormatLabel, l.formatLabel},
      {kOutputFormatBox, l.formatBox}, {kConvertButton, l.convertButton},
  };
  for (const Check& c : checks) {
    int cx, cy, cw, ch;
    ASSERT_TRUE(GetControlRect(c.control, cx, cy, cw, ch)) << c.control;
    EXPECT_EQ(cx, c.want.x) << c.control;
    EXPECT_EQ(cy, c.want.y) << c.control;
    EXPECT_EQ(cw, c.want.width) << c.control;
    // For the two boxes only position and width are compared; their real height is left out of the
    // check.
    if (c.control != kOutputFolderBox && c.control != kOutputFormatBox) {
      EXPECT_EQ(ch, c.want.height) << c.control;
    }
  }
  EXPECT_EQ(GetListColumnWidth(kFileList, 0), l.fileListColumnWidth);
}

TEST_F(MainWindowTest, LayoutFollowsResizeMaximiseAndIconSize) {
  ASSERT_TRUE(ResizeWindowAsUser(kMainWindow, 700, 500));
  Pump();
  ExpectLayoutFollowsWindow();

  SetWindowState(kMainWindow, kWindowMaximized);
  Pump();
  ExpectLayoutFollowsWindow();
  SetWindowState(kMainWindow, kWindowNormal);
  Pump();

  // MainMetrics() gives the metrics in force at the moment, so the old toolbar height has to be
  // kept before uiSize changes.
  const int before = MainMetrics().toolbarHeight;
  gSettings.uiSize = 4;
  // A value of 2 asks for the new icon size and 1, further down, for the theme.
  // ApplyInterfaceChanges() carries out the request and puts the value back to 0, so one request
  // is not applied twice.
  gJob.interfaceChange = 2;
  ApplyInterfaceChanges();
  Pump();
  EXPECT_EQ(gJob.interfaceChange, 0);
  EXPECT_GT(MainMetrics().toolbarHeight, before);
  ExpectLayoutFollowsWindow();

  // A theme change rebuilds the menus and all three toolbars in place.
  gJob.interfaceChange = 1;
  ApplyInterfaceChanges();
  Pump();
  EXPECT_EQ(gJob.interfaceChange, 0);
  // The 25 entries include separators, and the 11 buttons are nine in the main toolbar plus one in
  // each small one. Higher counts would mean that a rebuild had added to the old items instead of
  // replacing them.
  EXPECT_EQ(ViewMenuBar(kMainWindow).size(), 25u);
  EXPECT_EQ(ViewToolButtons(kMainWindow).size(), 11u);
  ExpectLayoutFollowsWindow();
}

TEST_F(MainWindowTest, MenuBarShowsCaptionsShortcutsSeparatorsAndIcons) {
  // Caption, or "-" for a separator.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"File", "New\tCtrl+N"}, {"File", "-"}, {"File", "Add Input Files..."},
      {"File", "Select Output Folder..."}, {"File", "-"}, {"File", "Import Files..."},
      {"File", "Export Files..."}, {"File", "-"}, {"File", "Exit\tAlt+X"},
      {"Edit", "Copy\tCtrl+C"}, {"Edit", "Delete\tCtrl+Del"}, {"Edit", "-"},
      {"Edit", "Select All\tCtrl+A"},
      {"Converter", "Convert\tF5"}, {"Converter", "-"}, {"Converter", "Find a File Converter..."},
      {"Converter", "-"}, {"Converter", "Preferences..."},
      {"Help", "User Manual...\tF1"}, {"Help", "-"}, {"Help", "Send Feedback"},
      {"Help", "Visit the Program's Homepage"}, {"Help", "Check For a New Version"}, {"Help", "-"},
      {"Help", "About..."},
  };
  // The view is one flat list over all menus, with separators as entries of their own. The sizes
  // are compared with ASSERT because the loop indexes `expected` by the same i.
  const std::vector<MenuEntryView> menu = ViewMenuBar(kMainWindow);
  ASSERT_EQ(menu.size(), expected.size());
  int items = 0;
  for (size_t i = 0; i < menu.size(); ++i) {
    EXPECT_EQ(menu[i].title, expected[i].first) << i;
    if (expected[i].second == "-") {
      EXPECT_TRUE(menu[i].separator) << i;
    } else {
      ++items;
      // The tab inside a caption parts the text from its shortcut, so a changed shortcut fails
      // here too.
      EXPECT_EQ(menu[i].caption, expected[i].second) << i;
      EXPECT_TRUE(menu[i].hasIcon) << menu[i].caption;
    }
  }
  // 25 entries less 8 separators: three in File, one in Edit, two in Converter and two in Help.
  EXPECT_EQ(items, 17);
}

TEST_F(MainWindowTest, ToolbarsHoldTheirButtonsInOrder) {
  const std::vector<ToolButtonView> buttons = ViewToolButtons(kMainWindow);
  struct Want {
    const char* tooltip;
    bool separatorBefore;
  };
  const Want main[] = {{"New", false}, {"Add Input Files...", false},
                       {"Select Output Folder...", false}, {"Preferences...", true},
                       {"Convert", true}, {"User Manual...", true}, {"Send Feedback", false},
                       {"Visit the Program's Homepage", false}, {"Check For a New Version", false}};
  // The main toolbar's nine buttons come first in the view, followed by the two small ones, which
  // is why the second loop can start at index 9.
  ASSERT_EQ(buttons.size(), std::size(main) + 2);
  for (size_t i = 0; i < std::size(main); ++i) {
    EXPECT_TRUE(buttons[i].inMainToolbar);
    EXPECT_EQ(buttons[i].tooltip, main[i].tooltip);
    EXPECT_EQ(buttons[i].separatorBefore, main[i].separatorBefore) << main[i].tooltip;
    EXPECT_TRUE(buttons[i].hasIcon);
  }
  std::vector<std::string> small;
  for (size_t i = std::size(main); i < buttons.size(); ++i) {
    EXPECT_FALSE(buttons[i].inMainToolbar);
    EXPECT_EQ(buttons[i].width, 24);
    EXPECT_EQ(buttons[i].height, 24);
    EXPECT_TRUE(buttons[i].hasIcon);
    small.push_back(buttons[i].tooltip);
  }
  // The order of the two small toolbars is not part of what is tested, so their tooltips are
  // sorted before the comparison.
  std::sort(small.begin(), small.end());
  EXPECT_EQ(small, (std::vector<std::string>{"Options...", "Select Output Folder..."}));
}

TEST_F(MainWindowTest, FormatBoxListsTheFormatsAndSelectsTheStoredOneExactly) {
  // Items run from 0 to 22 in the order of OutputExtensionList, and each item's data is its own
  // index. Adding a format changes this count and may shift the fixed positions used below.
  ASSERT_EQ(CountControlItems(kOutputFormatBox), 23);
  EXPECT_EQ(GetControlItemText(kOutputFormatBox, 0), "BMP (Windows or OS/2 Bitmap)");
  for (int i = 0; i < 23; ++i) {
    const std::string& ext = OutputExtensionList[static_cast<size_t>(i)];
    EXPECT_EQ(GetControlItemText(kOutputFormatBox, i),
              ToUpperAscii(ext) + " (" + std::string(FindOutputFormat(ext)->description) + ")");
    EXPECT_EQ(GetControlItemData(kOutputFormatBox, i), i);
  }
  struct Case {
    const char* stored;
    int selected;
  };
  // The stored name must match a list entry letter for letter. "png" is found at 15 and "xpm" at
  // 22, the last item, while "PNG" differs in case and "jpeg" is not an entry, so both fall back
  // to item 0.
  for (const Case& c : {Case{"png", 15}, Case{"xpm", 22}, Case{"PNG", 0}, Case{"jpeg", 0}}) {
    gSettings.outputFormat = c.stored;
    FillOutputFormatCombo(kOutputFormatBox, true);
    EXPECT_EQ(GetControlState(kOutputFormatBox), c.selected) << c.stored;
  }

  // Item 9 is "jpg". The choice reaches gSettings as soon as its event is handled, without waiting
  // for exit.
  ASSERT_TRUE(ChooseItem(kOutputFormatBox, 9));
  Pump();
  EXPECT_EQ(gSettings.outputFormat, "jpg");
}

TEST_F(MainWindowTest, FormatBoxEventWithoutSelectionChangesNothing) {
  gSettings.outputFormat = "png";
  // With its items gone the box has no selection, so the event below names no format. The stored
  // "png" must survive that.
  ClearControlItems(kOutputFormatBox);
  // Handed straight to the loop's handler, so the case does not depend on the platform raising a
  // select event for an empty box.
  HandleMainLoopEvent(WindowEvent{kEventControl, kMainWindow, kOutputFormatBox, kTypeSelect, {}});
  EXPECT_EQ(gSettings.outputFormat, "png");
}

TEST_F(MainWindowTest, OutputFolderBoxStartsWithOneEmptyItem) {
  EXPECT_EQ(CountControlItems(kOutputFolderBox), 1);
  EXPECT_EQ(GetControlText(kOutputFolderBox), "");
  EXPECT_EQ(GetStatusText(kMainWindow, 0), "Ready");
}

TEST_F(MainWindowTest, RecentFoldersFillTheBoxWithoutBoxEvents) {
  // The recent folders are one string with tabs between them, here giving three items. The current
  // output folder, "/b/", becomes the selected one.
  gSettings.recentOutFolders = "/a/\t/b/\t/c/";
  gJob.outputFolder = "/b/";
  FillOutputFolders();
  EXPECT_EQ(CountControlItems(kOutputFolderBox), 3);
  EXPECT_EQ(GetControlText(kOutputFolderBox), "/b/");
  // Filling the box must not queue a select event, because the loop would then handle it as a
  // choice made by the user. The choice below, made as a user would, does raise one.
  EXPECT_EQ(PendingWindowEvents(), 0);

  ASSERT_TRUE(ChooseItem(kOutputFolderBox, 2));
  Pump();
  EXPECT_EQ(gJob.outputFolder, "/c/");
}

TEST_F(MainWindowTest, NewEmptiesTheListAndTheQueue) {
  AddInputFile(Icon("a.ico"));
  Pump();
  // Makes sure there is something to clear; otherwise the checks after Ctrl+N would pass on a
  // window that was empty all along.
  ASSERT_EQ(Rows().size(), 1u);
  ASSERT_TRUE(PressKey(kMainWindow, kModCtrl | 'N'));
  Pump();
  EXPECT_TRUE(Rows().empty());
  // The map of input files is kept apart from the visible rows, so both have to be emptied.
  EXPECT_TRUE(InputFileMap.Empty());
  EXPECT_EQ(GetControlText(kOutputFolderBox), "");
  EXPECT_EQ(gJob.outputFolder, "");
  EXPECT_EQ(GetStatusText(kMainWindow, 0), "Ready");
}

TEST_F(MainWindowTest, WorkerAcceptedFilesArriveInOrderAndOnlyTheFirstSetsTheFolder) {
  std::vector<std::string> paths;
  for (int i = 0; i < 1000; ++i) paths.push_back(temp_.path() + "f" + std::to_string(i) + ".ico");
  // File 0 is written here, which is why the loop below starts at 1.
  Icon("f0.ico");
  for (size_t i = 1; i < paths.size(); ++i) {
    ASSERT_TRUE(testutil::WriteFileText(paths[i], "x"));
  }
  // No input folder is set beforehand, so the output folder seen at the end comes from the
  // accepted files.
  gJob.inputFolder.clear();
  // Files are added from a second thread. It is joined before Pump(), so all 1000 additions are
  // complete when the main thread starts to take them into the list.
  std::thread worker([&] {
    for (const std::string& p : paths) AddInputFile(p);
  });
  worker.join();
  Pump();
  // Takes over whatever may still be waiting after Pump(), so that the comparison covers the
  // complete set of rows.
  DrainAcceptedInputFiles();
  EXPECT_EQ(Rows(), paths);
  EXPECT_EQ(gJob.outputFolder, temp_.path());
  EXPECT_EQ(GetControlText(kOutputFolderBox), temp_.path());
  // Exactly one path without a tab: the folder was recorded once, not again for each of the 1000
  // files.
  EXPECT_EQ(gSettings.recentOutFolders, temp_.path());
}

TEST_F(MainWindowTest, DroppedFoldersAreNeverRowsAndNamesStayWhole) {
  // A folder whose name ends in a line feed, holding a path that looks like another folder.
  const std::string odd = temp_.path() + "x\n";
  ASSERT_TRUE(MakeFolder(odd));
  const std::string b = Icon("b.ico");
  // The two paths must stay separate items on their way through the drop. If they were joined by
  // line feeds and split again, the name "x\n" would break apart.
  ASSERT_TRUE(DropFiles(kMainWindow, {odd, b}));
  Pump();
  EXPECT_EQ(Rows(), std::vector<std::string>{b});

  // A folder whose name looks like an icon's is imported, not listed.
  const std::string set = temp_.path() + "set.ico";
  ASSERT_TRUE(MakeFolder(set));
  // The file inside has the same extension as its folder, so only a look at the file system, not
  // at the name, can tell which of the two is to be listed.
  const std::string inner = Icon("set.ico/inner.ico");
  ASSERT_TRUE(DropFiles(kMainWindow, {set}));
  Pump();
  EXPECT_EQ(Rows(), (std::vector<std::string>{b, inner}));
  EXPECT_FALSE(InputFileMap.Contains(set));
}

TEST_F(MainWindowTest, DroppedNamesHoldingANulAreSkipped) {
  // A file URL with %00: read up to the NUL, each would name something that was never dropped.
  const std::string folder = temp_.path() + "set/";
  ASSERT_TRUE(MakeFolder(folder));
  Icon("set/inner.ico");
  const std::string b = Icon("b.ico");
  const std::string nul(1, '\0');
  ASSERT_TRUE(DropFiles(kMainWindow, {folder + nul + "x", b + nul + ".ico", b}));
  Pump();
  EXPECT_EQ(Rows(), std::vector<std::string>{b});
}

TEST_F(MainWindowTest, DroppedFoldersAndFilesImportInTheOrderDropped) {
  const std::string a = temp_.path() + "A/";
  const std::string c = temp_.path() + "C/";
  ASSERT_TRUE(MakeFolder(a));
  ASSERT_TRUE(MakeFolder(c));
  // The calls in a braced list run from left to right, so the files are created in the order in
  // which the rows are expected.
  const std::vector<std::string> expected = {Icon("A/a1.ico"), Icon("A/a2.ico"), Icon("b.ico"),
                                             Icon("C/c1.ico")};
  ASSERT_TRUE(DropFiles(kMainWindow, {temp_.path() + "A", temp_.path() + "b.ico", temp_.path() + "C"}));
  Pump();
  EXPECT_EQ(Rows(), expected);
  // One result count for the whole drop: the second folder's line counts the first one's files.
  EXPECT_EQ(GetStatusText(kMainWindow, 0), "Import complete, new files added: 3");
  // After the import the main window must accept input again.
  EXPECT_TRUE(IsWindowEnabled(kMainWindow));
}

TEST_F(MainWindowTest, ConvertCommandsReachTheConversion) {
  for (int way = 0; way < 3; ++way) {
    // The list is empty, so each command stops at the message about missing input files. That
    // message shows that the command arrived, without a real conversion, and its OK is queued
    // before the command runs.
    QueueDialogAnswer(ButtonAnswer(kAnswerOk));
    // Drops requests from the previous round, so that the count of one below belongs to this way
    // alone.
    TakeDialogRequests();
    const bool acted = way == 0   ? PressKey(kMainWindow, kKeyF5)
                       : way == 1 ? ClickControl(kConvertButton)
                                  : ChooseMenuItem(kMainWindow, kCmdConvert);
    ASSERT_TRUE(acted) << way;
    Pump();
    const std::vector<DialogRequest> asked = TakeDialogRequests();
    ASSERT_EQ(asked.size(), 1u) << way;
    EXPECT_EQ(asked[0].text, GetUiText("Msg", "Empty input files")) << way;
  }
}

TEST_F(MainWindowTest, WhatTheUserDoesDuringADropIsHandledAfterIt) {
  const std::vector<std::string> files = {Icon("a.ico"), Icon("b.ico"), Icon("c.ico")};
  // Drop and Exit are both queued before anything is handled. Pump() must return false for the
  // Exit, yet all three files have to be in the list by then.
  ASSERT_TRUE(DropFiles(kMainWindow, files));
  ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdExit));
  // The drop repaints between its files without taking the Exit from the queue.
  EXPECT_FALSE(Pump());
  EXPECT_EQ(Rows(), files);
}

TEST_F(MainWindowTest, HelpFeedbackAndHomepageGoToTheOpener) {
  // Created before the first command, so that all three openings go to it. The key, the menu and
  // the toolbar are each used for one of them.
  FakeOpener opener;
  ASSERT_TRUE(PressKey(kMainWindow, kKeyF1));
  ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdSendFeedback));
  ASSERT_TRUE(ClickToolbarButton(kMainToolbar, kCmdVisitHomepage));
  Pump();
  // Each opener runs on its own, so they may finish in any order.
  std::vector<std::string> opened = opener.Opened(3);
  // After sorting, the local path comes before "https" and "mailto", which is the order written
  // below.
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, (std::vector<std::string>{
                        GetProgramFolder() + "glintrove.html",
                        "https://" + MakerWebHost() + "/glintrove/",
                        std::string("mailto:") + kMakerMailAddress +
                            "?subject=Pellucimorph%20Glintrove%202.6%20Feedback"}));
}

TEST_F(MainWindowTest, RightClickShowsThePopupOnlyWithASelection) {
  AddInputFile(Icon("a.ico"));
  AddInputFile(Icon("b.ico"));
  Pump();
  int menu = -1;
  // Clears any popup noted earlier, so that the next call reports only what follows.
  TakePopupShown(menu);
  // The list's own event with nothing selected.
  HandleMainLoopEvent(WindowEvent{kEventControl, kMainWindow, kFileList, kTypeRightClick, {}});
  EXPECT_FALSE(TakePopupShown(menu));
  // This time the click lands on a row, which gives the selection the popup needs.
  ASSERT_TRUE(RightClickRow(kFileList, 1));
  Pump();
  ASSERT_TRUE(TakePopupShown(menu));
  EXPECT_EQ(menu, kFileListPopup);
}

TEST_F(MainWindowTest, DialogCommandsOpenTheirWindowsAndTheLoopServesThem) {
  struct Case {
    int command;
    int window;
  };
  for (const Case& c : {Case{kCmdAbout, kAboutWindow}, Case{kCmdCustomConverter, kCustomConverterWindow}}) {
    ASSERT_TRUE(ChooseMenuItem(kMainWindow, c.command));
    // Pump() comes back while the small window is still open, so that window runs on the main
    // loop's events. The main window stays disabled for as long as it is open.
    Pump();
    ASSERT_TRUE(IsWindowVisible(c.window)) << c.window;
    EXPECT_FALSE(IsWindowEnabled(kMainWindow));
    ASSERT_TRUE(CloseWindowAsUser(c.window));
    // True here means that closing a small window does not end the loop, as closing the main
    // window would.
    EXPECT_TRUE(Pump());
    EXPECT_FALSE(IsWindowOpen(c.window)) << c.window;
    EXPECT_TRUE(IsWindowEnabled(kMainWindow));
  }
}

TEST_F(MainWindowTest, TheLoopEndsAtTheCloseBoxAndWritesTheSettings) {
  // The file must not exist yet; otherwise the text read at the end might not have been written by
  // this run of the loop.
  ASSERT_FALSE(PathExists(gSettings.settingsFilePath));
  // A value of 1 lets the recent folders be written; with 0 they are emptied at exit.
  gSettings.outFoldersHistory = 1;
  gSettings.recentOutFolders = "/kept/";
  int waits = 0;
  // RunMainLoop() returns only when the loop ends, so the close has to come from inside it, at its
  // first wait. One wait in total shows that the loop does not wait again after the close.
  SetWaitHook([&waits](int) {
    if (++waits == 1) CloseWindowAsUser(kMainWindow);
  });
  RunMainLoop();
  // The hook holds a reference to the local `waits` and must be removed before the test returns.
  SetWaitHook(nullptr);
  EXPECT_EQ(waits, 1);
  const std::string ini = testutil::ReadFileText(gSettings.settingsFilePath);
  EXPECT_NE(ini.find("IsMaximized = 0\r\nWidth = 510\r\nHeight = 330\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Recent Out Folders = /kept/\r\n"), std::string::npos);
}

TEST_F(MainWindowTest, ExitWritesTheWindowStateOnce) {
  ASSERT_TRUE(ResizeWindowAsUser(kMainWindow, 640, 400));
  Pump();
  int x, y, w, h;
  // The position is up to the window system, so it is read back and built into the expected text
  // instead of being fixed.
  ASSERT_TRUE(GetWindowRect(kMainWindow, x, y, w, h));
  gSettings.recentOutFolders = "/out/";
  gSettings.outFoldersHistory = 1;
  ASSERT_TRUE(CloseWindowAsUser(kMainWindow));
  EXPECT_FALSE(Pump());
  StoreSettingsAtExit();
  const std::string ini = testutil::ReadFileText(gSettings.settingsFilePath);
  // One search string covers five entries, so their order and the CR LF line ends are checked
  // together with the values.
  EXPECT_NE(ini.find("IsMaximized = 0\r\nWidth = 640\r\nHeight = 400\r\nX = " + std::to_string(x) +
                     "\r\nY = " + std::to_string(y) + "\r\n"),
            std::string::npos)
      << ini;
  EXPECT_NE(ini.find("Recent Out Folders = /out/\r\n"), std::string::npos);
}

TEST_F(MainWindowTest, ExitStoresOnlyWhatTheWindowStateAllows) {
  // Chosen to differ from the window's real size and place, so any write from the maximised or
  // minimised window would show.
  gSettings.windowWidth = 600;
  gSettings.windowHeight = 400;
  gSettings.windowX = 11;
  gSettings.windowY = 12;
  SetWindowState(kMainWindow, kWindowMaximized);
  Pump();
  gSettings.outFoldersHistory = 0;
  gSettings.recentOutFolders = "/out/";
  StoreSettingsAtExit();
  // For a maximised window only the flag is stored; size and position keep their former values,
  // ready for the normal state.
  EXPECT_EQ(gSettings.isMaximized, 1);
  EXPECT_EQ(gSettings.windowWidth, 600);
  EXPECT_EQ(gSettings.windowX, 11);
  EXPECT_EQ(gSettings.recentOutFolders, "");

  // The store above left the flag at 1, so it is reset before the minimised case, which must leave
  // size and position alone as well.
  gSettings.isMaximized = 0;
  SetWindowState(kMainWindow, kWindowMinimized);
  Pump();
  StoreSettingsAtExit();
  EXPECT_EQ(gSettings.isMaximized, 0);
  EXPECT_EQ(gSettings.windowWidth, 600);
  EXPECT_EQ(gSettings.windowY, 12);
}

TEST_F(MainWindowTest, ExitByMenuAndShortcut) {
  ASSERT_TRUE(ChooseMenuItem(kMainWindow, kCmdExit));
  EXPECT_FALSE(Pump());
  // Exit ends the loop but leaves the window open here, so the shortcut can be tried on the same
  // window.
  ASSERT_TRUE(PressKey(kMainWindow, kModAlt | 'X'));
  EXPECT_FALSE(Pump());
}

}  // namespace
