// Menu bars, popup menus and toolbars by number; their items send command ids.

#include <QCursor>
#include <QToolButton>

#include "platform/gui/gui_state.h"

namespace {

QPoint gRightClick;
bool gHaveRightClick = false;
// The window the latest popup was shown over, not a menu number. Popup commands are sent with it.
int gLastPopup = -1;

void LayoutOwner(int window) {
  if (WindowRecord* record = FindWindow(window)) record->top->LayoutFrame();
}

}  // namespace

// A std::map keeps its elements in place, so a MenuRecord pointer stays valid while other menus
// come and go, until its own entry is erased.
std::map<int, MenuRecord>& Menus() {
  static std::map<int, MenuRecord> menus;
  return menus;
}

std::map<int, ToolbarRecord>& Toolbars() {
  static std::map<int, ToolbarRecord> toolbars;
  return toolbars;
}

// An entry whose bar and popup are both null counts as absent, so callers can rely on one of them
// being set. FreeMenu searches the map directly, so that it can erase such entries too.
MenuRecord* FindMenu(int menu) {
  auto found = Menus().find(menu);
  if (found == Menus().end()) return nullptr;
  if (found->second.bar == nullptr && found->second.popup == nullptr) return nullptr;
  return &found->second;
}

// The same rule as FindMenu: after a hit, a null bar means that the strip is there.
ToolbarRecord* FindToolbar(int toolbar) {
  auto found = Toolbars().find(toolbar);
  if (found == Toolbars().end()) return nullptr;
  if (found->second.bar == nullptr && found->second.strip == nullptr) return nullptr;
  return &found->second;
}

void NoteRightClickPosition(const QPoint& global) {
  gRightClick = global;
  gHaveRightClick = true;
}

// The noted position serves once. A popup opened later without a new right click appears at the
// mouse cursor instead of at the old spot.
QPoint TakeRightClickPosition() {
  const QPoint where = gHaveRightClick ? gRightClick : QCursor::pos();
  gHaveRightClick = false;
  return where;
}

int& PopupShownNote() {
  static int menu = -1;
  return menu;
}

// ---------------------------------------------------------------------------------------------

bool CreateMenuBar(int menu, int window) {
  WindowRecord* owner = FindWindow(window);
  if (owner == nullptr) return false;
  // Done after the window check, so a call for an unknown window leaves the old menu of this
  // number alone.
  FreeMenu(menu);
  if (owner->menuBar != nullptr) {  // one menu bar per window
    int previous = -1;
    for (auto& [number, record] : Menus()) {
      if (record.bar == owner->menuBar) previous = number;
    }
    // Freed after the loop, because FreeMenu erases from the map being walked.
    if (previous >= 0) FreeMenu(previous);
  }
  MenuRecord& record = Menus()[menu];
  record = MenuRecord{};
  record.number = menu;
  record.window = window;
  record.bar = new QMenuBar(owner->top);
  record.bar->setNativeMenuBar(false);  // a bar inside the window, whose height can be measured
  record.bar->show();
  // The window keeps both the widget and the number: GetMenuBarHeight uses the first,
  // ChooseMenuItem the second.
  owner->menuBar = record.bar;
  owner->menu = menu;
  LayoutOwner(window);
  return true;
}

bool CreatePopupMenu(int menu) {
  if (!WindowSystemStarted()) return false;
  FreeMenu(menu);
  MenuRecord& record = Menus()[menu];
  record = MenuRecord{};
  record.number = menu;
  // The popup has no parent widget, so FreeMenu has to delete it.
  record.popup = new QMenu;
  // A popup takes items at once. A menu bar has no current menu until AddMenuTitle, and items
  // added before that are dropped.
  record.current = record.popup;
  return true;
}

void FreeMenu(int menu) {
  auto found = Menus().find(menu);
  if (found == Menus().end()) return;
  // The record is copied and its entry erased before any widget is deleted, so code run by the
  // deletion no longer finds this menu.
  MenuRecord record = found->second;
  Menus().erase(found);
  if (record.bar != nullptr) {
    const int window = record.window;
    delete record.bar.data();
    if (WindowRecord* owner = FindWindow(window)) {
      owner->menu = -1;
      // Laid out again after the bar is gone, so its space can be given back.
      LayoutOwner(window);
    }
  }
  delete record.popup.data();
}

bool IsMenu(int menu) { return FindMenu(menu) != nullptr; }

// Later items and separators go into the drop-down added here. In a popup it is a submenu of the
// popup itself, not of the previous submenu, and there is no way back to the popup's top level
// afterwards.
void AddMenuTitle(int menu, const std::string& title) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return;
  if (record->bar != nullptr) {
    record->current = record->bar->addMenu(LiteralAmpersands(title));
    LayoutOwner(record->window);
  } else if (record->popup != nullptr) {
    record->current = record->popup->addMenu(LiteralAmpersands(title));
  }
}

void AddMenuItem(int menu, int id, const std::string& caption, int slot) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr || record->current == nullptr) return;
  // A caption's TAB part names the shortcut: Qt shows text after a TAB in the shortcut column,
  // and no QAction shortcut is set (beside the window's QShortcut on the same key Qt would fire
  // neither).
  QAction* action = record->current->addAction(LiteralAmpersands(caption));
  // A negative slot means no icon.
  if (slot >= 0) action->setIcon(SlotIcon(slot));
  action->setIconVisibleInMenu(true);
  const int number = record->number;
  // The menu's number is captured, not its record, which may be freed; the lookup happens when the
  // item is chosen.
  QObject::connect(action, &QAction::triggered, [number, id] {
    MenuRecord* owner = FindMenu(number);
    if (owner == nullptr) return;
    // A popup's command belongs to the window it was shown over.
    const int window = owner->bar != nullptr ? owner->window : gLastPopup;
    PushWindowEvent({kEventCommand, window, id, kTypeNone, {}});
  });
  record->items.push_back({id, action});
}

void AddMenuSeparator(int menu) {
  MenuRecord* record = FindMenu(menu);
  if (record != nullptr && record->current != nullptr) record->current->addSeparator();
}

void SetMenuItemEnabled(int menu, int id, bool enable) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return;
  // Goes through the whole list, so all items sharing the id change together.
  for (MenuRecord::Item& item : record->items) {
    if (item.id == id && item.action != nullptr) item.action->setEnabled(enable);
  }
}

int GetMenuBarHeight(int window) {
  WindowRecord* record = FindWindow(window);
  if (record == nullptr || record->menuBar == nullptr) return 0;
  // The size hint is right even before a layout has given the bar its geometry.
  return record->menuBar->sizeHint().height();
}

void ShowPopupMenu(int menu, int window) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr || record->popup == nullptr || !IsWindowOpen(window)) return;
  gLastPopup = window;
  PopupShownNote() = menu;
  record->popup->popup(TakeRightClickPosition());
}

// ---------------------------------------------------------------------------------------------

bool CreateToolbar(int toolbar, ControlParent in, int iconSize) {
  QWidget* parent = ParentWidget(in);
  WindowRecord* owner = FindWindow(in.window);
  if (parent == nullptr || owner == nullptr) return false;
  // Parent and window are known by now, so a failed call leaves the old toolbar standing.
  FreeToolbar(toolbar);
  ToolbarRecord& record = Toolbars()[toolbar];
  record = ToolbarRecord{};
  record.number = toolbar;
  record.window = in.window;
  record.iconSize = iconSize > 0 ? iconSize : 16;
  // A negative container means the window's client area, which gets the main toolbar; inside a
  // container a plain strip is made.
  if (in.container < 0) {
    record.main = true;
    record.bar = new QToolBar(parent);
    record.bar->setMovable(false);
    record.bar->setFloatable(false);
    record.bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    record.bar->setIconSize(QSize(record.iconSize, record.iconSize));
    record.bar->show();
    owner->mainToolbar = toolbar;
    owner->top->LayoutFrame();
  } else {
    // A QToolBar does not fit in 24 x 24: a row of auto-raise tool buttons does.
    record.strip = new QWidget(parent);
    record.strip->show();
  }
  return true;
}

void FreeToolbar(int toolbar) {
  auto found = Toolbars().find(toolbar);
  if (found == Toolbars().end()) return;
  ToolbarRecord record = found->second;
  Toolbars().erase(found);
  // One of the two is null, and deleting null does nothing. The buttons are children and go with
  // their parent.
  delete record.bar.data();
  delete record.strip.data();
  // The window may have been given another main toolbar since, whose number must stay.
  if (WindowRecord* owner = FindWindow(record.window); owner && owner->mainToolbar == toolbar) {
    owner->mainToolbar = -1;
  }
}

void AddToolbarButton(int toolbar, int id, int slot, const std::string& tooltip) {
  ToolbarRecord* record = FindToolbar(toolbar);
  if (record == nullptr) return;
  // The window number is copied into the handlers below, so a click never needs the toolbar's
  // record.
  const int window = record->window;
  ToolbarRecord::Button button;
  button.id = id;
  button.slot = slot;
  if (record->bar != nullptr) {
    QAction* action = record->bar->addAction(SlotIcon(slot), ToQt(tooltip));
    action->setToolTip(ToQt(tooltip));
    QObject::connect(action, &QAction::triggered,
                     [window, id] { PushWindowEvent({kEventCommand, window, id, kTypeNone, {}}); });
    if (QWidget* widget = record->bar->widgetForAction(action)) widget->setAccessibleName(ToQt(tooltip));
    button.action = action;
    if (WindowRecord* owner = FindWindow(window)) owner->top->LayoutFrame();
  } else {
    auto* tool = new QToolButton(record->strip);
    tool->setAutoRaise(true);
    tool->setIcon(SlotIcon(slot));
    // Icons in a strip keep this size; SetToolbarIconSize resizes only those of a real toolbar.
    tool->setIconSize(QSize(16, 16));
    tool->setToolTip(ToQt(tooltip));
    tool->setAccessibleName(ToQt(tooltip));
    // The count is taken before this button is appended, so the third one finds 2 and sits at x =
    // 48.
    const int x = static_cast<int>(record->buttons.size()) * 24;
    tool->setGeometry(x, 0, 24, 24);
    tool->show();
    QObject::connect(tool, &QToolButton::clicked,
                     [window, id] { PushWindowEvent({kEventCommand, window, id, kTypeNone, {}}); });
    button.button = tool;
  }
  record->buttons.push_back(button);
}

void AddToolbarSeparator(int toolbar) {
  ToolbarRecord* record = FindToolbar(toolbar);
  // A strip has no separators, so its buttons stay at multiples of 24.
  if (record != nullptr && record->bar != nullptr) record->bar->addSeparator();
}

int GetToolbarHeight(int toolbar) {
  ToolbarRecord* record = FindToolbar(toolbar);
  if (record == nullptr) return 0;
  if (record->bar != nullptr) return record->bar->sizeHint().height();
  // A plain widget without a layout has no useful size hint, so the strip gives its actual height,
  // as MoveToolbar set it.
  return record->strip->height();
}

void MoveToolbar(int toolbar, int x, int y, int w, int h) {
  ToolbarRecord* record = FindToolbar(toolbar);
  if (record == nullptr) return;
  QWidget* widget = record->bar != nullptr ? static_cast<QWidget*>(record->bar.data()) : record->strip.data();
  widget->setGeometry(x, y, w, h);
  if (record->strip != nullptr) {
    // The strip has no layout, so its buttons are resized by hand: full height, at most 24 wide,
    // their x unchanged. With w = 20 they become 20 wide.
    for (ToolbarRecord::Button& button : record->buttons) {
      if (button.button != nullptr) button.button->resize(std::min(24, w), h);
    }
  }
}

void SetToolbarButtonEnabled(int toolbar, int id, bool enable) {
  ToolbarRecord* record = FindToolbar(toolbar);
  if (record == nullptr) return;
  for (ToolbarRecord::Button& button : record->buttons) {
    if (button.id != id) continue;
    // AddToolbarButton sets only one of the two pointers, the action in a toolbar and the button
    // in a strip.
    if (button.action != nullptr) button.action->setEnabled(enable);
    if (button.button != nullptr) button.button->setEnabled(enable);
  }
}

