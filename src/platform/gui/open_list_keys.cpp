#include "platform/gui/open_list_keys.h"

#include <QApplication>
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

}  // namespace

void KeepEscapeForOpenLists() {
  static OpenListEscapeFilter* filter = nullptr;
  // Returning before the application exists leaves filter null, so a later call can still install
  // it.
  if (filter != nullptr || QApplication::instance() == nullptr) return;
  filter = new OpenListEscapeFilter(QApplication::instance());
  QApplication::instance()->installEventFilter(filter);
}

