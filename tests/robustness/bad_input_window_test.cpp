// Every kind of bad value a person can type or paste, in every input field
// of the calculator window, followed by everything that reads the fields:
// Check, Find Resistor Values, Generate Code, left and right clicks on keys.
// After every step the window is in a defined state: no handler raised, no
// "NaN" or "INF" in what the program wrote, no overflowed number (a count
// beyond a 32-bit converter's, a voltage of hundreds of digits), resistor
// fields that hold value texts or nothing, and a clear message in the warning
// label wherever the inputs are refused: Check, the key readout and Generate
// Code refuse a design's unusable numbers with the same message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "calculator_window/design_fields.h"
#include "calculator_window/tanzo_wi.h"
#include "codegen/c_text.h"
#include "solver/input_check.h"
#include "solver/resistor_search.h"
#include "solver/value_text.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

namespace fs = std::filesystem;

// The bad values. A value with a line break is pasted: typing cannot put one
// into a one-line field.
struct BadValue {
  const char* what;
  std::string text;
};
const BadValue kBadValues[] = {
    {"empty", ""},
    {"blank", " "},
    {"zero", "0"},
    {"minus one", "-1"},
    {"huge", "1e30"},
    {"beyond a double", "1e400"},
    {"letters", "abc"},
    {"letter inside", "4k7"},
    {"micro sign alone", "\xC2\xB5"},
    {"200 digits", std::string(200, '9')},
    {"Unicode", "\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87 \xE9\x8D\xB5 \xE2\x9C\x93 \xCE\xA9"},
    {"pasted line break", "4.7k\n10"},
    {"inf", "inf"},
    {"nan", "nan"},
    // Near the double's limits: sums and products of a band would overflow.
    {"near the largest double", "1e308"},
    {"near the lowest double", "-1e308"},
    // A drift of 1500 % as a temperature coefficient, 1 MV as Vref.
    {"a million", "1e6"},
    // Just beyond the resolutions Find takes, and a 64-bit converter.
    {"33", "33"},
    {"64", "64"},
};

// Test names and failures name the value by what it is.
void PrintTo(const BadValue& value, std::ostream* out) { *out << value.what; }

// An input field of the window.
struct Field {
  const char* name;
  std::function<tk::TextField&(TanzoWI&)> get;
};
std::vector<Field> InputFields() {
  return {
      {"ContactREF", [](TanzoWI& w) -> tk::TextField& { return w.ContactREF(); }},
      {"NumColEF", [](TanzoWI& w) -> tk::TextField& { return w.NumColEF(); }},
      {"NumRowEF", [](TanzoWI& w) -> tk::TextField& { return w.NumRowEF(); }},
      {"EVoltageEF", [](TanzoWI& w) -> tk::TextField& { return w.EVoltageEF(); }},
      {"ADResEF", [](TanzoWI& w) -> tk::TextField& { return w.ADResEF(); }},
      {"ADAccEF", [](TanzoWI& w) -> tk::TextField& { return w.ADAccEF(); }},
      {"ADMaxImpEF", [](TanzoWI& w) -> tk::TextField& { return w.ADMaxImpEF(); }},
      {"RPercent", [](TanzoWI& w) -> tk::TextField& { return w.RPercent(); }},
      {"TempMaxEF", [](TanzoWI& w) -> tk::TextField& { return w.TempMaxEF(); }},
      {"TempMinEF", [](TanzoWI& w) -> tk::TextField& { return w.TempMinEF(); }},
      {"RTempCoEF", [](TanzoWI& w) -> tk::TextField& { return w.RTempCoEF(); }},
      {"HiSideREF(0)", [](TanzoWI& w) -> tk::TextField& { return w.HiSideREF(0); }},
      {"HiSideREF(1)", [](TanzoWI& w) -> tk::TextField& { return w.HiSideREF(1); }},
      {"LoSideREF(0)", [](TanzoWI& w) -> tk::TextField& { return w.LoSideREF(0); }},
      {"LoSideREF(1)", [](TanzoWI& w) -> tk::TextField& { return w.LoSideREF(1); }},
      // Resistors beyond the keys, which no key's sum reaches.
      {"HiSideREF(7)", [](TanzoWI& w) -> tk::TextField& { return w.HiSideREF(7); }},
      {"LoSideREF(6)", [](TanzoWI& w) -> tk::TextField& { return w.LoSideREF(6); }},
      {"KeyNameEF(56)", [](TanzoWI& w) -> tk::TextField& { return w.KeyNameEF(56); }},
      {"KeyNameEF(41)", [](TanzoWI& w) -> tk::TextField& { return w.KeyNameEF(41); }},
  };
}

// A word "nan" or "inf" ("NaN", "-INF", ...) in a text the program wrote.
bool ShowsNanOrInfinity(const std::string& text) {
  static const QRegularExpression pattern("(^|[^A-Za-z])(nan|inf|infinity)($|[^A-Za-z])",
                                          QRegularExpression::CaseInsensitiveOption);
  return pattern.match(QString::fromStdString(text)).hasMatch();
}

// Whether the text holds a run of more than 24 digits: no count of a 32-bit
// converter, and no voltage of a design with Vref up to 1000 V and resistors
// up to 1e30 ohm, needs that many; an overflowed number does.
bool ShowsOverflowedNumber(const std::string& text) {
  static const QRegularExpression pattern("[0-9]{25}");
  return pattern.match(QString::fromStdString(text)).hasMatch();
}

// What a resistor field may show: nothing, the blank it opens with, or a
// value text that reads back as a positive resistance ("6.65k", "0.047",
// "1.00e30" beyond the prefixes).
bool IsResistorText(const std::string& text) {
  if (text.empty() || text == " ") return true;
  static const QRegularExpression pattern("^[0-9]+(\\.[0-9]+)?([kMGTPE]|e-?[0-9]+)?$");
  if (!pattern.match(QString::fromStdString(text)).hasMatch()) return false;
  const double value = Human2Double(text);
  return std::isfinite(value) && value > 0;
}

class BadInputWindowTest : public ::testing::TestWithParam<BadValue> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tanzo_bad_input_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    tk::CloseAllWindowsNow();
    fs::remove_all(dir);
  }

  // A fresh window with the working design found: the default keypad, a
  // 10-bit A/D of accuracy 2 and 10k input impedance.
  void OpenWorkingDesign() {
    tk::CloseAllWindowsNow();
    w = &TanzoWIInstance();
    Type(w->ADResEF(), "10");
    Type(w->ADAccEF(), "2");
    Type(w->ADMaxImpEF(), "10k");
    Click(w->PushButton1());
    ASSERT_EQ(w->HiSideREF(1).Text(), "6.65k");
    ASSERT_TRUE(w->GenCodePB().Enabled());
  }

  // Replaces the field's text as a person does: select all, then type it,
  // or paste it when it holds a line break.
  void Type(tk::TextField& field, const std::string& text) {
    QLineEdit* edit = field.QtLineEdit();
    edit->setFocus();
    edit->selectAll();
    if (text.empty()) {
      QTest::keyClick(edit, Qt::Key_Backspace);
    } else if (text.find('\n') != std::string::npos) {
      QGuiApplication::clipboard()->setText(QString::fromStdString(text));
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
      // One key press per character, carrying the character (QTest's own
      // keyClicks knows only Latin-1 keys).
      const QString typed = QString::fromStdString(text);
      for (qsizetype k = 0; k < typed.size(); ++k) {
        const qsizetype width = typed[k].isHighSurrogate() && k + 1 < typed.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, typed.mid(k, width),
                            Qt::NoModifier);
        k += width - 1;
      }
    }
    ASSERT_EQ(field.Text(), text);
  }
  void Click(tk::PushButton& button) { QTest::mouseClick(button.QtPushButton(), Qt::LeftButton); }
  void ClickKey(int64_t index, Qt::MouseButton button) {
    QTest::mouseClick(w->KeyCA(index).Widget(), button);
  }

  // Every text field and label the program writes.
  std::vector<std::pair<std::string, std::string>> ProgramTexts(const tk::TextField* typed) {
    std::vector<std::pair<std::string, std::string>> texts;
    auto add = [&](const std::string& name, tk::TextField& field) {
      if (&field != typed) texts.emplace_back(name, field.Text());
    };
    for (int64_t i = 0; i < 8; ++i) add("HiSideREF(" + std::to_string(i) + ")", w->HiSideREF(i));
    for (int64_t i = 0; i < 7; ++i) add("LoSideREF(" + std::to_string(i) + ")", w->LoSideREF(i));
    for (int64_t i = 0; i < 64; ++i) add("KeyNameEF(" + std::to_string(i) + ")", w->KeyNameEF(i));
    add("ADOutputVoltageEF", w->ADOutputVoltageEF());
    add("ADCntMinEF", w->ADCntMinEF());
    add("ADCntMaxEF", w->ADCntMaxEF());
    add("DeltaEF", w->DeltaEF());
    add("RPercent", w->RPercent());
    texts.emplace_back("WarningsST", w->WarningsST().Text());
    texts.emplace_back("WorstST", w->WorstST().Text());
    return texts;
  }

  // The state every step must leave. The typed field shows what was typed;
  // after a find it is a resistor field like the others again.
  void ExpectDefinedState(const std::string& step, const tk::TextField* typed,
                          bool rewritten = false) {
    SCOPED_TRACE(step);
    // What the event loop would deliver next (repaints, layout) is delivered
    // now, so that drawing the window with these texts is covered too.
    QCoreApplication::processEvents();
    for (const std::string& message : messages) {
      EXPECT_EQ(message.rfind("An error occurred", 0), std::string::npos) << message;
    }
    for (const auto& [name, text] : ProgramTexts(typed)) {
      EXPECT_FALSE(ShowsNanOrInfinity(text)) << name << " shows \"" << text << "\"";
      EXPECT_FALSE(ShowsOverflowedNumber(text)) << name << " shows \"" << text << "\"";
    }
    // The counts are those of a converter of at most 32 bits.
    for (const tk::TextField* count : {&w->ADCntMinEF(), &w->ADCntMaxEF()}) {
      if (count == typed || count->Text().empty()) continue;
      const bool hex = w->ADHexCB().Value();
      EXPECT_LE(std::stoull(count->Text(), nullptr, hex ? 16 : 10), 4294967295ull) << count->Text();
    }
    for (int64_t i = 0; i < 8; ++i) {
      tk::TextField& field = w->HiSideREF(i);
      if (&field == typed && !rewritten) continue;
      EXPECT_TRUE(IsResistorText(field.Text())) << "HiSideREF(" << i << "): " << field.Text();
    }
    for (int64_t i = 0; i < 7; ++i) {
      tk::TextField& field = w->LoSideREF(i);
      if (&field == typed && !rewritten) continue;
      EXPECT_TRUE(IsResistorText(field.Text())) << "LoSideREF(" << i << "): " << field.Text();
    }
  }

  // Generate Code with the save dialog answering a file in the test's folder:
  // a file is written, or the message box says why not.
  // The refusal the design's numbers get, as the fields show them now.
  std::optional<std::string> Refusal() const {
    return DesignRefusal(ReadLadder(*w), ReadDesignParameters(*w));
  }

  void GenerateCode(const tk::TextField* typed) {
    const std::optional<std::string> refusal = Refusal();
    const fs::path file = dir / "keys.c";
    fs::remove(file);
    messages.clear();
    bool asked = false;
    {
      tk::ScopedSaveFileDialogHandler dialog([&](const std::string&, const std::string&) {
        asked = true;
        return std::optional<fs::path>(file);
      });
      Click(w->GenCodePB());
    }
    ExpectDefinedState("Generate Code", typed);
    if (asked) {
      EXPECT_TRUE(messages.empty()) << messages.front();
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_NE(text.str().find("DecodeKeys("), std::string::npos) << "no decoder written";
    } else {
      // Refused before the dialog, with a reason.
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_FALSE(messages.front().empty());
    }
    if (refusal) {
      EXPECT_FALSE(asked) << "a decoder written for refused numbers";
      if (!messages.empty()) {
        EXPECT_EQ(messages.front(), *refusal);
      }
    }
    messages.clear();
  }

  void RunEverythingOn(const Field& field) {
    tk::TextField& typed = field.get(*w);
    Type(typed, GetParam().text);
    ExpectDefinedState("typing", &typed);
    if (!w->PushButton1().Enabled()) {
      EXPECT_EQ(w->WarningsST().Text(), kInputCheckMessage) << "refused without a message";
    }

    // Generate Code straight away, on the keys the last find marked.
    GenerateCode(&typed);

    const std::optional<std::string> refusal = Refusal();
    Click(w->CheckPB());
    ExpectDefinedState("Check", &typed);
    if (refusal) {
      EXPECT_EQ(w->WarningsST().Text(), *refusal);
    } else {
      EXPECT_NE(w->WarningsST().Text().find("good keys and"), std::string::npos);
    }

    if (w->PushButton1().Enabled()) {
      Click(w->PushButton1());
      // The find rewrites every resistor field, the typed one included.
      ExpectDefinedState("Find Resistor Values", &typed, /*rewritten=*/true);
      EXPECT_FALSE(w->WarningsST().Text().empty()) << "a find without a summary or a reason";

      // The tapered search on the same inputs, which shows the busy cursor
      // while it runs and must always put it back.
      QRadioButton* enhanced = w->MaxDistRB().QtRadioButton();
      QTest::mouseClick(enhanced, Qt::LeftButton, {}, QPoint(8, enhanced->height() / 2));
      EXPECT_TRUE(w->MaxDistRB().Value());
      if (w->PushButton1().Enabled()) {
        Click(w->PushButton1());
        ExpectDefinedState("Find Resistor Values with the tapered search", &typed, true);
        EXPECT_FALSE(w->WarningsST().Text().empty());
        EXPECT_EQ(w->PushButton1().MouseCursor(), tk::Cursor::Standard);
      }
    }

    GenerateCode(&typed);

    for (int64_t key : {56, 41, 0}) {
      const std::optional<std::string> refused = Refusal();
      ClickKey(key, Qt::LeftButton);
      ExpectDefinedState("left click on key " + std::to_string(key), &typed);
      if (!w->PushButton1().Enabled()) {
        EXPECT_EQ(w->WarningsST().Text(), kInputCheckMessage);
      } else if (refused) {
        EXPECT_EQ(w->WarningsST().Text(), *refused);
        EXPECT_EQ(w->ADOutputVoltageEF().Text(), "");
        EXPECT_EQ(w->ADCntMaxEF().Text(), "");
      }
    }
    for (int64_t key : {0, 0, 56, 56}) {
      ClickKey(key, Qt::RightButton);
      ExpectDefinedState("right click on key " + std::to_string(key), &typed);
    }
    ClickKey(56, Qt::LeftButton);
    ExpectDefinedState("left click after the toggles", &typed);
  }

  TanzoWI* w = nullptr;
  fs::path dir;
  std::vector<std::string> messages;
  tk::ScopedMessageBoxHandler box{[this](const std::string& text) { messages.push_back(text); }};
  // Keys the last find marked are left out of the decoder: generate for the
  // others.
  tk::ScopedQuestionBoxHandler question{[](const std::string&) { return true; }};
};

TEST_P(BadInputWindowTest, EveryFieldHoldsAndEveryActionEndsDefined) {
  for (const Field& field : InputFields()) {
    SCOPED_TRACE(field.name);
    OpenWorkingDesign();
    RunEverythingOn(field);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, BadInputWindowTest, ::testing::ValuesIn(kBadValues),
                         [](const ::testing::TestParamInfo<BadValue>& info) {
                           std::string name;
                           for (char c : std::string(info.param.what)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace tanzo
