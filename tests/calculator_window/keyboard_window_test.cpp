// The keyboard in the real calculator window on the offscreen platform, the
// keys sent to the window as the platform delivers them (menu shortcuts
// first, then the control with the focus): an Alt or Meta chord types
// nothing, Return presses the push button that has the focus, and in a text
// field the default button (Check).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calculator_window/tanzo_wi.h"
#include "tests/support/window_driver.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

using test_support::Type;

class KeyboardWindowTest : public test_support::WindowTest<TanzoWI, TanzoWIInstance> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }

  // A key pressed and released on the keyboard, with the text the platform
  // gives it.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    QTest::qWait(5);
    QTest::sendKeyEvent(QTest::Press, w->windowHandle(), key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, w->windowHandle(), key, text, modifiers);
  }

  void Focus(tk::Control& control) {
    control.SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), control.Widget());
  }

  // The field with the text cursor after its first `position` characters.
  void PutCursor(tk::TextField& field, const std::string& text, int position) {
    Type(field, text);
    Focus(field);
    field.QtLineEdit()->setCursorPosition(position);
  }
};

// Alt+H is no menu's ("Help" has no mnemonic): with the cursor inside "100"
// it must not make the contact resistance "10h0", read as 10 ohms.
TEST_F(KeyboardWindowTest, AltAndMetaChordsTypeNothingIntoAField) {
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
  } cases[] = {
      {"Alt+H", Qt::Key_H, Qt::AltModifier, "h"},
      {"Alt+Shift+H", Qt::Key_H, Qt::AltModifier | Qt::ShiftModifier, "H"},
      {"Meta+H", Qt::Key_H, Qt::MetaModifier, "h"},
      {"Alt+5", Qt::Key_5, Qt::AltModifier, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutCursor(w->ContactREF(), "100", 2);
    const std::string warning = w->WarningsST().Text();
    Press(c.key, c.modifiers, QString::fromUtf8(c.text));
    EXPECT_EQ(w->ContactREF().Text(), "100");
    EXPECT_EQ(w->WarningsST().Text(), warning);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // no menu opened
    EXPECT_EQ(QApplication::focusWidget(), w->ContactREF().Widget());
  }
  // The chord of a menu still opens its menu.
  Press(Qt::Key_F, Qt::AltModifier, "f");
  EXPECT_NE(QApplication::activePopupWidget(), nullptr);
  Press(Qt::Key_Escape);
  Press(Qt::Key_Escape);
  EXPECT_EQ(w->ContactREF().Text(), "100");
}

// A list steps to the next row starting with a typed letter, and the series
// sets the tolerance; an Alt or Meta chord is no typing and changes nothing,
// neither on the closed list nor in its open drop-down. (Alt+E is the Edit
// menu's.) Navigation keeps its chords: Alt+Down opens the drop-down, Alt+F
// the File menu.
TEST_F(KeyboardWindowTest, AltAndMetaChordsLeaveAListsChoiceAlone) {
  // Each key starts a search of its own, not one joined to the keys before:
  // the search forgets a key after 1 ms, and every key comes after a pause.
  const int interval = QApplication::keyboardInputInterval();
  QApplication::setKeyboardInputInterval(1);
  const auto restore =
      qScopeGuard([interval] { QApplication::setKeyboardInputInterval(interval); });
  tk::PopupMenu& series = w->SeriesPU();
  series.SetSelectedRowIndex(1);
  ASSERT_EQ(w->RPercent().Text(), "10");
  Focus(series);
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
  } cases[] = {
      {"Alt+Shift+E", Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier, "E"},
      {"Super+Shift+E", Qt::Key_E, Qt::MetaModifier | Qt::ShiftModifier, "E"},
      {"Super+E", Qt::Key_E, Qt::MetaModifier, "e"},
      {"Alt+Super+E", Qt::Key_E, Qt::AltModifier | Qt::MetaModifier, "e"},
  };
  const auto chordsChangeNothing = [&](const char* where) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(where) + ": " + c.what);
      series.SetSelectedRowIndex(1);
      Press(c.key, c.modifiers, QString::fromUtf8(c.text));
      EXPECT_EQ(series.SelectedRowIndex(), 1);
      EXPECT_EQ(w->RPercent().Text(), "10");
    }
  };
  chordsChangeNothing("closed");
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), series.Widget());

  Press(Qt::Key_Down, Qt::AltModifier);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  chordsChangeNothing("open");
  Press(Qt::Key_Escape);
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(series.SelectedRowIndex(), 1);

  // A plain letter still steps the list: E12 to E24, and the tolerance follows.
  Press(Qt::Key_E, Qt::ShiftModifier, "E");
  EXPECT_EQ(series.SelectedRowText(), "E24");
  EXPECT_EQ(w->RPercent().Text(), "5");
  Press(Qt::Key_F, Qt::AltModifier, "f");
  EXPECT_NE(QApplication::activePopupWidget(), nullptr);
  Press(Qt::Key_Escape);
  Press(Qt::Key_Escape);
  EXPECT_EQ(series.SelectedRowText(), "E24");
}

// Characters of the third level type: X11 reports AltGr as a group switch.
TEST_F(KeyboardWindowTest, AltGrCharactersStillType) {
  PutCursor(w->KeyNameEF(56), "Key", 3);
  Press(Qt::Key_Q, Qt::GroupSwitchModifier, "@");
  Press(Qt::Key_M, Qt::GroupSwitchModifier, QString::fromUtf8("\xC2\xB5"));
  EXPECT_EQ(w->KeyNameEF(56).Text(), "Key@\xC2\xB5");
}

// Tab to "Find Resistor Values" or "Generate Code" and press Return: that
// button runs, not Check. In a text field Return still presses Check.
TEST_F(KeyboardWindowTest, ReturnPressesTheFocusedButtonAndCheckFromAField) {
  Type(w->ADResEF(), "10");
  Type(w->ADAccEF(), "2");
  Type(w->ADMaxImpEF(), "10k");
  ASSERT_FALSE(w->GenCodePB().Enabled());

  // Only the find enables "Generate Code" and writes the resistors.
  Focus(w->PushButton1());
  Press(Qt::Key_Return);
  EXPECT_EQ(w->HiSideREF(0).Text(), "10.0k");
  EXPECT_TRUE(w->GenCodePB().Enabled());
  ASSERT_EQ(w->WarningsST().Text(), "6 good keys and 0 keys with overlapping A/D ranges.");

  std::vector<std::string> prompts;
  const auto generate = [&] {
    tk::ScopedSaveFileDialogHandler dialog([&](const std::string& prompt, const std::string&) {
      prompts.push_back(prompt);
      return std::optional<std::filesystem::path>();
    });
    Focus(w->GenCodePB());
    Press(Qt::Key_Enter, Qt::KeypadModifier);
  };
  w->WarningsST().SetText("");
  generate();
  EXPECT_EQ(prompts, std::vector<std::string>{"File name and path of C code..."});
  EXPECT_EQ(w->WarningsST().Text(), "");  // Check did not run

  // In a field Return presses Check, which writes the summary; no other
  // button runs.
  PutCursor(w->ContactREF(), "5", 1);
  ASSERT_EQ(w->WarningsST().Text(), "");
  Press(Qt::Key_Return);
  EXPECT_EQ(w->WarningsST().Text(), "6 good keys and 0 keys with overlapping A/D ranges.");
  EXPECT_EQ(prompts.size(), 1u);
  // A chord presses nothing.
  w->WarningsST().SetText("");
  Press(Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(w->WarningsST().Text(), "");
}

}  // namespace
}  // namespace tanzo
