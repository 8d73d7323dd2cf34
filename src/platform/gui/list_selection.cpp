#include "platform/gui/list_selection.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QObject>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

#include "platform/gui/gui_internal.h"

namespace {

QTreeWidget* ReportList(int control) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || record->kind != ControlKind::ReportList) return nullptr;
  return qobject_cast<QTreeWidget*>(record->widget.data());
}

// Swallows the copy key that reached the list itself, that is, when no shortcut of the program
// took it first.
class CopyKeyEater : public QObject {
 public:
  explicit CopyKeyEater(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
      event->accept();
      return true;
    }
    return false;
  }
};

}  // namespace

std::vector<int> SelectedListRows(int control) {
  std::vector<int> rows;
  QTreeWidget* list = ReportList(control);
  if (list == nullptr || list->selectionModel() == nullptr) return rows;
  for (const QModelIndex& index : list->selectionModel()->selectedRows()) {
    if (!index.parent().isValid()) rows.push_back(index.row());
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

void SelectAllListRows(int control) {
  QTreeWidget* list = ReportList(control);
  if (list == nullptr || list->topLevelItemCount() == 0) return;
  // The selection model's own signals keep the rows' selected flags up to date, so only the list's
  // signals are held back.
  const QSignalBlocker blocker(list);
  list->selectAll();
  list->viewport()->update();
}

void LeaveCopyKeyToProgram(int control) {
  QTreeWidget* list = ReportList(control);
  if (list == nullptr) return;
  for (QObject* child : list->children()) {
    if (dynamic_cast<CopyKeyEater*>(child) != nullptr) return;
  }
  list->installEventFilter(new CopyKeyEater(list));
}
