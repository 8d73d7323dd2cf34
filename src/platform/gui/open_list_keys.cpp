/*
 * Sends Escape to an open popup instead of a window shortcut, and lets tests open a combo box's
 * list, query it and press Escape in it. The filter is installed on the application object, so it
 * sees events bound for other widgets. The test functions ask Qt which popup is active.
 */
#include "platform/gui/open_list_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QObject>

#include "platform/gui/gui_state.h"

namespace {

// Accepting the shortcut override tells Qt that the focused widget wants the key itself, so the
// key reaches the open popup as a plain press and closes it.
class OpenListEscapeFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget() != nullptr &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      event->accept();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

QComboBox* ComboOf(int control) {
  ControlRecord* record = FindControl(control);
  if (record == nullptr || record->kind != ControlKind::ComboBox || record->widget == nullptr) return nullptr;
  return static_cast<QComboBox*>(record->widget.data());
}

}  // namespace

void KeepEscapeForOpenLists() {
  static OpenListEscapeFilter* filter = nullptr;
  // Returning before the application exists leaves filter null, so a later call can still install
  // it.
  if (filter != nullptr || QApplication::instance() == nullptr) return;
  filter = new OpenListEscapeFilter(QApplication::instance());
  QApplication::instance()->installEventFilter(filter);
}

bool OpenComboList(int control) {
  QComboBox* combo = ComboOf(control);
  if (combo == nullptr || !UserCanReach(combo)) return false;
  combo->showPopup();
  return QApplication::activePopupWidget() != nullptr;
}

bool IsComboListOpen(int control) {
  QComboBox* combo = ComboOf(control);
  QWidget* popup = QApplication::activePopupWidget();
  // The list is shown in a popup window of its own, so comparing the view's window tells this
  // box's list from another popup.
  return combo != nullptr && popup != nullptr && combo->view() != nullptr &&
         combo->view()->window() == popup;
}

bool PressKeyInOpenPopup(int key) {
  QWidget* popup = QApplication::activePopupWidget();
  if (popup == nullptr || key != kKeyEscape) return false;
  // A child holding the focus gets the key; without one the popup itself does.
  QWidget* target = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
  SendKey(target, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
  return true;
}
