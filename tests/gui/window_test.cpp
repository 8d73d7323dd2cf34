// Windows by number and the event queue: only what a user does (or the program posts) arrives,
// and the waits neither spin nor lose events.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/drivers/gui_inspection.h"
#include "platform/gui/image_slots.h"
#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/window_layer.h"
#include "window_events.h"

namespace {

constexpr int kMain = 40;
constexpr int kDialog = 41;

// Events, windows and the wait hook outlive a single test, so teardown resets all three whatever
// the test left behind.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearWindowEvents(); }
  void TearDown() override {
    // The hook goes first because it may hold references to locals of the finished test. The
    // dialog is then closed before its owner, and the queue is cleared last, after the closing.
    // Windows that were never opened or are already closed go through the same calls.
    SetWaitHook({});
    CloseWindow(kDialog);
    CloseWindow(kMain);
    ClearWindowEvents();
  }
  void OpenMain(int flags = kWindowResizable | kWindowMinimize | kWindowMaximize) {
    ASSERT_TRUE(OpenWindow(kMain, 20, 30, 510, 330, "Main", flags));
  }
};

TEST_F(WindowTest, OpenSizesAndCloses) {
  OpenMain();
  EXPECT_TRUE(IsWindowOpen(kMain));
  EXPECT_TRUE(IsWindowVisible(kMain));
  EXPECT_EQ(GetWindowTitle(kMain), "Main");
  int x, y, w, h;
  ASSERT_TRUE(GetWindowRect(kMain, x, y, w, h));
  // Only the size is compared with the request; the position is left open.
  EXPECT_EQ(w, 510);
  EXPECT_EQ(h, 330);
  SetWindowTitle(kMain, "Renamed \xC3\xA4");
  EXPECT_EQ(GetWindowTitle(kMain), "Renamed \xC3\xA4");

  // Opening the same number again replaces the window.
  ASSERT_TRUE(OpenWindow(kMain, 0, 0, 200, 100, "Again", kWindowHidden));
  EXPECT_FALSE(IsWindowVisible(kMain));
  ShowWindow(kMain, true);
  EXPECT_TRUE(IsWindowVisible(kMain));
  CloseWindow(kMain);
  EXPECT_FALSE(IsWindowOpen(kMain));
  EXPECT_FALSE(GetWindowRect(kMain, x, y, w, h));
}

TEST_F(WindowTest, OwnedWindowIsCentredOnItsOwnerAndStaysUsableWhileTheOwnerIsDisabled) {
  OpenMain();
  MoveWindow(kMain, 100, 100, 510, 330);
  ASSERT_TRUE(OpenWindow(kDialog, 0, 0, 300, 130, "Dialog", kWindowCentered, kMain));
  int ox, oy, ow, oh, dx, dy, dw, dh;
  ASSERT_TRUE(GetWindowRect(kMain, ox, oy, ow, oh));
  ASSERT_TRUE(GetWindowRect(kDialog, dx, dy, dw, dh));
  // Centres are compared, not corners. If the owner sits exactly where it was moved, its centre is
  // 100 + 510/2 = 355 across and 100 + 330/2 = 265 down, so the 300 x 130 dialog belongs near 205,
  // 200.
  EXPECT_NEAR(dx + dw / 2, ox + ow / 2, 4);
  EXPECT_NEAR(dy + dh / 2, oy + oh / 2, 16);

  EnableWindow(kMain, false);
  EXPECT_FALSE(IsWindowEnabled(kMain));
  EXPECT_TRUE(IsWindowEnabled(kDialog));
  EXPECT_TRUE(CloseWindowAsUser(kDialog));
  EXPECT_FALSE(CloseWindowAsUser(kMain));  // a disabled window's close box does nothing
  const std::vector<WindowEvent> events = DrainWindowEvents();
  // One event for two attempts: the refused close of the disabled window queued nothing.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, kEventClose);
  EXPECT_EQ(events[0].window, kDialog);
  EXPECT_TRUE(IsWindowOpen(kDialog));  // the program closes its windows itself
}

TEST_F(WindowTest, UserResizeIsHeldToTheMinimumAndRaisesOneSizeEvent) {
  OpenMain();
  SetWindowMinSize(kMain, 510, 330);
  // Discards whatever opening the window and setting its minimum may have queued, so the count
  // below covers the user's resizes alone.
  DrainWindowEvents();
  // 300 x 200 is below the minimum and is held to 510 x 330. No drain follows, so the single event
  // checked below stands for this resize and the two after it.
  ASSERT_TRUE(ResizeWindowAsUser(kMain, 300, 200));
  int x, y, w, h;
  GetWindowRect(kMain, x, y, w, h);
  EXPECT_EQ(w, 510);
  EXPECT_EQ(h, 330);
  ASSERT_TRUE(ResizeWindowAsUser(kMain, 700, 500));
  ASSERT_TRUE(ResizeWindowAsUser(kMain, 710, 500));
  std::vector<WindowEvent> events = DrainWindowEvents();
  ASSERT_EQ(events.size(), 1u);  // size events of one window are merged
  EXPECT_EQ(events[0].kind, kEventSize);

  // The program's own moves raise nothing; it posts a size event when it wants its layout run.
  MoveWindow(kMain, 10, 10, 600, 400);
  EXPECT_TRUE(DrainWindowEvents().empty());
  PostSizeEvent(kMain);
  PostSizeEvent(kMain);
  events = DrainWindowEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, kEventSize);
}

TEST_F(WindowTest, EscClosesADialogUnlessItRegisteredEsc) {
  OpenMain();
  ASSERT_TRUE(OpenWindow(kDialog, 0, 0, 300, 100, "Dialog", kWindowCentered, kMain));
  // Esc only asks for the close by queuing an event. The dialog stays open, which lets the second
  // half of the test go on using it.
  ASSERT_TRUE(PressKey(kDialog, kKeyEscape));
  std::vector<WindowEvent> events = DrainWindowEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, kEventClose);
  EXPECT_EQ(events[0].window, kDialog);

  AddShortcut(kDialog, kKeyEscape, 344);
  ASSERT_TRUE(PressKey(kDialog, kKeyEscape));
  events = DrainWindowEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, kEventCommand);
  EXPECT_EQ(events[0].source, 344);

  // A main window does not close on Esc.
  ASSERT_TRUE(PressKey(kMain, kKeyEscape));
  EXPECT_TRUE(DrainWindowEvents().empty());
}

TEST_F(WindowTest, ShortcutsReplaceEachOtherAndNeedAnEnabledWindow) {
  OpenMain();
  AddShortcut(kMain, kModCtrl | 'N', 0);
  AddShortcut(kMain, kKeyF5, 14);
  AddShortcut(kMain, kModCtrl | 'N', 100);  // the same key again: only the new one stays
  ASSERT_TRUE(PressKey(kMain, kModCtrl | 'N'));
  ASSERT_TRUE(PressKey(kMain, kKeyF5));
  // Two events for two keys: the replaced Ctrl+N entry with id 0 adds none, and the ids arrive in
  // the order the keys were pressed.
  std::vector<WindowEvent> events = DrainWindowEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].source, 100);
  EXPECT_EQ(events[1].source, 14);

  RemoveShortcut(kMain, kKeyF5);
  PressKey(kMain, kKeyF5);
  EXPECT_TRUE(DrainWindowEvents().empty());

  EnableWindow(kMain, false);
  EXPECT_FALSE(PressKey(kMain, kModCtrl | 'N'));
  EXPECT_TRUE(DrainWindowEvents().empty());
}

TEST_F(WindowTest, WaitTimesOutWithoutAnEventAndReturnsQueuedOnesInOrder) {
  OpenMain();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitWindowEvent(40).kind, kEventNone);
  const auto waited = std::chrono::steady_clock::now() - start;
  // The bound lies 5 ms under the 40 asked for, so a wait that ends slightly early passes while
  // one that returns at once fails.
  EXPECT_GE(waited, std::chrono::milliseconds(35));

  AddShortcut(kMain, kKeyF1, 18);
  PressKey(kMain, kKeyF1);
  CloseWindowAsUser(kMain);
  // Both events are already queued, so an endless wait returns at once. A lost event would show up
  // as a hang here.
  WindowEvent first = WaitWindowEvent(-1);
  WindowEvent second = WaitWindowEvent(-1);
  EXPECT_EQ(first.kind, kEventCommand);
  EXPECT_EQ(second.kind, kEventClose);
}

TEST_F(WindowTest, WaitHookActsAsTheUserWhileTheProgramWaits) {
  OpenMain();
  int calls = 0;
  // The hook receives the timeout of the wait that called it. It queues the close event that this
  // wait then returns, and the count of 1 below shows that it is not called over and over.
  SetWaitHook([&calls](int timeoutMs) {
    EXPECT_EQ(timeoutMs, -1);
    ++calls;
    CloseWindowAsUser(kMain);
  });
  const WindowEvent event = WaitWindowEvent(-1);  // would wait for ever without the hook
  EXPECT_EQ(event.kind, kEventClose);
  EXPECT_EQ(calls, 1);
}

TEST_F(WindowTest, TimersTickIntoTheQueueAndLetWindowSystemRunTakesNoEvent) {
  OpenMain();
  AddWindowTimer(kMain, 7, 20);
  // The 2000 ms are only an upper limit; the 20 ms timer normally ends the wait much sooner.
  const WindowEvent tick = WaitWindowEvent(2000);
  EXPECT_EQ(tick.kind, kEventTimer);
  EXPECT_EQ(tick.window, kMain);
  EXPECT_EQ(tick.source, 7);
  // The timer is removed before the queue is cleared. The other way round, a tick could slip in
  // between and spoil the count of pending events below.
  RemoveWindowTimer(kMain, 7);
  ClearWindowEvents();

  CloseWindowAsUser(kMain);
  LetWindowSystemRun(10);
  EXPECT_EQ(PendingWindowEvents(), 1);
  // A timeout of 0 takes a queued event without waiting. The event is still there because
  // LetWindowSystemRun left it in the queue.
  EXPECT_EQ(WaitWindowEvent(0).kind, kEventClose);
}

TEST_F(WindowTest, ClosingAWindowDropsItsQueuedEvents) {
  OpenMain();
  ASSERT_TRUE(OpenWindow(kDialog, 0, 0, 100, 100, "Dialog", kWindowCentered, kMain));
  CloseWindowAsUser(kDialog);
  CloseWindowAsUser(kMain);
  // Only the dialog's event is dropped, though it was queued first. If it stayed, a window later
  // opened under the same number could receive a close meant for its predecessor.
  CloseWindow(kDialog);
  const std::vector<WindowEvent> events = DrainWindowEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].window, kMain);
}

TEST_F(WindowTest, WorkPostedFromAnotherThreadRunsInOrderOnTheUserInterfaceThread) {
  OpenMain();
  std::vector<int> order;
  std::thread worker([&order] {
    EXPECT_FALSE(OnUiThread());
    for (int i = 0; i < 50; ++i) {
      // i is copied because the loop moves on before the work runs. order is touched only by the
      // posted work, on one thread, and so needs no lock.
      RunOnUiThread([&order, i] {
        EXPECT_TRUE(OnUiThread());
        order.push_back(i);
      });
    }
  });
  // Joining first guarantees that all 50 pieces are posted before the drain runs them.
  worker.join();
  DrainPostedWork();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(WindowTest, PostedWorkRunsDuringAWaitWithoutEndingIt) {
  OpenMain();
  bool ran = false;
  std::thread worker([&ran] { RunOnUiThread([&ran] { ran = true; }); });
  const auto start = std::chrono::steady_clock::now();
  const WindowEvent event = WaitWindowEvent(60);
  const auto waited = std::chrono::steady_clock::now() - start;
  worker.join();
  // The worker may start so late that its work misses the wait; joining and then draining makes
  // ran certain either way. The elapsed time, at least 55 of the 60 ms, shows that the work did
  // not cut the wait short.
  DrainPostedWork();
  EXPECT_TRUE(ran);
  EXPECT_EQ(event.kind, kEventNone);
  EXPECT_GE(waited, std::chrono::milliseconds(55));
}

TEST_F(WindowTest, DroppedFilesArriveAsTheirExactBytes) {
  OpenMain();
  EXPECT_FALSE(DropFiles(kMain, {"/tmp/a.ico"}));  // drops not accepted yet
  AcceptFileDrops(kMain, true);
  // "%20" and "#" would change if the path were decoded as a URL, and the byte E9 would be lost in
  // a UTF-8 conversion. The space after \xE9 also ends the escape, which would otherwise swallow a
  // following hex digit.
  const std::string odd = "/tmp/caf\xE9 %20 #1.ico";  // Latin-1 byte: not valid UTF-8
  ASSERT_TRUE(DropFiles(kMain, {"/tmp/a b.ico", odd}));
  const std::vector<WindowEvent> events = DrainWindowEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, kEventDrop);
  // One drop gives one event, with the paths joined by newlines in the order they were dropped.
  EXPECT_EQ(events[0].text, "/tmp/a b.ico\n" + odd);
}

TEST_F(WindowTest, PlaceIsTheOuterCornerBothWaysSoAStartThatMovesNothingKeepsIt) {
  struct Case {
    const char* how;
    int flags;
  };
  for (const Case& c : {Case{"shown at once", kWindowResizable}, Case{"shown later", kWindowHidden}}) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(OpenWindow(kMain, 120, 90, 510, 330, "Main", c.flags));
    ShowWindow(kMain, true);
    LetWindowSystemRun(10);
    int x, y, w, h;
    ASSERT_TRUE(GetWindowRect(kMain, x, y, w, h));
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 90);
    // What the window reports is what the next start opens it at: it stays put.
    ASSERT_TRUE(OpenWindow(kMain, x, y, w, h, "Main", c.flags));
    ShowWindow(kMain, true);
    LetWindowSystemRun(10);
    int again, againY;
    ASSERT_TRUE(GetWindowRect(kMain, again, againY, w, h));
    EXPECT_EQ(again, x);
    EXPECT_EQ(againY, y);
    CloseWindow(kMain);
  }
}

TEST_F(WindowTest, ProgramIconReachesWindowsOpenedBeforeAndAfterAtSizesUpToThePicture) {
  struct Case {
    int side;
    std::vector<int> sizes;
  };
  for (const Case& c : {Case{64, {16, 22, 24, 32, 48, 64}}, Case{20, {16, 20}}, Case{0, {}}}) {
    SCOPED_TRACE(c.side);
    OpenMain();
    SlotImage picture{c.side, c.side,
                      std::vector<uint32_t>(static_cast<size_t>(c.side) * c.side, 0xFF336699u)};
    SetProgramIcon(picture);
    ASSERT_TRUE(OpenWindow(kDialog, 0, 0, 300, 130, "Dialog", kWindowCentered, kMain));
    EXPECT_EQ(WindowIconSizes(kMain), c.sizes);
    EXPECT_EQ(WindowIconSizes(kDialog), c.sizes);
    CloseWindow(kDialog);
    CloseWindow(kMain);
  }
}

int gClosings = 0;
void CountClosing() { ++gClosings; }

TEST_F(WindowTest, CloseCallbackRunsOnceWhenTheWindowGoesHoweverItGoes) {
  gClosings = 0;
  OpenMain();
  WhenWindowCloses(kMain, &CountClosing);
  EXPECT_EQ(gClosings, 0);
  OpenMain();  // the same number opened anew replaces the window
  EXPECT_EQ(gClosings, 1);
  CloseWindow(kMain);  // the new window was given no callback
  EXPECT_EQ(gClosings, 1);
  OpenMain();
  WhenWindowCloses(kMain, &CountClosing);
  CloseWindow(kMain);
  CloseWindow(kMain);
  EXPECT_EQ(gClosings, 2);
  WhenWindowCloses(kMain, &CountClosing);  // not open: nothing to watch
  OpenMain();
  CloseWindow(kMain);
  EXPECT_EQ(gClosings, 2);
}

TEST_F(WindowTest, StateAndScreen) {
  OpenMain();
  EXPECT_EQ(GetWindowState(kMain), kWindowNormal);
  SetWindowState(kMain, kWindowMaximized);
  // The window system gets time to carry out the change before the state is read back.
  LetWindowSystemRun(10);
  EXPECT_EQ(GetWindowState(kMain), kWindowMaximized);
  SetWindowState(kMain, kWindowNormal);
  int w = 0, h = 0;
  ASSERT_TRUE(GetScreenSize(w, h));
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  // The text has nine characters (the backslash is escaped), so this asks for more than one pixel
  // per character on average.
  EXPECT_GT(TextWidth(kMain, "abc123:\\-"), 9);
}

}  // namespace

namespace {

TEST(WindowPixelsTest, GrabGivesTheWindowsPixels) {
  ASSERT_TRUE(OpenWindow(kMain, 0, 0, 200, 120, "Grab", 0));
  ASSERT_TRUE(CreateContainer(1, {kMain, -1}, 0, 0, 200, 120));
  SetControlColors(1, -1, 0x0000FF);  // red, in the program's 0x00BBGGRR
  LetWindowSystemRun(10);
  SlotImage shot;
  ASSERT_TRUE(GrabWindowImage(kMain, true, shot));
  // This test has no fixture to clean up for it, so the window is closed before the size checks,
  // where a failing ASSERT would return.
  CloseWindow(kMain);
  ASSERT_GE(shot.width, 200);
  ASSERT_GE(shot.height, 120);
  // Rows are stored one after another: for 200 x 120 the middle is 60 * 200 + 100 = 12100. The
  // picture may be larger than the window's requested size, so the index is computed from its real
  // width.
  const uint32_t middle = shot.argb[static_cast<size_t>(shot.height / 2) * shot.width + shot.width / 2];
  EXPECT_EQ(middle & 0xFFFFFFu, 0xFF0000u);  // 0xRRGGBB: red
  // The window is closed by now, and grabbing it fails.
  EXPECT_FALSE(GrabWindowImage(kMain, true, shot));
}

TEST(ClipboardTest, TextGoesThroughWhole) {
  // Both the CR LF pair and the two-byte UTF-8 letter must survive unchanged.
  SetClipboardText("/a/one.ico\r\n/a/caf\xC3\xA9.ico");
  EXPECT_EQ(GetClipboardText(), "/a/one.ico\r\n/a/caf\xC3\xA9.ico");
}

}  // namespace
