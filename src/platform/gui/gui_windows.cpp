// Windows by number, their frame (menu bar, client area, main toolbar, status bar), shortcuts,
// timers, fonts and the clipboard.

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QMimeData>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <array>
#include <optional>

#include "platform/fonts.h"
#include "platform/gui/gui_state.h"
#include "platform/gui/image_slots.h"

namespace {

// Marks the keypad Enter twin of a Return shortcut in a window's shortcut table.
constexpr int kKeypadEnterFlag = 0x1000000;

// Built on first use and shared by every function here. A std::map keeps its other entries in
// place when one is added or erased, so a WindowRecord pointer holds until its own number is
// erased.
std::map<int, WindowRecord>& Windows() {
  static std::map<int, WindowRecord> windows;
  return windows;
}

// An empty optional means the slot is not loaded, which keeps it apart from a slot that holds a
// default font.
std::array<std::optional<QFont>, kUiFontSlotCount>& UiFonts() {
  static std::array<std::optional<QFont>, kUiFontSlotCount> fonts;
  return fonts;
}

// Frame size the window system adds around a window's inner size; empty until the window
// manager has framed the shown window, and always without a window manager.
QSize FrameExtra(const QWidget* window) {
  if (window == nullptr || !window->isVisible()) return QSize(0, 0);
  return window->frameGeometry().size() - window->size();
}

bool IsFramed(const QWidget* window) {
  const QSize extra = FrameExtra(window);
  return extra.width() > 0 || extra.height() > 0;
}

// Centres a window again at its first move or resize after the window manager has framed it:
// only then does a move name the frame's corner and the frame's size become known.
class CentreOnceFramed : public QObject {
 public:
  CentreOnceFramed(QWidget* window, QWidget* owner) : QObject(window), owner_(owner) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Move && event->type() != QEvent::Resize) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!IsFramed(window)) return false;
    window->removeEventFilter(this);
    CentreFrame(window, owner_);
    deleteLater();
    return false;
  }

 private:
  QPointer<QWidget> owner_;
};

QWidget* OwnerWidget(const WindowRecord& record) {
  const WindowRecord* owner = FindWindow(record.owner);
  return owner != nullptr ? owner->top.data() : nullptr;
}

}  // namespace

void CentreFrame(QWidget* window, QWidget* owner) {
  QRect area;
  if (owner != nullptr) {
    area = owner->frameGeometry();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  } else {
    return;
  }
  const QSize outer = window->size() + (IsFramed(window) ? FrameExtra(window) : FrameExtra(owner));
  window->move(area.x() + (area.width() - outer.width()) / 2,
               area.y() + (area.height() - outer.height()) / 2);
}

void CentreWhenFramed(QWidget* window, QWidget* owner) {
  if (IsFramed(window)) {
    CentreFrame(window, owner);
  } else {
    new CentreOnceFramed(window, owner);
  }
}

// A record whose widget has been destroyed counts as closed even while its map entry remains,
// because the QPointer turns null by itself. Callers can therefore use top without a further
// check.
WindowRecord* FindWindow(int window) {
  auto found = Windows().find(window);
  if (found == Windows().end() || found->second.top == nullptr) return nullptr;
  return &found->second;
}

std::vector<int> OpenWindowNumbers() {
  std::vector<int> numbers;
  for (auto& [number, record] : Windows()) {
    if (record.top != nullptr) numbers.push_back(number);
  }
  return numbers;
}

QWidget* WindowWidget(int window) {
  WindowRecord* record = FindWindow(window);
  return record == nullptr ? nullptr : record->top.data();
}

QWidget* WindowClientArea(int window) {
  WindowRecord* record = FindWindow(window);
  return record == nullptr ? nullptr : record->client.data();
}

// ---------------------------------------------------------------------------------------------

LayerWindow::LayerWindow(int number, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), number_(number) {}

// Places the parts from the sizes they ask for, so it has to run again after a part is added or
// the window is resized. The toolbar and the status bar lie over the client area and do not shrink
// it. With a window height of 400, a menu of 22 and a status bar of 24, the client is 378 high and
// the status bar starts at 354 inside it.
void LayerWindow::LayoutFrame() {
  WindowRecord* record = FindWindow(number_);
  if (record == nullptr || record->client == nullptr) return;
  int menuHeight = 0;
  if (record->menuBar != nullptr) {
    menuHeight = record->menuBar->sizeHint().height();
    record->menuBar->setGeometry(0, 0, width(), menuHeight);
  }
  record->client->setGeometry(0, menuHeight, width(), height() - menuHeight);
  const int clientWidth = record->client->width();
  const int clientHeight = record->client->height();
  if (ToolbarRecord* toolbar = FindToolbar(record->mainToolbar); toolbar && toolbar->bar) {
    toolbar->bar->setGeometry(0, 0, clientWidth, toolbar->bar->sizeHint().height());
    // Lay the buttons out now, not at the next event pass, so they exist for the caller at once.
    if (QLayout* layout = toolbar->bar->layout()) layout->activate();
    // Siblings created later would otherwise be stacked above the bar and cover it.
    toolbar->bar->raise();
  }
  if (record->statusBar != nullptr) {
    const int statusHeight = record->statusBar->sizeHint().height();
    record->statusBar->setGeometry(0, clientHeight - statusHeight, clientWidth, statusHeight);
    record->statusBar->raise();
  }
}

void LayerWindow::closeEvent(QCloseEvent* event) {
  // The program closes its windows itself; the close box only asks. A disabled window (the main
  // window under an open dialog) cannot be asked, as its close box would be greyed.
  event->ignore();
  // CloseWindow deletes the widget directly, so ignoring the close event here does not stand in
  // its way.
  if (isEnabled()) PushWindowEvent({kEventClose, number_, -1, kTypeNone, {}});
}

void LayerWindow::keyPressEvent(QKeyEvent* event) {
  // Esc asks a dialog-style window to close; a main window (one with a maximise button) keeps it.
  WindowRecord* record = FindWindow(number_);
  // The test is on the maximise flag and not on having an owner. A window without a record falls
  // through to Qt's normal key handling.
  const bool dialogStyle = record != nullptr && !(record->flags & kWindowMaximize);
  if (dialogStyle && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    PushWindowEvent({kEventClose, number_, -1, kTypeNone, {}});
    return;
  }
  QWidget::keyPressEvent(event);
}

void LayerWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutFrame();
  WindowRecord* record = FindWindow(number_);
  if (record == nullptr) return;
  // The size is remembered even when a setter caused the change, so the next resize is compared
  // with the real size. Only a change made outside a setter reaches the program, and a resize
  // event that repeats the known size, as on the first show, raises nothing.
  const bool changed = record->lastWidth != width() || record->lastHeight != height();
  record->lastWidth = width();
  record->lastHeight = height();
  if (changed && !InLayerSetter()) PushSizeEvent(number_);
}

void LayerWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (acceptDrops() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void LayerWindow::dragMoveEvent(QDragMoveEvent* event) {
  // Qt asks again as the pointer moves, so the test from dragEnterEvent is repeated here.
  if (acceptDrops() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void LayerWindow::dropEvent(QDropEvent* event) {
  if (!acceptDrops()) return;
  std::string paths = DroppedPaths(event->mimeData());
  // The drop is accepted even if no path could be decoded from it. In that case the program gets
  // no event.
  event->acceptProposedAction();
  if (!paths.empty()) PushWindowEvent({kEventDrop, number_, -1, kTypeNone, std::move(paths)});
}

// ---------------------------------------------------------------------------------------------

bool OpenWindow(int window, int x, int y, int w, int h, const std::string& title, int flags,
                int owner) {
  if (!WindowSystemStarted()) return false;
  if (IsWindowOpen(window)) CloseWindow(window);
  WindowRecord* ownerRecord = FindWindow(owner);
  Qt::WindowFlags qtFlags = ownerRecord != nullptr ? Qt::Dialog : Qt::Window;
  qtFlags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (flags & kWindowMinimize) qtFlags |= Qt::WindowMinimizeButtonHint;
  if (flags & kWindowMaximize) qtFlags |= Qt::WindowMaximizeButtonHint;

  SetterScope setter;
  WindowRecord& record = Windows()[window];
  record = WindowRecord{};
  record.number = window;
  record.owner = ownerRecord != nullptr ? owner : -1;
  record.flags = flags;
  // No QObject parent for owned windows: Qt would disable them with a disabled owner.
  record.top = new LayerWindow(window, nullptr, qtFlags);
  record.top->setWindowTitle(ToQt(title));
  record.client = new QWidget(record.top);
  record.top->resize(w < 1 ? 1 : w, h < 1 ? 1 : h);
  if (!(flags & kWindowResizable)) record.top->setFixedSize(record.top->size());
  record.lastWidth = record.top->width();
  record.lastHeight = record.top->height();
  record.top->LayoutFrame();
  // Placed before the native window exists, a move names the outer frame's corner, as pos()
  // reads it back; once it exists, Qt takes a move as the inner corner until the window manager
  // reports the frame, and every start would shift the window by the frame's size.
  if (flags & kWindowCentered) {
    CentreFrame(record.top, OwnerWidget(record));
  } else {
    record.top->move(x, y);
  }
  record.top->winId();  // a native window now, so the transient parent can be set
  if (ownerRecord != nullptr && ownerRecord->top->windowHandle() && record.top->windowHandle()) {
    record.top->windowHandle()->setTransientParent(ownerRecord->top->windowHandle());
  }
  if (!(flags & kWindowHidden)) {
    record.top->show();
    if (flags & kWindowCentered) CentreWhenFramed(record.top, OwnerWidget(record));
  }
  return true;
}

// Removes the window and all that hangs on it: first its menu and toolbar records, then the widget
// tree, then its own record, and last its queued events. An unknown number does nothing.
void CloseWindow(int window) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return;
  SetterScope setter;
  // erase returns the next iterator, so the walk goes on safely past a removed entry. Popup menus
  // carry window -1 and stay.
  for (auto it = Menus().begin(); it != Menus().end();) {
    it = it->second.window == window ? Menus().erase(it) : std::next(it);
  }
  for (auto it = Toolbars().begin(); it != Toolbars().end();) {
    it = it->second.window == window ? Toolbars().erase(it) : std::next(it);
  }
  // The client area, the status bar, the shortcuts and the timers are children of this widget and
  // go with it, so no timer of this window can tick afterwards.
  delete record->top.data();
  Windows().erase(window);
  // Runs after the delete because it recognises dead records by their widgets being gone.
  SweepRecords();
  // What the user did in a window that is gone reaches nobody.
  std::vector<WindowEvent> keep;
  // The queue is emptied completely before anything is put back, since pushing inside this loop
  // would keep it from ending. For events of windows 1, 2, 1, 3, closing window 1 leaves those of
  // 2 and 3 in their old order.
  while (PendingWindowEvents() > 0) {
    WindowEvent event = PollWindowEvent();
    if (event.window != window) keep.push_back(std::move(event));
  }
  for (WindowEvent& event : keep) PushWindowEvent(std::move(event));
}

bool IsWindowOpen(int window) { return FindWindow(window) != nullptr; }

void WhenWindowCloses(int window, void (*fn)()) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr || fn == nullptr) return;
  QObject::connect(record->top.data(), &QObject::destroyed, [fn] { fn(); });
}

void ShowWindow(int window, bool show) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return;
  SetterScope setter;
  const bool first = show && !record->top->isVisible();
  record->top->setVisible(show);
  if (first && (record->flags & kWindowCentered)) CentreWhenFramed(record->top, OwnerWidget(*record));
}

bool IsWindowVisible(int window) {
  WindowRecord* record = FindWindow(window);
  return record != nullptr && record->top->isVisible();
}

void EnableWindow(int window, bool enable) {
  if (WindowRecord* record = FindWindow(window)) record->top->setEnabled(enable);
}

bool IsWindowEnabled(int window) {
  WindowRecord* record = FindWindow(window);
  return record != nullptr && record->top->isEnabled();
}

void SetWindowTitle(int window, const std::string& title) {
  if (WindowRecord* record = FindWindow(window)) record->top->setWindowTitle(ToQt(title));
}

std::string GetWindowTitle(int window) {
  WindowRecord* record = FindWindow(window);
  return record == nullptr ? std::string() : FromQt(record->top->windowTitle());
}

void MoveWindow(int window, int x, int y, int w, int h) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return;
  SetterScope setter;
  record->top->move(x, y);
  // A fixed-size window would hold a plain resize to its pinned limits, so its limits are moved
  // along with the size.
  if (record->flags & kWindowResizable) {
    record->top->resize(w, h);
  } else {
    record->top->setFixedSize(w, h);
  }
}

bool GetWindowRect(int window, int& x, int& y, int& w, int& h) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return false;
  // For a top-level window pos() is the corner of the frame, while width and height are those of
  // the inner area. MoveWindow takes the same mix, so a rectangle read here can be handed back to
  // it unchanged.
  x = record->top->pos().x();
  y = record->top->pos().y();
  w = record->top->width();
  h = record->top->height();
  return true;
}

bool GetWindowFrameSize(int window, int& w, int& h) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return false;
  w = record->top->frameGeometry().width();
  h = record->top->frameGeometry().height();
  return true;
}

void SetWindowMinSize(int window, int w, int h) {
  if (WindowRecord* record = FindWindow(window)) {
    SetterScope setter;
    record->top->setMinimumSize(w, h);
  }
}

int GetWindowState(int window) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return kWindowNormal;
  // Minimised is tested first because a maximised window that is then minimised can carry both
  // states.
  if (record->top->isMinimized()) return kWindowMinimized;
  if (record->top->isMaximized()) return kWindowMaximized;
  return kWindowNormal;
}

void SetWindowState(int window, int state) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return;
  // Both bits are cleared before one is set, so going from minimised to maximised does not leave
  // the two combined. Other state bits are kept, and a state other than these two means normal.
  Qt::WindowStates states = record->top->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == kWindowMinimized) states |= Qt::WindowMinimized;
  if (state == kWindowMaximized) states |= Qt::WindowMaximized;
  record->top->setWindowState(states);
}

void ActivateWindow(int window) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return;
  record->top->raise();
  // Events handled in the call below may run other code, so the record is not used after it.
  record->top->activateWindow();
  // Activation arrives through the window system; let it (and only it) through now.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AcceptFileDrops(int window, bool accept) {
  if (WindowRecord* record = FindWindow(window)) {
    record->acceptDrops = accept;
    record->top->setAcceptDrops(accept);
  }
}

void SetProgramIcon(const SlotImage& picture) {
  if (!WindowSystemStarted()) return;
  const QImage image = PictureImage(picture);
  QIcon icon;
  if (!image.isNull()) {
    const int side = std::max(image.width(), image.height());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      if (size >= side) break;
      icon.addPixmap(QPixmap::fromImage(
          image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    icon.addPixmap(QPixmap::fromImage(image));
  }
  // On the application, so that windows opened later (dialogs, progress windows) carry it too.
  QApplication::setWindowIcon(icon);
}

bool GetScreenSize(int& w, int& h) {
  if (!WindowSystemStarted()) return false;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return false;
  w = screen->size().width();
  h = screen->size().height();
  return true;
}

bool GrabWindowImage(int window, bool withFrame, SlotImage& out) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return false;
  QPixmap pixmap;
  QScreen* screen = record->top->screen();
  // Only a grab from the screen can include the frame, and it also shows whatever covers the
  // window. Wayland does not let a program read the screen that way, so there, and after a failed
  // grab, the widget draws itself without its frame.
  if (withFrame && screen != nullptr && QGuiApplication::platformName() != "wayland") {
    const QRect frame = record->top->frameGeometry();
    pixmap = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  }
  if (pixmap.isNull()) pixmap = record->top->grab();
  if (pixmap.isNull()) return false;
  out = SlotImageOf(pixmap.toImage());
  return true;
}

int TextWidth(int window, const std::string& text) {
  if (!WindowSystemStarted()) return 0;
  QWidget* top = WindowWidget(window);
  // A closed or unknown window still gets an answer, measured with the application font.
  const QFontMetrics metrics(top != nullptr ? top->font() : QApplication::font());
  return metrics.horizontalAdvance(ToQt(text));
}

// ---------------------------------------------------------------------------------------------

bool CreateStatusBar(int window, int fields) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return false;
  // Deleting the old bar deletes its labels too, so the list of fields is emptied with it and a
  // second call replaces the first bar.
  delete record->statusBar.data();
  record->statusFields.clear();
  auto* bar = new QFrame(record->client);
  bar->setFrameShape(QFrame::NoFrame);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(6);
  for (int i = 0; i < (fields < 1 ? 1 : fields); ++i) {
    auto* label = new QLabel(bar);
    // Plain text keeps Qt from reading text that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    // Equal stretch factors share the spare width evenly among the fields.
    layout->addWidget(label, 1);
    record->statusFields.push_back(label);
  }
  record->statusBar = bar;
  // A child added to a parent that is already visible stays hidden until it is shown. The record
  // must be set before LayoutFrame, which finds the bar through it.
  bar->show();
  record->top->LayoutFrame();
  return true;
}

void SetStatusText(int window, int field, const std::string& text) {
  WindowRecord* record = FindWindow(window);
  // The range check also covers a window without a status bar, as its list of fields is empty.
  if (record == nullptr || field < 0 || field >= static_cast<int>(record->statusFields.size())) return;
  if (QLabel* label = record->statusFields[field]) label->setText(ToQt(text));
}

std::string GetStatusText(int window, int field) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr || field < 0 || field >= static_cast<int>(record->statusFields.size())) return {};
  QLabel* label = record->statusFields[field];
  return label == nullptr ? std::string() : FromQt(label->text());
}

int GetStatusBarHeight(int window) {
  WindowRecord* record = FindWindow(window);
  return record == nullptr || record->statusBar == nullptr ? 0 : record->statusBar->sizeHint().height();
}

// ---------------------------------------------------------------------------------------------

QKeySequence KeySequence(int key) {
  int qt = 0;
  // The low 16 bits name the key and the modifier flags are tested on the whole code. 'S' with
  // kModCtrl gives Ctrl+S, and kKeyF1 + 4 gives F5. Upper and lower case letters map to the same
  // key, so Shift counts only when kModShift is set. A key outside these cases gives an empty
  // sequence.
  const int base = key & 0xFFFF;
  if (base >= 'A' && base <= 'Z') qt = Qt::Key_A + (base - 'A');
  else if (base >= 'a' && base <= 'z') qt = Qt::Key_A + (base - 'a');
  else if (base >= '0' && base <= '9') qt = Qt::Key_0 + (base - '0');
  else if (base == kKeyEscape) qt = Qt::Key_Escape;
  else if (base == kKeyReturn) qt = Qt::Key_Return;
  else if (base == kKeyDelete) qt = Qt::Key_Delete;
  else if (base == kKeyTab) qt = Qt::Key_Tab;
  else if (base >= kKeyF1 && base < kKeyF1 + 12) qt = Qt::Key_F1 + (base - kKeyF1);
  else return {};
  int modifiers = 0;
  if (key & kModCtrl) modifiers |= Qt::CTRL;
  if (key & kModAlt) modifiers |= Qt::ALT;
  if (key & kModShift) modifiers |= Qt::SHIFT;
  return QKeySequence(qt | modifiers);
}

void AddShortcut(int window, int key, int id) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return;
  const QKeySequence sequence = KeySequence(key);
  if (sequence.isEmpty()) return;
  // Qt treats two shortcuts with the same keys in one window as ambiguous and activates neither,
  // so the earlier one has to go first.
  RemoveShortcut(window, key);
  auto* shortcut = new QShortcut(sequence, record->top);
  shortcut->setContext(Qt::WindowShortcut);
  shortcut->setAutoRepeat(false);
  // The handler captures the numbers by value and not the record, so it holds no pointer into the
  // window table.
  QObject::connect(shortcut, &QShortcut::activated, [window, id] {
    PushWindowEvent({kEventCommand, window, id, kTypeNone, {}});
  });
  record->shortcuts[key] = shortcut;
  if ((key & 0xFFFF) == kKeyReturn) {
    // The keypad's Enter is the same key to a user.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Enter | (sequence[0].keyboardModifiers())), record->top);
    enter->setContext(Qt::WindowShortcut);
    enter->setAutoRepeat(false);
    QObject::connect(enter, &QShortcut::activated, [window, id] {
      PushWindowEvent({kEventCommand, window, id, kTypeNone, {}});
    });
    // The twin is stored under the same code plus a flag bit outside the key's low 16 bits, so
    // RemoveShortcut finds both from the one code the caller knows.
    record->shortcuts[key | kKeypadEnterFlag] = enter;
  }
}

void RemoveShortcut(int window, int key) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return;
  // Keys other than Return have no twin, so their second lookup simply finds nothing.
  for (int stored : {key, key | kKeypadEnterFlag}) {
    auto found = record->shortcuts.find(stored);
    if (found == record->shortcuts.end()) continue;
    delete found->second.data();
    record->shortcuts.erase(found);
  }
}

void AddWindowTimer(int window, int timer, int ms) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return;
  // Adding a timer number again restarts it with the new interval instead of running two side by
  // side.
  RemoveWindowTimer(window, timer);
  auto* qtTimer = new QTimer(record->top);
  QObject::connect(qtTimer, &QTimer::timeout, [window, timer] {
    // One queued tick is enough for a loop that is busy elsewhere.
    std::vector<WindowEvent> pending;
    bool queued = false;
    // The queue is searched by taking every event out and putting it back in the same order. If a
    // tick of this timer is already waiting, the new one is dropped, while ticks of other timers
    // or windows do not count.
    while (PendingWindowEvents() > 0) {
      WindowEvent event = PollWindowEvent();
      queued = queued || (event.kind == kEventTimer && event.window == window && event.source == timer);
      pending.push_back(std::move(event));
    }
    for (WindowEvent& event : pending) PushWindowEvent(std::move(event));
    if (!queued) PushWindowEvent({kEventTimer, window, timer, kTypeNone, {}});
  });
  // An interval of 0 would make Qt fire on every pass of the event loop, so 1 ms is the shortest.
  qtTimer->start(ms < 1 ? 1 : ms);
  record->timers[timer] = qtTimer;
}

void RemoveWindowTimer(int window, int timer) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr) return;
  auto found = record->timers.find(timer);
  if (found == record->timers.end()) return;
  delete found->second.data();
  record->timers.erase(found);
}

// ---------------------------------------------------------------------------------------------

bool LoadUiFont(int slot, const std::string& family, int points, int flags) {
  if (slot < 0 || slot >= kUiFontSlotCount || !WindowSystemStarted() || family.empty()) return false;
  QString name = ToQt(family);
  // The Windows dialog font names stand for the application's own font.
  if (name.compare("MS Shell Dlg", Qt::CaseInsensitive) == 0 ||
      name.compare("MS Shell Dlg 2", Qt::CaseInsensitive) == 0) {
    name = QApplication::font().family();
  }
  QFont font(name);
  // A size of 0 or less keeps the default size of a new QFont.
  if (points > 0) font.setPointSize(points);
  font.setBold((flags & kFontBold) != 0);
  font.setItalic((flags & kFontItalic) != 0);
  font.setUnderline((flags & kFontUnderline) != 0);
  font.setStrikeOut((flags & kFontStrikeOut) != 0);
  // Replaces what the slot held. Widgets that were given a copy of the earlier font are not
  // updated from here.
  UiFonts()[slot] = font;
  return true;
}

void FreeUiFont(int slot) {
  if (slot >= 0 && slot < kUiFontSlotCount) UiFonts()[slot].reset();
}

bool IsUiFontLoaded(int slot) {
  return slot >= 0 && slot < kUiFontSlotCount && UiFonts()[slot].has_value();
}

const QFont* UiFont(int slot) {
  if (!IsUiFontLoaded(slot)) return nullptr;
  // The pointer leads into the slot itself: loading the slot again changes the font behind it, and
  // FreeUiFont ends its life.
  return &*UiFonts()[slot];
}

void SetClipboardText(const std::string& text) {
  if (WindowSystemStarted()) QGuiApplication::clipboard()->setText(ToQt(text));
}

std::string GetClipboardText() {
  return WindowSystemStarted() ? FromQt(QGuiApplication::clipboard()->text()) : std::string();
}
