// The yardstick for the desktop start: an empty Qt main window with what the converter's main
// window has around its content (a menu bar, a tool bar, a list and a status bar) and nothing else.
// It shows the window and runs the event loop until it is ended.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Empty main window");
  window.menuBar()->setNativeMenuBar(false);
  for (const char* title : {"File", "Edit", "Help"}) {
    QMenu* menu = window.menuBar()->addMenu(title);
    menu->addAction("First");
    menu->addAction("Second");
  }
  QToolBar* toolbar = window.addToolBar("Tools");
  toolbar->addAction("First");
  toolbar->addAction("Second");
  auto* list = new QTreeWidget;
  list->setHeaderLabel("Filename");
  window.setCentralWidget(list);
  window.statusBar()->addPermanentWidget(new QLabel("Ready"), 1);
  window.resize(510, 330);
  window.show();
  return app.exec();
}
