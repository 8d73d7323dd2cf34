#include "platform/gui/drivers/gui_inspection.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QToolButton>

#include "platform/gui/gui_internal.h"

#include <algorithm>

std::vector<MenuEntryView> ViewMenuBar(int window) {
  std::vector<MenuEntryView> entries;
  QWidget* top = WindowWidget(window);
  if (top == nullptr) return entries;
  QMenuBar* bar = top->findChild<QMenuBar*>();
  if (bar == nullptr) return entries;
  for (QAction* titleAction : bar->actions()) {
    QMenu* menu = titleAction->menu();
    if (menu == nullptr) continue;
    const std::string title = FromQt(titleAction->text());
    for (QAction* action : menu->actions()) {
      MenuEntryView entry;
      entry.title = title;
      entry.separator = action->isSeparator();
      if (!entry.separator) entry.caption = FromQt(action->text());
      entry.hasIcon = !action->icon().isNull();
      entries.push_back(entry);
    }
  }
  return entries;
}

std::vector<ToolButtonView> ViewToolButtons(int window) {
  std::vector<ToolButtonView> buttons;
  QWidget* top = WindowWidget(window);
  if (top == nullptr) return buttons;
  for (QToolBar* bar : top->findChildren<QToolBar*>()) {
    bool separator = false;
    for (QAction* action : bar->actions()) {
      if (action->isSeparator()) {
        separator = true;
        continue;
      }
      ToolButtonView view;
      view.tooltip = FromQt(action->toolTip());
      view.hasIcon = !action->icon().isNull();
      view.inMainToolbar = true;
      view.separatorBefore = separator;
      if (QWidget* widget = bar->widgetForAction(action)) {
        view.width = widget->width();
        view.height = widget->height();
      }
      buttons.push_back(view);
      separator = false;
    }
  }
  for (QToolButton* tool : top->findChildren<QToolButton*>()) {
    bool inBar = false;
    for (QWidget* p = tool->parentWidget(); p != nullptr && p != top; p = p->parentWidget()) {
      if (qobject_cast<QToolBar*>(p) != nullptr || qobject_cast<QMenuBar*>(p) != nullptr) inBar = true;
    }
    // The menu bar's and toolbars' own overflow buttons are not ours.
    if (inBar || !tool->isVisibleTo(top)) continue;
    ToolButtonView view;
    view.tooltip = FromQt(tool->toolTip());
    view.hasIcon = !tool->icon().isNull();
    view.width = tool->width();
    view.height = tool->height();
    buttons.push_back(view);
  }
  return buttons;
}

std::vector<int> WindowIconSizes(int window) {
  std::vector<int> sizes;
  QWidget* top = WindowWidget(window);
  if (top == nullptr) return sizes;
  for (const QSize& size : top->windowIcon().availableSizes()) {
    sizes.push_back(std::max(size.width(), size.height()));
  }
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

bool ComboShowsItemsWhole(int control) {
  const ControlRecord* record = FindControl(control);
  if (record == nullptr || record->kind != ControlKind::ComboBox) return false;
  const auto* combo = static_cast<const QComboBox*>(record->widget.data());
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  option.frame = combo->hasFrame();
  const int room =
      combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
  for (int i = 0; i < combo->count(); ++i) {
    // The styles draw the text a pixel in from each side of the area, after the picture and a gap.
    int need = combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + 2;
    if (!combo->itemIcon(i).isNull()) need += combo->iconSize().width() + 4;
    if (need > room) return false;
  }
  return true;
}
