// The code generator's options window on the offscreen platform: what it
// shows at every opening, what each button and list writes into the
// calculator window, and the file generated with those choices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calculator_window/tanzo_wi.h"
#include "options_window/code_generator_wi.h"
#include "tests/support/test_files.h"
#include "tests/support/window_driver.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

struct Options {
  std::string keyword, delimiter, keycodeKeyword, keycodeDelimiter, op, returnType, readingType;
  friend bool operator==(const Options&, const Options&) = default;
};

Options OptionsOf(const TanzoWI& w) {
  return {w.ConstantKeyword,
          w.ConstantLineDelimiter,
          w.ConstantKeycodeKeyword,
          w.KeycodeConstantLineDelimiter,
          w.ConstantAssignmentOperator,
          w.KeyCodeReturnType,
          w.DataTypeFromAD};
}

void PrintTo(const Options& o, std::ostream* out) {
  *out << "[" << o.keyword << "|" << o.delimiter << "|" << o.keycodeKeyword << "|"
       << o.keycodeDelimiter << "|" << o.op << "|" << o.returnType << "|" << o.readingType << "]";
}

using test_support::Click;

class OptionsWindowTest : public test_support::WindowTest<TanzoWI, TanzoWIInstance> {
 protected:
  // Picks a row of the list, as choosing it from the drop-down does.
  static void Pick(tk::ComboBox& combo, int row) {
    QComboBox* box = combo.QtComboBox();
    box->setCurrentIndex(row);
  }
  // The choices as they show: which buttons are on, the two list texts.
  static std::vector<std::string> Shown(CodeGeneratorWI& o) {
    std::vector<std::string> shown;
    for (tk::RadioButton* radio :
         {&o.DefineRB(), &o.ConstantInt(), &o.ConstantUint8RB(), &o.ConstantUint8RB2(),
          &o.DefineRB1(), &o.ConstantInt1(), &o.ConstantUint8RB1()}) {
      if (radio->Value()) shown.push_back(radio->Name());
    }
    shown.push_back(o.ADTypeCB().Text());
    shown.push_back(o.KeyCodeReturnTypeCB().Text());
    return shown;
  }
};

const Options kOpened = {"  #define", "", "  #define", "", " ", "char", "int"};

TEST_F(OptionsWindowTest, TheCalculatorWindowOpensWithDefineForBothGroups) {
  EXPECT_EQ(OptionsOf(*w), kOpened);
}

TEST_F(OptionsWindowTest, EveryOpeningShowsTheOptionsInForceAndWritesNothing) {
  CodeGeneratorWI& first = CodeGeneratorWIInstance();
  EXPECT_EQ(first.Title(), "Code Generator Options");
  EXPECT_EQ(first.Width(), 600);
  EXPECT_EQ(first.Height(), 400);
  EXPECT_TRUE(first.Visible());
  // "int" is what Generate Code reads the A/D as until another type is chosen.
  EXPECT_EQ(Shown(first), (std::vector<std::string>{"DefineRB", "DefineRB1", "int", "char"}));
  EXPECT_EQ(first.ADTypeCB().SelectedRowIndex(), 2);
  EXPECT_EQ(OptionsOf(*w), kOpened);
  EXPECT_EQ(&CodeGeneratorWIInstance(), &first);  // one window at a time

  Click(first.ConstantUint8RB());
  Click(first.ConstantInt1());
  Pick(first.KeyCodeReturnTypeCB(), 1);
  Pick(first.ADTypeCB(), 5);
  const Options chosen = OptionsOf(*w);
  ASSERT_EQ(chosen, (Options{"  static const uint8", ";", "  static const char", ";", " = ",
                             "unsigned char", "uint16"}));
  first.Close();
  QApplication::processEvents();
  ASSERT_EQ(tk::FindImplicitWindow<CodeGeneratorWI>(), nullptr);

  CodeGeneratorWI& second = CodeGeneratorWIInstance();
  EXPECT_NE(&second, &first);
  EXPECT_EQ(Shown(second), (std::vector<std::string>{"ConstantUint8RB", "ConstantInt1", "uint16",
                                                     "unsigned char"}));
  EXPECT_EQ(OptionsOf(*w), chosen);

  // Each button of each group, and a type typed rather than picked, shows
  // again as chosen.
  const char* const limitButtons[] = {"DefineRB", "ConstantInt", "ConstantUint8RB",
                                      "ConstantUint8RB2"};
  const char* const keyCodeButtons[] = {"DefineRB1", "ConstantInt1", "ConstantUint8RB1"};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(limitButtons[n]);
    CodeGeneratorWI& before = CodeGeneratorWIInstance();
    Click(before.ControlAs<tk::RadioButton>(limitButtons[n]));
    Click(before.ControlAs<tk::RadioButton>(keyCodeButtons[n % 3]));
    QLineEdit* edit = before.ADTypeCB().QtComboBox()->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, " volatile unsigned short");
    before.Close();
    QApplication::processEvents();
    const Options set = OptionsOf(*w);
    CodeGeneratorWI& after = CodeGeneratorWIInstance();
    EXPECT_EQ(Shown(after),
              (std::vector<std::string>{limitButtons[n], keyCodeButtons[n % 3],
                                        " volatile unsigned short", "unsigned char"}));
    EXPECT_EQ(after.ADTypeCB().SelectedRowIndex(), -1);
    EXPECT_EQ(OptionsOf(*w), set);
  }
}

// Keywords no button writes (set by no choice of this window) turn no button
// on; an empty type shows empty.
TEST_F(OptionsWindowTest, OptionsNoButtonWritesShowNoButtonOn) {
  w->ConstantKeyword = "  register";
  w->ConstantKeycodeKeyword = "";
  w->DataTypeFromAD = "";
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  EXPECT_EQ(Shown(o), (std::vector<std::string>{"", "char"}));
  EXPECT_EQ(w->ConstantKeyword, "  register");
  EXPECT_EQ(w->DataTypeFromAD, "");
}

// With no calculator window open, the window shows what a new one starts
// with, and opening it builds none.
TEST_F(OptionsWindowTest, WithTheCalculatorClosedItShowsANewOnesOptions) {
  w->Close();
  QApplication::processEvents();
  ASSERT_EQ(tk::FindImplicitWindow<TanzoWI>(), nullptr);
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  EXPECT_EQ(Shown(o), (std::vector<std::string>{"DefineRB", "DefineRB1", "int", "char"}));
  EXPECT_EQ(tk::FindImplicitWindow<TanzoWI>(), nullptr);
}

TEST_F(OptionsWindowTest, EachButtonWritesItsGroupAndTheSharedOperator) {
  struct Case {
    const char* button;
    Options expected;
  } cases[] = {
      {"ConstantInt", {"  const unsigned int", ";", "  #define", "", " = ", "char", "int"}},
      {"ConstantUint8RB", {"  static const uint8", ";", "  #define", "", " = ", "char", "int"}},
      {"ConstantUint8RB2", {"  static const uint16", ";", "  #define", "", " = ", "char", "int"}},
      // The key codes' "#define" comes last: the shared operator is " " again.
      {"DefineRB1", {"  static const uint16", ";", "  #define", "", " ", "char", "int"}},
      {"ConstantInt1",
       {"  static const uint16", ";", "  static const char", ";", " = ", "char", "int"}},
      {"DefineRB", {"  #define", "", "  static const char", ";", " ", "char", "int"}},
      {"ConstantUint8RB1", {"  #define", "", "  static const uint8", ";", " = ", "char", "int"}},
      {"DefineRB1", {"  #define", "", "  #define", "", " ", "char", "int"}},
  };
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    tk::RadioButton& radio = o.ControlAs<tk::RadioButton>(c.button);
    Click(radio);
    EXPECT_TRUE(radio.Value());
    EXPECT_EQ(OptionsOf(*w), c.expected);
  }
  // The groups are independent choices.
  Click(o.ConstantInt());
  EXPECT_TRUE(o.ConstantInt().Value());
  EXPECT_FALSE(o.DefineRB().Value());
  EXPECT_TRUE(o.DefineRB1().Value());
}

TEST_F(OptionsWindowTest, ListsCopyTheirTextUnchanged) {
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  ASSERT_EQ(o.ADTypeCB().RowCount(), 7);
  const char* rows[] = {"char",  "unsigned char", "int",   "unsigned int",
                        "uint8", "uint16",        "uint24"};
  for (int row = 0; row < 7; ++row) EXPECT_EQ(o.ADTypeCB().RowText(row), rows[row]);
  Pick(o.KeyCodeReturnTypeCB(), 1);
  EXPECT_EQ(w->KeyCodeReturnType, "unsigned char");
  EXPECT_EQ(w->DataTypeFromAD, "int");
  Pick(o.ADTypeCB(), 6);
  EXPECT_EQ(w->DataTypeFromAD, "uint24");
  // Typed text, blanks and all.
  QLineEdit* edit = o.ADTypeCB().QtComboBox()->lineEdit();
  edit->selectAll();
  QTest::keyClicks(edit, " volatile unsigned short");
  EXPECT_EQ(w->DataTypeFromAD, " volatile unsigned short");
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(w->DataTypeFromAD, "");
  EXPECT_EQ(w->KeyCodeReturnType, "unsigned char");
}

// Keys come as the platform delivers them: to the window, which hands them to
// the control with the focus. An Alt or Meta chord types nothing into either
// list and leaves the type in force; AltGr characters and plain keys type.
TEST_F(OptionsWindowTest, AltAndMetaChordsTypeNothingIntoTheTypeLists) {
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  o.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&o));
  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QTest::sendKeyEvent(QTest::Press, o.windowHandle(), key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, o.windowHandle(), key, text, modifiers);
  };
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    const char* result;  // of "unsigned" with the cursor at its end
  } cases[] = {
      {"Alt+Q", Qt::Key_Q, Qt::AltModifier, "q", "unsigned"},
      {"Alt+Shift+Q", Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier, "Q", "unsigned"},
      {"Super+Q", Qt::Key_Q, Qt::MetaModifier, "q", "unsigned"},
      {"Alt+1", Qt::Key_1, Qt::AltModifier, "1", "unsigned"},
      {"Alt+Shift+1", Qt::Key_Exclam, Qt::AltModifier | Qt::ShiftModifier, "!", "unsigned"},
      {"Alt+X", Qt::Key_X, Qt::AltModifier, "x", "unsigned"},
      {"AltGr+Q", Qt::Key_Q, Qt::GroupSwitchModifier, "@", "unsigned@"},
      {"Space", Qt::Key_Space, {}, " ", "unsigned "},
  };
  struct List {
    tk::ComboBox& list;
    const std::string& inForce;
  } lists[] = {{o.ADTypeCB(), w->DataTypeFromAD}, {o.KeyCodeReturnTypeCB(), w->KeyCodeReturnType}};
  for (const List& l : lists) {
    l.list.SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), l.list.Widget());
    for (const Case& c : cases) {
      SCOPED_TRACE(l.list.Name() + ": " + c.what);
      QLineEdit* edit = l.list.QtComboBox()->lineEdit();
      edit->setText("unsigned");
      edit->end(false);
      press(c.key, c.modifiers, QString::fromUtf8(c.text));
      EXPECT_EQ(l.list.Text(), c.result);
      EXPECT_EQ(l.inForce, c.result);
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
  }
  // A chord without a character keeps its meaning: Alt+Down opens the list.
  press(Qt::Key_Down, Qt::AltModifier, {});
  EXPECT_NE(QApplication::activePopupWidget(), nullptr);
  press(Qt::Key_Escape, {}, {});
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(w->KeyCodeReturnType, "unsigned ");
}

// Picking the row already shown keeps the type in force; another row chooses
// its type.
TEST_F(OptionsWindowTest, PickingTheShownRowKeepsItAndAnotherChoosesIt) {
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  ASSERT_EQ(o.ADTypeCB().Text(), "int");
  emit o.ADTypeCB().QtComboBox()->activated(2);
  EXPECT_EQ(w->DataTypeFromAD, "int");
  Pick(o.ADTypeCB(), 0);
  EXPECT_EQ(w->DataTypeFromAD, "char");
  emit o.ADTypeCB().QtComboBox()->activated(0);
  EXPECT_EQ(w->DataTypeFromAD, "char");
}

TEST_F(OptionsWindowTest, OKOnlyCloses) {
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  Click(o.ConstantInt1());
  const Options chosen = OptionsOf(*w);
  QTest::mouseClick(o.PushButton1().QtPushButton(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(tk::FindImplicitWindow<CodeGeneratorWI>(), nullptr);
  EXPECT_EQ(OptionsOf(*w), chosen);
  EXPECT_EQ(&TanzoWIInstance(), w);
}

// Return on the focused "OK" presses it, as Space does; the window has no
// default button, so Return on a radio button presses nothing.
TEST_F(OptionsWindowTest, ReturnOnTheFocusedOKCloses) {
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  Click(o.ConstantUint8RB2());
  o.ConstantUint8RB2().SetFocus();
  QTest::keyClick(o.ConstantUint8RB2().QtRadioButton(), Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(tk::FindImplicitWindow<CodeGeneratorWI>(), &o);
  EXPECT_TRUE(o.ConstantUint8RB2().Value());
  o.PushButton1().SetFocus();
  QTest::keyClick(o.PushButton1().QtPushButton(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(tk::FindImplicitWindow<CodeGeneratorWI>(), nullptr);
  EXPECT_EQ(w->ConstantKeyword, "  static const uint16");
  // Opened again, it shows the choice.
  EXPECT_TRUE(CodeGeneratorWIInstance().ConstantUint8RB2().Value());
}

TEST_F(OptionsWindowTest, AChoiceWithTheCalculatorClosedGoesToANewOne) {
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  w->Close();
  QApplication::processEvents();
  ASSERT_EQ(tk::FindImplicitWindow<TanzoWI>(), nullptr);
  Click(o.ConstantUint8RB2());
  TanzoWI* fresh = tk::FindImplicitWindow<TanzoWI>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->ConstantKeyword, "  static const uint16");
  EXPECT_EQ(fresh->ConstantAssignmentOperator, " = ");
}

// The calculator window closes while the options window is open: the
// options window goes on showing the choices made, and whichever option is
// clicked next, the new calculator window it builds takes every choice shown,
// so that its Generate Code writes them.
TEST_F(OptionsWindowTest, ANewCalculatorWindowTakesEveryChoiceShown) {
  struct Case {
    const char* what;
    void (*choose)(CodeGeneratorWI&);
    Options expected;
    std::vector<std::string> shown;
    std::vector<const char*> lines;  // of the generated file
  } cases[] = {
      {"a key code button",
       [](CodeGeneratorWI& o) { Click(o.ConstantInt1()); },
       {"  static const uint16", ";", "  static const char", ";", " = ", "char", "unsigned int"},
       {"ConstantUint8RB2", "ConstantInt1", "unsigned int", "char"},
       {"\nchar DecodeKeys( unsigned int ADValue)\n",
        "\n    static const uint16  KeyPad_1_LoLimit  = 180;\n",
        "\n    static const char  KeyPad_1_KeyCode  = 1;\n"}},
      {"the key code return type",
       [](CodeGeneratorWI& o) { Pick(o.KeyCodeReturnTypeCB(), 1); },
       {"  static const uint16", ";", "  #define", "", " ", "unsigned char", "unsigned int"},
       {"ConstantUint8RB2", "DefineRB1", "unsigned int", "unsigned char"},
       {"\nunsigned char DecodeKeys( unsigned int ADValue)\n",
        "\n    static const uint16  KeyPad_1_LoLimit  = 180;\n",
        "\n    #define  KeyPad_1_KeyCode  1\n"}},
      {"another limit button",
       [](CodeGeneratorWI& o) { Click(o.ConstantInt()); },
       {"  const unsigned int", ";", "  #define", "", " = ", "char", "unsigned int"},
       {"ConstantInt", "DefineRB1", "unsigned int", "char"},
       {"\nchar DecodeKeys( unsigned int ADValue)\n",
        "\n    const unsigned int  KeyPad_1_LoLimit  = 180;\n",
        "\n    #define  KeyPad_1_KeyCode  1\n"}},
      {"a reading type typed",
       [](CodeGeneratorWI& o) {
         QLineEdit* edit = o.ADTypeCB().QtComboBox()->lineEdit();
         edit->selectAll();
         QTest::keyClicks(edit, "uint16");
       },
       {"  static const uint16", ";", "  #define", "", " ", "char", "uint16"},
       {"ConstantUint8RB2", "DefineRB1", "uint16", "char"},
       {"\nchar DecodeKeys( uint16 ADValue)\n",
        "\n    static const uint16  KeyPad_1_LoLimit  = 180;\n",
        "\n    #define  KeyPad_1_KeyCode  1\n"}},
  };
  test_support::TempDir dir{"tanzo_options_carried_"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The choices made and confirmed with OK; the window opened again.
    TanzoWI& first = TanzoWIInstance();
    {
      CodeGeneratorWI& o = CodeGeneratorWIInstance();
      Click(o.ConstantUint8RB2());
      Pick(o.ADTypeCB(), 3);
      Click(o.PushButton1());
      QApplication::processEvents();
    }
    ASSERT_EQ(tk::FindImplicitWindow<CodeGeneratorWI>(), nullptr);
    CodeGeneratorWI& o = CodeGeneratorWIInstance();
    const std::vector<std::string> chosen = {"ConstantUint8RB2", "DefineRB1", "unsigned int",
                                             "char"};
    ASSERT_EQ(Shown(o), chosen);
    first.Close();
    QApplication::processEvents();
    ASSERT_EQ(tk::FindImplicitWindow<TanzoWI>(), nullptr);
    EXPECT_EQ(Shown(o), chosen);

    c.choose(o);
    TanzoWI* fresh = tk::FindImplicitWindow<TanzoWI>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Shown(o), c.shown);
    EXPECT_EQ(OptionsOf(*fresh), c.expected);

    // The new window's file is written with what the options window shows.
    test_support::Type(fresh->ADResEF(), "10");
    test_support::Type(fresh->ADAccEF(), "2");
    test_support::Type(fresh->ADMaxImpEF(), "10k");
    Click(fresh->PushButton1());
    ASSERT_TRUE(fresh->GenCodePB().Enabled());
    const std::filesystem::path file = dir.path() / "keys.c";
    {
      tk::ScopedSaveFileDialogHandler dialog([&](const std::string&, const std::string&) {
        return std::optional<std::filesystem::path>(file);
      });
      Click(fresh->GenCodePB());
    }
    const std::string text = test_support::ReadFile(file);
    for (const char* line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line;
    tk::CloseAllWindowsNow();
  }
}

TEST_F(OptionsWindowTest, ControlsStandWhereTheFormPutsThem) {
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  const std::vector<std::string> names = CodeGeneratorWIControlNames();
  ASSERT_EQ(names.size(), 14u);
  std::vector<std::string> created;
  for (tk::Control* c : o.Controls()) created.push_back(c->Name());
  EXPECT_EQ(created, names);
  EXPECT_EQ(o.ConstantUint8RB().Container(), &o.ConstantsGB());
  EXPECT_EQ(o.ConstantUint8RB1().Container(), &o.ConstantsKeyCodeG1());
  EXPECT_EQ(o.ADTypeCB().Container(), nullptr);
  EXPECT_EQ(o.ConstantInt().Top(), 69);
  EXPECT_EQ(o.ConstantInt().Left(), 31);
  EXPECT_EQ(o.PushButton1().Caption(), "OK");
  EXPECT_FALSE(o.PushButton1().Default());
  EXPECT_EQ(o.StaticText2().Text(), "Key code return type");
  EXPECT_EQ(o.StaticText2().TextAlignment(), tk::kAlignRight);
  EXPECT_EQ(o.ConstantsGB().Caption(), "Constant options for AD values");
  EXPECT_EQ(o.ConstantsKeyCodeG1().Caption(), "Constant options for key codes");
  EXPECT_FALSE(o.ADTypeCB().AllowAutoComplete());
  EXPECT_EQ(o.ADTypeCB().InitialValue().size(), 61u);
  // Each handler is attached to its own control.
  EXPECT_EQ(
      o.ADTypeCB().AttachedHandlers(),
      (std::vector<std::pair<tk::Event, std::string>>{{tk::Event::Change, "ADTypeCB_Change"}}));
  EXPECT_EQ(
      o.DefineRB1().AttachedHandlers(),
      (std::vector<std::pair<tk::Event, std::string>>{{tk::Event::Action, "DefineRB1_Action"}}));
  EXPECT_TRUE(CodeGeneratorWI::IsEventImplemented("layout"));
  EXPECT_TRUE(CodeGeneratorWI::IsEventImplemented("CreateControls"));
  EXPECT_FALSE(CodeGeneratorWI::IsEventImplemented("Open"));
  EXPECT_EQ(o.ConstantAssignmentOperator, "\"unassigned\"");
}

// The choices made in the window reach the generated file.
TEST_F(OptionsWindowTest, TheFileUsesTheChoicesMade) {
  namespace fs = std::filesystem;
  for (auto [field, text] :
       {std::pair{&w->ADResEF(), "10"}, {&w->ADAccEF(), "2"}, {&w->ADMaxImpEF(), "10k"}}) {
    field->QtLineEdit()->selectAll();
    QTest::keyClicks(field->QtLineEdit(), text);
  }
  QTest::mouseClick(w->PushButton1().QtPushButton(), Qt::LeftButton);
  ASSERT_TRUE(w->GenCodePB().Enabled());

  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  // Declared limits, then "#define" key codes chosen last (which sets the
  // shared operator to " "), types from the lists.
  Click(o.ConstantInt());
  Click(o.DefineRB1());
  Pick(o.ADTypeCB(), 3);
  Pick(o.KeyCodeReturnTypeCB(), 1);

  const fs::path file =
      fs::temp_directory_path() / ("tanzo_options_" + std::to_string(::getpid()) + ".c");
  {
    tk::ScopedSaveFileDialogHandler dialog(
        [&](const std::string&, const std::string&) { return std::optional<fs::path>(file); });
    QTest::mouseClick(w->GenCodePB().QtPushButton(), Qt::LeftButton);
  }
  const std::string c = test_support::ReadFile(file);
  fs::remove(file);
  for (const char* line :
       {"\nunsigned char DecodeKeys( unsigned int ADValue)\n",
        "\n    const unsigned int  KeyPad_1_LoLimit  = 180;\n",
        "\n    #define  KeyPad_1_KeyCode  1\n",
        "\n    const unsigned int  KeyThreshold  =  5;    /* if", "\n    #define  KeyNONE   127\n",
        "\nstatic unsigned char LastKeyCode = 127;  /* If", "\nunsigned char KeyCode;\n"}) {
    EXPECT_NE(c.find(line), std::string::npos) << line;
  }
}

// The reading type is judged against the A/D converter the fields describe,
// and a top limit at the type's largest value gives a file that gcc and clang
// take without a warning.
class ReadingTypeTest : public OptionsWindowTest {
 protected:
  ReadingTypeTest() { messagesExpected = true; }

  // The default keypad with a 10-bit A/D, found in E96.
  void FindDefaultDesign() {
    test_support::Type(w->ADResEF(), "10");
    test_support::Type(w->ADAccEF(), "2");
    test_support::Type(w->ADMaxImpEF(), "10k");
    Click(w->PushButton1());
    ASSERT_TRUE(w->GenCodePB().Enabled());
    ASSERT_TRUE(messages.empty()) << messages.front();
  }

  // Clicks "Generate Code"; returns the saved text, or nothing when no save
  // dialog was shown.
  std::optional<std::string> Generate() {
    const std::filesystem::path file = dir.path() / "keys.c";
    std::filesystem::remove(file);
    bool asked = false;
    tk::ScopedSaveFileDialogHandler dialog([&](const std::string&, const std::string&) {
      asked = true;
      return std::optional<std::filesystem::path>(file);
    });
    Click(w->GenCodePB());
    if (!asked) return std::nullopt;
    return test_support::ReadFile(file);
  }

  test_support::TempDir dir{"tanzo_reading_type_"};
};

TEST_F(ReadingTypeTest, ATypeNarrowerThanTheConverterIsRefused) {
  FindDefaultDesign();
  // A pull-up of 100k puts every key of the 10-bit design below count 128,
  // but with no key pressed the converter reads 1023, which a char cannot
  // carry: the decoder would see -1 and return the bottom key.
  test_support::Type(w->HiSideREF(0), "100k");
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  Pick(o.ADTypeCB(), 1);  // "unsigned char"
  Pick(o.ADTypeCB(), 0);  // "char"
  ASSERT_EQ(w->DataTypeFromAD, "char");
  EXPECT_EQ(Generate(), std::nullopt);
  EXPECT_EQ(messages, std::vector<std::string>{
                          "The data type from A/D \"char\" holds counts only up to 255, but the "
                          "10-bit A/D converter gives readings up to 1023. Choose a wider type in "
                          "File > Preferences..., then generate again."});
  // The design itself makes a decoder, its top limit 106: with a type that
  // holds 1023 it is written.
  messages.clear();
  Pick(o.ADTypeCB(), 5);  // "uint16"
  const auto text = Generate();
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("KeyPad_5_HiLimit  106\n"), std::string::npos) << *text;
  EXPECT_TRUE(messages.empty());
}

TEST_F(ReadingTypeTest, ATopLimitAtTheTypesLargestValueCompilesWithoutWarnings) {
  FindDefaultDesign();
  // An 8-bit converter; the upper two keys of column 1 removed, and column 1
  // left open: its bottom key reads full scale, 254 to 255.
  test_support::Type(w->ADResEF(), "8");
  for (int64_t i : {49, 41}) QTest::mouseClick(w->KeyCA(i).Widget(), Qt::RightButton);
  test_support::Type(w->HiSideREF(1), "0");
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  Pick(o.ADTypeCB(), 4);  // "uint8"
  const auto text = Generate();
  ASSERT_TRUE(text.has_value()) << (messages.empty() ? "" : messages.front());
  EXPECT_NE(text->find("    #define  KeyPad_3_HiLimit  255\n"), std::string::npos) << *text;
  EXPECT_NE(text->find("  /* No range test: no uint8 reading lies above KeyPad_3_HiLimit */\n"),
            std::string::npos);
  const std::filesystem::path source = dir.path() / "main.c";
  std::ofstream(source) << "typedef unsigned char uint8;\n#include \"keys.c\"\n"
                           "int main(void) { return DecodeKeys(255) == 127 ? 0 : 1; }\n";
  for (const char* compiler : {"gcc", "clang"}) {
    for (const char* standard : {"-std=c99", "-std=c89 -pedantic"}) {
      const std::string command = "cd '" + dir.path().string() + "' && " + compiler + " " +
                                  standard + " -Wall -Wextra -Werror -fsyntax-only main.c";
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
  }
  // A plain char holds 255 where it is unsigned: the file is written, and
  // checks it at compile time. Where char is signed (gcc on this machine)
  // the build stops with the check's message; made unsigned, it compiles
  // without a warning and decodes full scale as no key.
  Pick(o.ADTypeCB(), 0);  // "char"
  messages.clear();
  const auto charText = Generate();
  ASSERT_TRUE(charText.has_value()) << (messages.empty() ? "" : messages.front());
  EXPECT_NE(charText->find("#include <limits.h>\n#if CHAR_MAX < 255\n#error \"Data type from "
                           "A/D: char cannot hold the readings up to 255 of the 8-bit A/D "
                           "converter with this compiler. Choose unsigned char (or another type "
                           "that holds them) in File > Preferences..., then generate again.\"\n"
                           "#endif\nchar DecodeKeys( char ADValue)\n"),
            std::string::npos)
      << *charText;
  for (const char* compiler : {"gcc", "clang"}) {
    const std::string build = "cd '" + dir.path().string() + "' && " + compiler +
                              " -std=c99 -Wall -Wextra -Werror -fsyntax-only main.c";
    const test_support::CommandResult signedChar = test_support::RunCommand(build);
    EXPECT_NE(signedChar.status, 0);
    EXPECT_NE(signedChar.output.find("char cannot hold the readings up to 255"), std::string::npos)
        << signedChar.output;
    const std::string run = "cd '" + dir.path().string() + "' && " + compiler +
                            " -std=c99 -funsigned-char -Wall -Wextra -Werror main.c -o decoder" +
                            " && ./decoder";
    EXPECT_EQ(std::system(run.c_str()), 0) << run;
  }
  EXPECT_TRUE(messages.empty());
}

// A type typed into the list with a word C allows once written twice is
// refused before the save dialog, naming the list and the text; a storage
// class typed after the type is written first, and the file compiles without
// a warning.
TEST_F(ReadingTypeTest, TypedStorageClassAndQualifiersGiveCleanC) {
  FindDefaultDesign();
  QLineEdit* edit = CodeGeneratorWIInstance().ADTypeCB().QtComboBox()->lineEdit();
  edit->selectAll();
  QTest::keyClicks(edit, "register register int");
  ASSERT_EQ(w->DataTypeFromAD, "register register int");
  EXPECT_EQ(Generate(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "keys.c"));
  EXPECT_EQ(messages, std::vector<std::string>{
                          "The data type from A/D \"register register int\" cannot be used: "
                          "\"register\" may be written only once. Choose a type in File > "
                          "Preferences..., then generate again."});
  messages.clear();
  edit->selectAll();
  QTest::keyClicks(edit, "unsigned const register int");
  const auto text = Generate();
  ASSERT_TRUE(text.has_value()) << (messages.empty() ? "" : messages.front());
  EXPECT_NE(text->find("\nchar DecodeKeys( register unsigned const int ADValue)\n"),
            std::string::npos)
      << *text;
  for (const char* compiler : {"gcc", "clang"}) {
    for (const char* standard : {"-std=c99", "-std=c89 -pedantic"}) {
      const std::string command = "cd '" + dir.path().string() + "' && " + compiler + " " +
                                  standard + " -Wall -Wextra -Werror -fsyntax-only keys.c";
      const test_support::CommandResult built = test_support::RunCommand(command);
      EXPECT_EQ(built.status, 0) << command << "\n" << built.output;
    }
  }
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace tanzo
