// The solver's handlers through the real calculator window on the offscreen
// platform: inputs are typed into their fields, buttons and radio buttons are
// clicked, keys are added with a contextual click.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "solver/design_check.h"
#include "solver/input_check.h"
#include "solver/resistor_search.h"
#include "solver/value_text.h"
#include "tests/support/window_defaults.h"
#include "tests/support/window_driver.h"
#include "toolkit/dialogs.h"
#include "toolkit/text_number.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

using test_support::Click;
using test_support::MouseClick;
using test_support::Type;

constexpr tk::Color kBlack = tk::Color::Rgb(0, 0, 0);
constexpr tk::Color kStale = tk::Color::Rgb(0x99, 0x99, 0x99);

class SolverWindowTest : public test_support::WindowTest<TanzoWI, TanzoWIInstance> {
 protected:
  void Find() { Click(w->PushButton1()); }
  void Check() { Click(w->CheckPB()); }
  void ChooseEnhanced() {
    Click(w->MaxDistRB());
    ASSERT_TRUE(w->MaxDistRB().Value());
  }
  void RightClick(int64_t i) { MouseClick(w->KeyCA(i), Qt::RightButton); }

  // The A/D fields of the worked examples.
  void EnterADFields(const std::string& accuracy = "2") {
    Type(w->ADResEF(), "10");
    Type(w->ADAccEF(), accuracy);
    Type(w->ADMaxImpEF(), "10k");
  }

  std::vector<std::string> HiTexts() const {
    std::vector<std::string> texts;
    for (int64_t i = 0; i < 8; ++i) texts.push_back(w->HiSideREF(i).Text());
    return texts;
  }
  std::vector<std::string> LoTexts() const {
    std::vector<std::string> texts;
    for (int64_t i = 0; i < 7; ++i) texts.push_back(w->LoSideREF(i).Text());
    return texts;
  }
  std::set<int64_t> Showing(const tk::PictureRef& picture) const {
    std::set<int64_t> shown;
    for (int64_t i = 0; i < 64; ++i) {
      if (w->KeyCA(i).Backdrop() == picture) shown.insert(i);
    }
    return shown;
  }
  // Whether every column and row resistor field has this text colour.
  bool ResistorColourIs(tk::Color colour) const {
    for (int64_t i = 1; i < 8; ++i) {
      if (w->HiSideREF(i).TextColor() != colour) return false;
    }
    for (int64_t i = 0; i < 7; ++i) {
      if (w->LoSideREF(i).TextColor() != colour) return false;
    }
    return true;
  }
};

// --- find ------------------------------------------------------------------------

TEST_F(SolverWindowTest, FindOnTheDefaultKeypad) {
  EXPECT_FALSE(w->PushButton1().Enabled());
  EXPECT_FALSE(w->GenCodePB().Enabled());
  EnterADFields();
  ASSERT_TRUE(w->PushButton1().Enabled());
  w->NoKeysPressed = false;
  w->DeltaEF().SetText("17");
  Find();
  EXPECT_EQ(HiTexts(), (std::vector<std::string>{"10.0k", "6.65k", "", "", "", "", "", ""}));
  EXPECT_EQ(LoTexts(), (std::vector<std::string>{"2.21k", "2.21k", "", "", "", "", ""}));
  EXPECT_EQ(w->WarningsST().Text(), "6 good keys and 0 keys with overlapping A/D ranges.");
  EXPECT_EQ(Showing(KeySwitch()), (std::set<int64_t>{40, 41, 48, 49, 56, 57}));
  EXPECT_TRUE(ResistorColourIs(kBlack));
  EXPECT_TRUE(w->GenCodePB().Enabled());
  EXPECT_EQ(w->DeltaEF().Text(), "");
  EXPECT_TRUE(w->NoKeysPressed);
  EXPECT_EQ(w->WorstST().Text(), tk::Str(w->WorstKeyIndex));
  EXPECT_EQ(w->PushButton1().MouseCursor(), tk::Cursor::Standard);
  // The value-text tables are those every find installs.
  EXPECT_EQ(w->DecadeDelta, StandardDecadeDelta());
  EXPECT_EQ(w->SuffixTxt, StandardSuffixTxt());
  // The check's last key in ladder order: 6.65k + 2 x 2.21k.
  EXPECT_DOUBLE_EQ(w->PullDownSum, 6650 + 2 * 2210);
}

TEST_F(SolverWindowTest, FindInE12WritesTwoDigits) {
  EnterADFields();
  w->SeriesPU().SetSelectedRowIndex(1);
  EXPECT_EQ(w->RPercent().Text(), "10");
  Find();
  EXPECT_EQ(HiTexts(), (std::vector<std::string>{"10k", "6.8k", "", "", "", "", "", ""}));
  EXPECT_EQ(LoTexts(), (std::vector<std::string>{"2.2k", "2.2k", "", "", "", "", ""}));
}

TEST_F(SolverWindowTest, FindReplacesOldValuesBeyondTheKeypad) {
  EnterADFields();
  w->HiSideREF(5).SetText("1k");
  w->LoSideREF(6).SetText("1k");
  Find();
  EXPECT_EQ(w->HiSideREF(5).Text(), "");
  EXPECT_EQ(w->LoSideREF(6).Text(), "");
}

TEST_F(SolverWindowTest, EnhancedSearchWritesATaperedLadderAsTheSolverChoseIt) {
  Type(w->NumColEF(), "4");
  Type(w->NumRowEF(), "4");
  EnterADFields();
  ChooseEnhanced();
  EXPECT_TRUE(ResistorColourIs(kStale));
  Find();
  EXPECT_EQ(w->PushButton1().MouseCursor(), tk::Cursor::Standard);
  const std::vector<std::string> hi = HiTexts();
  const std::vector<std::string> lo = LoTexts();
  EXPECT_LT(Human2Double(hi[1]), Human2Double(hi[2]));
  EXPECT_LT(Human2Double(hi[2]), Human2Double(hi[3]));
  EXPECT_LT(Human2Double(lo[0]), Human2Double(lo[2]));
  EXPECT_EQ(hi[4], "");
  EXPECT_EQ(lo[3], "");
  EXPECT_EQ(w->WarningsST().Text(), "16 good keys and 0 keys with overlapping A/D ranges.");

  // The same design through the pure find.
  FindInputs in;
  in.series = 96;
  in.digits = 3;
  in.maxRow = 3;
  in.maxColumn = 3;
  in.maxImpedance = 10000;
  in.enhanced = true;
  in.keys.fill(KeyState::Empty);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) in.keys[static_cast<size_t>(KeyIndex(r, c))] = KeyState::Key;
  }
  in.parameters = testing::WindowDefaultParameters(10);
  const FindResult pure = FindResistorValues(in);
  EXPECT_EQ(hi, std::vector<std::string>(pure.hiSide.begin(), pure.hiSide.end()));
  EXPECT_EQ(lo, std::vector<std::string>(pure.loSide.begin(), pure.loSide.end()));
}

TEST_F(SolverWindowTest, FullKeypadInE192ThroughTheWindowEqualsThePureFind) {
  Type(w->NumColEF(), "8");
  Type(w->NumRowEF(), "8");
  Type(w->ADResEF(), "12");
  Type(w->ADAccEF(), "2");
  Type(w->ADMaxImpEF(), "100k");
  w->SeriesPU().SetSelectedRowIndex(5);
  ChooseEnhanced();
  Find();

  FindInputs in;
  in.series = 192;
  in.digits = 3;
  in.maxRow = 7;
  in.maxColumn = 7;
  in.maxImpedance = 100000;
  in.enhanced = true;
  in.keys.fill(KeyState::Key);
  in.parameters = {0.5, 100, 40, 10, 5, 2, 3.3, 12};
  const FindResult pure = FindResistorValues(in);
  ASSERT_TRUE(pure.ok);
  EXPECT_EQ(HiTexts(), std::vector<std::string>(pure.hiSide.begin(), pure.hiSide.end()));
  EXPECT_EQ(LoTexts(), std::vector<std::string>(pure.loSide.begin(), pure.loSide.end()));
  EXPECT_EQ(w->WarningsST().Text(), SummaryLine(pure.check.good, pure.check.overlapping));
  std::set<int64_t> marked;
  for (size_t i = 0; i < 64; ++i) {
    if (pure.check.keys[i] == KeyState::Marked) marked.insert(static_cast<int64_t>(i));
  }
  EXPECT_EQ(Showing(KeySwitchHiLite()), marked);
}

TEST_F(SolverWindowTest, FindOverTheKeysPresentNotTheCounts) {
  // A key added at row 5 of column 1 (grid row 2) by a contextual click.
  EnterADFields();
  RightClick(KeyIndex(5, 1));
  ASSERT_EQ(w->MaxRow, 5);
  Find();
  EXPECT_EQ(LoTexts(),
            (std::vector<std::string>{"1.15k", "1.15k", "1.15k", "1.15k", "1.15k", "", ""}));
  EXPECT_EQ(w->WarningsST().Text(), "7 good keys and 0 keys with overlapping A/D ranges.");
}

TEST_F(SolverWindowTest, FindWithoutAUsableLadderWritesNoValue) {
  for (bool enhanced : {false, true}) {
    SCOPED_TRACE(enhanced);
    EnterADFields();
    if (enhanced) ChooseEnhanced();
    // 10 ohm for six keys: each step is below half the contact resistance.
    Type(w->ADMaxImpEF(), "10");
    const std::vector<std::string> hiBefore = HiTexts();
    const std::vector<std::string> loBefore = LoTexts();
    Find();
    EXPECT_EQ(w->WarningsST().Text(), std::string(kFindImpedanceTooSmallMessage));
    EXPECT_EQ(HiTexts(), hiBefore);
    EXPECT_EQ(LoTexts(), loBefore);
    EXPECT_FALSE(w->GenCodePB().Enabled());
    EXPECT_TRUE(ResistorColourIs(kStale));
    EXPECT_EQ(w->PushButton1().MouseCursor(), tk::Cursor::Standard);
    tk::CloseAllWindowsNow();
    w = &TanzoWIInstance();
  }
}

// The input check leaves the resolution alone, so Find is enabled with the
// resolution still empty or out of range: the find itself refuses, clearly.
TEST_F(SolverWindowTest, FindWithoutAUsableResolutionWritesNoValue) {
  for (const char* bits : {"", "0", "-1", "40", "1e30"}) {
    SCOPED_TRACE(bits);
    EnterADFields();
    Type(w->ADResEF(), bits);
    ASSERT_TRUE(w->PushButton1().Enabled());
    Find();
    EXPECT_EQ(w->WarningsST().Text(), std::string(kFindBadResolutionMessage));
    EXPECT_EQ(w->HiSideREF(0).Text(), " ");  // as the window opened
    EXPECT_FALSE(w->GenCodePB().Enabled());
    tk::CloseAllWindowsNow();
    w = &TanzoWIInstance();
  }
}

TEST_F(SolverWindowTest, SingleKeyAboveTheBottomRowOfTheFirstColumn) {
  EnterADFields();
  // Leave one key, at row 2 of column 0.
  for (int64_t i : {40, 41, 48, 49, 56, 57}) {
    if (i != KeyIndex(2, 0)) RightClick(i);
  }
  ASSERT_EQ(Showing(qqqqq()).size(), 63u);
  ASSERT_EQ(w->MaxColumn, 0);
  ASSERT_EQ(w->MaxRow, 2);
  ASSERT_TRUE(w->PushButton1().Enabled());
  Find();
  EXPECT_EQ(w->WarningsST().Text(), std::string(kFindSingleKeyAboveBottomMessage));
  EXPECT_FALSE(w->GenCodePB().Enabled());
  EXPECT_EQ(w->HiSideREF(0).Text(), " ");  // as the window opened
}

TEST_F(SolverWindowTest, EnhancedSearchWithTheKeysInOneColumn) {
  EnterADFields();
  for (int64_t i : {41, 49, 57}) RightClick(i);
  ASSERT_EQ(w->MaxColumn, 0);
  ChooseEnhanced();
  Find();
  EXPECT_EQ(w->WarningsST().Text(), "3 good keys and 0 keys with overlapping A/D ranges.");
  for (int64_t i = 1; i < 8; ++i) EXPECT_EQ(w->HiSideREF(i).Text(), "");
  EXPECT_GT(Human2Double(w->LoSideREF(0).Text()), 0);
  EXPECT_GT(Human2Double(w->LoSideREF(1).Text()), 0);
}

// --- check -----------------------------------------------------------------------

TEST_F(SolverWindowTest, CheckMarksAndCountsOverlappingKeys) {
  EnterADFields();
  Find();
  Type(w->ADAccEF(), "30");
  Check();
  EXPECT_EQ(Showing(KeySwitchHiLite()), (std::set<int64_t>{41, 49, 57}));
  EXPECT_EQ(Showing(KeySwitch()), (std::set<int64_t>{40, 48, 56}));
  EXPECT_EQ(w->WarningsST().Text(), "3 good keys and 3 keys with overlapping A/D ranges.");
  EXPECT_EQ(w->WorstKeyIndex, 49);

  // The same check again changes nothing; a finer accuracy clears the marks.
  Check();
  EXPECT_EQ(Showing(KeySwitchHiLite()), (std::set<int64_t>{41, 49, 57}));
  Type(w->ADAccEF(), "2");
  Check();
  EXPECT_TRUE(Showing(KeySwitchHiLite()).empty());
  EXPECT_EQ(w->WarningsST().Text(), "6 good keys and 0 keys with overlapping A/D ranges.");
}

TEST_F(SolverWindowTest, CheckOfTypedValues) {
  EnterADFields();
  w->HiSideREF(0).SetText("10.0k");
  w->HiSideREF(1).SetText("6.65k");
  w->LoSideREF(0).SetText("2.21k");
  w->LoSideREF(1).SetText("2.21k");
  Check();
  EXPECT_EQ(w->WarningsST().Text(), "6 good keys and 0 keys with overlapping A/D ranges.");
  EXPECT_FALSE(w->GenCodePB().Enabled());  // a check does not enable it
  // An empty row resistor is an open circuit: the keys above it collide.
  w->LoSideREF(0).SetText("");
  Check();
  EXPECT_EQ(w->WarningsST().Text(), "2 good keys and 4 keys with overlapping A/D ranges.");
}

// Typed values that put the keys out of ladder order: the key at row 1 of
// column 0 and the bottom key of column 1 are no neighbours in the ladder's
// comparisons, yet the readout shows their bands overlapping, and Check marks
// and counts them.
TEST_F(SolverWindowTest, CheckMarksOverlappingKeysThatAreNoNeighbours) {
  Type(w->ADResEF(), "12");
  Type(w->ADAccEF(), "2");
  Type(w->ADMaxImpEF(), "100k");
  Type(w->HiSideREF(0), "100k");
  Type(w->HiSideREF(1), "1064");
  Type(w->LoSideREF(0), "989");
  Type(w->LoSideREF(1), "507");
  MouseClick(w->KeyCA(48), Qt::LeftButton);
  EXPECT_EQ(w->ADCntMinEF().Text(), "37");
  EXPECT_EQ(w->ADCntMaxEF().Text(), "43");
  MouseClick(w->KeyCA(57), Qt::LeftButton);
  EXPECT_EQ(w->ADCntMinEF().Text(), "40");
  EXPECT_EQ(w->ADCntMaxEF().Text(), "46");
  EXPECT_EQ(w->DeltaEF().Text(), "-3");

  Check();
  EXPECT_EQ(Showing(KeySwitchHiLite()), (std::set<int64_t>{48, 57}));
  EXPECT_EQ(w->WarningsST().Text(), "4 good keys and 2 keys with overlapping A/D ranges.");
  // The score of the check is that of the neighbour comparisons alone.
  EXPECT_EQ(w->CheckDiff(2, 3), 0);
  EXPECT_EQ(Showing(KeySwitchHiLite()), (std::set<int64_t>{48, 57}));

  // Values that keep the ladder in order clear the marks again.
  Type(w->HiSideREF(1), "6.65k");
  Type(w->LoSideREF(0), "2.21k");
  Type(w->LoSideREF(1), "2.21k");
  Check();
  EXPECT_TRUE(Showing(KeySwitchHiLite()).empty());
  EXPECT_EQ(w->WarningsST().Text(), "6 good keys and 0 keys with overlapping A/D ranges.");
}

TEST_F(SolverWindowTest, CheckOnAFreshWindowReportsNoGoodKeys) {
  // The resolution field opens empty: Check refuses it as Find does, and
  // marks nothing.
  Check();
  EXPECT_EQ(w->WarningsST().Text(), std::string(kResolutionMessage));
  EXPECT_EQ(Showing(KeySwitchHiLite()).size(), 0u);
  // With a resolution but still without resistors every key reads at full
  // scale: none can be told apart.
  Type(w->ADResEF(), "10");
  Check();
  EXPECT_EQ(w->WarningsST().Text(), "0 good keys and 6 keys with overlapping A/D ranges.");
  EXPECT_EQ(Showing(KeySwitchHiLite()).size(), 6u);
  EXPECT_TRUE(ResistorColourIs(kBlack));
  Type(w->ADAccEF(), "0");
  Check();
  EXPECT_EQ(w->WarningsST().Text(), "0 good keys and 6 keys with overlapping A/D ranges.");
}

TEST_F(SolverWindowTest, CheckRefusesTheResolutionsFindRefuses) {
  const char* resolutions[] = {"33", "63", "64", "1e30", "-3", "0"};
  for (const char* bits : resolutions) {
    SCOPED_TRACE(bits);
    Type(w->ADResEF(), bits);
    Type(w->EVoltageEF(), "0");
    Check();
    EXPECT_EQ(w->WarningsST().Text(), std::string(kResolutionMessage));
    int64_t good = 0;
    int64_t overlapping = 0;
    w->KeyCount(good, overlapping);
    EXPECT_EQ(good, 6);
  }
}

// --- input check, stale marking, series ------------------------------------------

TEST_F(SolverWindowTest, InputCheckEnablesFindOnlyForValidInputs) {
  struct Case {
    const char* rows;
    const char* columns;
    const char* impedance;
    const char* vref;
    bool valid;
  };
  const Case cases[] = {
      {"3", "2", "10k", "3.3", true},  {"8", "8", "1", "1", true},
      {"0.5", "2.5", "1", "1", true},  {"3", "2", "100k", "3.3", true},
      {"9", "2", "10k", "3.3", false}, {"3", "9", "10k", "3.3", false},
      {"0", "2", "10k", "3.3", false}, {"3", "1", "10k", "3.3", false},
      {"", "2", "10k", "3.3", false},  {"3", "", "10k", "3.3", false},
      {"3", "2", "", "3.3", false},    {"3", "2", "0", "3.3", false},
      {"3", "2", "k", "3.3", false},   {"3", "2", "10k", "", false},
      {"3", "2", "10k", "0", false},   {"3", "2", "10k", "x3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.rows << " | " << c.columns << " | " << c.impedance << " | " << c.vref);
    Type(w->EVoltageEF(), c.vref);
    Type(w->ADMaxImpEF(), c.impedance);
    Type(w->NumColEF(), c.columns);
    Type(w->NumRowEF(), c.rows);
    EXPECT_EQ(w->CheckCalcRs(), c.valid);
    EXPECT_EQ(w->PushButton1().Enabled(), c.valid);
    EXPECT_EQ(w->WarningsST().Text(), c.valid ? "" : std::string(kInputCheckMessage));
    // The fields keep what was typed.
    EXPECT_EQ(w->NumRowEF().Text(), c.rows);
    EXPECT_EQ(w->ADMaxImpEF().Text(), c.impedance);
  }
}

TEST_F(SolverWindowTest, InputChangesGreyTheValuesAndAFindOrCheckBlackensThem) {
  EnterADFields();
  Find();
  ASSERT_TRUE(ResistorColourIs(kBlack));
  const tk::Color pullUpColour = w->HiSideREF(0).TextColor();
  Type(w->ADMaxImpEF(), "12k");
  EXPECT_TRUE(ResistorColourIs(kStale));
  EXPECT_EQ(w->HiSideREF(0).TextColor(), pullUpColour);
  EXPECT_EQ(w->HiSideREF(1).Text(), "6.65k");  // texts stay
  Check();
  EXPECT_TRUE(ResistorColourIs(kBlack));
  ChooseEnhanced();
  EXPECT_TRUE(ResistorColourIs(kStale));
  Find();
  EXPECT_TRUE(ResistorColourIs(kBlack));
}

TEST_F(SolverWindowTest, SeriesChoiceSetsTheTolerance) {
  EXPECT_EQ(w->RPercent().Text(), "1");  // E96 when the window opens
  const char* tolerances[] = {"20", "10", "5", "2", "1", "0.5"};
  for (int64_t row = 0; row < 6; ++row) {
    w->SeriesPU().SetSelectedRowIndex(row);
    EXPECT_EQ(w->RPercent().Text(), tolerances[row]);
    EXPECT_EQ(w->EseriesPercent, tk::Val(tolerances[row]));
  }
  // A tolerance typed by hand stays until the next choice.
  Type(w->RPercent(), "3");
  w->SeriesPU().SetSelectedRowIndex(-1);
  EXPECT_EQ(w->RPercent().Text(), "3");
  // The series tolerance is always the number the tolerance field shows, also
  // when no row is chosen and the field keeps a hand-typed value.
  EXPECT_EQ(w->EseriesPercent, 3);
}

// --- the thin methods -----------------------------------------------------------

TEST_F(SolverWindowTest, MethodsReadAndWriteAsThePureSolver) {
  // Before the first find the window's tables are all zeros and empty texts:
  // texts still come out and nothing reads past a table.
  EXPECT_FALSE(w->Double2HumanValue(4700, 2).empty());
  EXPECT_FALSE(w->Double2HumanValue(1e40, 2).empty());
  w->DecadeDelta = StandardDecadeDelta();
  w->SuffixTxt = StandardSuffixTxt();
  EXPECT_EQ(w->Double2HumanValue(4700, 2), "4.7k");
  EXPECT_EQ(w->Double2HumanValue(0.145, 3), "0.145");
  EXPECT_EQ(w->Human2Double(" 4.7k "), 4700);
  EXPECT_EQ(w->Evalue(4712, 24, 2), 5100);
  double hi = 0;
  double lo = 0;
  EXPECT_EQ(w->ValueTempCof(hi, lo, 4700, 1, 1, 25.0f, 100, 100, 40, 10, 0, 1), 0);
  EXPECT_EQ(hi, 4754.050000061281);
  EXPECT_EQ(lo, 4645.949999938719);
  int64_t upper = 0;
  int64_t lower = 0;
  EXPECT_EQ(w->ADof(upper, lower, 1.65, 10, 2, 3.3), 512);
  EXPECT_EQ(upper, 514);
  EXPECT_EQ(lower, 510);
}

TEST(SolverTextNumbers, ValueTextReadsTheNumberTheWindowReads) {
  // The solver reads value texts, the window reads plain numbers: both must
  // see the same number in a field, the value text only adding its
  // multiplier letter.
  const char* texts[] = {"",
                         "5",
                         " 12abc",
                         "\t-3.5",
                         "+.5",
                         "5.",
                         ".",
                         "1e3",
                         "1e+3x",
                         "1e",
                         "1e-",
                         "inf",
                         "nan",
                         "0x10",
                         "1E400",
                         "1e-400",
                         "007",
                         "1.2.3",
                         "- 5",
                         "\n5",
                         "4.7k",
                         "10\xC2\xB5",
                         "123456789012345678901234567890"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::string_view t(text);
    const double multiplier = t.ends_with("k") ? 1e3 : t.ends_with("\xC2\xB5") ? 1e-6 : 1;
    EXPECT_EQ(Human2Double(text), tk::Val(tk::Trim(text)) * multiplier);
  }
  EXPECT_EQ(Human2Double("\xC2\xA0 4.7k \xC2\xA0"), tk::Val("4.7") * 1e3);
}

}  // namespace
}  // namespace tanzo
