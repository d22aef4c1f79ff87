// The shared menu bar model, its per-window views, handlers by item name and
// the built-in Quit and Edit items.
#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "toolkit/application.h"
#include "toolkit/control.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace {

// A bar shaped like the program's: File, Edit, Help.
std::shared_ptr<tk::MenuBar> BuildBar() {
  // Top menus are added in File, Edit, Help order, and the tests rely on it: the Edit menu is
  // reached as the second action of a window's QMenuBar, and it holds eight entries.
  auto bar = std::make_shared<tk::MenuBar>();
  auto file = std::make_shared<tk::MenuItem>("FileMenu", "&File");
  file->AddMenu(std::make_shared<tk::MenuItem>("FilePreferences", "Preferences..."));
  // Built as a QuitMenuItem, so its action is expected to carry QAction::QuitRole and to end the
  // event loop when triggered.
  file->AddMenu(std::make_shared<tk::QuitMenuItem>("FileQuit", "E&xit"));
  auto edit = std::make_shared<tk::MenuItem>("EditMenu", "&Edit");
  edit->AddMenu(std::make_shared<tk::MenuItem>("EditUndo", "&Undo", "Ctrl+Z"));
  // An item whose text is "-" becomes a separator, so this one is expected as a separator action
  // at position 1 of the Edit menu.
  edit->AddMenu(std::make_shared<tk::MenuItem>("UntitledMenu1", "-"));
  edit->AddMenu(std::make_shared<tk::MenuItem>("EditCut", "Cu&t", "Ctrl+X"));
  edit->AddMenu(std::make_shared<tk::MenuItem>("EditCopy", "&Copy", "Ctrl+C"));
  edit->AddMenu(std::make_shared<tk::MenuItem>("EditPaste", "&Paste", "Ctrl+V"));
  edit->AddMenu(std::make_shared<tk::MenuItem>("EditClear", "&Delete"));
  edit->AddMenu(std::make_shared<tk::MenuItem>("UntitledMenu0", "-"));
  edit->AddMenu(std::make_shared<tk::MenuItem>("EditSelectAll", "Select &All", "Ctrl+A"));
  auto help = std::make_shared<tk::MenuItem>("HelpMenu", "Help");
  help->AddMenu(std::make_shared<tk::AppleMenuItem>("HelpAboutTanzo", "About Tanzo"));
  bar->AddMenu(file);
  bar->AddMenu(edit);
  bar->AddMenu(help);
  return bar;
}

// The action of a window's menu view that stands for the named item.
QAction* ActionOf(tk::Window& window, const std::string& name) {
  // Searches only one level below the top menus and matches the item name stored in each action's
  // data, not the shown text. It returns null when the window has no QMenuBar view or no action
  // has that name, so callers dereference it only for names that exist.
  auto* bar = qobject_cast<QMenuBar*>(window.menuWidget());
  if (bar == nullptr) {
    return nullptr;
  }
  for (QAction* top : bar->actions()) {
    if (QMenu* menu = top->menu()) {
      for (QAction* action : menu->actions()) {
        if (action->data().toString().toStdString() == name) {
          return action;
        }
      }
    }
  }
  return nullptr;
}

class TkMenuTest : public ::testing::Test {
 protected:
  // The application takes the shared bar first, then each window takes the same bar and gets its
  // own view. Each window also gets a text field named "Field", which the Edit tests use.
  void SetUp() override {
    bar_ = BuildBar();
    app_.SetMenuBar(bar_);
    // Looping over the addresses of the two pointers lets one body create and fill both members.
    for (auto** window : {&first_, &second_}) {
      *window = new tk::Window;
      (*window)->SetMenuBar(bar_);
      (*window)->AddControl("Field", std::make_unique<tk::TextField>());
      (*window)->SetVisible(true);
    }
  }
  // Deleting a null pointer does nothing, so a test may delete a window early as long as it sets
  // the member to null.
  void TearDown() override {
    delete first_;
    delete second_;
  }

  // Constructed before SetUp runs and destroyed only after TearDown has deleted both windows.
  tk::Application app_;
  std::shared_ptr<tk::MenuBar> bar_;
  tk::Window* first_ = nullptr;
  tk::Window* second_ = nullptr;
};

TEST_F(TkMenuTest, OneModelIsShownByEveryWindow) {
  EXPECT_EQ(first_->MenuBar(), bar_);
  EXPECT_EQ(second_->MenuBar(), bar_);
  EXPECT_EQ(app_.MenuBar(), bar_);
  auto* view1 = qobject_cast<QMenuBar*>(first_->menuWidget());
  auto* view2 = qobject_cast<QMenuBar*>(second_->menuWidget());
  ASSERT_NE(view1, nullptr);
  ASSERT_NE(view2, nullptr);
  EXPECT_NE(view1, view2);  // a Qt menu bar belongs to one window
  for (QMenuBar* view : {view1, view2}) {
    ASSERT_EQ(view->actions().size(), 3);
    EXPECT_EQ(view->actions()[0]->text(), "&File");
    EXPECT_EQ(view->actions()[1]->text(), "&Edit");
    EXPECT_EQ(view->actions()[2]->text(), "Help");
    // The eight entries are Undo, a separator, Cut, Copy, Paste, Delete, a separator and Select
    // All.
    EXPECT_EQ(view->actions()[1]->menu()->actions().size(), 8);
    EXPECT_TRUE(view->actions()[1]->menu()->actions()[1]->isSeparator());
  }
  EXPECT_EQ(ActionOf(*second_, "EditUndo")->shortcut(), QKeySequence("Ctrl+Z"));
  // EditClear was built without a shortcut string, so its action's shortcut is empty.
  EXPECT_TRUE(ActionOf(*second_, "EditClear")->shortcut().isEmpty());
  EXPECT_EQ(ActionOf(*first_, "FileQuit")->menuRole(), QAction::QuitRole);
  // Closing one window leaves the model and the other view alone.
  delete first_;
  // Nulling the pointer keeps TearDown from deleting the window a second time.
  first_ = nullptr;
  // Count is the number of top menus, which is three.
  EXPECT_EQ(bar_->Count(), 3);
  EXPECT_NE(ActionOf(*second_, "EditCopy"), nullptr);
}

// Lookup searches the whole tree by item name, while Child looks only at the bar's direct
// children.
TEST_F(TkMenuTest, LookupFindsItemsAtAnyDepth) {
  EXPECT_EQ(bar_->Lookup("EditCopy")->Text(), "&Copy");
  EXPECT_EQ(bar_->Lookup("UntitledMenu1")->Text(), "-");
  EXPECT_TRUE(bar_->Lookup("UntitledMenu0")->IsSeparator());
  EXPECT_EQ(tk::CheckCast<tk::QuitMenuItem>(bar_->Lookup("FileQuit"))->Name(), "FileQuit");
  EXPECT_EQ(tk::CheckCast<tk::AppleMenuItem>(bar_->Lookup("HelpAboutTanzo"))->ClassName(),
            "AppleMenuItem");
  // CheckCast throws TypeMismatchError when the item is of another class.
  EXPECT_THROW(tk::CheckCast<tk::QuitMenuItem>(bar_->Lookup("EditCopy")), tk::TypeMismatchError);
  // An unknown name throws OutOfBoundsError; Lookup does not return null here.
  EXPECT_THROW(bar_->Lookup("EditRedo"), tk::OutOfBoundsError);
  EXPECT_EQ(bar_->Child("EditCopy"), nullptr);  // not a direct child of the bar
  EXPECT_EQ(first_->MenuBarOrThrow().Lookup("HelpMenu")->Text(), "Help");
  std::shared_ptr<tk::MenuItem> none;
  // CheckCast of a null pointer throws NilObjectError.
  EXPECT_THROW(tk::CheckCast<tk::MenuItem>(none), tk::NilObjectError);
}

TEST_F(TkMenuTest, ChoosingAnItemRunsTheHandlerRegisteredUnderItsName) {
  int preferences = 0;
  // Handlers are keyed by the item name. The second argument is the name that error messages show,
  // as the expected message below proves.
  app_.AddMenuHandler("FilePreferences", "_FilePreferences_Action", [&] {
    ++preferences;
    return true;
  });
  ActionOf(*first_, "FilePreferences")->trigger();
  // Both windows' views reach the one handler, so two triggers give a count of 2.
  ActionOf(*second_, "FilePreferences")->trigger();
  EXPECT_EQ(preferences, 2);
  // HandleMenuItem returns false when no handler is registered under the name.
  EXPECT_FALSE(app_.HandleMenuItem("HelpAboutTanzo"));  // nothing registered

  std::vector<std::string> messages;
  // Message boxes go to this capture for as long as it lives, so no dialog blocks the test.
  tk::ScopedMessageBoxHandler capture([&](const std::string& text) { messages.push_back(text); });
  // The exception does not escape trigger. It becomes one message: the handler's action name, a
  // colon, then the exception's text.
  app_.AddMenuHandler("HelpAboutTanzo", "_HelpAboutTanzo_Action",
                      []() -> bool { throw tk::NilObjectError("no window"); });
  ActionOf(*first_, "HelpAboutTanzo")->trigger();
  EXPECT_EQ(messages,
            std::vector<std::string>{"An error occurred in _HelpAboutTanzo_Action: no window"});
}

TEST_F(TkMenuTest, EditItemsActOnTheFocusedTextField) {
  // The Edit actions act on the focused text field, so the window is activated and the field
  // focused first.
  first_->activateWindow();
  auto& field = first_->ControlAs<tk::TextField>("Field");
  field.SetText("4.7k");
  field.SetFocus();
  ASSERT_EQ(first_->focusWidget(), field.QtLineEdit());
  // Clearing the clipboard makes the copy check depend only on this test.
  QApplication::clipboard()->clear();

  ActionOf(*first_, "EditSelectAll")->trigger();
  EXPECT_EQ(field.SelectedText(), "4.7k");
  ActionOf(*first_, "EditCopy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "4.7k");
  ActionOf(*first_, "EditCut")->trigger();
  EXPECT_EQ(field.Text(), "");
  ActionOf(*first_, "EditPaste")->trigger();
  // Each paste inserts at the cursor, so two pastes after the cut give the text twice.
  ActionOf(*first_, "EditPaste")->trigger();
  EXPECT_EQ(field.Text(), "4.7k4.7k");
  // One undo reverts only the last paste.
  ActionOf(*first_, "EditUndo")->trigger();
  EXPECT_EQ(field.Text(), "4.7k");
  // Delete removes the selection, and nothing when there is none.
  field.SetSelectionStart(0);
  // With a start but no length nothing is selected, so Delete leaves the text as it is.
  ActionOf(*first_, "EditClear")->trigger();
  EXPECT_EQ(field.Text(), "4.7k");
  // Start 0 with length 2 selects "4.", so Delete leaves "7k".
  field.SetSelectionLength(2);
  ActionOf(*first_, "EditClear")->trigger();
  EXPECT_EQ(field.Text(), "7k");
  // The other window's field is left alone.
  EXPECT_EQ(second_->ControlAs<tk::TextField>("Field").Text(), "");
}

TEST_F(TkMenuTest, EditItemsFollowTheFieldWhileTheMenuShows) {
  auto& field = first_->ControlAs<tk::TextField>("Field");
  field.SetFocus();
  QMenu* edit = qobject_cast<QMenuBar*>(first_->menuWidget())->actions()[1]->menu();
  // Emitting aboutToShow stands in for opening the menu: the Edit items are enabled from the
  // field's state. With no selection Copy is off, with no undo history Undo is off, and Paste
  // stays on.
  emit edit->aboutToShow();
  EXPECT_FALSE(ActionOf(*first_, "EditCopy")->isEnabled());  // nothing selected
  EXPECT_FALSE(ActionOf(*first_, "EditUndo")->isEnabled());
  EXPECT_TRUE(ActionOf(*first_, "EditPaste")->isEnabled());
  // Once the menu hides, the items are enabled again, as the Copy check shows.
  emit edit->aboutToHide();
  EXPECT_TRUE(ActionOf(*first_, "EditCopy")->isEnabled());
}

TEST_F(TkMenuTest, QuitEndsTheEventLoopWithStatusZero) {
  // A zero-delay timer fires only once Run has started the event loop, so Quit is triggered from
  // inside the loop. Run then returns 0 and both windows are hidden.
  QTimer::singleShot(0, [this] { ActionOf(*second_, "FileQuit")->trigger(); });
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_FALSE(first_->isVisible());
  EXPECT_FALSE(second_->isVisible());
}

TEST(TkApplicationTest, TheCurrentObjectAndItsVersionData) {
  // Instance is null whenever no Application object exists.
  EXPECT_EQ(tk::Application::Instance(), nullptr);
  {
    tk::Application app;
    EXPECT_EQ(tk::Application::Instance(), &app);
    // Only two fields are read back: shortVersion, the seventh value, and nonReleaseVersion, the
    // fourth.
    app.SetVersionData({1, 6, 1, 110, 2, "Tanzo Calculator 1.6.0b", "1.6.1b", ""});
    EXPECT_EQ(app.Version().shortVersion, "1.6.1b");
    EXPECT_EQ(app.Version().nonReleaseVersion, 110);
    tk::Application::SetSupportsHiDPI(true);
    tk::Application::SetSupportsDarkMode(true);
    EXPECT_TRUE(tk::Application::SupportsDarkMode());
  }
  EXPECT_EQ(tk::Application::Instance(), nullptr);
}

}  // namespace
