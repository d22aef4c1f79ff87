/*
 * Keeps menus as a tree of shared MenuItem nodes and runs an item when it is chosen. Lookup
 * searches this item, its direct children, then each child's subtree through FindBelow. Choose
 * first offers the item's name to the application's handler; only when that declines does a
 * QuitMenuItem quit or an Edit item act on the focused line edit. EditItemApplies reads the same
 * focused field to decide whether an Edit item has anything to act on.
 */
#include "toolkit/menu.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "toolkit/application.h"
#include "toolkit/boundary.h"

namespace tk {
namespace {

// With no window given, the application-wide focus widget is used. A focused combo box yields its
// line edit, which Qt gives as nullptr for a non-editable combo.
QLineEdit* FocusedField(QWidget* focusWindow) {
  QWidget* focus =
      focusWindow != nullptr ? focusWindow->focusWidget() : QApplication::focusWidget();
  if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
    return edit;
  }
  if (auto* combo = qobject_cast<QComboBox*>(focus)) {
    return combo->lineEdit();
  }
  return nullptr;
}

// A null field, or a name outside the six Edit names, does nothing.
void RunEditCommand(std::string_view name, QLineEdit* edit) {
  if (edit == nullptr) {
    return;
  }
  if (name == "EditUndo") {
    edit->undo();
  } else if (name == "EditCut") {
    edit->cut();
  } else if (name == "EditCopy") {
    edit->copy();
  } else if (name == "EditPaste") {
    edit->paste();
  } else if (name == "EditClear") {
    // Delete removes the selection only, never the character after the caret.
    if (edit->hasSelectedText() && !edit->isReadOnly()) {
      edit->del();
    }
  } else if (name == "EditSelectAll") {
    edit->selectAll();
  }
}

// The first item of that name among the children of `item`, then within each
// child's own items in turn; nullptr when there is none.
std::shared_ptr<MenuItem> FindBelow(const MenuItem& item, std::string_view name) {
  // Direct children are checked before any subtree, so a direct child named "Paste" wins over a
  // grandchild of that name under an earlier child.
  if (std::shared_ptr<MenuItem> child = item.Child(name)) {
    return child;
  }
  for (const auto& child : item.Children()) {
    if (std::shared_ptr<MenuItem> found = FindBelow(*child, name)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

MenuItem::MenuItem(std::string name, std::string text, std::string shortcut)
    : name_(std::move(name)), text_(std::move(text)), shortcut_(std::move(shortcut)) {}

void MenuItem::AddMenu(std::shared_ptr<MenuItem> item) {
  if (item == nullptr) {
    throw NilObjectError("No menu item to add to \"" + name_ + "\"");
  }
  children_.push_back(std::move(item));
}

std::shared_ptr<MenuItem> MenuItem::Child(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->Name() == name) {
      return child;
    }
  }
  return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::Lookup(std::string_view name) const {
  if (name_ == name) {
    // shared_from_this on a const item yields a pointer to const, hence the cast; the item must
    // already be owned by a shared_ptr.
    return std::const_pointer_cast<MenuItem>(shared_from_this());
  }
  if (std::shared_ptr<MenuItem> found = FindBelow(*this, name)) {
    return found;
  }
  throw OutOfBoundsError("The menu has no item named \"" + std::string(name) + "\"");
}

void MenuItem::Choose(QWidget* focusWindow) {
  // A handler that returns true consumes the choice, so it can replace even Quit or the Edit
  // behaviour.
  if (Application* app = Application::Instance(); app != nullptr && app->HandleMenuItem(name_)) {
    return;
  }
  // The dynamic_cast also matches classes derived from QuitMenuItem.
  if (dynamic_cast<QuitMenuItem*>(this) != nullptr) {
    RunHandler(name_, [] { Application::Quit(0); });
    return;
  }
  if (IsEditItemName(name_)) {
    RunHandler(name_, [&] { RunEditCommand(name_, FocusedField(focusWindow)); });
  }
}

bool EditItemApplies(std::string_view name, QWidget* focusWindow) {
  const QLineEdit* edit = FocusedField(focusWindow);
  const bool writable = edit != nullptr && !edit->isReadOnly();
  const bool selection = edit != nullptr && edit->hasSelectedText();
  // Undo needs a writable field that has something to undo; Paste needs only a writable field.
  if (name == "EditUndo") return writable && edit->isUndoAvailable();
  if (name == "EditCut" || name == "EditClear") return writable && selection;
  if (name == "EditCopy") return selection;
  if (name == "EditPaste") return writable;
  // Select All needs a field with some text; names other than the six Edit names always apply.
  if (name == "EditSelectAll") return edit != nullptr && !edit->text().isEmpty();
  return true;
}

bool IsEditItemName(std::string_view name) {
  return name == "EditUndo" || name == "EditCut" || name == "EditCopy" || name == "EditPaste" ||
         name == "EditClear" || name == "EditSelectAll";
}

}  // namespace tk
