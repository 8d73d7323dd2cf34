// Preloaded into the real glintrove process by the Preferences end-to-end test. Once the program
// has made its application object, it acts as a user would on what the screen shows, finding each
// thing by its text: Converter > Preferences..., the Advanced page, Keep Subfolders, OK, and then
// File > Exit. Everything else is the real program.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>

namespace {

const QString kPreferencesTitle = "Preferences...";

// A caption as the user reads it: no mnemonic marks, no shortcut column.
QString Shown(const QString& caption) {
  QString text = caption.section('\t', 0, 0);
  text.replace("&&", "\x01").remove('&').replace("\x01", "&");
  return text;
}

QAction* MenuItem(const QString& caption) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (QAction* action : top->findChildren<QAction*>()) {
      if (Shown(action->text()) == caption && action->isEnabled()) return action;
    }
  }
  return nullptr;
}

QWidget* PreferencesWindow() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->windowTitle() == kPreferencesTitle) return top;
  }
  return nullptr;
}

template <typename Widget>
Widget* Visible(QWidget* window, const QString& text) {
  if (window == nullptr) return nullptr;
  for (Widget* widget : window->findChildren<Widget*>()) {
    if (widget->isVisible() && widget->isEnabled() && Shown(widget->text()) == text) return widget;
  }
  return nullptr;
}

// The check box the user finds on the row of the label that shows the text.
QCheckBox* CheckBoxBesideLabel(QWidget* window, const QString& text) {
  QLabel* label = Visible<QLabel>(window, text);
  if (label == nullptr) return nullptr;
  const QRect row(label->mapTo(window, QPoint(0, 0)), label->size());
  for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
    const QRect at(box->mapTo(window, QPoint(0, 0)), box->size());
    if (box->isVisible() && box->isEnabled() && at.left() >= row.right() &&
        at.top() <= row.center().y() && row.center().y() <= at.bottom()) {
      return box;
    }
  }
  return nullptr;
}

// A left click in the middle of the list row that shows the text.
bool ClickListRow(QWidget* window, const QString& text) {
  if (window == nullptr) return false;
  for (QTreeWidget* tree : window->findChildren<QTreeWidget*>()) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty() || !tree->isVisible()) continue;
    const QRect row = tree->visualItemRect(found.front());
    if (row.isEmpty()) return false;
    const QPointF at = row.center();
    const QPointF global = tree->viewport()->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, global, Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(tree->viewport(), &event);
    }
    return tree->currentItem() == found.front();
  }
  return false;
}

int gStep = 0;
int gTicks = 0;

// One step per tick; a step whose window is not there yet is tried again at the next one, and a
// run that never gets through ends instead of hanging the test.
void Act() {
  if (++gTicks > 2000) std::_Exit(4);
  switch (gStep) {
    case 0:
      if (QAction* item = MenuItem("Preferences...")) item->trigger(), gStep = 1;
      break;
    case 1:
      if (ClickListRow(PreferencesWindow(), "Advanced")) gStep = 2;
      break;
    case 2:
      if (QCheckBox* box = CheckBoxBesideLabel(PreferencesWindow(), "Keep Subfolders:")) box->click(), gStep = 3;
      break;
    case 3:
      if (auto* ok = Visible<QPushButton>(PreferencesWindow(), "OK")) ok->click(), gStep = 4;
      break;
    case 4:
      if (PreferencesWindow() == nullptr) {
        if (QAction* item = MenuItem("Exit")) item->trigger(), gStep = 5;
      }
      break;
    default: break;
  }
}

void StartActing() {
  auto* timer = new QTimer(QCoreApplication::instance());
  QObject::connect(timer, &QTimer::timeout, &Act);
  timer->start(50);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartActing)
