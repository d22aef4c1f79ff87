/*
 * Builds MenuBar1 from ItemSpec descriptions: MakeItem turns each spec into a menu item of the
 * class its kind names, and AddMenuWithItems puts a title item on the bar and its items under that
 * title. The constructor builds File, Edit and Help in that order, and MenuBar1Instance hands out
 * one shared bar that is created on its first call.
 */
#include "app_model/menu_bar.h"

namespace tanzo {
namespace {

// Plain items are tk::MenuItem, Quit items are tk::QuitMenuItem and About items are
// tk::AppleMenuItem.
struct ItemSpec {
  enum Kind { Plain, Quit, About };
  Kind kind;
  const char* name;
  const char* text;
  const char* shortcut;  // nullptr: left unset (separators)
};

// Every item is auto-enabled and visible. A shortcut of "" is still passed to SetShortcut; only
// nullptr, used for the "-" separators, skips it.
std::shared_ptr<tk::MenuItem> MakeItem(const ItemSpec& entry) {
  std::shared_ptr<tk::MenuItem> item;
  switch (entry.kind) {
    case ItemSpec::Plain:
      item = std::make_shared<tk::MenuItem>();
      break;
    case ItemSpec::Quit:
      item = std::make_shared<tk::QuitMenuItem>();
      break;
    case ItemSpec::About:
      item = std::make_shared<tk::AppleMenuItem>();
      break;
  }
  item->SetName(entry.name);
  item->SetAutoEnabled(true);
  item->SetText(entry.text);
  item->SetVisible(true);
  if (entry.shortcut != nullptr) item->SetShortcut(entry.shortcut);
  return item;
}

// Adds a menu to the bar and its items to the menu.
void AddMenuWithItems(tk::MenuBar& bar, const ItemSpec& menu,
                      std::initializer_list<ItemSpec> items) {
  // The title item goes onto the bar before its items are added under it.
  const std::shared_ptr<tk::MenuItem> parent = MakeItem(menu);
  bar.AddMenu(parent);
  for (const ItemSpec& entry : items) {
    parent->AddMenu(MakeItem(entry));
  }
}

}  // namespace

MenuBar1::MenuBar1() {
  Untitled0();
  Untitled1();
  Untitled2();
}

void MenuBar1::Untitled0() {
  AddMenuWithItems(*this, {ItemSpec::Plain, "FileMenu", "&File", ""},
                   {
                       {ItemSpec::Plain, "FilePreferences", "Preferences...", ""},
                       {ItemSpec::Quit, "FileQuit", "E&xit", ""},
                   });
}

void MenuBar1::Untitled1() {
  AddMenuWithItems(*this, {ItemSpec::Plain, "EditMenu", "&Edit", ""},
                   {
                       {ItemSpec::Plain, "EditUndo", "&Undo", "Ctrl+Z"},
                       {ItemSpec::Plain, "UntitledMenu1", "-", nullptr},
                       {ItemSpec::Plain, "EditCut", "Cu&t", "Ctrl+X"},
                       {ItemSpec::Plain, "EditCopy", "&Copy", "Ctrl+C"},
                       {ItemSpec::Plain, "EditPaste", "&Paste", "Ctrl+V"},
                       {ItemSpec::Plain, "EditClear", "&Delete", ""},
                       {ItemSpec::Plain, "UntitledMenu0", "-", nullptr},
                       {ItemSpec::Plain, "EditSelectAll", "Select &All", "Ctrl+A"},
                   });
}

void MenuBar1::Untitled2() {
  AddMenuWithItems(*this, {ItemSpec::Plain, "HelpMenu", "Help", ""},
                   {
                       {ItemSpec::About, "HelpAboutTanzo", "About Tanzo", ""},
                   });
}

std::shared_ptr<MenuBar1> MenuBar1Instance() {
  // The static stays empty until make_shared succeeds, so a failed build leaves nothing behind and
  // the next call tries again.
  static std::shared_ptr<MenuBar1> instance;
  if (!instance) instance = std::make_shared<MenuBar1>();
  return instance;
}

}  // namespace tanzo
