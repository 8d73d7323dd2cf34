// The window layer's own records, shared by its .cpp files (not for other areas: they use
// gui_internal.h).
#pragma once

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <map>
#include <vector>

#include "platform/gui/gui_internal.h"

// Top-level window: turns close requests, Esc, resizes and file drops into layer events and lays
// out the menu bar, the client area, the main toolbar and the status bar.
class LayerWindow : public QWidget {
 public:
  LayerWindow(int number, QWidget* parent, Qt::WindowFlags flags);
  int number() const { return number_; }
  void LayoutFrame();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  int number_;
};

struct ToolbarRecord {
  int number = -1;
  int window = -1;
  bool main = false;             // the window's main toolbar (a QToolBar at the top)
  int iconSize = 16;
  QPointer<QToolBar> bar;        // main toolbar
  QPointer<QWidget> strip;       // small toolbar: a row of QToolButtons
  struct Button {
    int id = -1;
    int slot = -1;
    QPointer<QAction> action;    // main toolbar
    QPointer<QWidget> button;    // small toolbar (QToolButton)
  };
  std::vector<Button> buttons;
};

struct MenuRecord {
  int number = -1;
  int window = -1;               // menu bar's window; -1 for a popup menu
  QPointer<QMenuBar> bar;
  QPointer<QMenu> popup;
  QPointer<QMenu> current;       // the drop-down items go into
  struct Item {
    int id = -1;
    QPointer<QAction> action;
  };
  std::vector<Item> items;
};

struct WindowRecord {
  int number = -1;
  int owner = -1;
  int flags = 0;
  QPointer<LayerWindow> top;
  QPointer<QWidget> client;
  QPointer<QMenuBar> menuBar;
  int menu = -1;
  int mainToolbar = -1;
  QPointer<QWidget> statusBar;
  std::vector<QPointer<QLabel>> statusFields;
  std::map<int, QPointer<QShortcut>> shortcuts;  // by layer key code
  std::map<int, QPointer<QTimer>> timers;
  bool acceptDrops = false;
  int lastWidth = -1;
  int lastHeight = -1;
};

WindowRecord* FindWindow(int window);
std::vector<int> OpenWindowNumbers();
ToolbarRecord* FindToolbar(int toolbar);
MenuRecord* FindMenu(int menu);
std::map<int, ToolbarRecord>& Toolbars();
std::map<int, MenuRecord>& Menus();
std::map<int, ControlRecord>& Controls();

// Drops records whose widgets are gone (after a window or container was deleted).
void SweepRecords();

// True while a layer setter runs: resizes and moves it causes raise no events.
bool InLayerSetter();
struct SetterScope {
  SetterScope();
  ~SetterScope();
};

// Pushes a size event unless one of the window is already queued.
void PushSizeEvent(int window);

// The font of a user-interface font slot, or nullptr.
const QFont* UiFont(int slot);

// Qt key sequence for a layer key code.
QKeySequence KeySequence(int key);

// Where the last right click of a driver or the user happened (global), for popup menus.
void NoteRightClickPosition(const QPoint& global);
QPoint TakeRightClickPosition();
// The popup menu shown last, until the user drivers take the note (-1: none).
int& PopupShownNote();

// Decodes the text/uri-list of a drop into exact path bytes joined by LF.
std::string DroppedPaths(const class QMimeData* mime);
