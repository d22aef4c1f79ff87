// The application shell through the real windows on the offscreen platform:
// start-up, the version data, the menu commands that open one window of each
// kind, the About window's address field, and File > Exit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "about_window/about_tanzo.h"
#include "app/app.h"
#include "app/start_up.h"
#include "app_model/menu_bar.h"
#include "app_model/version_data.h"
#include "calculator_window/tanzo_wi.h"
#include "options_window/code_generator_wi.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

// Every shown top-level window of the program.
std::vector<tk::Window*> ShownWindows() {
  std::vector<tk::Window*> shown;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Only tk::Window objects that are not hidden count, so a window hidden with SetVisible(false)
    // drops out of every count below even though it still exists; the hidden-window test relies on
    // this.
    auto* window = dynamic_cast<tk::Window*>(widget);
    if (window != nullptr && !window->isHidden()) {
      shown.push_back(window);
    }
  }
  return shown;
}

template <class W>
std::vector<W*> ShownWindowsOf() {
  std::vector<W*> shown;
  // Narrows ShownWindows to one concrete window class; dynamic_cast gives null for windows of any
  // other kind, so those are skipped.
  for (tk::Window* window : ShownWindows()) {
    if (auto* typed = dynamic_cast<W*>(window)) {
      shown.push_back(typed);
    }
  }
  return shown;
}

// Lets windows closed with their close box be destroyed, as the event loop
// does.
void ProcessDeferredDeletes() {
  // DeferredDelete events are otherwise dispatched only by a running event loop, which these tests
  // never enter; sending them here destroys windows closed with their close box, so a QPointer to
  // one becomes null and counts no longer include it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// The action of a menu item in a window's view of the menu bar, found by the
// item's name.
QAction* MenuAction(tk::Window& window, const QString& itemName) {
  // Searches each menu of the bar, then its items, comparing the item name kept in the action's
  // data rather than its visible text; gives null when no item has that name.
  for (QAction* menuAction : window.menuBar()->actions()) {
    if (QMenu* menu = menuAction->menu()) {
      for (QAction* action : menu->actions()) {
        if (action->data().toString() == itemName) {
          return action;
        }
      }
    }
  }
  return nullptr;
}

// Chooses a menu item in the calculator window, as the user does.
void Choose(const QString& itemName) {
  QAction* action = MenuAction(TanzoWIInstance(), itemName);
  // ASSERT_NE inside a void helper returns only from Choose; the calling test still goes on, but
  // it is marked as failed.
  ASSERT_NE(action, nullptr) << itemName.toStdString();
  action->trigger();
}

class AppShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from the application and the calculator window; TearDown finishes the
    // application and flushes deferred deletes so that windows left by one test do not appear in
    // the next test's counts.
    SetUpApplication();
    OpenMainWindow();
  }

  void TearDown() override {
    FinishApplication();
    ProcessDeferredDeletes();
  }

  // Handler failures would show a message box; a test sees them here.
  std::vector<std::string> messages_;
  // For the fixture's lifetime every message text is recorded instead of shown, so a test proves
  // that no handler failed by finding messages_ empty.
  tk::ScopedMessageBoxHandler messageBoxes_{
      [this](const std::string& text) { messages_.push_back(text); }};
};

TEST_F(AppShellTest, StartUpShowsOnlyTheCalculatorWindowWithTheSharedMenuBar) {
  const std::vector<tk::Window*> shown = ShownWindows();
  // At start-up exactly one window is shown, and it must be the calculator singleton returned by
  // TanzoWIInstance.
  ASSERT_EQ(shown.size(), 1u);
  auto* calculator = dynamic_cast<TanzoWI*>(shown.front());
  ASSERT_NE(calculator, nullptr);
  EXPECT_EQ(calculator, &TanzoWIInstance());

  QStringList menus;
  for (QAction* action : calculator->menuBar()->actions()) {
    menus << action->text();
  }
  // Compares the visible menu titles, ampersand mnemonics included.
  EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "Help"}));
  // The application and the window show the one menu bar object.
  EXPECT_EQ(AppInstance().MenuBar(), calculator->MenuBar());
  EXPECT_EQ(AppInstance().MenuBar(), MenuBar1Instance());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(AppShellTest, StartUpGivesTheApplicationItsVersionData) {
  const tk::VersionData& version = AppInstance().Version();
  EXPECT_EQ(version.majorVersion, 1);
  EXPECT_EQ(version.minorVersion, 6);
  EXPECT_EQ(version.bugVersion, 1);
  EXPECT_EQ(version.nonReleaseVersion, 110);
  EXPECT_EQ(version.stageCode, 2);
  EXPECT_EQ(version.shortVersion, "1.6.1b");
  EXPECT_EQ(version.longVersion, "Tanzo Calculator 1.6.0b by " + std::string(kProductWebAddress));
  EXPECT_EQ(version.packageInfo, "");
  EXPECT_EQ(QCoreApplication::applicationVersion(), "1.6.1b");
  EXPECT_EQ(AppShortVersion(), "1.6.1b");
}

TEST_F(AppShellTest, EveryWindowShowsTheProgramsOwnIcon) {
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  // Drawn for each size a desktop asks for, from the pictures built into the
  // program.
  const QList<QSize> sizes = {{16, 16}, {24, 24},   {32, 32},  {48, 48},
                              {64, 64}, {128, 128}, {256, 256}};
  // Both the set of sizes and their order must match this list.
  EXPECT_EQ(icon.availableSizes(), sizes);
  for (const QSize& size : sizes) {
    // The expected picture is read from the resource for that width, e.g. size 48 reads
    // ":/icons/app_icon_48.png".
    const QImage drawn(QStringLiteral(":/icons/app_icon_%1.png").arg(size.width()));
    ASSERT_EQ(drawn.size(), size);
    // Both images are converted to one pixel format so they compare pixel by pixel whatever format
    // each was loaded or drawn in.
    EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << size.width();
  }
  Choose("HelpAboutTanzo");
  Choose("FilePreferences");
  // The calculator plus the About and preferences windows just opened.
  ASSERT_EQ(ShownWindows().size(), 3u);
  const QImage expected = icon.pixmap(QSize(32, 32)).toImage();
  for (tk::Window* window : ShownWindows()) {
    EXPECT_EQ(window->windowIcon().pixmap(QSize(32, 32)).toImage(), expected) << window->Title();
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(AppShellTest, StartingTwiceKeepsOneApplicationObjectWithBothCommands) {
  // A second set-up must keep the application object that exists already; the About command must
  // still open exactly one window.
  SetUpApplication();
  EXPECT_EQ(tk::Application::Instance(), &AppInstance());
  Choose("HelpAboutTanzo");
  EXPECT_EQ(ShownWindowsOf<AboutTanzo>().size(), 1u);
}

// Both menu commands behave alike: one window of their kind, left alone while
// it is open, a fresh one after it was closed.
struct MenuCommandCase {
  const char* item;
  // shownOfKind counts the shown windows of the command's kind; openOne gives the first of them,
  // or null when none is shown.
  std::function<size_t()> shownOfKind;
  std::function<tk::Window*()> openOne;
};

std::vector<MenuCommandCase> MenuCommandCases() {
  return {
      {"HelpAboutTanzo", [] { return ShownWindowsOf<AboutTanzo>().size(); },
       []() -> tk::Window* {
         auto shown = ShownWindowsOf<AboutTanzo>();
         return shown.empty() ? nullptr : shown.front();
       }},
      {"FilePreferences", [] { return ShownWindowsOf<CodeGeneratorWI>().size(); },
       []() -> tk::Window* {
         auto shown = ShownWindowsOf<CodeGeneratorWI>();
         return shown.empty() ? nullptr : shown.front();
       }},
  };
}

TEST_F(AppShellTest, MenuCommandOpensOneWindowAndLeavesAnOpenOneAlone) {
  for (const MenuCommandCase& c : MenuCommandCases()) {
    SCOPED_TRACE(c.item);
    // Every case starts without a window of its kind; each iteration closes its window at the end,
    // so the next case starts the same way.
    ASSERT_EQ(c.shownOfKind(), 0u);
    Choose(c.item);
    ASSERT_EQ(c.shownOfKind(), 1u);
    tk::Window* first = c.openOne();
    // Moving the window by (13, 17) marks it: if the second command replaced it or placed it
    // again, the identity or position check below would fail.
    first->move(first->pos() + QPoint(13, 17));
    const QPoint moved = first->pos();

    Choose(c.item);
    // Flushed before counting, so a window the command might have replaced is really gone.
    ProcessDeferredDeletes();
    EXPECT_EQ(c.shownOfKind(), 1u);
    EXPECT_EQ(c.openOne(), first);
    EXPECT_EQ(first->pos(), moved);
    EXPECT_EQ(ShownWindows().size(), 2u);  // the calculator and this one
    first->Close();
    ProcessDeferredDeletes();
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(AppShellTest, MenuCommandAfterClosingOpensAFreshWindow) {
  for (const MenuCommandCase& c : MenuCommandCases()) {
    SCOPED_TRACE(c.item);
    Choose(c.item);
    QPointer<tk::Window> first = c.openOne();
    ASSERT_FALSE(first.isNull());
    // Qt's close() is what the close box does, unlike the toolkit's Close() used elsewhere; the
    // window must then be destroyed, not kept hidden.
    first->close();  // the close box
    ProcessDeferredDeletes();
    EXPECT_TRUE(first.isNull()) << "a closed window is gone";
    EXPECT_EQ(c.shownOfKind(), 0u);

    Choose(c.item);
    EXPECT_EQ(c.shownOfKind(), 1u);
    c.openOne()->Close();
    ProcessDeferredDeletes();
  }
}

TEST_F(AppShellTest, MenuCommandBesideAHiddenWindowShowsANewOne) {
  for (const MenuCommandCase& c : MenuCommandCases()) {
    SCOPED_TRACE(c.item);
    Choose(c.item);
    tk::Window* hidden = c.openOne();
    ASSERT_NE(hidden, nullptr);
    // The hidden window still exists but no longer counts as shown, so the command must show a
    // different window instead of reusing it.
    hidden->SetVisible(false);
    ASSERT_EQ(c.shownOfKind(), 0u);

    Choose(c.item);
    EXPECT_EQ(c.shownOfKind(), 1u);
    EXPECT_NE(c.openOne(), hidden);
    // Closing every window takes the calculator too; reopening it gives the next case a menu bar
    // for Choose to use.
    tk::CloseAllWindowsNow();
    OpenMainWindow();
  }
}

TEST_F(AppShellTest, MenuHandlersAreRegisteredUnderTheItemNames) {
  // HandleMenuItem is true only for the two registered names; those two calls open their windows,
  // giving three shown windows with the calculator.
  EXPECT_TRUE(AppInstance().HandleMenuItem("HelpAboutTanzo"));
  EXPECT_TRUE(AppInstance().HandleMenuItem("FilePreferences"));
  EXPECT_FALSE(AppInstance().HandleMenuItem("EditCopy"));
  EXPECT_FALSE(AppInstance().HandleMenuItem("FileQuit"));
  EXPECT_EQ(ShownWindows().size(), 3u);
}

// The application object handles no application event of its own; its menu
// commands are menu handlers, not events.
TEST_F(AppShellTest, TheApplicationClassHandlesNoEventOfItsOwn) {
  EXPECT_EQ(App::kClassName, "App");
  // The list includes a lower-case variant, a menu item name, an action-style name and the empty
  // string; none may count as implemented.
  for (const char* event : {"Open", "open", "Close", "CancelClose", "UnhandledException",
                            "NewDocument", "OpenDocument", "Activate", "Deactivate",
                            "EnableMenuItems", "HelpAboutTanzo", "_HelpAboutTanzo_Action", ""}) {
    EXPECT_FALSE(AppInstance().IsEventImplemented(event)) << event;
  }
}

TEST_F(AppShellTest, FileExitEndsTheEventLoopWithStatusZero) {
  Choose("HelpAboutTanzo");
  ASSERT_EQ(ShownWindows().size(), 2u);
  QAction* exit = MenuAction(TanzoWIInstance(), "FileQuit");
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->text(), "E&xit");
  // A stray quit would otherwise leave the loop running forever.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  // Exiting with 99 makes Run return 99, so a quit that never arrives fails the equality check
  // below instead of hanging the test.
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  watchdog.start(10000);
  // Triggered with zero delay so Exit is chosen only after Run has entered the event loop.
  QTimer::singleShot(0, exit, &QAction::trigger);

  // Run gives the event loop's exit status; File > Exit must end it with 0.
  EXPECT_EQ(AppInstance().Run(), 0);
  ProcessDeferredDeletes();
  // After Exit, not one window is still shown.
  EXPECT_TRUE(ShownWindows().empty());
}

// --- the About window ---------------------------------------------------------

class AboutWindowTest : public AppShellTest {
 protected:
  void SetUp() override {
    AppShellTest::SetUp();
    Choose("HelpAboutTanzo");
    // The About window the menu command just opened.
    about_ = tk::FindImplicitWindow<AboutTanzo>();
    ASSERT_NE(about_, nullptr);
    // The Qt line edit behind the address field, so key events can be sent to it directly.
    field_ = about_->TextField1().QtLineEdit();
  }

  AboutTanzo* about_ = nullptr;
  QLineEdit* field_ = nullptr;
};

TEST_F(AboutWindowTest, ShowsItsTextsAndTheAddress) {
  EXPECT_EQ(about_->Title(), "About Tanzo");
  EXPECT_EQ(about_->StaticText1().Text(),
            "Tanzo aids in the design of small keyboards connected to a single A/D channel. "
            "For more information go to:");
  EXPECT_EQ(about_->StaticText2().Text(),
            "Tanzo is prayer ware. All I ask is for you to\r\n"
            "pray for those with any kind of muscular disfunction.\r\n\r\n"
            "God Bless,\r\nOndrel");
  EXPECT_EQ(about_->TextField1().Text(), kProductWebAddress);
  EXPECT_EQ(about_->Width(), 381);
  EXPECT_GE(about_->Height(), 234);  // taller only where the font needs it
  // No menu bar of its own, and no button: the close box closes it.
  EXPECT_EQ(about_->MenuBar(), nullptr);
  // The two labels and the address field.
  EXPECT_EQ(about_->Controls().size(), 3u);
}

TEST_F(AboutWindowTest, HandlesTheThreeWindowEvents) {
  EXPECT_EQ(AboutTanzo::kClassName, "AboutTanzo.AboutTanzo");
  // Window events are matched regardless of case ("Open" and "OPEN"); control events such as
  // TextField1_TextChange are not handled.
  const std::pair<const char*, bool> cases[] = {
      {"Open", true},
      {"OPEN", true},
      {"Layout", true},
      {"CreateControls", true},
      {"Close", false},
      {"TextChange", false},
      {"TextField1_TextChange", false},
      {"", false},
  };
  for (const auto& [event, handled] : cases) {
    EXPECT_EQ(about_->IsEventImplemented(event), handled) << event;
  }
}

TEST_F(AboutWindowTest, LabelsShowTheirWholeText) {
  for (tk::Label* label : {&about_->StaticText1(), &about_->StaticText2()}) {
    SCOPED_TRACE(label->Name());
    QLabel* shown = label->QtLabel();
    // A label's preferred height at its own width not exceeding its actual height means its
    // wrapped text fits; the second check keeps the label inside the window.
    EXPECT_LE(shown->heightForWidth(shown->width()), shown->height());
    EXPECT_LE(label->Top() + label->Height(), about_->Height());
  }
}

TEST_F(AboutWindowTest, CanBeMinimisedButNeitherResizedNorMaximised) {
  const Qt::WindowFlags flags = about_->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(about_->Resizeable());
  // Equal minimum and maximum sizes fix the window's size, which is what makes it non-resizeable.
  EXPECT_EQ(about_->minimumSize(), about_->maximumSize());
}

TEST_F(AboutWindowTest, AddressFieldTakesTheMouseButNotTheTabKey) {
  EXPECT_FALSE(about_->TextField1().TabStop());
  // The focus policy is a set of flags: click focus must be set and tab focus clear.
  EXPECT_TRUE(field_->focusPolicy() & Qt::ClickFocus);
  EXPECT_FALSE(field_->focusPolicy() & Qt::TabFocus);
  for (tk::Label* label : {&about_->StaticText1(), &about_->StaticText2()}) {
    EXPECT_FALSE(label->QtLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
  }
}

// The edits run one after another on the same field; since each must be undone with the address
// reselected, every later case starts from the whole address selected.
TEST_F(AboutWindowTest, EveryEditOfTheAddressIsUndoneAndTheAddressSelected) {
  const QString address =
      QString::fromUtf8(kProductWebAddress.data(), static_cast<int>(kProductWebAddress.size()));
  struct EditCase {
    const char* what;
    std::function<void(QLineEdit*)> edit;
  };
  const std::vector<EditCase> edits = {
      {"typing at the end",
       [](QLineEdit* f) {
         f->end(false);
         QTest::keyClicks(f, "xyz");
       }},
      {"typing over the selection", [](QLineEdit* f) { QTest::keyClicks(f, "q"); }},
      {"deleting backwards",
       [](QLineEdit* f) {
         f->end(false);
         QTest::keyClick(f, Qt::Key_Backspace);
       }},
      {"deleting the whole text",
       [](QLineEdit* f) {
         f->selectAll();
         QTest::keyClick(f, Qt::Key_Delete);
       }},
      {"pasting",
       [](QLineEdit* f) {
         QApplication::clipboard()->setText("pasted text");
         // Pastes into the middle of the text.
         f->setCursorPosition(3);
         QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
       }},
      {"Edit > Delete from the menu",
       [](QLineEdit* f) {
         f->setSelection(0, 5);
         // Edit > Delete is chosen through the shared menu bar with the About window as target, as
         // the menu does.
         TanzoWIInstance().MenuBarOrThrow().Lookup("EditClear")->Choose(f->window());
       }},
  };
  for (const EditCase& e : edits) {
    SCOPED_TRACE(e.what);
    field_->setFocus();
    e.edit(field_);
    EXPECT_EQ(field_->text(), address);
    EXPECT_EQ(field_->selectedText(), address);
    // The selection must start at 0, so it covers the address from its first character.
    EXPECT_EQ(about_->TextField1().SelectionStart(), 0);
  }
  // Selected, the address can be copied.
  QTest::keyClick(field_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), address);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(AboutWindowTest, AFreshWindowShowsTheAddressAgain) {
  field_->setFocus();
  // Typing into the field of the window that is then closed must not carry over to the next About
  // window.
  QTest::keyClicks(field_, "changed");
  about_->close();
  ProcessDeferredDeletes();

  Choose("HelpAboutTanzo");
  AboutTanzo* fresh = tk::FindImplicitWindow<AboutTanzo>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->TextField1().Text(), kProductWebAddress);
}

TEST(AboutWindowStreams, ControlEntriesStandInStreamOrder) {
  for (int control = 0; control < 3; ++control) {
    SCOPED_TRACE(control);
    const std::vector<tk::PropertyEntry> entries = AboutTanzoControlEntries(control);
    // Each entry's name must sort strictly before the next when compared without regard to case,
    // which also rules out duplicate names.
    for (size_t i = 1; i < entries.size(); ++i) {
      EXPECT_LT(QString::fromStdString(entries[i - 1].name)
                    .compare(QString::fromStdString(entries[i].name), Qt::CaseInsensitive),
                0);
    }
  }
  // The window has three controls, so index 3 is out of bounds and must throw.
  EXPECT_THROW(AboutTanzoControlEntries(3), tk::OutOfBoundsError);
}

// The executable itself: Qt sees none of its arguments, so not even an
// argument naming an unknown Qt platform stops it from starting.
TEST(TanzoExecutable, IgnoresItsCommandLine) {
  QProcess tanzo;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The offscreen platform comes from the environment; the -platform argument would name a missing
  // plugin if Qt read it.
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  tanzo.setProcessEnvironment(environment);
  tanzo.start(TANZO_EXECUTABLE, {"-platform", "no-such-platform", "--help", "keys.c"});
  ASSERT_TRUE(tanzo.waitForStarted(5000));
  // Still running after 1.5 s counts as started normally; if it ended instead, its exit status and
  // error output are printed.
  EXPECT_FALSE(tanzo.waitForFinished(1500)) << "ended with status " << tanzo.exitCode() << ": "
                                            << tanzo.readAllStandardError().toStdString();
  // Killed and waited for, so no process outlives the test.
  tanzo.kill();
  tanzo.waitForFinished(5000);
}

// A shell's file-size limit makes a save fail with a message instead of
// killing the program: the running program ignores SIGXFSZ.
TEST(TanzoExecutable, IgnoresTheFileSizeSignal) {
  QProcess tanzo;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  tanzo.setProcessEnvironment(environment);
  tanzo.start(TANZO_EXECUTABLE, {});
  ASSERT_TRUE(tanzo.waitForStarted(5000));
  // Give it the time to reach its event loop, then read its ignored signals.
  EXPECT_FALSE(tanzo.waitForFinished(1000));
  // Linux exposes the process's signal masks in /proc/<pid>/status.
  std::ifstream status("/proc/" + std::to_string(tanzo.processId()) + "/status");
  std::string line;
  uint64_t ignored = 0;
  while (std::getline(status, line)) {
    // The SigIgn line holds the ignored signals as a hexadecimal mask after the 7-character label;
    // stoull skips the leading whitespace.
    if (line.rfind("SigIgn:", 0) == 0) ignored = std::stoull(line.substr(7), nullptr, 16);
  }
  // Signal n is bit n - 1 of the mask, so this checks that SIGXFSZ is among the ignored signals.
  EXPECT_NE(ignored & (uint64_t{1} << (SIGXFSZ - 1)), 0u) << std::hex << ignored;
  tanzo.kill();
  tanzo.waitForFinished(5000);
}

}  // namespace
}  // namespace tanzo
