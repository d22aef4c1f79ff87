#include "toolkit/menu_view.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <string>

#include "toolkit/menu.h"
#include "toolkit/qt_values.h"

namespace tk {
namespace {

QAction::MenuRole RoleOf(const MenuItem& item) {
  if (dynamic_cast<const QuitMenuItem*>(&item) != nullptr) {
    return QAction::QuitRole;
  }
  if (dynamic_cast<const AppleMenuItem*>(&item) != nullptr) {
    return QAction::AboutRole;
  }
  return QAction::NoRole;
}

// An item without children: an action that chooses it for the window. The
// action carries the item's name, by which the menu finds the item again.
void AddAction(QWidget* window, QMenu* menu, const std::shared_ptr<MenuItem>& item) {
  QAction* action = menu->addAction(ToQt(item->Text()));
  if (!item->Shortcut().empty()) {
    action->setShortcut(QKeySequence(ToQt(item->Shortcut()), QKeySequence::PortableText));
  }
  action->setEnabled(item->Enabled());
  action->setVisible(item->Visible());
  action->setMenuRole(RoleOf(*item));
  action->setData(ToQt(item->Name()));
  std::weak_ptr<MenuItem> weak = item;
  QObject::connect(action, &QAction::triggered, window, [window, weak] {
    if (auto chosen = weak.lock()) {
      chosen->Choose(window);
    }
  });
}

// Edit items that follow the focused field are enabled while the menu shows;
// closed again, every item takes its own state, so shortcuts keep working.
void FollowFocusWhileShown(QWidget* window, QMenu* menu, const std::shared_ptr<MenuItem>& parent) {
  std::weak_ptr<MenuItem> weakParent = parent;
  QObject::connect(menu, &QMenu::aboutToShow, window, [window, menu, weakParent] {
    auto model = weakParent.lock();
    if (!model) {
      return;
    }
    for (QAction* action : menu->actions()) {
      const std::string name = action->data().toString().toStdString();
      auto item = model->Child(name);
      if (!item) {
        continue;
      }
      bool enabled = item->Enabled();
      if (enabled && item->AutoEnabled() && IsEditItemName(name)) {
        enabled = EditItemApplies(name, window);
      }
      action->setEnabled(enabled);
    }
  });
  QObject::connect(menu, &QMenu::aboutToHide, window, [menu, weakParent] {
    auto model = weakParent.lock();
    if (!model) {
      return;
    }
    for (QAction* action : menu->actions()) {
      if (auto item = model->Child(action->data().toString().toStdString())) {
        action->setEnabled(item->Enabled());
      }
    }
  });
}

// The items below `parent`, submenus included, in the model's order.
void AddItems(QWidget* window, QMenu* menu, const std::shared_ptr<MenuItem>& parent) {
  for (const std::shared_ptr<MenuItem>& item : parent->Children()) {
    if (item->IsSeparator()) {
      menu->addSeparator()->setVisible(item->Visible());
    } else if (!item->Children().empty()) {
      QMenu* sub = menu->addMenu(ToQt(item->Text()));
      sub->menuAction()->setVisible(item->Visible());
      sub->setEnabled(item->Enabled());
      AddItems(window, sub, item);
    } else {
      AddAction(window, menu, item);
    }
  }
  FollowFocusWhileShown(window, menu, parent);
}

}  // namespace

QMenuBar* BuildMenuView(QWidget* window, const std::shared_ptr<MenuBar>& model) {
  auto* bar = new QMenuBar(window);
  for (const std::shared_ptr<MenuItem>& menuItem : model->Children()) {
    QMenu* menu = bar->addMenu(ToQt(menuItem->Text()));
    menu->menuAction()->setVisible(menuItem->Visible());
    menu->setEnabled(menuItem->Enabled());
    AddItems(window, menu, menuItem);
  }
  return bar;
}

}  // namespace tk
