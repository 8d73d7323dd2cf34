/*
 * Reports the end of editing as a window event, limits a date picker, and changes a spin field's
 * value while the user is typing in it.
 */
#include "platform/gui/preferences_controls.h"

#include "platform/gui/gui_internal.h"

#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QLineEdit>

void WatchEditingEnd(int control) {
  ControlRecord* record = FindControl(control);
  if (!record || !record->widget) return;
  const int window = record->window;
  auto push = [control, window] { PushWindowEvent({kEventControl, window, control, kTypeEditEnd, {}}); };
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(record->widget.data())) {
    // Each call adds a connection, so watching a field twice would queue two events per edit. With
    // the widget as context, the connection ends when the widget is destroyed.
    QObject::connect(spin, &QAbstractSpinBox::editingFinished, spin, push);
  } else if (auto* edit = qobject_cast<QLineEdit*>(record->widget.data())) {
    QObject::connect(edit, &QLineEdit::editingFinished, edit, push);
  }
}

void LimitDateRange(int picker, int64_t minimum, int64_t maximum) {
  ControlRecord* record = FindControl(picker);
  if (!record) return;
  if (auto* edit = qobject_cast<QDateTimeEdit*>(record->widget.data())) {
    // A DateValue counts wall-clock seconds: its date and time read as UTC, shown as they are.
    auto wallClock = [edit](int64_t value) {
      // For example, 3600 reads as 1970-01-01 01:00 in UTC, and the picker gets that same date and
      // clock time in its own time spec.
      const QDateTime utc = QDateTime::fromSecsSinceEpoch(value, Qt::UTC);
      return QDateTime(utc.date(), utc.time(), edit->timeSpec());
    };
    const QSignalBlocker block(edit);
    edit->setDateTimeRange(wallClock(minimum), wallClock(maximum));
  }
}

void SetSpinValueKeepingText(int control, int64_t value) {
  ControlRecord* record = FindControl(control);
  QLineEdit* edit = record && record->widget ? record->widget->findChild<QLineEdit*>() : nullptr;
  if (!edit) {
    SetControlState(control, value);
    return;
  }
  // SetControlState rewrites the text, so it is saved first: with 007 typed and a value of 7, the
  // field would otherwise show 7.
  const QString text = edit->text();
  const int cursor = edit->cursorPosition();
  SetControlState(control, value);
  const QSignalBlocker block(edit);
  edit->setText(text);
  // setText moves the cursor to the end, so its position is restored last.
  edit->setCursorPosition(cursor);
}
