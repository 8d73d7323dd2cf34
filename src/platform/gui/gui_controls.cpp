// Controls by number: one creation call per kind, and the getters and setters every kind shares.
// Setters block the widget's signals while they write, so only the user's actions raise events.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/gui/gui_state.h"
#include "platform/gui/image_slots.h"

namespace {

// Lets the program work with Qt widgets through plain control numbers. A creation call resolves
// the parent from a window or container, builds and places the widget, connects its user signals
// to control events and registers a record under the number; the later calls look that record up
// and choose the widget cast by its kind. The record table is the shared state, and a record whose
// widget has been destroyed counts as absent until it is swept out. Creation order matters for
// labels, because a label can name the controls registered after it under the same parent.
constexpr int kDataRole = Qt::UserRole;       // the program's item data
// Item text is stored twice: as the QString on show and as these raw bytes. Reading back prefers
// the bytes, so text that does not survive conversion to QString still returns unchanged.
constexpr int kBytesRole = Qt::UserRole + 1;  // the exact bytes of the item's text
// Written on the widget itself by RegisterControl, so GetActiveControl can get from a focused
// widget back to its control number.
const char kNumberProperty[] = "glintroveControl";

// Marks a control whose accessible name was taken from a label, so it follows the label's text.
const char kNamedByProperty[] = "glintroveNamedBy";

// Undoes the doubling that keeps Qt from reading an ampersand as a shortcut mark: "Save && close"
// on the widget reads back as "Save & close". The copy is needed because replace edits the string
// in place.
std::string PlainText(const QString& text) { return FromQt(QString(text).replace("&&", "&")); }

// Combo boxes, sliders, date pickers and number fields leave the wheel to the page around them
// unless they have the focus, so scrolling a Preferences page never changes a value by accident.
template <typename Widget>
class WheelWhenFocused : public Widget {
 public:
  using Widget::Widget;

 protected:
  // An ignored wheel event travels on to the parent widget, which is how a surrounding scroll area
  // gets to scroll instead.
  void wheelEvent(QWheelEvent* event) override {
    if (this->hasFocus()) Widget::wheelEvent(event);
    else event->ignore();
  }
};

using LayerCombo = WheelWhenFocused<QComboBox>;
using LayerDate = WheelWhenFocused<QDateTimeEdit>;
using LayerSlider = WheelWhenFocused<QSlider>;

// A number field whose text the program owns: typing is never refused or clamped here (a stock
// spin box refuses values above its maximum while they are typed); the arrows step the value
// within the range, write it as text and tell the program.
class LayerSpin : public WheelWhenFocused<QAbstractSpinBox> {
 public:
  // textEdited reports typing but not setText, so text written by the program or by stepBy raises
  // no change event. The line edit is a child of the spin box, so the connection that captures
  // this ends together with it. The window is looked up when the event is raised, not stored.
  LayerSpin(int control, QWidget* parent) : WheelWhenFocused(parent), control_(control) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setFocusPolicy(Qt::StrongFocus);
    QObject::connect(lineEdit(), &QLineEdit::textEdited, [this] {
      PushWindowEvent({kEventControl, ControlWindow(control_), control_, kTypeChange, {}});
    });
  }
  // Counts from the value field, not from the typed text, and clamps the result: at 98 with a
  // maximum of 100, ten steps up give 100. The event is sent even when the clamp leaves the value
  // unchanged, and it is sent after the text is written, so the program reads the new number.
  void stepBy(int steps) override {
    value = std::clamp(value + steps, minimum, maximum);
    lineEdit()->setText(QString::number(value));
    PushWindowEvent({kEventControl, ControlWindow(control_), control_,
                     steps > 0 ? kTypeUp : kTypeDown, {}});
  }
  QLineEdit* edit() const { return lineEdit(); }
  // The number the arrows count from. Typing does not change it; it moves through stepBy,
  // SetControlState and SetControlRange, so the field's text and this value can differ until the
  // program sets the state.
  int value = 0;
  int minimum = 0;
  int maximum = 100;

 protected:
  // The base class knows nothing of the range kept in this class's own fields, so both arrows are
  // reported as usable at all times. At an edge the press still reaches stepBy, which holds the
  // value and tells the program.
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

 private:
  int control_;
};

// Report list: a double click anywhere (the empty area too) and a right click on its viewport.
class ListMouseFilter : public QObject {
 public:
  // The list becomes the filter's QObject parent and so owns it; nobody else has to delete it.
  ListMouseFilter(int control, QTreeWidget* list) : QObject(list), control_(control), list_(list) {}

 protected:
  // Runs before the list handles the mouse event and returns false, so normal selection still
  // follows. The click position is noted before the right-click event is pushed, so it is already
  // in place when the program reacts to that event.
  bool eventFilter(QObject* watched, QEvent* event) override {
    (void)watched;
    if (event->type() == QEvent::MouseButtonDblClick) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        PushWindowEvent({kEventControl, ControlWindow(control_), control_, kTypeDoubleClick, {}});
      }
    } else if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        NoteRightClickPosition(mouse->globalPosition().toPoint());
        PushWindowEvent({kEventControl, ControlWindow(control_), control_, kTypeRightClick, {}});
      }
    }
    return false;
  }

 private:
  int control_;
  QTreeWidget* list_;
};

// Signal handlers capture the control number rather than the widget, and the window is looked up
// at the moment of the event.
void PushControlEvent(int control, int type) {
  PushWindowEvent({kEventControl, ControlWindow(control), control, type, {}});
}

// The kinds that take a label's text as accessible name beside its buddy: fields, not buttons.
bool IsFieldKind(ControlKind kind) {
  switch (kind) {
    case ControlKind::TextField:
    case ControlKind::ComboBox:
    case ControlKind::SpinField:
    case ControlKind::Slider:
    case ControlKind::DatePicker:
    case ControlKind::ReportList:
    case ControlKind::TreeList:
      return true;
    default:
      return false;
  }
}

// The DateValue a picker was last given, kept on the widget.
constexpr char kDateValueProperty[] = "glintroveDateValue";

// A DateValue names local fields, which a daylight-saving gap leaves without a moment (02:30 on a
// spring-forward night) and an overlap gives two. The picker shows the moment the value stands
// for, as a file given that timestamp gets it: the gap's 02:30 shows as 03:30.
void SetDatePickerValue(QDateTimeEdit* picker, int64_t value) {
  picker->setDateTime(QDateTime::fromSecsSinceEpoch(DateValueToEpochSeconds(value), Qt::LocalTime));
  picker->setProperty(kDateValueProperty, QVariant::fromValue<qlonglong>(value));
}

// What the picker shows, as a DateValue; while it still shows the moment of the value it was
// given, that value, so that showing a value and reading it back never changes it.
int64_t DatePickerValue(const QDateTimeEdit* picker) {
  const QDateTime when = picker->dateTime();
  const int64_t shown = QDateTime(when.date(), when.time(), Qt::UTC).toSecsSinceEpoch();
  const QVariant given = picker->property(kDateValueProperty);
  if (given.isValid()) {
    const int64_t value = given.toLongLong();
    if (EpochSecondsToDateValue(DateValueToEpochSeconds(value)) == shown) return value;
  }
  return shown;
}

// Translates the program's date pattern into Qt's display format, scanning left to right:
// "%yyyy-%mm-%dd %hh:%ii" becomes "yyyy-MM-dd HH:mm". Minutes are written %ii on the program's
// side, while Qt tells months from minutes by letter case.
QString DateFormat(const std::string& pattern) {
  // Tried in order, so the four-digit year has to stand before the two-digit one; otherwise
  // "%yyyy" would match "%yy" and leave two stray letters behind.
  static const std::pair<const char*, const char*> kTokens[] = {
      {"%yyyy", "yyyy"}, {"%yy", "yy"}, {"%mm", "MM"}, {"%dd", "dd"},
      {"%hh", "HH"},     {"%ii", "mm"}, {"%ss", "ss"}};
  QString format;
  size_t i = 0;
  while (i < pattern.size()) {
    bool matched = false;
    for (const auto& [token, qt] : kTokens) {
      const size_t n = std::char_traits<char>::length(token);
      if (pattern.compare(i, n, token) == 0) {
        format += qt;
        i += n;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    const char c = pattern[i++];
    // Qt reads bare letters as format codes, so a literal letter is put in quotes: "%hhh" becomes
    // "HH'h'", the hour followed by the letter h.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      format += '\'';
      format += c;
      format += '\'';
    } else {
      format += c;
    }
  }
  // An empty pattern leaves the format empty, and the picker then shows date and time down to the
  // minute.
  return format.isEmpty() ? QString("yyyy/MM/dd HH:mm") : format;
}

// For list and tree records only: the cast is unchecked, so callers have to deal with combo boxes
// first. An index outside the list yields nullptr, which callers take as nothing to do.
QTreeWidgetItem* ItemOf(ControlRecord* record, int index) {
  auto* tree = static_cast<QTreeWidget*>(record->widget.data());
  if (index < 0 || index >= tree->topLevelItemCount()) return nullptr;
  return tree->topLevelItem(index);
}

// Guards the item calls below. After their combo box branch they treat whatever remains as a
// QTreeWidget, so a further kind added here needs its own branch in each of them.
bool IsItemKind(ControlKind kind) {
  return kind == ControlKind::ComboBox || kind == ControlKind::ReportList || kind == ControlKind::TreeList;
}

// Falls back to the shown text when no bytes are stored. That happens when an editable combo box
// adds typed text to its list by itself, since such an item never went through AddItem.
std::string ItemBytes(const QVariant& bytes, const QString& shown) {
  if (bytes.isValid()) {
    const QByteArray data = bytes.toByteArray();
    return std::string(data.constData(), static_cast<size_t>(data.size()));
  }
  return FromQt(shown);
}

// Passes the length explicitly, so a zero byte inside the text does not cut it short.
QByteArray Bytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Shrinks the icon to leave 6 pixels of the button's width and height free: a 32 by 32 picture on
// a 24 by 24 button is drawn at 18 by 18. Smaller pictures are not enlarged. A button under 6
// pixels in a direction gives an invalid size, and the picture's own size is used. The button must
// already have its final geometry.
void SetButtonIcon(QAbstractButton* button, const QPixmap& pixmap) {
  button->setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
  if (!pixmap.isNull()) {
    const QSize room = button->size() - QSize(6, 6);
    button->setIconSize(pixmap.size().boundedTo(room.isValid() ? room : pixmap.size()));
  }
}

// Kinds that show no picture are silently passed over, so the public setters need no kind check.
void SetPicture(ControlRecord* record, const QPixmap& pixmap) {
  if (record->kind == ControlKind::ImageButton) {
    SetButtonIcon(static_cast<QAbstractButton*>(record->widget.data()), pixmap);
  } else if (record->kind == ControlKind::Image) {
    static_cast<QLabel*>(record->widget.data())->setPixmap(pixmap);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::map<int, ControlRecord>& Controls() {
  // std::map keeps its elements in place while others are added, so a ControlRecord pointer stays
  // usable across new registrations. It does not outlive the removal of its record, so don't hold
  // one across FreeControl or SweepRecords.
  static std::map<int, ControlRecord> controls;
  return controls;
}

// The record's widget pointer turns null when the widget is destroyed, for example along with its
// container. Treating such a record as missing lets callers use record->widget without a check of
// their own.
ControlRecord* FindControl(int control) {
  auto found = Controls().find(control);
  if (found == Controls().end() || found->second.widget == nullptr) return nullptr;
  return &found->second;
}

void SweepRecords() {
  for (auto it = Controls().begin(); it != Controls().end();) {
    it = it->second.widget == nullptr ? Controls().erase(it) : std::next(it);
  }
}

// A negative container number means the window's own client area. A container that belongs to
// another window is refused. Where a record has separate content, as a scroll area does, new
// controls go onto that content and not onto the outer widget.
QWidget* ParentWidget(ControlParent in) {
  if (in.container < 0) return WindowClientArea(in.window);
  ControlRecord* record = FindControl(in.container);
  if (record == nullptr || record->window != in.window) return nullptr;
  return record->content != nullptr ? record->content.data() : record->widget.data();
}

namespace {

// Control numbers are unique across windows: a second window reusing one is a fault of the
// program, which must not silently take the first window's control away.
bool NumberTakenElsewhere(int control, int window) {
  const ControlRecord* old = FindControl(control);
  if (old == nullptr || old->window == window) return false;
  std::fprintf(stderr, "glintrove: control %d of window %d is already a control of window %d\n",
               control, window, old->window);
  return true;
}

}  // namespace

ControlRecord* RegisterControl(int control, int window, ControlKind kind, QWidget* widget,
                               int flags, QWidget* content) {
  if (NumberTakenElsewhere(control, window)) {
    delete widget;
    return nullptr;
  }
  if (ControlRecord* old = FindControl(control); old != nullptr && old->widget != widget) {
    FreeControl(control);
  }
  ControlRecord& record = Controls()[control];
  record = ControlRecord{};
  record.number = control;
  record.window = window;
  record.kind = kind;
  record.flags = flags;
  record.widget = widget;
  record.content = content;
  widget->setProperty(kNumberProperty, control);
  widget->show();
  return &record;
}

int ControlWindow(int control) {
  ControlRecord* record = FindControl(control);
  return record == nullptr ? -1 : record->window;
}

bool IsControl(int control) { return FindControl(control) != nullptr; }

void NameControlByLabel(int label, int control) {
  ControlRecord* named = FindControl(label);
  ControlRecord* record = FindControl(control);
  if (named == nullptr || named->kind != ControlKind::Label || record == nullptr) return;
  auto* text = static_cast<QLabel*>(named->widget.data());
  if (text->buddy() == nullptr) {
    text->setBuddy(record->widget);
  } else if (IsFieldKind(record->kind) && record->widget->accessibleName().isEmpty()) {
    record->widget->setAccessibleName(text->text());
    record->widget->setProperty(kNamedByProperty, label);
  }
}

// Deletes the widget at once, which also destroys any controls inside it. The sweep then drops all
// of their records, and the local record pointer is no longer valid after it.
void FreeControl(int control) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr) return;
  delete record->widget.data();
  SweepRecords();
}

namespace {

// Creates the widget inside the parent at the rectangle, or returns nullptr when the parent is
// not there or the number belongs to a control of another window.
template <typename Widget, typename... Args>
Widget* Make(int control, ControlParent in, int x, int y, int w, int h, Args&&... args) {
  QWidget* parent = ParentWidget(in);
  if (parent == nullptr || NumberTakenElsewhere(control, in.window)) return nullptr;
  auto* widget = new Widget(std::forward<Args>(args)..., parent);
  widget->setGeometry(x, y, w, h);
  return widget;
}

}  // namespace

bool CreateContainer(int control, ControlParent in, int x, int y, int w, int h, int flags) {
  auto* frame = Make<QFrame>(control, in, x, y, w, h);
  if (frame == nullptr) return false;
  if (flags & kContainerBorder) {
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
  }
  RegisterControl(control, in.window, ControlKind::Container, frame, flags);
  return true;
}

bool CreateScrollArea(int control, ControlParent in, int x, int y, int w, int h, int innerW,
                      int innerH, int step, int flags) {
  auto* area = Make<QScrollArea>(control, in, x, y, w, h);
  if (area == nullptr) return false;
  if (!(flags & kContainerBorder)) area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setWidgetResizable(false);
  auto* inner = new QWidget;
  inner->resize(innerW, innerH);
  area->setWidget(inner);
  area->verticalScrollBar()->setSingleStep(step > 0 ? step : 10);
  RegisterControl(control, in.window, ControlKind::ScrollArea, area, flags, inner);
  return true;
}

bool CreateFrame(int control, ControlParent in, int x, int y, int w, int h,
                 const std::string& caption, int flags) {
  if (!caption.empty() && !(flags & kFrameFlat)) {
    auto* box = Make<QGroupBox>(control, in, x, y, w, h, LiteralAmpersands(caption));
    if (box == nullptr) return false;
    RegisterControl(control, in.window, ControlKind::Frame, box, flags);
    return true;
  }
  auto* frame = Make<QFrame>(control, in, x, y, w, h);
  if (frame == nullptr) return false;
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow((flags & kFrameFlat) ? QFrame::Plain : QFrame::Sunken);
  RegisterControl(control, in.window, ControlKind::Frame, frame, flags);
  return true;
}

bool CreateLabel(int control, ControlParent in, int x, int y, int w, int h,
                 const std::string& text, int flags) {
  auto* label = Make<QLabel>(control, in, x, y, w, h);
  if (label == nullptr) return false;
  label->setTextFormat(Qt::PlainText);
  label->setText(ToQt(text));
  Qt::Alignment align = Qt::AlignTop;
  if (flags & kLabelCenter) align |= Qt::AlignHCenter;
  else if (flags & kLabelRight) align |= Qt::AlignRight;
  else align |= Qt::AlignLeft;
  label->setAlignment(align);
  label->setWordWrap(h > 2 * label->fontMetrics().height());
  RegisterControl(control, in.window, ControlKind::Label, label, flags);
  return true;
}

bool CreateHyperlink(int control, ControlParent in, int x, int y, int w, int h,
                     const std::string& text, int color, int flags) {
  auto* link = Make<QPushButton>(control, in, x, y, w, h, LiteralAmpersands(text));
  if (link == nullptr) return false;
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  const QString name = ColorFromBgr(color).name();  // a style sheet colour, not a stored value
  link->setStyleSheet(QString("QPushButton { color: %1; border: none; text-align: top left; padding: 0; }"
                              "QPushButton:hover { color: %1; text-decoration: underline; }")
                          .arg(name));
  QObject::connect(link, &QPushButton::clicked, [control] { PushControlEvent(control, kTypeClick); });
  RegisterControl(control, in.window, ControlKind::Hyperlink, link, flags);
  return true;
}

bool CreateButton(int control, ControlParent in, int x, int y, int w, int h,
                  const std::string& text, int flags) {
  auto* button = Make<QPushButton>(control, in, x, y, w, h, LiteralAmpersands(text));
  if (button == nullptr) return false;
  button->setAutoDefault(false);
  if (flags & kButtonDefault) button->setDefault(true);
  QObject::connect(button, &QPushButton::clicked, [control] { PushControlEvent(control, kTypeClick); });
  RegisterControl(control, in.window, ControlKind::Button, button, flags);
  return true;
}

bool CreateImageButton(int control, ControlParent in, int x, int y, int w, int h, int slot,
                       const std::string& accessibleName) {
  auto* button = Make<QPushButton>(control, in, x, y, w, h);
  if (button == nullptr) return false;
  button->setAutoDefault(false);
  if (!accessibleName.empty()) {
    button->setAccessibleName(ToQt(accessibleName));
    button->setToolTip(ToQt(accessibleName));
  }
  SetButtonIcon(button, SlotPixmap(slot));
  QObject::connect(button, &QPushButton::clicked, [control] { PushControlEvent(control, kTypeClick); });
  RegisterControl(control, in.window, ControlKind::ImageButton, button);
  return true;
}

bool CreateCheckBox(int control, ControlParent in, int x, int y, int w, int h,
                    const std::string& text, int flags) {
  auto* box = Make<QCheckBox>(control, in, x, y, w, h, LiteralAmpersands(text));
  if (box == nullptr) return false;
  QObject::connect(box, &QCheckBox::clicked, [control] { PushControlEvent(control, kTypeClick); });
  RegisterControl(control, in.window, ControlKind::CheckBox, box, flags);
  return true;
}

bool CreateTextField(int control, ControlParent in, int x, int y, int w, int h,
                     const std::string& text, int flags) {
  auto* field = Make<QLineEdit>(control, in, x, y, w, h);
  if (field == nullptr) return false;
  field->setText(ToQt(text));
  if (flags & kTextReadOnly) field->setReadOnly(true);
  if (flags & kTextDigitsOnly) {
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), field));
  }
  QObject::connect(field, &QLineEdit::textEdited, [control] { PushControlEvent(control, kTypeChange); });
  RegisterControl(control, in.window, ControlKind::TextField, field, flags);
  return true;
}

bool CreateComboBox(int control, ControlParent in, int x, int y, int w, int h, int flags) {
  auto* combo = Make<LayerCombo>(control, in, x, y, w, h);
  if (combo == nullptr) return false;
  combo->setFocusPolicy(Qt::StrongFocus);
  combo->setEditable((flags & kComboEditable) != 0);
  combo->setIconSize(QSize(16, 16));
  combo->setMaxVisibleItems(20);
  QObject::connect(combo, &QComboBox::activated, [control] { PushControlEvent(control, kTypeSelect); });
  if (combo->lineEdit() != nullptr) {
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited,
                     [control] { PushControlEvent(control, kTypeChange); });
  }
  RegisterControl(control, in.window, ControlKind::ComboBox, combo, flags);
  return true;
}

bool CreateReportList(int control, ControlParent in, int x, int y, int w, int h,
                      const std::string& columnTitle, int columnWidth, int flags) {
  auto* list = Make<QTreeWidget>(control, in, x, y, w, h);
  if (list == nullptr) return false;
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setColumnCount(1);
  list->setHeaderLabels({ToQt(columnTitle)});
  list->header()->setStretchLastSection(false);  // column widths hold as set
  list->header()->setSectionsMovable(false);
  list->setColumnWidth(0, columnWidth);
  list->setSelectionMode((flags & kListMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                    : QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setTextElideMode(Qt::ElideMiddle);
  list->viewport()->installEventFilter(new ListMouseFilter(control, list));
  QObject::connect(list, &QTreeWidget::itemSelectionChanged,
                   [control] { PushControlEvent(control, kTypeSelect); });
  RegisterControl(control, in.window, ControlKind::ReportList, list, flags);
  return true;
}

void SetListColumnWidth(int control, int column, int width) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || record->kind != ControlKind::ReportList) return;
  static_cast<QTreeWidget*>(record->widget.data())->setColumnWidth(column, width);
}

int GetListColumnWidth(int control, int column) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || record->kind != ControlKind::ReportList) return 0;
  return static_cast<QTreeWidget*>(record->widget.data())->columnWidth(column);
}

// A row outside the list finds no item and nothing scrolls.
void EnsureListRowVisible(int control, int row) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || (record->kind != ControlKind::ReportList && record->kind != ControlKind::TreeList)) return;
  if (QTreeWidgetItem* item = ItemOf(record, row)) {
    static_cast<QTreeWidget*>(record->widget.data())->scrollToItem(item);
  }
}

bool CreateTreeList(int control, ControlParent in, int x, int y, int w, int h, int flags) {
  auto* tree = Make<QTreeWidget>(control, in, x, y, w, h);
  if (tree == nullptr) return false;
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  // Pages without sub-items: no room kept for branch lines at the left.
  tree->setRootIsDecorated(false);
  tree->setIndentation(0);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  QObject::connect(tree, &QTreeWidget::itemSelectionChanged,
                   [control] { PushControlEvent(control, kTypeSelect); });
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked,
                   [control] { PushControlEvent(control, kTypeDoubleClick); });
  RegisterControl(control, in.window, ControlKind::TreeList, tree, flags);
  return true;
}

bool CreateProgressBar(int control, ControlParent in, int x, int y, int w, int h, int minimum,
                       int maximum, int flags) {
  auto* bar = Make<QProgressBar>(control, in, x, y, w, h);
  if (bar == nullptr) return false;
  bar->setTextVisible(false);
  RegisterControl(control, in.window, ControlKind::ProgressBar, bar, flags);
  SetControlRange(control, minimum, maximum);
  SetControlState(control, minimum);
  return true;
}

bool CreateSlider(int control, ControlParent in, int x, int y, int w, int h, int minimum,
                  int maximum, int flags) {
  auto* slider = Make<LayerSlider>(control, in, x, y, w, h, Qt::Horizontal);
  if (slider == nullptr) return false;
  slider->setFocusPolicy(Qt::StrongFocus);
  slider->setRange(minimum, maximum);
  // actionTriggered comes from the user only (keys, clicks, drags); the value is set right after.
  QObject::connect(slider, &QSlider::actionTriggered, [control] { PushControlEvent(control, kTypeChange); });
  RegisterControl(control, in.window, ControlKind::Slider, slider, flags);
  return true;
}

bool CreateSpinField(int control, ControlParent in, int x, int y, int w, int h, int minimum,
                     int maximum, int flags) {
  QWidget* parent = ParentWidget(in);
  if (parent == nullptr) return false;
  auto* spin = new LayerSpin(control, parent);
  spin->setGeometry(x, y, w, h);
  // The limits may come in either order: 10 and 1 give the range 1 to 10, and the field starts at
  // 1.
  spin->minimum = std::min(minimum, maximum);
  spin->maximum = std::max(minimum, maximum);
  spin->value = spin->minimum;
  spin->edit()->setText(QString::number(spin->value));
  RegisterControl(control, in.window, ControlKind::SpinField, spin, flags);
  return true;
}

bool CreateDatePicker(int control, ControlParent in, int x, int y, int w, int h,
                      const std::string& pattern, int flags) {
  auto* picker = Make<LayerDate>(control, in, x, y, w, h);
  if (picker == nullptr) return false;
  picker->setDisplayFormat(DateFormat(pattern));
  picker->setCalendarPopup(true);
  picker->setTimeSpec(Qt::LocalTime);
  QObject::connect(picker, &QDateTimeEdit::dateTimeChanged,
                   [control] { PushControlEvent(control, kTypeChange); });
  RegisterControl(control, in.window, ControlKind::DatePicker, picker, flags);
  return true;
}

bool CreateImage(int control, ControlParent in, int x, int y, int w, int h, int slot) {
  auto* image = Make<QLabel>(control, in, x, y, w, h);
  if (image == nullptr) return false;
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  image->setPixmap(SlotPixmap(slot));
  RegisterControl(control, in.window, ControlKind::Image, image);
  return true;
}

// ---------------------------------------------------------------------------------------------

void EnableControl(int control, bool enable) {
  if (ControlRecord* record = FindControl(control)) record->widget->setEnabled(enable);
}

// Qt reports the effective state here, so a control inside a disabled container also reads as
// disabled.
bool IsControlEnabled(int control) {
  ControlRecord* record = FindControl(control);
  return record != nullptr && record->widget->isEnabled();
}

void ShowControl(int control, bool show) {
  if (ControlRecord* record = FindControl(control)) record->widget->setVisible(show);
}

// Asks whether the control itself was hidden, not whether it can be seen: a shown control inside a
// hidden container still counts as visible.
bool IsControlVisible(int control) {
  ControlRecord* record = FindControl(control);
  return record != nullptr && !record->widget->isHidden();
}

// Each value equal to kKeep leaves that part of the rectangle alone, so a control can be moved
// without knowing its size. Negative sizes become 0. Coordinates are relative to the parent
// widget.
void MoveControl(int control, int x, int y, int w, int h) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr) return;
  SetterScope setter;
  const QRect now = record->widget->geometry();
  record->widget->setGeometry(x == kKeep ? now.x() : x, y == kKeep ? now.y() : y,
                              w == kKeep ? now.width() : std::max(w, 0),
                              h == kKeep ? now.height() : std::max(h, 0));
}

// On failure the four outputs are left untouched, so callers have to check the result before using
// them.
bool GetControlRect(int control, int& x, int& y, int& w, int& h) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr) return false;
  const QRect now = record->widget->geometry();
  x = now.x();
  y = now.y();
  w = now.width();
  h = now.height();
  return true;
}

void SetActiveControl(int control) {
  if (ControlRecord* record = FindControl(control)) record->widget->setFocus(Qt::OtherFocusReason);
}

// The focus may sit on an inner part, such as the line edit inside a number field, which carries
// no number. The walk goes up through the parents until it meets a registered control, and ends
// with -1 at the window itself.
int GetActiveControl(int window) {
  QWidget* top = WindowWidget(window);
  if (top == nullptr) return -1;
  for (QWidget* widget = top->focusWidget(); widget != nullptr && widget != top;
       widget = widget->parentWidget()) {
    const QVariant number = widget->property(kNumberProperty);
    if (number.isValid() && FindControl(number.toInt()) != nullptr) return number.toInt();
  }
  return -1;
}

void SetControlText(int control, const std::string& text) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr) return;
  QWidget* widget = record->widget;
  const QSignalBlocker blocker(widget);
  switch (record->kind) {
    case ControlKind::Label:
      static_cast<QLabel*>(widget)->setText(ToQt(text));
      // Fields that took their accessible name from this label are found by the number stored on
      // them and renamed too. The buddy needs no such step, since it is linked to the label
      // itself.
      for (auto& [number, named] : Controls()) {
        (void)number;
        if (named.widget != nullptr && named.widget->property(kNamedByProperty) == QVariant(control)) {
          named.widget->setAccessibleName(ToQt(text));
        }
      }
      break;
    case ControlKind::Hyperlink:
    case ControlKind::Button:
    case ControlKind::CheckBox:
      static_cast<QAbstractButton*>(widget)->setText(LiteralAmpersands(text));
      break;
    case ControlKind::ImageButton:
      widget->setAccessibleName(ToQt(text));
      break;
    case ControlKind::TextField:
      static_cast<QLineEdit*>(widget)->setText(ToQt(text));
      break;
    case ControlKind::Frame:
      if (auto* box = qobject_cast<QGroupBox*>(widget)) box->setTitle(LiteralAmpersands(text));
      break;
    case ControlKind::SpinField:
      // Writes the text only; the value that the arrows count from and that GetControlState
      // returns stays as it was.
      static_cast<LayerSpin*>(widget)->edit()->setText(ToQt(text));
      break;
    case ControlKind::ComboBox: {
      auto* combo = static_cast<QComboBox*>(widget);
      int match = -1;
      for (int i = 0; i < combo->count() && match < 0; ++i) {
        // Compares exact bytes, so items that look alike on screen can still be told apart. Among
        // duplicates the first one wins.
        if (ItemBytes(combo->itemData(i, kBytesRole), combo->itemText(i)) == text) match = i;
      }
      if (combo->isEditable()) {
        // Selecting the matching item first lets GetControlText return its stored bytes later. The
        // edit text is then set in either case, so text that matches no item can be shown as well.
        if (match >= 0) combo->setCurrentIndex(match);
        combo->setEditText(ToQt(text));
      } else {
        combo->setCurrentIndex(match);  // no such item: the box shows no text
      }
      break;
    }
    case ControlKind::DatePicker: {
      auto* picker = static_cast<QDateTimeEdit*>(widget);
      const QDateTime when = QDateTime::fromString(ToQt(text), picker->displayFormat());
      // Text that does not parse in the picker's own display format leaves the current date
      // unchanged.
      if (when.isValid()) picker->setDateTime(when);
      break;
    }
    default:
      // Kinds without a case here can supply their own text callback in the record; without one,
      // the call does nothing.
      if (record->setText) record->setText(text);
      break;
  }
}

std::string GetControlText(int control) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr) return {};
  QWidget* widget = record->widget;
  switch (record->kind) {
    case ControlKind::Label:
      return FromQt(static_cast<QLabel*>(widget)->text());
    case ControlKind::Hyperlink:
    case ControlKind::Button:
    case ControlKind::CheckBox:
      return PlainText(static_cast<QAbstractButton*>(widget)->text());
    case ControlKind::ImageButton:
      return FromQt(widget->accessibleName());
    case ControlKind::TextField:
      return FromQt(static_cast<QLineEdit*>(widget)->text());
    case ControlKind::Frame:
      if (auto* box = qobject_cast<QGroupBox*>(widget)) return PlainText(box->title());
      return {};
    case ControlKind::SpinField:
      return FromQt(static_cast<LayerSpin*>(widget)->edit()->text());
    case ControlKind::DatePicker:
      return FromQt(static_cast<QDateTimeEdit*>(widget)->text());
    case ControlKind::ComboBox: {
      auto* combo = static_cast<QComboBox*>(widget);
      const int index = combo->currentIndex();
      if (combo->isEditable()) {
        const QString shown = combo->currentText();
        // The current index may still point to an item although the user has typed something else.
        // The item's bytes are used only while its text is what the box shows; otherwise the typed
        // text is returned.
        if (index >= 0 && combo->itemText(index) == shown) {
          return ItemBytes(combo->itemData(index, kBytesRole), shown);
        }
        return FromQt(shown);
      }
      return index < 0 ? std::string() : ItemBytes(combo->itemData(index, kBytesRole), combo->itemText(index));
    }
    case ControlKind::ReportList:
    case ControlKind::TreeList: {
      auto* tree = static_cast<QTreeWidget*>(widget);
      // With several rows selected, the topmost one supplies the text, as it supplies the index in
      // GetControlState.
      for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        if (item->isSelected()) return ItemBytes(item->data(0, kBytesRole), item->text(0));
      }
      return {};
    }
    default:
      return record->getText ? record->getText() : std::string();
  }
}

void SetControlState(int control, int64_t state) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr) return;
  QWidget* widget = record->widget;
  const QSignalBlocker blocker(widget);
  switch (record->kind) {
    case ControlKind::CheckBox:
      static_cast<QCheckBox*>(widget)->setChecked(state != 0);
      break;
    case ControlKind::ComboBox: {
      auto* combo = static_cast<QComboBox*>(widget);
      combo->setCurrentIndex(state >= 0 && state < combo->count() ? static_cast<int>(state) : -1);
      break;
    }
    case ControlKind::ReportList:
    case ControlKind::TreeList: {
      auto* tree = static_cast<QTreeWidget*>(widget);
      const QSignalBlocker modelBlocker(tree->selectionModel());
      tree->clearSelection();
      if (QTreeWidgetItem* item = ItemOf(record, static_cast<int>(state))) {
        tree->setCurrentItem(item);
        item->setSelected(true);
      }
      tree->viewport()->update();
      break;
    }
    case ControlKind::ProgressBar: {
      auto* bar = static_cast<QProgressBar*>(widget);
      bar->setValue(static_cast<int>(std::clamp<int64_t>(state, bar->minimum(), bar->maximum())));
      break;
    }
    case ControlKind::Slider:
      static_cast<QSlider*>(widget)->setValue(static_cast<int>(std::clamp<int64_t>(state, INT32_MIN, INT32_MAX)));
      break;
    case ControlKind::SpinField: {
      auto* spin = static_cast<LayerSpin*>(widget);
      spin->value = static_cast<int>(std::clamp<int64_t>(state, spin->minimum, spin->maximum));
      spin->edit()->setText(QString::number(spin->value));
      break;
    }
    case ControlKind::DatePicker:
      SetDatePickerValue(static_cast<QDateTimeEdit*>(widget), state);
      break;
    default:
      break;
  }
}

int64_t GetControlState(int control) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr) return -1;
  QWidget* widget = record->widget;
  switch (record->kind) {
    case ControlKind::CheckBox:
      return static_cast<QCheckBox*>(widget)->isChecked() ? 1 : 0;
    case ControlKind::ComboBox:
      return static_cast<QComboBox*>(widget)->currentIndex();
    case ControlKind::ReportList:
    case ControlKind::TreeList: {
      auto* tree = static_cast<QTreeWidget*>(widget);
      for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->isSelected()) return i;
      }
      return -1;
    }
    case ControlKind::ProgressBar:
      return static_cast<QProgressBar*>(widget)->value();
    case ControlKind::Slider:
      return static_cast<QSlider*>(widget)->value();
    case ControlKind::SpinField:
      return static_cast<LayerSpin*>(widget)->value;
    case ControlKind::DatePicker:
      return DatePickerValue(static_cast<QDateTimeEdit*>(widget));
    default:
      return 0;
  }
}

void SetControlRange(int control, int minimum, int maximum) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr) return;
  QWidget* widget = record->widget;
  const QSignalBlocker blocker(widget);
  // Reversed limits are swapped, which std::clamp in the number field's case depends on: it
  // requires the lower bound not to exceed the upper.
  if (maximum < minimum) std::swap(minimum, maximum);
  switch (record->kind) {
    case ControlKind::ProgressBar: {
      // An empty range would turn the bar into a busy animation; a value outside the new range
      // is held at its edge (Qt would reset the bar to "no progress" instead).
      auto* bar = static_cast<QProgressBar*>(widget);
      // Read before setRange, which may reset it. A range of 5 to 5 is widened to 5 to 6, and
      // GetControlRange then reports the widened limits.
      const int value = bar->value();
      bar->setRange(minimum, maximum > minimum ? maximum : minimum + 1);
      bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
      break;
    }
    case ControlKind::Slider:
      static_cast<QSlider*>(widget)->setRange(minimum, maximum);
      break;
    case ControlKind::SpinField: {
      auto* spin = static_cast<LayerSpin*>(widget);
      spin->minimum = minimum;
      spin->maximum = maximum;
      // Just the stored value is brought into the range; the text in the field stays as the user
      // or program left it.
      spin->value = std::clamp(spin->value, minimum, maximum);
      break;
    }
    default:
      break;
  }
}

// Both outputs become 0 first, so an unknown control or a kind without a range gives 0 and 0.
void GetControlRange(int control, int& minimum, int& maximum) {
  minimum = maximum = 0;
  ControlRecord* record = FindControl(control);
  if (record == nullptr) return;
  QWidget* widget = record->widget;
  if (record->kind == ControlKind::ProgressBar) {
    minimum = static_cast<QProgressBar*>(widget)->minimum();
    maximum = static_cast<QProgressBar*>(widget)->maximum();
  } else if (record->kind == ControlKind::Slider) {
    minimum = static_cast<QSlider*>(widget)->minimum();
    maximum = static_cast<QSlider*>(widget)->maximum();
  } else if (record->kind == ControlKind::SpinField) {
    minimum = static_cast<LayerSpin*>(widget)->minimum;
    maximum = static_cast<LayerSpin*>(widget)->maximum;
  }
}

// A negative colour restores the application's standard one for this type of widget. Several roles
// are set together because widgets draw with different ones: labels with WindowText, input fields
// with Text and buttons with ButtonText.
void SetControlColors(int control, int textColor, int backColor) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr) return;
  QWidget* widget = record->widget;
  QPalette palette = widget->palette();
  const QPalette standard = QApplication::palette(widget);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(role, textColor < 0 ? standard.color(role) : ColorFromBgr(textColor));
  }
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base}) {
    palette.setColor(role, backColor < 0 ? standard.color(role) : ColorFromBgr(backColor));
  }
  widget->setPalette(palette);
  // Most child widgets let the parent's background show through, so a background colour needs the
  // fill switched on, and restoring the standard switches it off again.
  widget->setAutoFillBackground(backColor >= 0);
}

void SetControlFont(int control, int fontSlot) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr) return;
  // A slot without a font puts the control back on the application's font for its type.
  const QFont* font = UiFont(fontSlot);
  record->widget->setFont(font != nullptr ? *font : QApplication::font(record->widget));
}

void SetControlImage(int control, int slot) {
  if (ControlRecord* record = FindControl(control)) SetPicture(record, SlotPixmap(slot));
}

void SetControlPicture(int control, const SlotImage& picture) {
  if (ControlRecord* record = FindControl(control)) {
    SetPicture(record, QPixmap::fromImage(PictureImage(picture)));
  }
}

// ---------------------------------------------------------------------------------------------

namespace {

// The width at which the style's text area shows the widest item whole, its picture included.
int WidthForItems(const QComboBox* combo) {
  const QFontMetrics metrics = combo->fontMetrics();
  int widest = 0;
  bool pictures = false;
  for (int i = 0; i < combo->count(); ++i) {
    widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    pictures = pictures || !combo->itemIcon(i).isNull();
  }
  if (pictures) widest += combo->iconSize().width() + 4;
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  option.frame = combo->hasFrame();
  return combo->style()
      ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), combo)
      .width();
}

// Widens the combo from its left edge, never past its parent's right edge; a minimum width so a
// later MoveControl to the narrower set width keeps it too.
void FitComboToItems(QComboBox* combo) {
  int width = WidthForItems(combo);
  if (const QWidget* parent = combo->parentWidget()) width = std::min(width, parent->width() - combo->x());
  combo->setMinimumWidth(std::max(width, 0));
}

int AddItem(int control, int position, const std::string& text, const QIcon& icon) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || !IsItemKind(record->kind)) return -1;
  QWidget* widget = record->widget;
  const QSignalBlocker blocker(widget);
  if (record->kind == ControlKind::ComboBox) {
    auto* combo = static_cast<QComboBox*>(widget);
    const int at = position < 0 || position > combo->count() ? combo->count() : position;
    combo->insertItem(at, icon, ToQt(text));
    combo->setItemData(at, Bytes(text), kBytesRole);
    if ((record->flags & kComboFitItems) != 0) FitComboToItems(combo);
    return at;
  }
  auto* tree = static_cast<QTreeWidget*>(widget);
  const QSignalBlocker modelBlocker(tree->selectionModel());
  const int count = tree->topLevelItemCount();
  const int at = position < 0 || position > count ? count : position;
  auto* item = new QTreeWidgetItem;
  item->setText(0, ToQt(text));
  item->setData(0, kBytesRole, Bytes(text));
  if (!icon.isNull()) item->setIcon(0, icon);
  tree->insertTopLevelItem(at, item);
  return at;
}

}  // namespace

int AddControlItem(int control, int position, const std::string& text, int slot) {
  return AddItem(control, position, text, slot < 0 ? QIcon() : SlotIcon(slot));
}

int AddControlItemPicture(int control, int position, const std::string& text,
                          const SlotImage& picture) {
  const QImage image = PictureImage(picture);
  // An empty picture still adds the item, just without an icon.
  return AddItem(control, position, text, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

void RemoveControlItem(int control, int index) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || !IsItemKind(record->kind)) return;
  const QSignalBlocker blocker(record->widget.data());
  if (record->kind == ControlKind::ComboBox) {
    // removeItem ignores an index outside the list, so there is no range check here as there is
    // for the tree.
    static_cast<QComboBox*>(record->widget.data())->removeItem(index);
    return;
  }
  auto* tree = static_cast<QTreeWidget*>(record->widget.data());
  const QSignalBlocker modelBlocker(tree->selectionModel());
  // Taking the item out hands its ownership back, so it has to be deleted here. Removing a
  // selected row raises no select event, because the signals are blocked.
  if (index >= 0 && index < tree->topLevelItemCount()) delete tree->takeTopLevelItem(index);
}

void ClearControlItems(int control) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || !IsItemKind(record->kind)) return;
  const QSignalBlocker blocker(record->widget.data());
  if (record->kind == ControlKind::ComboBox) {
    static_cast<QComboBox*>(record->widget.data())->clear();
    return;
  }
  auto* tree = static_cast<QTreeWidget*>(record->widget.data());
  const QSignalBlocker modelBlocker(tree->selectionModel());
  // Removes the rows only; the column titles and widths of a report list remain.
  tree->clear();
}

int CountControlItems(int control) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || !IsItemKind(record->kind)) return 0;
  if (record->kind == ControlKind::ComboBox) return static_cast<QComboBox*>(record->widget.data())->count();
  return static_cast<QTreeWidget*>(record->widget.data())->topLevelItemCount();
}

std::string GetControlItemText(int control, int index) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || !IsItemKind(record->kind)) return {};
  if (record->kind == ControlKind::ComboBox) {
    auto* combo = static_cast<QComboBox*>(record->widget.data());
    if (index < 0 || index >= combo->count()) return {};
    return ItemBytes(combo->itemData(index, kBytesRole), combo->itemText(index));
  }
  QTreeWidgetItem* item = ItemOf(record, index);
  return item == nullptr ? std::string() : ItemBytes(item->data(0, kBytesRole), item->text(0));
}

void SetControlItemData(int control, int index, int64_t data) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || !IsItemKind(record->kind)) return;
  const QSignalBlocker blocker(record->widget.data());
  if (record->kind == ControlKind::ComboBox) {
    auto* combo = static_cast<QComboBox*>(record->widget.data());
    if (index >= 0 && index < combo->count()) combo->setItemData(index, QVariant::fromValue<qlonglong>(data), kDataRole);
    return;
  }
  if (QTreeWidgetItem* item = ItemOf(record, index)) item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
}

// An item whose data was never set gives 0, the same as an item holding 0 or an index outside the
// list.
int64_t GetControlItemData(int control, int index) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || !IsItemKind(record->kind)) return 0;
  if (record->kind == ControlKind::ComboBox) {
    auto* combo = static_cast<QComboBox*>(record->widget.data());
    if (index < 0 || index >= combo->count()) return 0;
    return combo->itemData(index, kDataRole).toLongLong();
  }
  QTreeWidgetItem* item = ItemOf(record, index);
  return item == nullptr ? 0 : item->data(0, kDataRole).toLongLong();
}

void SetControlItemImage(int control, int index, int slot) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || !IsItemKind(record->kind)) return;
  const QSignalBlocker blocker(record->widget.data());
  if (record->kind == ControlKind::ComboBox) {
    auto* combo = static_cast<QComboBox*>(record->widget.data());
    if (index >= 0 && index < combo->count()) combo->setItemIcon(index, SlotIcon(slot));
    return;
  }
  if (QTreeWidgetItem* item = ItemOf(record, index)) item->setIcon(0, SlotIcon(slot));
}

void SetControlItemState(int control, int index, int state) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || !IsItemKind(record->kind)) return;
  QWidget* widget = record->widget;
  const QSignalBlocker blocker(widget);
  if (record->kind == ControlKind::ComboBox) {
    auto* combo = static_cast<QComboBox*>(widget);
    if (state != 0 && index >= 0 && index < combo->count()) combo->setCurrentIndex(index);
    else if (state == 0 && combo->currentIndex() == index) combo->setCurrentIndex(-1);
    return;
  }
  auto* tree = static_cast<QTreeWidget*>(widget);
  const QSignalBlocker modelBlocker(tree->selectionModel());
  QTreeWidgetItem* item = ItemOf(record, index);
  if (item == nullptr) return;
  const bool single = record->kind == ControlKind::TreeList || !(record->flags & kListMultiSelect);
  // Selecting an item directly does not drop the previous selection, so where one row at a time is
  // allowed the old one is cleared first. In a multi-select list the other rows stay selected.
  if (single && state != 0) tree->clearSelection();
  item->setSelected(state != 0);
  if (state != 0 && tree->currentItem() == nullptr) {
    // Gives the keyboard a starting row when there is none yet. NoUpdate keeps this from touching
    // the selection just made.
    tree->selectionModel()->setCurrentIndex(tree->indexFromItem(item), QItemSelectionModel::NoUpdate);
  }
  // The blocked selection model did not tell the view of the change, so the repaint is requested
  // here.
  tree->viewport()->update();
}

int GetControlItemState(int control, int index) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || !IsItemKind(record->kind)) return 0;
  if (record->kind == ControlKind::ComboBox) {
    return static_cast<QComboBox*>(record->widget.data())->currentIndex() == index ? 1 : 0;
  }
  QTreeWidgetItem* item = ItemOf(record, index);
  return item != nullptr && item->isSelected() ? 1 : 0;
}
