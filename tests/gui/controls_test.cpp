// Controls by number: what the program writes raises no event, what the user does raises exactly
// one, and texts come back as the bytes they were given.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QWheelEvent>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/gui_internal.h"
#include "platform/gui/image_slots.h"
#include "platform/gui/drivers/gui_inspection.h"
#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/window_layer.h"
#include "support/test_util.h"
#include "window_events.h"

namespace {

// Drives controls in a real window by their numbers and compares what they hold and which events
// they queue. Each test creates its controls in the fixture's window, writes to them through
// setters or acts on them through user drivers such as ClickControl and TypeText, then reads them
// back and drains the queue. Setters must leave that queue empty while driver calls fill it, so a
// step whose events are not drained would spoil the count of the next one. A few tests reach past
// the layer to the Qt widget, for wheel events and accessible names.
constexpr int kWin = 60;

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
    // window.
    ASSERT_TRUE(OpenWindow(kWin, 10, 10, 600, 400, "Controls", 0));
    // Opening the window may queue events of its own; they must go before ExpectOne can count
    // exactly one.
    ClearWindowEvents();
  }
  void TearDown() override {
    CloseWindow(kWin);
    // Clearing after the close keeps events raised by closing out of the next test.
    ClearWindowEvents();
  }
  // The one event the user's action raised.
  void ExpectOne(int control, int type) {
    // Draining also empties the queue, so consecutive ExpectOne calls each see only their own
    // action. The fatal size check protects events[0], but it leaves only this helper: the calling
    // test goes on.
    const std::vector<WindowEvent> events = DrainWindowEvents();
    ASSERT_EQ(events.size(), 1u) << "control " << control;
    EXPECT_EQ(events[0].kind, kEventControl);
    EXPECT_EQ(events[0].window, kWin);
    EXPECT_EQ(events[0].source, control);
    EXPECT_EQ(events[0].type, type);
  }
  // The second value is the containing control; -1 puts the control directly in the window.
  static constexpr ControlParent kIn{kWin, -1};
};

// An invalid UTF-8 byte (Latin-1 e acute), as a Linux file name may hold.
const std::string kOddName = "/tmp/caf\xE9.ico";

TEST_F(ControlsTest, SettersRaiseNoEvents) {
  ASSERT_TRUE(CreateCheckBox(1, kIn, 0, 0, 100, 20, "Tick"));
  ASSERT_TRUE(CreateComboBox(2, kIn, 0, 30, 100, 21));
  ASSERT_TRUE(CreateReportList(3, kIn, 0, 60, 200, 100, "Filename", 150, kListMultiSelect));
  ASSERT_TRUE(CreateTreeList(4, kIn, 210, 60, 100, 100));
  ASSERT_TRUE(CreateSlider(5, kIn, 0, 170, 100, 20, 0, 200));
  ASSERT_TRUE(CreateSpinField(6, kIn, 110, 170, 70, 20, 1, 50));
  ASSERT_TRUE(CreateDatePicker(7, kIn, 0, 200, 200, 21, "%yyyy/%mm/%dd %hh:%ii"));
  ASSERT_TRUE(CreateTextField(8, kIn, 0, 230, 200, 20, ""));
  ASSERT_TRUE(CreateProgressBar(9, kIn, 0, 260, 200, 20, 0, 10));
  // Three entries each, so the indexes 1 and 2 used by the writes below exist. Position -1
  // appends.
  for (int i = 0; i < 3; ++i) {
    AddControlItem(2, -1, "item " + std::to_string(i));
    AddControlItem(3, -1, "row " + std::to_string(i));
    AddControlItem(4, -1, "page " + std::to_string(i));
  }
  // The writes run in this order on the same controls, so later ones meet what earlier ones left.
  // The slider is set to 150 before its range shrinks to 10 to 20, and the combo box and list are
  // cleared after items were selected in them. Such side effects on value or selection must be
  // silent too.
  const std::vector<std::function<void()>> writes = {
      [] { SetControlState(1, 1); },          [] { SetControlState(2, 2); },
      [] { SetControlText(2, "item 1"); },    [] { SetControlState(3, 1); },
      [] { SetControlItemState(3, 2, 1); },   [] { RemoveControlItem(3, 0); },
      [] { SetControlState(4, 2); },          [] { SetControlState(5, 150); },
      [] { SetControlRange(5, 10, 20); },     [] { SetControlState(6, 30); },
      [] { SetControlText(6, "1.00"); },      [] { SetControlState(7, 1000000000); },
      [] { SetControlText(8, "typed?"); },    [] { SetControlState(9, 5); },
      [] { ClearControlItems(2); },           [] { ClearControlItems(3); },
  };
  for (size_t i = 0; i < writes.size(); ++i) {
    writes[i]();
    // Draining after each write ties an event to the index of the write that raised it.
    EXPECT_TRUE(DrainWindowEvents().empty()) << "write " << i << " raised an event";
  }
}

TEST_F(ControlsTest, ButtonsCheckBoxesAndLinksRaiseClicks) {
  ASSERT_TRUE(CreateButton(10, kIn, 0, 0, 80, 25, "OK", kButtonDefault));
  // Qt takes a single & in a button's text as a shortcut mark, so this text checks that the
  // ampersand survives and is read back as given.
  ASSERT_TRUE(CreateCheckBox(11, kIn, 0, 30, 200, 20, "Full & final"));
  ASSERT_TRUE(CreateHyperlink(12, kIn, 0, 60, 200, 20, "https://example.invalid/", 0xFF0000));
  ASSERT_TRUE(CreateImageButton(13, kIn, 0, 90, 100, 100, -1, "Convert"));
  EXPECT_EQ(GetControlText(11), "Full & final");
  EXPECT_EQ(GetControlText(13), "Convert");  // the accessible name of a picture-only button

  for (int control : {10, 12, 13}) {
    ASSERT_TRUE(ClickControl(control));
    ExpectOne(control, kTypeClick);
  }
  // The check box is clicked apart from the others because its click must also turn the state to
  // 1, still with a single event.
  ASSERT_TRUE(ClickControl(11));
  ExpectOne(11, kTypeClick);
  EXPECT_EQ(GetControlState(11), 1);

  // Three ways to put a control out of reach: disabled, hidden, or in a disabled window. Control
  // 11 is itself enabled and visible, so its refusal comes from the window alone.
  EnableControl(10, false);
  EXPECT_FALSE(ClickControl(10));
  ShowControl(12, false);
  EXPECT_FALSE(ClickControl(12));
  EnableWindow(kWin, false);
  EXPECT_FALSE(ClickControl(11));
  EXPECT_TRUE(DrainWindowEvents().empty());
}

TEST_F(ControlsTest, TextFieldsTakeTypingAndDigitsOnlyRefusesLetters) {
  ASSERT_TRUE(CreateTextField(20, kIn, 0, 0, 200, 20, "mask"));
  ASSERT_TRUE(CreateTextField(21, kIn, 0, 30, 200, 20, "", kTextDigitsOnly));
  ASSERT_TRUE(CreateTextField(22, kIn, 0, 60, 200, 20, "000000", kTextReadOnly));
  // Typing goes after the existing "mask". The last character takes two UTF-16 units in Qt, yet
  // must come back as the same four UTF-8 bytes.
  ASSERT_TRUE(TypeText(20, "_%n%\xC3\xA9\xF0\x9F\x98\x80"));  // e acute and a character beyond 16 bits
  EXPECT_EQ(GetControlText(20), "mask_%n%\xC3\xA9\xF0\x9F\x98\x80");
  // The number of events for a typed string is left open; only a replacement in one go, as below,
  // must give exactly one.
  EXPECT_FALSE(DrainWindowEvents().empty());
  // Refused characters are dropped one by one and the rest kept: "1a2-3" leaves "123", so a minus
  // sign cannot be entered either.
  ASSERT_TRUE(TypeText(21, "1a2-3"));
  EXPECT_EQ(GetControlText(21), "123");
  DrainWindowEvents();
  ASSERT_TRUE(ReplaceText(21, ""));
  EXPECT_EQ(GetControlText(21), "");
  ExpectOne(21, kTypeChange);
  TypeText(22, "x");
  EXPECT_EQ(GetControlText(22), "000000");
}

TEST_F(ControlsTest, ComboItemsKeepTheirBytesDataAndSelection) {
  ASSERT_TRUE(CreateComboBox(30, kIn, 0, 0, 300, 21, kComboImages));
  AddControlItem(30, -1, "/a/");
  AddControlItem(30, -1, kOddName);
  AddControlItem(30, 0, "/first/");  // at a position
  // The insertion at position 0 moved "/a/" to 1 and the odd name to 2, so the data belongs to the
  // odd name.
  SetControlItemData(30, 2, 17);
  EXPECT_EQ(CountControlItems(30), 3);
  EXPECT_EQ(GetControlItemText(30, 0), "/first/");
  EXPECT_EQ(GetControlItemText(30, 2), kOddName);
  EXPECT_EQ(GetControlItemData(30, 2), 17);

  // A box that takes no typing shows the item whose text is set, or nothing.
  SetControlText(30, kOddName);
  EXPECT_EQ(GetControlState(30), 2);
  EXPECT_EQ(GetControlText(30), kOddName);
  SetControlText(30, "");
  EXPECT_EQ(GetControlState(30), -1);
  EXPECT_EQ(GetControlText(30), "");

  // ExpectOne also proves that the setter calls above queued nothing, since the queue was not
  // drained in between.
  ASSERT_TRUE(ChooseItem(30, 1));
  ExpectOne(30, kTypeSelect);
  EXPECT_EQ(GetControlText(30), "/a/");
  // Index 3 is one past the last of the three items.
  EXPECT_FALSE(ChooseItem(30, 3));
}

TEST_F(ControlsTest, AFittingComboGrowsToItsItemsWithinItsParentOnly) {
  ASSERT_TRUE(CreateContainer(31, kIn, 0, 0, 150, 60));
  ASSERT_TRUE(CreateComboBox(32, {kWin, 31}, 10, 5, 20, 21, kComboFitItems));
  ASSERT_TRUE(CreateComboBox(33, {kWin, 31}, 100, 30, 20, 21, kComboFitItems));
  ASSERT_TRUE(CreateComboBox(34, {kWin, 31}, 10, 30, 20, 21));
  for (int combo : {32, 33, 34}) AddControlItem(combo, -1, "percent");
  AddControlItem(33, -1, "an item far wider than the room left in the container");

  int x, y, w, h;
  ASSERT_TRUE(GetControlRect(32, x, y, w, h));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(h, 21);
  EXPECT_GT(w, 20);
  EXPECT_TRUE(ComboShowsItemsWhole(32));
  MoveControl(32, kKeep, kKeep, 20, kKeep);  // a later move to the set width keeps the fit
  EXPECT_TRUE(ComboShowsItemsWhole(32));

  ASSERT_TRUE(GetControlRect(33, x, y, w, h));
  EXPECT_EQ(x + w, 150);

  ASSERT_TRUE(GetControlRect(34, x, y, w, h));
  EXPECT_EQ(w, 20);
  EXPECT_FALSE(ComboShowsItemsWhole(34));
}

TEST_F(ControlsTest, ReportListRowsSelectionAndMouse) {
  ASSERT_TRUE(CreateReportList(40, kIn, 0, 0, 380, 200, "Filename", 290, kListMultiSelect | kListFullRowSelect));
  EXPECT_EQ(GetListColumnWidth(40, 0), 290);
  for (const std::string& row : {std::string("/x/one.ico"), kOddName, std::string("/x/three.ico")}) {
    AddControlItem(40, -1, row);
  }
  EXPECT_EQ(GetControlItemText(40, 1), kOddName);
  // Adding rows selects none of them.
  EXPECT_EQ(GetControlState(40), -1);

  ASSERT_TRUE(ChooseItem(40, 1));
  EXPECT_EQ(GetControlState(40), 1);
  EXPECT_EQ(GetControlText(40), kOddName);
  // This extends the selection where ChooseItem starts one: row 1 stays selected beside row 2.
  ASSERT_TRUE(ChooseMoreItems(40, 2));
  EXPECT_EQ(GetControlItemState(40, 1), 1);
  EXPECT_EQ(GetControlItemState(40, 2), 1);
  EXPECT_EQ(GetControlItemState(40, 0), 0);
  DrainWindowEvents();

  ASSERT_TRUE(RightClickRow(40, 0));
  // A right click also changes the selection and may raise more than one event, so the list is
  // searched instead of using ExpectOne.
  std::vector<WindowEvent> events = DrainWindowEvents();
  bool rightClick = false;
  for (const WindowEvent& e : events) rightClick = rightClick || e.type == kTypeRightClick;
  EXPECT_TRUE(rightClick);
  EXPECT_EQ(GetControlItemState(40, 0), 1);  // a right click selects the row under it

  // A double click counts anywhere in the list, the empty area below the rows too.
  ASSERT_TRUE(DoubleClickControl(40, -1));
  events = DrainWindowEvents();
  bool doubleClick = false;
  for (const WindowEvent& e : events) doubleClick = doubleClick || e.type == kTypeDoubleClick;
  EXPECT_TRUE(doubleClick);

  SetListColumnWidth(40, 0, 220);
  EXPECT_EQ(GetListColumnWidth(40, 0), 220);
  // kKeep leaves that coordinate as it is; only the width changes, and the height of 200 is
  // checked below.
  MoveControl(40, kKeep, kKeep, 500, kKeep);
  EXPECT_EQ(GetListColumnWidth(40, 0), 220);  // widths hold when the list grows
  int x, y, w, h;
  GetControlRect(40, x, y, w, h);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 200);
}

TEST_F(ControlsTest, SliderAndSpinFieldFollowTheUser) {
  ASSERT_TRUE(CreateSlider(50, kIn, 0, 0, 170, 20, 1, 100));
  ASSERT_TRUE(CreateSpinField(51, kIn, 180, 0, 70, 20, 1, 100));
  ASSERT_TRUE(MoveSlider(50, 75));
  ExpectOne(50, kTypeChange);
  EXPECT_EQ(GetControlState(50), 75);

  SetControlState(51, 100);
  // The value cannot rise above 100, yet the click must still raise its event: the event reports
  // the arrow, not a change of value.
  ASSERT_TRUE(ClickSpinArrow(51, true));  // held at the top of the range
  ExpectOne(51, kTypeUp);
  EXPECT_EQ(GetControlState(51), 100);
  ASSERT_TRUE(ClickSpinArrow(51, false));
  ExpectOne(51, kTypeDown);
  EXPECT_EQ(GetControlState(51), 99);
  EXPECT_EQ(GetControlText(51), "99");

  // Typing is the program's to judge: the field keeps what was typed, even beyond the range.
  ASSERT_TRUE(ReplaceText(51, "150"));
  EXPECT_EQ(GetControlText(51), "150");
  EXPECT_FALSE(DrainWindowEvents().empty());
  // Unlike typing, a write by the program is clamped: 150 becomes 100, and the text follows.
  SetControlState(51, 150);
  EXPECT_EQ(GetControlState(51), 100);
  EXPECT_EQ(GetControlText(51), "100");
}

TEST_F(ControlsTest, ProgressBarClampsAndNeverGetsAnEmptyRange) {
  ASSERT_TRUE(CreateProgressBar(55, kIn, 10, 10, 280, 20, 0, 1, kProgressSmooth));
  SetControlState(55, 5);
  EXPECT_EQ(GetControlState(55), 1);
  // Qt shows a progress bar with the range 0 to 0 as a busy indicator, so the layer widens an
  // empty range to 0 to 1.
  SetControlRange(55, 0, 0);
  int minimum, maximum;
  GetControlRange(55, minimum, maximum);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 1);
  SetControlRange(55, 0, 13);
  SetControlState(55, -4);
  EXPECT_EQ(GetControlState(55), 0);
  SetControlState(55, 13);
  EXPECT_EQ(GetControlState(55), 13);
  // A new range that leaves the value outside holds it at the nearer edge.
  SetControlRange(55, 0, 5);
  EXPECT_EQ(GetControlState(55), 5);
  // The value is now 5 from the step before, below the new minimum, so it moves up to 8.
  SetControlRange(55, 8, 20);
  EXPECT_EQ(GetControlState(55), 8);
}

TEST_F(ControlsTest, TheWheelChangesNothingThatHasNoFocus) {
  ASSERT_TRUE(CreateTextField(58, kIn, 0, 0, 100, 20, ""));
  ASSERT_TRUE(CreateComboBox(59, kIn, 0, 30, 100, 21));
  for (int i = 0; i < 3; ++i) AddControlItem(59, -1, "item " + std::to_string(i));
  // The values here and below lie inside their ranges, so a wheel step that got through could show
  // as a change.
  SetControlState(59, 1);
  // Control 60 lives in window 60: the two kinds of number do not clash.
  ASSERT_TRUE(CreateSlider(60, kIn, 0, 60, 100, 20, 0, 100));
  SetControlState(60, 50);
  ASSERT_TRUE(CreateSpinField(61, kIn, 0, 90, 70, 20, 0, 100));
  SetControlState(61, 50);
  ASSERT_TRUE(CreateDatePicker(62, kIn, 0, 120, 240, 21, "%yyyy/%mm/%dd %hh:%ii"));
  SetControlState(62, 1709214300);
  ActivateWindow(kWin);
  for (const int control : {59, 60, 61, 62}) {
    SCOPED_TRACE(control);
    SetActiveControl(58);
    // The focus settles while the event loop runs, so the loop gets a turn before the wheel is
    // sent.
    LetWindowSystemRun(5);
    const int64_t before = GetControlState(control);
    QWidget* widget = FindControl(control)->widget;
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // An angle delta of 120 is one notch of an ordinary wheel in Qt.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the checks can follow at once.
    QApplication::sendEvent(widget, &wheel);
    EXPECT_EQ(GetControlState(control), before);
    EXPECT_TRUE(DrainWindowEvents().empty());
    // The wheel must not pull the focus over either, or a second notch would change the value.
    EXPECT_EQ(GetActiveControl(kWin), 58);
  }
}

// Asks Qt for the name a screen reader would get. The control must exist, as its entry is used
// unchecked; an empty result means no name or no accessible interface.
std::string AccessibleName(int control) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(FindControl(control)->widget);
  return accessible == nullptr ? std::string() : accessible->text(QAccessible::Name).toStdString();
}

TEST_F(ControlsTest, ALabelNamesTheControlsItIsGivenAndNoOthers) {
  // A row: the label, a slider and the number beside it.
  ASSERT_TRUE(CreateLabel(63, kIn, 10, 13, 160, 20, "Opacity:"));
  ASSERT_TRUE(CreateSlider(64, kIn, 170, 10, 170, 20, 0, 100));
  ASSERT_TRUE(CreateSpinField(65, kIn, 340, 10, 70, 20, 0, 100));
  NameControlByLabel(63, 64);
  NameControlByLabel(63, 65);
  // A label above its box.
  ASSERT_TRUE(CreateLabel(66, kIn, 10, 45, 380, 20, "Output Folder:"));
  ASSERT_TRUE(CreateComboBox(67, kIn, 10, 60, 380, 21));
  NameControlByLabel(66, 67);
  // A field created right after a label, on its row, is not named by it unless it is given.
  ASSERT_TRUE(CreateLabel(68, kIn, 10, 100, 100, 20, "Alone:"));
  ASSERT_TRUE(CreateTextField(69, kIn, 170, 100, 100, 20, ""));
  EXPECT_EQ(AccessibleName(64), "Opacity:");
  EXPECT_EQ(AccessibleName(65), "Opacity:");
  EXPECT_EQ(AccessibleName(67), "Output Folder:");
  EXPECT_EQ(AccessibleName(69), "");
  SetControlText(63, "Deckkraft:");
  EXPECT_EQ(AccessibleName(64), "Deckkraft:");
  EXPECT_EQ(AccessibleName(65), "Deckkraft:");
}

TEST_F(ControlsTest, ANumberOfAnotherWindowsControlIsRefused) {
  constexpr int kOther = 61;
  ASSERT_TRUE(OpenWindow(kOther, 20, 20, 200, 100, "Other", 0));
  ASSERT_TRUE(CreateButton(70, kIn, 10, 10, 80, 25, "First"));
  for (const auto& create : std::vector<std::function<bool()>>{
           [] { return CreateButton(70, {kOther, -1}, 10, 10, 80, 25, "Second"); },
           [] { return CreateLabel(70, {kOther, -1}, 10, 10, 80, 25, "Second"); },
           [] { return CreateContainer(70, {kOther, -1}, 0, 0, 50, 50); },
       }) {
    EXPECT_FALSE(create());
    EXPECT_EQ(ControlWindow(70), kWin);
    EXPECT_EQ(GetControlText(70), "First");
  }
  // Within its own window a number is simply made anew.
  EXPECT_TRUE(CreateButton(70, kIn, 10, 10, 80, 25, "Again"));
  EXPECT_EQ(GetControlText(70), "Again");
  CloseWindow(kOther);
  EXPECT_EQ(ControlWindow(70), kWin);
}

TEST_F(ControlsTest, DatePickerHoldsLocalWallClockSeconds) {
  ASSERT_TRUE(CreateDatePicker(56, kIn, 0, 0, 240, 21, "%yyyy/%mm/%dd %hh:%ii"));
  // 2024-02-29 13:45 counted as local wall-clock seconds since 1970-01-01 00:00.
  const int64_t when = 1709214300;
  // The value is 19782 days of 86400 seconds plus 49500 for 13:45. It is shown without a time zone
  // shift, so the text below is the same on every machine.
  SetControlState(56, when);
  EXPECT_EQ(GetControlState(56), when);
  EXPECT_EQ(GetControlText(56), "2024/02/29 13:45");
  // One minute is the smallest step the picker's format shows.
  ASSERT_TRUE(PickDate(56, when + 60));
  ExpectOne(56, kTypeChange);
  EXPECT_EQ(GetControlState(56), when + 60);
}

// Local fields a daylight-saving change skips name no moment, and ones it repeats name two: the
// picker shows the moment a file would get and hands back the value it was given.
TEST_F(ControlsTest, DatePickerGivesBackGapAndOverlapValuesUnchanged) {
  ASSERT_TRUE(CreateDatePicker(56, kIn, 0, 0, 240, 21, "%yyyy/%mm/%dd %hh:%ii"));
  struct Case {
    const char* zone;
    int64_t value;
    const char* shown;
  } cases[] = {
      {"America/New_York", 1615689000, "2021/03/14 03:30"},  // 02:30, skipped in spring
      {"America/New_York", 1636248600, "2021/11/07 01:30"},  // 01:30, twice in autumn
      {"Europe/Berlin", 1616898600, "2021/03/28 03:30"},
      {"Europe/Berlin", 1635647400, "2021/10/31 02:30"},
      {"Europe/Berlin", 1709214300, "2024/02/29 13:45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.shown);
    testutil::ScopedTimeZone zone(c.zone);
    SetControlState(56, c.value);
    EXPECT_EQ(GetControlText(56), c.shown);
    EXPECT_EQ(GetControlState(56), c.value);
  }
  // Once the user picks another time, that is what it reads.
  testutil::ScopedTimeZone zone("America/New_York");
  SetControlState(56, 1615689000);
  ASSERT_TRUE(PickDate(56, 1615689000 + 2 * 3600));  // 04:30
  EXPECT_EQ(GetControlText(56), "2021/03/14 04:30");
  EXPECT_EQ(GetControlState(56), 1615689000 + 2 * 3600);
  DrainWindowEvents();
}

TEST_F(ControlsTest, TreeListSelectsItsPages) {
  ASSERT_TRUE(CreateTreeList(57, kIn, 10, 10, 120, 295, kTreeLines | kTreeAlwaysShowSelection));
  for (const char* page : {"General", "Interface", "Input"}) AddControlItem(57, -1, page);
  SetControlState(57, 2);
  EXPECT_EQ(GetControlState(57), 2);
  EXPECT_EQ(GetControlText(57), "Input");
  ASSERT_TRUE(ChooseItem(57, 0));
  ExpectOne(57, kTypeSelect);
  EXPECT_EQ(GetControlState(57), 0);
}

TEST_F(ControlsTest, ContainersNestScrollAndFreeTheirChildren) {
  ASSERT_TRUE(CreateContainer(70, kIn, 140, 50, 450, 255));
  // The scroll area sits in container 70 and holds 72 and 73, which puts those two levels below
  // the window.
  ASSERT_TRUE(CreateScrollArea(71, {kWin, 70}, 0, 40, 450, 215, 420, 610, 10));
  ASSERT_TRUE(CreateLabel(72, {kWin, 71}, 10, 13, 160, 20, "Text:"));
  ASSERT_TRUE(CreateTextField(73, {kWin, 71}, 170, 10, 240, 20, ""));
  ASSERT_TRUE(CreateFrame(74, kIn, 0, 40, 360, 150, "", kFrameFlat));
  // An unknown container or window makes creation fail instead of falling back to another parent.
  EXPECT_FALSE(CreateLabel(75, {kWin, 99}, 0, 0, 10, 10, "no such container"));
  EXPECT_FALSE(CreateLabel(75, {kWin + 1, -1}, 0, 0, 10, 10, "no such window"));
  EXPECT_EQ(ControlWindow(73), kWin);

  ShowControl(70, false);
  EXPECT_TRUE(IsControlVisible(73));  // its own flag
  EXPECT_FALSE(TypeText(73, "x"));    // but nobody can reach it
  ShowControl(70, true);
  EXPECT_TRUE(TypeText(73, "x"));

  // Freeing a container takes everything nested in it along, even 73 two levels down; 74 sits
  // beside it in the window and stays.
  FreeControl(70);
  EXPECT_FALSE(IsControl(70));
  EXPECT_FALSE(IsControl(73));
  EXPECT_TRUE(IsControl(74));
}

TEST_F(ControlsTest, PicturesComeFromSlotsAndAnEmptySlotShowsNone) {
  SlotImage red;
  red.width = 16;
  red.height = 16;
  // One opaque red pixel, alpha in the top byte, for each of the 16 x 16 = 256 places.
  red.argb.assign(256, 0xFFFF0000u);
  SetImageSlot(3, red);
  // Emptied here so that the test does not depend on what the slot held before.
  ClearImageSlot(4);
  ASSERT_TRUE(CreateImageButton(80, kIn, 0, 0, 100, 100, 3, "Convert"));
  ASSERT_TRUE(CreateImageButton(81, kIn, 100, 0, 100, 100, 4, "Empty"));
  ASSERT_TRUE(CreateImage(82, kIn, 0, 100, 360, 40, 4));
  ASSERT_TRUE(CreateComboBox(83, kIn, 0, 150, 300, 21, kComboImages));
  AddControlItem(83, -1, "with picture", 3);
  AddControlItem(83, -1, "without", 4);
  // Pictures are swapped both ways, empty to filled here and filled to empty on button 80, then
  // given directly without a slot. The test asks only that these calls go through and the item
  // count is right.
  SetControlItemImage(83, 1, 3);
  SetControlImage(80, 4);
  SetControlPicture(81, red);
  AddControlItemPicture(83, -1, "swatch", red);
  EXPECT_EQ(CountControlItems(83), 3);
}

TEST_F(ControlsTest, ActiveControlFollowsTheFocus) {
  ASSERT_TRUE(CreateComboBox(90, kIn, 0, 0, 300, 21));
  ASSERT_TRUE(CreateReportList(91, kIn, 0, 30, 300, 100, "Filename", 200));
  ActivateWindow(kWin);
  // Going to the later control first and then back shows that the answer follows each change, not
  // the order of creation.
  SetActiveControl(91);
  LetWindowSystemRun(5);
  EXPECT_EQ(GetActiveControl(kWin), 91);
  SetActiveControl(90);
  LetWindowSystemRun(5);
  EXPECT_EQ(GetActiveControl(kWin), 90);
}

}  // namespace
