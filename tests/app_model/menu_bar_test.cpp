// The shared menu bar: built once, three menus with their items in order.
#include "app_model/menu_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tanzo {
namespace {

// Expected values for one menu or item: its name, shown text, class name and shortcut, where an
// empty shortcut means none.
struct ItemCase {
  const char* name;
  const char* text;
  const char* className;
  const char* shortcut;
};

// Two calls yielding equal shared pointers shows they share one object, and a count of 3 matches
// the three top-level menus listed in the next test.
TEST(MenuBar1, EveryCallReturnsTheOneBar) {
  const std::shared_ptr<MenuBar1> bar = MenuBar1Instance();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(MenuBar1Instance(), bar);
  EXPECT_EQ(bar->Count(), 3);
}

TEST(MenuBar1, HoldsFileEditAndHelpWithTheirItemsInOrder) {
  const std::shared_ptr<MenuBar1> bar = MenuBar1Instance();
  // Each pair is a top-level menu and its items in shown order; the "-" entries are the two
  // separators that the test checks by name at its end.
  const std::vector<std::pair<ItemCase, std::vector<ItemCase>>> expected = {
      {{"FileMenu", "&File", "MenuItem", ""},
       {{"FilePreferences", "Preferences...", "MenuItem", ""},
        {"FileQuit", "E&xit", "QuitMenuItem", ""}}},
      {{"EditMenu", "&Edit", "MenuItem", ""},
       {{"EditUndo", "&Undo", "MenuItem", "Ctrl+Z"},
        {"UntitledMenu1", "-", "MenuItem", ""},
        {"EditCut", "Cu&t", "MenuItem", "Ctrl+X"},
        {"EditCopy", "&Copy", "MenuItem", "Ctrl+C"},
        {"EditPaste", "&Paste", "MenuItem", "Ctrl+V"},
        {"EditClear", "&Delete", "MenuItem", ""},
        {"UntitledMenu0", "-", "MenuItem", ""},
        {"EditSelectAll", "Select &All", "MenuItem", "Ctrl+A"}}},
      {{"HelpMenu", "Help", "MenuItem", ""},
       {{"HelpAboutTanzo", "About Tanzo", "AppleMenuItem", ""}}},
  };
  // Menus and items are held to the same expectations, all auto-enabled and visible; the trace
  // tags any failure with the expected name.
  const auto check = [](const tk::MenuItem& item, const ItemCase& c) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(item.Name(), c.name);
    EXPECT_EQ(item.Text(), c.text);
    EXPECT_EQ(item.ClassName(), c.className);
    EXPECT_EQ(item.Shortcut(), c.shortcut);
    EXPECT_TRUE(item.AutoEnabled());
    EXPECT_TRUE(item.Visible());
  };
  // The sizes are asserted before indexing, so a shorter list stops the test instead of reading
  // past the end of Children.
  ASSERT_EQ(bar->Children().size(), expected.size());
  for (size_t m = 0; m < expected.size(); ++m) {
    const tk::MenuItem& menu = *bar->Children()[m];
    check(menu, expected[m].first);
    ASSERT_EQ(menu.Children().size(), expected[m].second.size());
    for (size_t i = 0; i < expected[m].second.size(); ++i) {
      check(*menu.Children()[i], expected[m].second[i]);
    }
  }
  EXPECT_TRUE(bar->Lookup("UntitledMenu0")->IsSeparator());
  EXPECT_TRUE(bar->Lookup("UntitledMenu1")->IsSeparator());
}

}  // namespace
}  // namespace tanzo
