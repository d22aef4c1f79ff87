// Menus: one menu bar MODEL, shared by the application and by every window
// that shows it. A Qt QMenuBar belongs to one window, so each window builds its
// own view of the model (Window::SetMenuBar); the items, their names and their
// handlers are the model's.
//
// Choosing an item runs, through the exception boundary:
//   1. the application's handler registered under the item's name, if any
//      (Application::AddMenuHandler); when it returns true nothing else runs;
//   2. otherwise the built-in behaviour of the item: a QuitMenuItem quits the
//      application with status 0; the items named EditUndo, EditCut, EditCopy,
//      EditPaste, EditClear and EditSelectAll act on the focused text field.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/error.h"

class QWidget;

namespace tk {

class MenuItem : public std::enable_shared_from_this<MenuItem> {
 public:
  MenuItem() = default;
  MenuItem(std::string name, std::string text, std::string shortcut = "");
  virtual ~MenuItem() = default;
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  virtual std::string ClassName() const { return "MenuItem"; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The caption; "&" marks the access key, "-" makes a separator.
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  bool IsSeparator() const { return text_ == "-"; }
  // Key combination in portable notation ("Ctrl+Z"); "" for none.
  const std::string& Shortcut() const { return shortcut_; }
  void SetShortcut(std::string shortcut) { shortcut_ = std::move(shortcut); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  // Lets the toolkit enable the item when something can answer it (the Edit
  // items follow the focused text field).
  bool AutoEnabled() const { return autoEnabled_; }
  void SetAutoEnabled(bool on) { autoEnabled_ = on; }
  bool Visible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }

  // Appends an item (or a whole menu) below this one.
  void AddMenu(std::shared_ptr<MenuItem> item);
  const std::vector<std::shared_ptr<MenuItem>>& Children() const { return children_; }
  int64_t Count() const { return static_cast<int64_t>(children_.size()); }
  // The direct child of that name, or nullptr.
  std::shared_ptr<MenuItem> Child(std::string_view name) const;
  // The item of that name at any depth below this one (this one included).
  // Raises OutOfBoundsError when there is none.
  std::shared_ptr<MenuItem> Lookup(std::string_view name) const;

  // Runs the item as when the user chooses it (see above). `focusWindow` is
  // the window whose focused text field the Edit items act on; nullptr takes
  // the application's focused widget.
  void Choose(QWidget* focusWindow = nullptr);

 private:
  std::string name_;
  std::string text_;
  std::string shortcut_;
  bool enabled_ = true;
  bool autoEnabled_ = true;
  bool visible_ = true;
  std::vector<std::shared_ptr<MenuItem>> children_;
};

// The "about" item.
class AppleMenuItem : public MenuItem {
 public:
  using MenuItem::MenuItem;
  std::string ClassName() const override { return "AppleMenuItem"; }
};

// The item that quits the application.
class QuitMenuItem : public MenuItem {
 public:
  using MenuItem::MenuItem;
  std::string ClassName() const override { return "QuitMenuItem"; }
};

// The bar itself: its children are the menus.
class MenuBar : public MenuItem {
 public:
  MenuBar() = default;
  std::string ClassName() const override { return "MenuBar"; }
};

// True for the item names with built-in editing behaviour.
bool IsEditItemName(std::string_view name);
// Whether the edit item `name` has something to act on in the focused text
// field of `focusWindow` (nullptr: the application's focused widget); true for
// any other name.
bool EditItemApplies(std::string_view name, QWidget* focusWindow);

}  // namespace tk
