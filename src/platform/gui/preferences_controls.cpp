#include "platform/gui/preferences_controls.h"

#include "platform/gui/gui_internal.h"

#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

void WatchEditingEnd(int control) {
  ControlRecord* record = FindControl(control);
  if (!record || !record->widget) return;
  const int window = record->window;
  auto push = [control, window] { PushWindowEvent({kEventControl, window, control, kTypeEditEnd, {}}); };
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(record->widget.data())) {
    QObject::connect(spin, &QAbstractSpinBox::editingFinished, spin, push);
  } else if (auto* edit = qobject_cast<QLineEdit*>(record->widget.data())) {
    QObject::connect(edit, &QLineEdit::editingFinished, edit, push);
  }
}

void LimitDateRange(int picker, int64_t minimum, int64_t maximum) {
  ControlRecord* record = FindControl(picker);
  if (!record) return;
  if (auto* edit = qobject_cast<QDateTimeEdit*>(record->widget.data())) {
    // DateValue counts wall-clock seconds, kept as UTC so no zone shift or gap applies.
    const QSignalBlocker block(edit);
    edit->setDateTimeRange(QDateTime::fromSecsSinceEpoch(minimum, Qt::UTC),
                           QDateTime::fromSecsSinceEpoch(maximum, Qt::UTC));
  }
}

void SetLabelBuddy(int label, int control) {
  ControlRecord* labelRecord = FindControl(label);
  ControlRecord* controlRecord = FindControl(control);
  if (!labelRecord || !controlRecord) return;
  if (auto* text = qobject_cast<QLabel*>(labelRecord->widget.data())) text->setBuddy(controlRecord->widget);
}
