// Window construction, the implicit instance, size and title-bar settings,
// Return / Escape routed to the default and cancel buttons, and the focus a
// window opens with.
#include "toolkit/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <stdexcept>

#include "stream_builder.h"
#include "tests/support/window_driver.h"
#include "toolkit/control.h"
#include "toolkit/dialogs.h"
#include "toolkit/menu.h"

namespace {

using tktest::Stream;

// Builds a bar with one File menu holding only a quit item, enough for a window to show a menu bar
// above its content.
std::shared_ptr<tk::MenuBar> SmallMenuBar() {
  auto bar = std::make_shared<tk::MenuBar>();
  auto file = std::make_shared<tk::MenuItem>("FileMenu", "&File");
  file->AddMenu(std::make_shared<tk::QuitMenuItem>("FileQuit", "E&xit"));
  bar->AddMenu(file);
  return bar;
}

// A window like the program's: defaults in the constructor, then Layout,
// CreateControls and Open as the toolkit runs them.
class ProbeWindow : public tk::Window {
 public:
  // Points at the running test's log, and is null outside a test so that Log then writes nothing.
  // ImplicitWindow<ProbeWindow>() is called with no arguments, so settings reach the window only
  // through static members.
  static inline std::vector<std::string>* log = nullptr;
  // When set, CreateControls throws after adding all its controls, leaving a partly built window.
  static inline bool failInCreate = false;

  // Logs first, so the log shows that the constructor ran before Layout and CreateControls.
  ProbeWindow() { Log("defaults"); }

 protected:
  // Installs the menu bar, then applies properties as a form would: a fixed 765 by 569 content
  // area with close and minimize buttons and no maximize button, shown with its menu bar.
  void Layout() override {
    Log("Layout");
    SetMenuBar(SmallMenuBar());
    tk::ApplyPropertyStream(*this, Stream()
                                       .Int("Width", 765)
                                       .Int("Height", 569)
                                       .Text("Title", "Tanzo Calculator")
                                       .Bool("HasCloseButton", true)
                                       .Bool("HasMaximizeButton", false)
                                       .Bool("HasMinimizeButton", true)
                                       .Bool("Resizeable", false)
                                       .Bool("Visible", true)
                                       .Bool("MenuBarVisible", true)
                                       .Bytes());
  }
  // The Open handlers of the two fields log their names, and the expected log has them in creation
  // order before the window's own EventOpen.
  void CreateControls() override {
    Log("CreateControls");
    for (const char* name : {"First", "Second"}) {
      AddControl(name, std::make_unique<tk::TextField>());
      ControlByName(name).AddHandler(
          tk::Event::Open, std::string(name) + "_Open",
          [this, name](tk::Control&) { Log(std::string(name) + " Open"); });
    }
    // OkPB becomes the button Return presses and CancelPB the one Escape presses.
    auto ok = std::make_unique<tk::PushButton>();
    ok->SetDefault(true);
    AddControl("OkPB", std::move(ok));
    auto cancel = std::make_unique<tk::PushButton>();
    cancel->SetCancel(true);
    AddControl("CancelPB", std::move(cancel));
    if (failInCreate) {
      throw std::runtime_error("control creation failed");
    }
  }
  // Runs while ImplicitWindow is still building. The logged comparison shows the instance is
  // already registered, so code in Open that asks for the window gets this one rather than
  // building another.
  void EventOpen() override {
    Log("Event_Open");
    // The window is its class's instance while it opens.
    Log(&tk::ImplicitWindow<ProbeWindow>() == this ? "same window" : "another window");
  }

 private:
  void Log(std::string text) {
    if (log != nullptr) {
      log->push_back(std::move(text));
    }
  }
};

// Each test starts with an empty log and the failure switch off. TearDown closes every window at
// once, so the next test builds a fresh one, and then detaches the log before log_ is destroyed.
class TkWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProbeWindow::log = &log_;
    ProbeWindow::failInCreate = false;
  }
  void TearDown() override {
    tk::CloseAllWindowsNow();
    ProbeWindow::log = nullptr;
  }
  std::vector<std::string> log_;
};

// The log fixes the construction order. A second request returns the same window and adds no
// entries.
TEST_F(TkWindowTest, ConstructionRunsItsStepsInOrderAndOpensOneWindow) {
  ProbeWindow& window = tk::ImplicitWindow<ProbeWindow>();
  const std::vector<std::string> expected = {"defaults",   "Layout",      "CreateControls",
                                             "First Open", "Second Open", "Event_Open",
                                             "same window"};
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(&tk::ImplicitWindow<ProbeWindow>(), &window);
  EXPECT_EQ(tk::FindImplicitWindow<ProbeWindow>(), &window);
  EXPECT_EQ(log_.size(), expected.size());  // the second request built nothing
  EXPECT_TRUE(window.Visible());
  EXPECT_EQ(window.Title(), "Tanzo Calculator");
}

// processEvents lets the shown window lay itself out before sizes are read. The content keeps
// exactly the stream's size and starts right below the menu bar, so the bar adds to the window's
// height instead of taking from the content.
TEST_F(TkWindowTest, ContentAreaHasTheStreamsSizeBelowTheMenuBar) {
  ProbeWindow& window = tk::ImplicitWindow<ProbeWindow>();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.Content()->size(), QSize(765, 569));
  ASSERT_NE(window.menuWidget(), nullptr);
  EXPECT_TRUE(window.menuWidget()->isVisible());
  EXPECT_EQ(window.Content()->mapTo(&window, QPoint(0, 0)).y(), window.menuWidget()->height());
  // Not resizeable: the whole window has one fixed size.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  // The title-bar flags follow HasCloseButton, HasMinimizeButton and HasMaximizeButton from the
  // stream.
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

// Even with Resizeable set, the content opens at the stream's 600 by 400. Minimum and maximum
// sizes differ, so the window can be resized.
TEST_F(TkWindowTest, ResizeableWindowStartsAtItsSize) {
  auto* window = new tk::Window;
  window->SetMenuBar(SmallMenuBar());
  tk::ApplyPropertyStream(*window, Stream()
                                       .Int("Width", 600)
                                       .Int("Height", 400)
                                       .Int("MinimumWidth", 64)
                                       .Int("MinimumHeight", 64)
                                       .Bool("Resizeable", true)
                                       .Bool("Visible", true)
                                       .Bytes());
  QCoreApplication::processEvents();
  EXPECT_EQ(window->Content()->size(), QSize(600, 400));
  EXPECT_NE(window->minimumSize(), window->maximumSize());
  delete window;
}

// Close unregisters the window at once but deletes it through a DeferredDelete event, which
// sendPostedEvents delivers; the QPointer then reads null. A new request builds a fresh window, so
// the text set in the old one is gone.
TEST_F(TkWindowTest, ClosingForgetsAndDestroysTheWindow) {
  QPointer<ProbeWindow> first = &tk::ImplicitWindow<ProbeWindow>();
  first->ControlAs<tk::TextField>("First").SetText("changed");
  first->Close();
  EXPECT_EQ(tk::FindImplicitWindow<ProbeWindow>(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());

  ProbeWindow& second = tk::ImplicitWindow<ProbeWindow>();
  EXPECT_EQ(second.ControlAs<tk::TextField>("First").Text(), "");
}

// Hiding keeps the window registered; only Close removes it.
TEST_F(TkWindowTest, HiddenWindowClosesAsWell) {
  ProbeWindow& window = tk::ImplicitWindow<ProbeWindow>();
  window.SetVisible(false);
  EXPECT_EQ(tk::FindImplicitWindow<ProbeWindow>(), &window);  // hidden is still open
  window.Close();
  EXPECT_EQ(tk::FindImplicitWindow<ProbeWindow>(), nullptr);
}

// An exception from CreateControls reaches the caller, no instance stays registered and EventOpen
// never runs. Once the switch is cleared, a new request succeeds.
TEST_F(TkWindowTest, FailedConstructionLeavesNoWindow) {
  ProbeWindow::failInCreate = true;
  EXPECT_THROW(tk::ImplicitWindow<ProbeWindow>(), std::runtime_error);
  EXPECT_EQ(tk::FindImplicitWindow<ProbeWindow>(), nullptr);
  // Open never ran for the half-built window.
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "Event_Open"), 0);
  ProbeWindow::failInCreate = false;
  EXPECT_NO_THROW(tk::ImplicitWindow<ProbeWindow>());
}

// Each press is counted once by the button's Action handler. With the default button disabled,
// Return in the field presses nothing.
TEST_F(TkWindowTest, ReturnPressesTheDefaultButtonAndEscapeTheCancelButton) {
  ProbeWindow& window = tk::ImplicitWindow<ProbeWindow>();
  int ok = 0;
  int cancel = 0;
  window.ControlByName("OkPB").AddHandler(tk::Event::Action, "OkPB_Action",
                                          [&](tk::Control&) { ++ok; });
  window.ControlByName("CancelPB")
      .AddHandler(tk::Event::Action, "CancelPB_Action", [&](tk::Control&) { ++cancel; });
  auto& field = window.ControlAs<tk::TextField>("First");
  field.SetFocus();
  QTest::keyClick(field.QtLineEdit(), Qt::Key_Return);
  EXPECT_EQ(ok, 1);
  QTest::keyClick(field.QtLineEdit(), Qt::Key_Escape);
  EXPECT_EQ(cancel, 1);
  window.ControlByName("OkPB").SetEnabled(false);
  QTest::keyClick(field.QtLineEdit(), Qt::Key_Return);
  EXPECT_EQ(ok, 1);
}

// Return on a push button with the keyboard focus presses that button, once,
// default or not; a chord with Ctrl, Alt or Meta presses no button.
TEST_F(TkWindowTest, ReturnOnAFocusedButtonPressesItAndChordsPressNothing) {
  ProbeWindow& window = tk::ImplicitWindow<ProbeWindow>();
  int ok = 0;
  int cancel = 0;
  auto& okButton = window.ControlAs<tk::PushButton>("OkPB");
  auto& cancelButton = window.ControlAs<tk::PushButton>("CancelPB");
  okButton.AddHandler(tk::Event::Action, "OkPB_Action", [&](tk::Control&) { ++ok; });
  cancelButton.AddHandler(tk::Event::Action, "CancelPB_Action", [&](tk::Control&) { ++cancel; });

  // Each case gives the focused control, the key with its modifiers, and the presses expected on
  // each button. The Enter cases carry KeypadModifier, as keys from the numeric keypad do in Qt.
  struct Case {
    const char* what;
    tk::Control* focus;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int ok, cancel;  // presses expected
  } cases[] = {
      {"Return on the cancel button", &cancelButton, Qt::Key_Return, {}, 0, 1},
      {"Enter on the cancel button", &cancelButton, Qt::Key_Enter, Qt::KeypadModifier, 0, 1},
      {"Return on the default button", &okButton, Qt::Key_Return, {}, 1, 0},
      {"Return in a field", &window.ControlByName("First"), Qt::Key_Return, {}, 1, 0},
      {"Enter in a field", &window.ControlByName("First"), Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
      {"Alt+Return on a button", &cancelButton, Qt::Key_Return, Qt::AltModifier, 0, 0},
      {"Alt+Return in a field", &window.ControlByName("First"), Qt::Key_Return, Qt::AltModifier, 0,
       0},
      {"Ctrl+Return in a field", &window.ControlByName("First"), Qt::Key_Return,
       Qt::ControlModifier, 0, 0},
      {"Meta+Escape in a field", &window.ControlByName("First"), Qt::Key_Escape, Qt::MetaModifier,
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counters are reset for each case, so each case checks only its own presses.
    ok = cancel = 0;
    c.focus->SetFocus();
    QTest::keyClick(c.focus->Widget(), c.key, c.modifiers);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(cancel, c.cancel);
  }
  // A disabled button takes no focus and presses nothing.
  cancelButton.SetEnabled(false);
  ok = cancel = 0;
  // The key goes straight to the disabled button's widget, which still must not fire Action.
  QTest::keyClick(cancelButton.Widget(), Qt::Key_Return);
  EXPECT_EQ(cancel, 0);
}

// An exception thrown by EventOpen does not reach the caller. The message box handler gets "An
// error occurred in Event_Open: " followed by the error text, and the window stays registered. The
// scoped handler captures the message instead of showing a box.
TEST_F(TkWindowTest, AFailingOpenHandlerIsReportedAndTheWindowStillOpens) {
  std::vector<std::string> messages;
  tk::ScopedMessageBoxHandler capture([&](const std::string& text) { messages.push_back(text); });
  struct FailingOpen : tk::Window {
    void EventOpen() override { throw tk::NilObjectError("no control"); }
  };
  FailingOpen& window = tk::ImplicitWindow<FailingOpen>();
  EXPECT_EQ(tk::FindImplicitWindow<FailingOpen>(), &window);
  EXPECT_EQ(messages, std::vector<std::string>{"An error occurred in Event_Open: no control"});
}

// Setting Text, or setting Width to a string, throws UnsupportedFormatError, while the lower-case
// "title" still sets Title. A new window reads DefaultLocation as 0. Without a menu bar,
// MenuBarOrThrow throws NilObjectError.
TEST_F(TkWindowTest, WindowPropertiesByName) {
  tk::Window window;
  EXPECT_THROW(window.SetProperty("Text", std::string("x")), tk::UnsupportedFormatError);
  EXPECT_THROW(window.SetProperty("Width", std::string("x")), tk::UnsupportedFormatError);
  window.SetProperty("title", std::string("About Tanzo"));
  EXPECT_EQ(window.Title(), "About Tanzo");
  window.SetProperty("FullScreen", false);
  EXPECT_EQ(std::get<bool>(window.Property("FullScreen")), false);
  EXPECT_EQ(std::get<int64_t>(window.Property("DefaultLocation")), 0);
  EXPECT_THROW(window.MenuBarOrThrow(), tk::NilObjectError);
}

}  // namespace

// --- the focus a window opens with ----------------------------------------------

// Fields in a tab order that differs from their creation order; the Open
// handler selects part of a field that will not get the focus, and may give
// the focus itself.
class FocusWindow : public tk::Window {
 public:
  // The enabled, visible and tabStop flags default to true, so a table entry gives only the ones
  // that differ.
  struct Field {
    const char* name;
    int64_t tabIndex;
    const char* text;
    bool enabled = true, visible = true, tabStop = true;
  };
  // Static because ImplicitWindow<FocusWindow>() builds the window itself. Each case fills these
  // before asking for a window, and the tests clear them afterwards.
  static inline std::vector<Field> fields;
  static inline const char* focusInOpen = nullptr;

 protected:
  void Layout() override {
    tk::ApplyPropertyStream(
        *this, Stream().Int("Width", 300).Int("Height", 200).Bool("Visible", true).Bytes());
  }
  // Stacks the fields 30 pixels apart from top 10 in table order, which the cases make differ from
  // tab order.
  void CreateControls() override {
    int top = 10;
    for (const Field& f : fields) {
      auto field = std::make_unique<tk::TextField>();
      field->SetTop(top);
      top += 30;
      field->SetTabIndex(f.tabIndex);
      field->SetText(f.text);
      field->SetEnabled(f.enabled);
      field->SetVisible(f.visible);
      field->SetTabStop(f.tabStop);
      AddControl(f.name, std::move(field));
    }
  }
  // Every case has a field named Last, which this looks up. Selecting its first three characters
  // lets the test check that a selection on a field without the focus is kept but not shown.
  void EventOpen() override {
    auto& last = ControlAs<tk::TextField>("Last");
    last.SetSelectionStart(0);
    last.SetSelectionLength(3);
    if (focusInOpen != nullptr) ControlByName(focusInOpen).SetFocus();
  }
};

// The opening focus goes to the enabled, visible tab-stop field with the lowest tab index, its
// whole text selected, unless the Open handler set the focus itself. The test waits until the
// window is active before reading the focus widget.
TEST_F(TkWindowTest, AWindowOpensWithTheFocusOnTheFirstFieldOfItsTabOrderItsTextSelected) {
  struct Case {
    const char* what;
    std::vector<FocusWindow::Field> fields;
    const char* focusInOpen;
    const char* focused;
  };
  const std::vector<Case> cases = {
      {"lowest tab index, whatever the creation order",
       {{"Last", 2, "last text"}, {"First", 0, "first text"}, {"Middle", 1, "middle"}},
       nullptr,
       "First"},
      {"disabled, hidden and tab-less fields are passed over",
       {{"Last", 9, "last text"},
        {"Disabled", 0, "a", false},
        {"Hidden", 1, "b", true, false},
        {"NoTab", 2, "c", true, true, false},
        {"Taken", 3, "taken text"}},
       nullptr,
       "Taken"},
      {"an Open handler's choice stands",
       {{"Last", 9, "last text"}, {"First", 0, "first text"}},
       "Last",
       "Last"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FocusWindow::fields = c.fields;
    FocusWindow::focusInOpen = c.focusInOpen;
    FocusWindow& window = tk::ImplicitWindow<FocusWindow>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto& focused = window.ControlAs<tk::TextField>(c.focused);
    EXPECT_EQ(QApplication::focusWidget(), focused.Widget());
    if (c.focusInOpen == nullptr) {
      // Selected whole, so that typing replaces it.
      EXPECT_EQ(focused.SelectedText(), focused.Text());
      EXPECT_TRUE(test_support::ShowsSelection(focused));
      // The selection the Open handler made elsewhere is kept but not shown.
      auto& last = window.ControlAs<tk::TextField>("Last");
      EXPECT_EQ(last.SelectedText(), "las");
      EXPECT_FALSE(test_support::ShowsSelection(last));
    }
    // Closing at once lets the next case build a new window from the changed static fields.
    tk::CloseAllWindowsNow();
  }
  FocusWindow::fields.clear();
  FocusWindow::focusInOpen = nullptr;
}

// Only the focused field shows its selection. The selection made in Open on Last appears once Tab
// brings the focus there.
TEST_F(TkWindowTest, AFieldShowsItsSelectionOnlyWhileItHasTheFocus) {
  FocusWindow::fields = {{"First", 0, "first text"}, {"Last", 1, "last text"}};
  FocusWindow& window = tk::ImplicitWindow<FocusWindow>();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto& first = window.ControlAs<tk::TextField>("First");
  auto& last = window.ControlAs<tk::TextField>("Last");
  EXPECT_FALSE(test_support::ShowsSelection(last));
  // Tab walks on: the next field shows its selection, the one left behind
  // none (Qt drops it).
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), last.Widget());
  EXPECT_EQ(last.SelectedText(), "las");
  EXPECT_TRUE(test_support::ShowsSelection(last));
  EXPECT_FALSE(test_support::ShowsSelection(first));
  // A text colour set while the field is unfocused leaves the selection
  // hidden, and shown again with the focus.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), first.Widget());
  // The selection and the text colour are set while Last lacks the focus. The colour change must
  // not bring the selection into view until the field gets the focus back.
  last.SetSelectionStart(0);
  last.SetSelectionLength(4);
  last.SetTextColor(tk::Color::Rgb(0x99, 0x99, 0x99));
  EXPECT_FALSE(test_support::ShowsSelection(last));
  last.SetFocus();
  EXPECT_TRUE(test_support::ShowsSelection(last));
  FocusWindow::fields.clear();
}
