// The window layer: windows, controls, menus, toolbars, timers and dialogs addressed by small
// numbers, and a queue of the user's actions read by WaitWindowEvent. Qt stays behind this header:
// no Qt type appears here, text is UTF-8 std::string, colours are 0x00BBGGRR.
//
// Numbers: windows by window number; controls by a control number unique across all windows;
// menu items, toolbar buttons and shortcuts by the command id they send; menus and toolbars by
// their own numbers; pictures by image slot (image_slots.h). Everything runs on the user-interface
// thread unless a comment says otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SlotImage;  // image_slots.h

// ---------------------------------------------------------------------------------------------
// Start and end

// Starts the window system (the application object). Returns false, with a one-line reason in
// *failure, when no display can be opened; Qt's own fatal start-up errors are turned into the same
// result instead of an abort. Safe to call again once started (returns true).
bool StartWindowSystem(std::string* failure);
bool WindowSystemStarted();
// The icon of every window of the program (task bars, window menus), drawn from one picture at
// the sizes window managers ask for, never larger than the picture. An empty picture removes it.
void SetProgramIcon(const SlotImage& picture);

// ---------------------------------------------------------------------------------------------
// Events: only user actions (and the program's own PostSizeEvent and timers) raise events;
// no setter below ever does.

enum EventKind : int {
  kEventNone = 0,     // WaitWindowEvent timed out
  kEventClose = 1,    // close box, or Esc in a window without an Esc shortcut and without a
                      // maximise button (a main window keeps Esc for its controls)
  kEventCommand = 2,  // menu item, toolbar button or shortcut; source = command id
  kEventControl = 3,  // a control; source = control number, type = what happened
  kEventDrop = 4,     // files dropped on the window; text = the paths joined by LF
  kEventSize = 5,     // the window's inner size changed (by the user or PostSizeEvent)
  kEventTimer = 6,    // source = timer number
};

enum EventType : int {
  kTypeNone = 0,
  kTypeClick = 1,         // buttons, check boxes, hyperlinks, image buttons
  kTypeDoubleClick = 2,   // report list (anywhere in it, the empty area too), tree list
  kTypeRightClick = 3,    // report list (the row under the mouse is selected first); a popup
                          // menu shown next opens where the click was
  kTypeChange = 4,        // text typed into a text field, spin field or editable combo box;
                          // slider moved; date picked
  kTypeSelect = 5,        // an item chosen in a combo box, report list or tree list
  kTypeUp = 6,            // spin field: up arrow
  kTypeDown = 7,          // spin field: down arrow
};

struct WindowEvent {
  int kind = kEventNone;
  int window = -1;
  int source = -1;
  int type = kTypeNone;
  std::string text;  // dropped files (kEventDrop)
};

// Runs the window system until an event is queued or timeoutMs passes (-1: no time-out) and
// takes the oldest event; kind kEventNone on time-out. No busy loop.
WindowEvent WaitWindowEvent(int timeoutMs);
// Takes an event that is already queued, without waiting.
WindowEvent PollWindowEvent();
// Lets the window system repaint and take input for up to ms milliseconds without taking events
// from the queue: what the user does meanwhile is still queued.
void LetWindowSystemRun(int ms);
// Queues a size event for the window (so its layout runs before the next user event).
void PostSizeEvent(int window);
// Number of queued events.
int PendingWindowEvents();
// Drops every queued event.
void ClearWindowEvents();

// Tests: called at the start of every WaitWindowEvent with its time-out, before waiting, so a
// test can act as the user while the program runs a loop of its own. Empty: no hook.
using WaitHook = std::function<void(int timeoutMs)>;
void SetWaitHook(WaitHook hook);

// ---------------------------------------------------------------------------------------------
// Windows

enum WindowFlags : int {
  kWindowCloseBox = 1,      // title bar with a close box (always present on top-level windows)
  kWindowMinimize = 2,      // minimise button
  kWindowMaximize = 4,      // maximise button
  kWindowResizable = 8,     // the user may resize it
  kWindowHidden = 16,       // created hidden; ShowWindow shows it
  kWindowCentered = 32,     // centred on the owner, or on the screen without owner (x, y ignored)
};

enum WindowState : int { kWindowNormal = 0, kWindowMinimized = 1, kWindowMaximized = 2 };

// Opens window `window` with the inner size w x h at x, y (the frame's top-left corner). An owned
// window is a dialog over its owner (owner -1: none). An open window of the same number is closed
// first. False when the window system is not started.
bool OpenWindow(int window, int x, int y, int w, int h, const std::string& title, int flags,
                int owner = -1);
void CloseWindow(int window);  // its controls, menus, toolbars, shortcuts and timers go with it
bool IsWindowOpen(int window);
// Runs fn on the user-interface thread when the open window goes, however it is closed (also when
// the window system stops or the number is opened anew). Nothing for a window that is not open.
void WhenWindowCloses(int window, void (*fn)());
void ShowWindow(int window, bool show);
bool IsWindowVisible(int window);
void EnableWindow(int window, bool enable);
bool IsWindowEnabled(int window);
void SetWindowTitle(int window, const std::string& title);
std::string GetWindowTitle(int window);
// x, y: the frame's top-left corner; w, h: the inner size.
void MoveWindow(int window, int x, int y, int w, int h);
bool GetWindowRect(int window, int& x, int& y, int& w, int& h);
// The frame's size (title bar and borders included).
bool GetWindowFrameSize(int window, int& w, int& h);
void SetWindowMinSize(int window, int w, int h);
int GetWindowState(int window);
void SetWindowState(int window, int state);
// Raises the window and gives it the keyboard focus.
void ActivateWindow(int window);
void AcceptFileDrops(int window, bool accept);
// The primary screen's size; false before the start.
bool GetScreenSize(int& w, int& h);
// The window's pixels (frame included when withFrame and the window system can grab them).
bool GrabWindowImage(int window, bool withFrame, SlotImage& out);
// Pixel width of the text in the window's default font.
int TextWidth(int window, const std::string& text);

// ---------------------------------------------------------------------------------------------
// Controls. Each is created inside a parent: a window's client area, or a container, frame or
// scroll area of that window. Positions are relative to the parent. Creating a control again
// under its number replaces it; a number already used by a control of another window is refused
// (the creation call returns false and the other window keeps its control).

struct ControlParent {
  int window = 0;
  int container = -1;  // -1: the window's client area
};

enum ControlFlags : int {
  kListMultiSelect = 1,       // report list: several rows selectable
  kListFullRowSelect = 2,     // report list: the whole row is selected
  kComboEditable = 4,         // combo box: the user may type
  kComboImages = 8,           // combo box: a picture before each item
  kLabelCenter = 16,          // label: centred text
  kLabelRight = 32,           // label: right-aligned text
  kTextReadOnly = 64,         // text field
  kTextDigitsOnly = 128,      // text field: only the digits 0-9 can be typed
  kButtonDefault = 256,       // push button: the window's default button (Enter is a shortcut)
  kContainerBorder = 512,     // container, scroll area: thin single-line border
  kFrameFlat = 1024,          // frame: flat line, no caption
  kProgressSmooth = 2048,     // progress bar: continuous
  kTreeLines = 4096,          // tree list: lines between items (as far as the style draws them)
  kTreeAlwaysShowSelection = 8192,
  kComboFitItems = 16384,     // combo box: grows past its width, within its parent, to show its
                              // widest item whole (fonts differ from the ones a width was set for)
};

bool CreateContainer(int control, ControlParent in, int x, int y, int w, int h, int flags = 0);
// innerW x innerH is the scrolled area; step = pixels per scroll step.
bool CreateScrollArea(int control, ControlParent in, int x, int y, int w, int h, int innerW,
                      int innerH, int step, int flags = 0);
bool CreateFrame(int control, ControlParent in, int x, int y, int w, int h,
                 const std::string& caption, int flags = 0);
bool CreateLabel(int control, ControlParent in, int x, int y, int w, int h,
                 const std::string& text, int flags = 0);
// The hyperlink shows its text in colour (0x00BBGGRR), the same when hovered; a click is an event.
bool CreateHyperlink(int control, ControlParent in, int x, int y, int w, int h,
                     const std::string& text, int color, int flags = 0);
bool CreateButton(int control, ControlParent in, int x, int y, int w, int h,
                  const std::string& text, int flags = 0);
// A button showing only a picture (slot -1: none); accessibleName names it for screen readers.
bool CreateImageButton(int control, ControlParent in, int x, int y, int w, int h, int slot,
                       const std::string& accessibleName = {});
bool CreateCheckBox(int control, ControlParent in, int x, int y, int w, int h,
                    const std::string& text, int flags = 0);
bool CreateTextField(int control, ControlParent in, int x, int y, int w, int h,
                     const std::string& text, int flags = 0);
// Drop-down list; not editable unless kComboEditable.
bool CreateComboBox(int control, ControlParent in, int x, int y, int w, int h, int flags = 0);
// Report list with one column.
bool CreateReportList(int control, ControlParent in, int x, int y, int w, int h,
                      const std::string& columnTitle, int columnWidth, int flags = 0);
void SetListColumnWidth(int control, int column, int width);
int GetListColumnWidth(int control, int column);
void EnsureListRowVisible(int control, int row);
bool CreateTreeList(int control, ControlParent in, int x, int y, int w, int h, int flags = 0);
bool CreateProgressBar(int control, ControlParent in, int x, int y, int w, int h, int minimum,
                       int maximum, int flags = 0);
bool CreateSlider(int control, ControlParent in, int x, int y, int w, int h, int minimum,
                  int maximum, int flags = 0);
// Number field with up and down arrows. The program owns its text: typing is never refused or
// clamped by the field and raises kTypeChange; an arrow steps the whole-number value by 1 within
// the range, writes it as the text and raises kTypeUp / kTypeDown. State is that value, kept
// within the range by SetControlState (which also writes it as the text).
bool CreateSpinField(int control, ControlParent in, int x, int y, int w, int h, int minimum,
                     int maximum, int flags = 0);
// Date and time picker; pattern in the "%yyyy/%mm/%dd %hh:%ii" tokens. State = DateValue
// (seconds since 1970-01-01 00:00:00 local time).
bool CreateDatePicker(int control, ControlParent in, int x, int y, int w, int h,
                      const std::string& pattern, int flags = 0);
// A picture from an image slot (-1: none).
bool CreateImage(int control, ControlParent in, int x, int y, int w, int h, int slot);

void FreeControl(int control);
bool IsControl(int control);
// Names the control by the label for screen readers. The first control a label names becomes its
// buddy; each further field it names (the number beside a slider, the text beside a colour
// button) takes the label's text as accessible name and follows it when the text changes.
void NameControlByLabel(int label, int control);
// The window a control belongs to, or -1.
int ControlWindow(int control);

// Generic operations on every kind.
void EnableControl(int control, bool enable);
bool IsControlEnabled(int control);
void ShowControl(int control, bool show);
bool IsControlVisible(int control);  // its own flag: a hidden parent does not count
inline constexpr int kKeep = -0x7fffffff;  // MoveControl: keep that coordinate
void MoveControl(int control, int x, int y, int w, int h);
bool GetControlRect(int control, int& x, int& y, int& w, int& h);
// The active control of a window (the one with the keyboard focus when the window is active), -1
// when none.
void SetActiveControl(int control);
int GetActiveControl(int window);

// Text: labels, buttons, check boxes, text fields, hyperlinks, frames: their text; combo box: the
// edit text, or the selected item's text when not editable; report list, tree list: the selected
// row's text; spin field: its text; date picker: the shown text. List rows and combo items return
// the exact bytes they were given.
void SetControlText(int control, const std::string& text);
std::string GetControlText(int control);

// State: check box 0/1; combo box, report list, tree list: selected index (-1 none; the report
// list's first selected row); progress bar, slider, spin field: value; date picker: DateValue.
void SetControlState(int control, int64_t state);
int64_t GetControlState(int control);
// Progress bar, slider, spin field. A progress bar never gets an empty range and clamps values.
void SetControlRange(int control, int minimum, int maximum);
void GetControlRange(int control, int& minimum, int& maximum);

// Colours (0x00BBGGRR, -1 = the standard one): text and background of labels, containers,
// hyperlinks and text fields.
void SetControlColors(int control, int textColor, int backColor);
// A font from a user-interface font slot (see LoadUiFont); slot -1: the standard font.
void SetControlFont(int control, int fontSlot);
// Picture of an image button or image control: from an image slot, or from pixels (swatches).
void SetControlImage(int control, int slot);
void SetControlPicture(int control, const SlotImage& picture);

// Items of combo boxes, report lists and tree lists. position -1 appends; an index beyond the end
// appends too.
int AddControlItem(int control, int position, const std::string& text, int slot = -1);
int AddControlItemPicture(int control, int position, const std::string& text,
                          const SlotImage& picture);
void RemoveControlItem(int control, int index);
void ClearControlItems(int control);
int CountControlItems(int control);
std::string GetControlItemText(int control, int index);
void SetControlItemData(int control, int index, int64_t data);
int64_t GetControlItemData(int control, int index);
void SetControlItemImage(int control, int index, int slot);
// Report list: row selected (1) or not (0); combo box, tree list: 1 for the current item.
void SetControlItemState(int control, int index, int state);
int GetControlItemState(int control, int index);

// ---------------------------------------------------------------------------------------------
// User-interface fonts (separate from the drawing layer's font slots).

inline constexpr int kUiFontSlotCount = 8;
// flags: kFontBold, kFontItalic, kFontUnderline, kFontStrikeOut of platform/fonts.h.
bool LoadUiFont(int slot, const std::string& family, int points, int flags);
void FreeUiFont(int slot);
bool IsUiFontLoaded(int slot);

// ---------------------------------------------------------------------------------------------
// Menus. Menu bars belong to a window; popup menus stand alone. Captions may hold a TAB followed
// by the shortcut's name, which is then shown as text only (the shortcut itself is AddShortcut).

bool CreateMenuBar(int menu, int window);   // a menu of the same number is freed first
bool CreatePopupMenu(int menu);
void FreeMenu(int menu);
bool IsMenu(int menu);
// Appends a title (a drop-down) to a menu bar; later items go into it.
void AddMenuTitle(int menu, const std::string& title);
// Appends an item that sends `id`, with the picture of an image slot (-1: none).
void AddMenuItem(int menu, int id, const std::string& caption, int slot = -1);
void AddMenuSeparator(int menu);
void SetMenuItemEnabled(int menu, int id, bool enable);
// Height of the window's menu bar in pixels (0 without one).
int GetMenuBarHeight(int window);
// Shows the popup menu at the mouse position over the window; the chosen item is queued as a
// command event of that window. Returns at once.
void ShowPopupMenu(int menu, int window);

// ---------------------------------------------------------------------------------------------
// Toolbars. A toolbar in a window's client area (in.container == -1) is the window's main toolbar
// at the top; one inside a container is a small one-button toolbar placed with MoveToolbar.

bool CreateToolbar(int toolbar, ControlParent in, int iconSize);  // same number freed first
void FreeToolbar(int toolbar);
// A button that sends `id`, showing an image slot's picture; the tooltip is also its accessible
// name.
void AddToolbarButton(int toolbar, int id, int slot, const std::string& tooltip);
void AddToolbarSeparator(int toolbar);
int GetToolbarHeight(int toolbar);
void MoveToolbar(int toolbar, int x, int y, int w, int h);
void SetToolbarButtonEnabled(int toolbar, int id, bool enable);

// ---------------------------------------------------------------------------------------------
// Status bar: one per window, fields filling the width in order.

bool CreateStatusBar(int window, int fields = 1);
void SetStatusText(int window, int field, const std::string& text);
std::string GetStatusText(int window, int field);
int GetStatusBarHeight(int window);

// ---------------------------------------------------------------------------------------------
// Keyboard shortcuts: one per (window, key); registering a key again replaces the old one.

inline constexpr int kModCtrl = 0x10000;
inline constexpr int kModAlt = 0x20000;
inline constexpr int kModShift = 0x40000;
// Keys: 'A'..'Z', '0'..'9' as their upper-case characters, and these.
inline constexpr int kKeyEscape = 0x100;
inline constexpr int kKeyReturn = 0x101;
inline constexpr int kKeyDelete = 0x102;
inline constexpr int kKeyTab = 0x103;
inline constexpr int kKeyF1 = 0x110;  // kKeyF1 + n - 1 is Fn, up to F12
inline constexpr int kKeyF5 = kKeyF1 + 4;

// Sends a command event with `id` while the window is active. kKeyReturn covers the keypad's
// Enter key too.
void AddShortcut(int window, int key, int id);
void RemoveShortcut(int window, int key);

// ---------------------------------------------------------------------------------------------
// Timers: repeat every ms milliseconds, raising kEventTimer events of their window.

void AddWindowTimer(int window, int timer, int ms);
void RemoveWindowTimer(int window, int timer);

// ---------------------------------------------------------------------------------------------
// Clipboard

void SetClipboardText(const std::string& text);
std::string GetClipboardText();

// ---------------------------------------------------------------------------------------------
// Threads. Widgets are touched only on the user-interface thread: a worker posts what it would do
// to a window, and the loop that waits for it drains the posted work in order.

bool OnUiThread();
// Runs fn now on the user-interface thread, or posts it there from any other thread.
void RunOnUiThread(std::function<void()> fn);
// Runs everything posted so far (user-interface thread only).
void DrainPostedWork();

// ---------------------------------------------------------------------------------------------
// Modal dialogs: each runs its own loop over the given owner window (-1: none). Under the queued
// answers of tests (UseQueuedDialogAnswers, on by default on the offscreen platform, where nobody
// could answer) they return the next queued answer and record what was asked; a dialog with no
// queued answer reports to the missing-answer handler and returns as cancelled.

// Filters: "description|patterns|description|patterns", patterns joined by ";"; "*.*" matches
// every file. filterIndex picks the preselected entry (0 = first).
// Returns the chosen files (empty: cancelled).
std::vector<std::string> OpenFileDialog(int owner, const std::string& title,
                                        const std::string& startPath, const std::string& filter,
                                        int filterIndex, bool multiple);
// The chosen name (empty: cancelled); never asks about overwriting.
std::string SaveFileDialog(int owner, const std::string& title, const std::string& startPath,
                           const std::string& filter, int filterIndex);
// The chosen folder ending with '/' (empty: cancelled).
std::string FolderDialog(int owner, const std::string& title, const std::string& startFolder);
// The chosen colour 0x00BBGGRR, or -1 when cancelled.
int ColorDialog(int owner, int color);

struct FontChoice {
  std::string family;
  int points = 0;
  int flags = 0;  // kFontBold (weight exactly bold) and kFontItalic
};
// Offers no effects (colour, underline, strike-out). False when cancelled.
bool FontDialog(int owner, FontChoice& font);

enum MessageBoxFlags : int {
  kBoxOk = 0,
  kBoxYesNo = 1,
  kBoxIconInfo = 0x10,
  kBoxIconWarning = 0x20,
  kBoxIconError = 0x40,
  kBoxIconQuestion = 0x80,
};
enum MessageBoxAnswer : int { kAnswerCancel = 0, kAnswerOk = 1, kAnswerYes = 2, kAnswerNo = 3 };
int MessageBox(int owner, const std::string& title, const std::string& text, int flags);

enum DialogKind : int {
  kDialogOpenFile = 1,
  kDialogSaveFile = 2,
  kDialogFolder = 3,
  kDialogColor = 4,
  kDialogFont = 5,
  kDialogMessage = 6,
};

// What a modal call asked (recorded under queued answers).
struct DialogRequest {
  int kind = 0;
  int owner = -1;
  std::string title;
  std::string text;    // message text
  std::string path;    // start path or folder
  std::string filter;
  int filterIndex = 0;
  bool multiple = false;
  int flags = 0;       // message box flags
  int color = -1;      // preset colour
  FontChoice font;     // preset font
};

// A queued answer. The kind must match the dialog it answers, or the call counts as unanswered.
struct DialogAnswer {
  int kind = 0;
  bool cancel = false;
  std::vector<std::string> paths;  // open: the files; save: one name; folder: one folder
  int color = -1;
  FontChoice font;
  int button = kAnswerOk;          // message box
};

void UseQueuedDialogAnswers(bool use);
bool UsingQueuedDialogAnswers();
void QueueDialogAnswer(DialogAnswer answer);
int QueuedDialogAnswers();
// Takes the record of every dialog asked since the last call.
std::vector<DialogRequest> TakeDialogRequests();
using MissingAnswerHandler = std::function<void(const DialogRequest&)>;
// Test suites set one that fails the running test. Without one: a line on standard error, and the
// dialog counts as cancelled (a run on the offscreen platform never waits for nobody).
void SetMissingAnswerHandler(MissingAnswerHandler handler);
