// Drivers that act as the user would: they go through the real widgets (clicks, key presses,
// mouse events, drops), so the program sees the same events a person would cause, and they
// refuse to act on what a person could not reach.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/gui_state.h"

// Qt's own entry for a key press that may be a shortcut (what the test library uses too).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace {

// The user can reach the widget: it exists, is enabled and visible, and so is its window.
bool UserCanReach(QWidget* widget) {
  if (widget == nullptr) return false;
  QWidget* top = widget->window();
  return widget->isEnabled() && widget->isVisibleTo(top) && top->isVisible() && top->isEnabled();
}

ControlRecord* Reachable(int control) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || !UserCanReach(record->widget)) return nullptr;
  return record;
}

QLineEdit* EditOf(ControlRecord* record) {
  if (record->kind == ControlKind::TextField) return static_cast<QLineEdit*>(record->widget.data());
  if (record->kind == ControlKind::ComboBox) return static_cast<QComboBox*>(record->widget.data())->lineEdit();
  if (record->kind == ControlKind::SpinField) {
    return record->widget->findChild<QLineEdit*>();
  }
  return nullptr;
}

// The line edit the user types into in a reachable text, combo or spin control, given the focus
// as a click would; nullptr for any other control.
QLineEdit* FocusReachableEdit(int control) {
  ControlRecord* record = Reachable(control);
  QLineEdit* edit = record == nullptr ? nullptr : EditOf(record);
  if (edit != nullptr) edit->setFocus(Qt::OtherFocusReason);
  return edit;
}

// A key pressed and released on the widget as the keyboard would: offered as a shortcut first,
// then sent as a plain press.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  if (qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text, false, 1)) return;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

// One key press per character (a character beyond the 16-bit range stays one press).
void TypeCharacters(QWidget* target, const std::string& text) {
  for (const char32_t c : ToQt(text).toUcs4()) {
    SendKey(target, 0, Qt::NoModifier, QString::fromUcs4(&c, 1));
  }
}

void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, const QPoint& at) {
  const QPointF local(at);
  const QPointF global(target->mapToGlobal(at));
  QMouseEvent event(type, local, local, global, button,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

QPoint RowPoint(QTreeWidget* list, int row) {
  if (row < 0 || row >= list->topLevelItemCount()) {
    // Below the last row: the list's empty area.
    const int count = list->topLevelItemCount();
    const int bottom = count == 0 ? 0 : list->visualItemRect(list->topLevelItem(count - 1)).bottom();
    return QPoint(4, std::min(bottom + 4, list->viewport()->height() - 2));
  }
  QTreeWidgetItem* item = list->topLevelItem(row);
  list->scrollToItem(item);
  return list->visualItemRect(item).center();
}

}  // namespace

bool ClickControl(int control) {
  ControlRecord* record = Reachable(control);
  if (record == nullptr) return false;
  auto* button = qobject_cast<QAbstractButton*>(record->widget.data());
  if (button == nullptr) return false;
  button->click();
  return true;
}

bool TypeText(int control, const std::string& text) {
  QLineEdit* edit = FocusReachableEdit(control);
  if (edit == nullptr) return false;
  edit->end(false);
  TypeCharacters(edit, text);
  return true;
}

bool ReplaceText(int control, const std::string& text) {
  QLineEdit* edit = FocusReachableEdit(control);
  if (edit == nullptr) return false;
  edit->selectAll();
  if (text.empty()) {
    SendKey(edit, Qt::Key_Delete, Qt::NoModifier, QString());
    return true;
  }
  TypeCharacters(edit, text);
  return true;
}

bool ChooseItem(int control, int index) {
  ControlRecord* record = Reachable(control);
  if (record == nullptr) return false;
  if (record->kind == ControlKind::ComboBox) {
    auto* combo = static_cast<QComboBox*>(record->widget.data());
    if (index < 0 || index >= combo->count()) return false;
    // What choosing in the drop-down does: the current item changes, then activated.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
  }
  if (record->kind == ControlKind::ReportList || record->kind == ControlKind::TreeList) {
    auto* list = static_cast<QTreeWidget*>(record->widget.data());
    if (index < 0 || index >= list->topLevelItemCount()) return false;
    const QPoint at = RowPoint(list, index);
    SendMouse(list->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, at);
    SendMouse(list->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, at);
    return true;
  }
  return false;
}

bool ChooseMoreItems(int control, int index) {
  ControlRecord* record = Reachable(control);
  if (record == nullptr || record->kind != ControlKind::ReportList) return false;
  auto* list = static_cast<QTreeWidget*>(record->widget.data());
  if (index < 0 || index >= list->topLevelItemCount()) return false;
  const QPoint at = RowPoint(list, index);
  const QPointF local(at);
  const QPointF global(list->viewport()->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::ControlModifier);
  QApplication::sendEvent(list->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::ControlModifier);
  QApplication::sendEvent(list->viewport(), &release);
  return true;
}

bool RightClickRow(int control, int row) {
  ControlRecord* record = Reachable(control);
  if (record == nullptr || record->kind != ControlKind::ReportList) return false;
  auto* list = static_cast<QTreeWidget*>(record->widget.data());
  const QPoint at = RowPoint(list, row);
  SendMouse(list->viewport(), QEvent::MouseButtonPress, Qt::RightButton, at);
  SendMouse(list->viewport(), QEvent::MouseButtonRelease, Qt::RightButton, at);
  return true;
}

bool DoubleClickControl(int control, int row) {
  ControlRecord* record = Reachable(control);
  if (record == nullptr) return false;
  if (record->kind != ControlKind::ReportList && record->kind != ControlKind::TreeList) return false;
  auto* list = static_cast<QTreeWidget*>(record->widget.data());
  const QPoint at = RowPoint(list, row);
  QWidget* viewport = list->viewport();
  SendMouse(viewport, QEvent::MouseButtonPress, Qt::LeftButton, at);
  SendMouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, at);
  SendMouse(viewport, QEvent::MouseButtonDblClick, Qt::LeftButton, at);
  SendMouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, at);
  return true;
}

bool MoveSlider(int control, int value) {
  ControlRecord* record = Reachable(control);
  if (record == nullptr || record->kind != ControlKind::Slider) return false;
  // The position a drag would give: raises actionTriggered, then the value follows.
  static_cast<QSlider*>(record->widget.data())->setSliderPosition(value);
  return true;
}

bool ClickSpinArrow(int control, bool up) {
  ControlRecord* record = Reachable(control);
  if (record == nullptr || record->kind != ControlKind::SpinField) return false;
  static_cast<QAbstractSpinBox*>(record->widget.data())->stepBy(up ? 1 : -1);
  return true;
}

bool PickDate(int control, int64_t dateValue) {
  ControlRecord* record = Reachable(control);
  if (record == nullptr || record->kind != ControlKind::DatePicker) return false;
  const QDateTime wall = QDateTime::fromSecsSinceEpoch(dateValue, Qt::UTC);
  static_cast<QDateTimeEdit*>(record->widget.data())
      ->setDateTime(QDateTime(wall.date(), wall.time(), Qt::LocalTime));
  return true;
}

bool PressKey(int window, int key) {
  QWidget* top = WindowWidget(window);
  if (top == nullptr || !top->isVisible() || !top->isEnabled()) return false;
  const QKeySequence sequence = KeySequence(key);
  if (sequence.isEmpty()) return false;
  // A person types into the active window.
  if (QApplication::activeWindow() != top) ActivateWindow(window);
  const QKeyCombination combination = sequence[0];
  QWidget* target = top->focusWidget() != nullptr ? top->focusWidget() : top;
  QString text;
  const Qt::Key qtKey = combination.key();
  if (combination.keyboardModifiers() == Qt::NoModifier) {
    if (qtKey == Qt::Key_Return) text = "\r";
    else if (qtKey == Qt::Key_Escape) text = QString(QChar(27));
    else if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) text = QString(QChar('a' + (qtKey - Qt::Key_A)));
  }
  SendKey(target, qtKey, combination.keyboardModifiers(), text);
  return true;
}

bool DropFiles(int window, const std::vector<std::string>& paths) {
  QWidget* top = WindowWidget(window);
  if (top == nullptr || !top->isVisible() || !top->isEnabled() || !top->acceptDrops()) return false;
  QMimeData mime;
  QByteArray list;
  for (const std::string& path : paths) {
    QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    list += "file://" + bytes.toPercentEncoding("/") + "\r\n";
  }
  mime.setData("text/uri-list", list);
  const QPointF at(top->width() / 2.0, top->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(top, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(top, &drop);
  return true;
}

bool ResizeWindowAsUser(int window, int w, int h) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr || !record->top->isVisible() || !record->top->isEnabled()) return false;
  if (!(record->flags & kWindowResizable)) return false;
  record->top->resize(w, h);  // held to the minimum size as a drag would be
  return true;
}

bool CloseWindowAsUser(int window) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr || !record->top->isVisible() || !record->top->isEnabled()) return false;
  record->top->close();
  return true;
}

// --- menus and toolbars --------------------------------------------------------------------

bool ChoosePopupItem(int menu, int id) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr || record->popup == nullptr || !record->popup->isVisible()) return false;
  for (MenuRecord::Item& item : record->items) {
    if (item.id == id && item.action != nullptr && item.action->isEnabled()) {
      record->popup->hide();
      item.action->trigger();
      return true;
    }
  }
  return false;
}

bool ChooseMenuItem(int window, int id) {
  WindowRecord* owner = FindWindow(window);
  if (owner == nullptr || !owner->top->isVisible() || !owner->top->isEnabled()) return false;
  MenuRecord* record = FindMenu(owner->menu);
  if (record == nullptr) return false;
  for (MenuRecord::Item& item : record->items) {
    if (item.id == id && item.action != nullptr && item.action->isEnabled()) {
      item.action->trigger();
      return true;
    }
  }
  return false;
}

bool ClickToolbarButton(int toolbar, int id) {
  ToolbarRecord* record = FindToolbar(toolbar);
  if (record == nullptr) return false;
  for (ToolbarRecord::Button& button : record->buttons) {
    if (button.id != id) continue;
    if (button.action != nullptr) {
      QWidget* widget = record->bar->widgetForAction(button.action);
      if (!button.action->isEnabled() || !UserCanReach(widget != nullptr ? widget : record->bar.data())) {
        return false;
      }
      button.action->trigger();
      return true;
    }
    if (button.button != nullptr) {
      if (!UserCanReach(button.button)) return false;
      static_cast<QToolButton*>(button.button.data())->click();
      return true;
    }
  }
  return false;
}

bool TakePopupShown(int& menu) {
  menu = PopupShownNote();
  PopupShownNote() = -1;
  return menu >= 0;
}

// --- open drop-down lists --------------------------------------------------------------------

namespace {

QComboBox* ComboOf(int control) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || record->kind != ControlKind::ComboBox || record->widget == nullptr) return nullptr;
  return static_cast<QComboBox*>(record->widget.data());
}

}  // namespace

bool OpenComboList(int control) {
  QComboBox* combo = ComboOf(control);
  if (combo == nullptr || !UserCanReach(combo)) return false;
  combo->showPopup();
  return QApplication::activePopupWidget() != nullptr;
}

bool IsComboListOpen(int control) {
  QComboBox* combo = ComboOf(control);
  QWidget* popup = QApplication::activePopupWidget();
  return combo != nullptr && popup != nullptr && combo->view() != nullptr &&
         combo->view()->window() == popup;
}

bool PressKeyInOpenPopup(int key) {
  QWidget* popup = QApplication::activePopupWidget();
  if (popup == nullptr || key != kKeyEscape) return false;
  QWidget* target = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
  SendKey(target, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
  return true;
}
