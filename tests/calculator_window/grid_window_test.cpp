// The key grid and the key readout through the real calculator window on the
// offscreen platform: the counts are typed into their fields, keys are
// clicked with the right or the left button, "Hex" is clicked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "solver/input_check.h"
#include "tests/support/window_driver.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

using test_support::Click;
using test_support::MouseClick;
using test_support::Type;

constexpr tk::Color kBlack = tk::Color::Rgb(0, 0, 0);
constexpr tk::Color kRed = tk::Color::Rgb(0xFF, 0, 0);
constexpr tk::Color kStale = tk::Color::Rgb(0x99, 0x99, 0x99);

const char* const kInputCheckMessage =
    "Number of Columns must be from 2 to 8, Number of Rows must be from 1 to 8, and A/D "
    "parameters must be filled in with positive numbers.";

class GridWindowTest : public test_support::WindowTest<TanzoWI, TanzoWIInstance> {
 protected:
  // Replaces the field's whole text in one change, as a paste over the
  // selected text does.
  void Paste(tk::TextField& field, const std::string& text) {
    field.QtLineEdit()->selectAll();
    field.QtLineEdit()->insert(QString::fromStdString(text));
    ASSERT_EQ(field.Text(), text);
  }

  void RightClick(int64_t i) { MouseClick(w->KeyCA(i), Qt::RightButton); }
  void LeftClick(int64_t i) { MouseClick(w->KeyCA(i), Qt::LeftButton); }
  void ClickHex() { Click(w->ADHexCB()); }

  // Positions whose canvas shows a key (any picture but the empty one).
  std::set<int64_t> Keys() const {
    std::set<int64_t> keys;
    for (int64_t i = 0; i < 64; ++i) {
      if (w->KeyCA(i).Backdrop() != qqqqq()) keys.insert(i);
    }
    return keys;
  }
  // Positions whose name field is not hidden.
  std::set<int64_t> ShownNames() const {
    std::set<int64_t> shown;
    for (int64_t i = 0; i < 64; ++i) {
      if (!w->KeyNameEF(i).Widget()->isHidden()) shown.insert(i);
    }
    return shown;
  }
  std::map<int64_t, std::string> NamesOf(const std::set<int64_t>& positions) const {
    std::map<int64_t, std::string> names;
    for (int64_t i : positions) names[i] = w->KeyNameEF(i).Text();
    return names;
  }

  // The design of the worked example: 10 bits, accuracy 2, a pull-up of 10k
  // and a first column resistor of 4.7k, the form's other defaults.
  void EnterWorkedExample() {
    Type(w->ADResEF(), "10");
    Type(w->ADAccEF(), "2");
    Type(w->ADMaxImpEF(), "100k");
    Type(w->HiSideREF(0), "10k");
    Type(w->HiSideREF(1), "4.7k");
  }

  struct Readout {
    std::string voltage, low, high, gap;
    bool operator==(const Readout&) const = default;
  };
  Readout Shown() const {
    return {w->ADOutputVoltageEF().Text(), w->ADCntMinEF().Text(), w->ADCntMaxEF().Text(),
            w->DeltaEF().Text()};
  }
};

// --- opening ---------------------------------------------------------------------

TEST_F(GridWindowTest, OpeningNamesTheDefaultKeysInLadderOrderAndHidesTheRest) {
  const std::set<int64_t> keys = {40, 41, 48, 49, 56, 57};
  EXPECT_EQ(Keys(), keys);
  EXPECT_EQ(ShownNames(), keys);
  const std::map<int64_t, std::string> expected = {{56, "KeyPad_0"}, {48, "KeyPad_1"},
                                                   {40, "KeyPad_2"}, {57, "KeyPad_3"},
                                                   {49, "KeyPad_4"}, {41, "KeyPad_5"}};
  EXPECT_EQ(NamesOf(keys), expected);
  for (int64_t i = 0; i < 64; ++i) {
    if (keys.count(i)) continue;
    SCOPED_TRACE(i);
    EXPECT_EQ(w->KeyNameEF(i).Text(), "KeyPad_XX");
    EXPECT_TRUE(w->KeyNameEF(i).AllowFocusRing());
  }
  EXPECT_EQ(w->MaxColumn, 1);
  EXPECT_EQ(w->MaxRow, 2);
}

TEST_F(GridWindowTest, OpeningSetsTheFieldsAndTheCodeOptions) {
  EXPECT_EQ(w->ConstantKeyword, "  #define");
  EXPECT_EQ(w->ConstantKeycodeKeyword, "  #define");
  EXPECT_EQ(w->ConstantAssignmentOperator, " ");
  EXPECT_EQ(w->ConstantLineDelimiter, "");
  EXPECT_EQ(w->KeycodeConstantLineDelimiter, "");
  EXPECT_EQ(w->KeyCodeReturnType, "char");
  EXPECT_EQ(w->DataTypeFromAD, "int");

  for (int64_t i = 0; i < 8; ++i) EXPECT_EQ(w->HiSideREF(i).Text(), " ") << i;
  for (int64_t i = 0; i < 7; ++i) EXPECT_EQ(w->LoSideREF(i).Text(), "") << i;
  // The count text is selected, ready to be typed over; so is the contact
  // resistance.
  EXPECT_EQ(w->NumColEF().SelectedText(), "2");
  EXPECT_EQ(w->ContactREF().SelectedText(), "5");
  // Opening checks nothing.
  EXPECT_FALSE(w->PushButton1().Enabled());
  EXPECT_EQ(w->WarningsST().Text(), "");
}

TEST_F(GridWindowTest, OpeningNumbersOnlyPlainKeysAndCountsEveryKeyForTheExtent) {
  struct Case {
    const char* what;
    std::map<int64_t, tk::PictureRef (*)()> pictures;  // every other position empty
    std::map<int64_t, std::string> names;
    int64_t maxColumn, maxRow;
  };
  const Case cases[] = {
      {"no key", {}, {}, 0, 0},
      {"bottom-left only", {{56, KeySwitch}}, {{56, "KeyPad_0"}}, 0, 0},
      {"independent maxima",
       {{61, KeySwitch}, {8, KeySwitch}},
       {{8, "KeyPad_0"}, {61, "KeyPad_1"}},
       5,
       6},
      {"a marked key is not numbered",
       {{56, KeySwitch}, {48, KeySwitchHiLite}, {40, KeySwitch}, {7, KeySwitchHiLite}},
       {{56, "KeyPad_0"}, {48, "KeyPad_XX"}, {40, "KeyPad_1"}, {7, "KeyPad_XX"}},
       7,
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<int64_t> present;
    for (int64_t i = 0; i < 64; ++i) {
      auto it = c.pictures.find(i);
      w->KeyCA(i).SetBackdrop(it == c.pictures.end() ? qqqqq() : it->second());
      if (it != c.pictures.end()) present.insert(i);
      w->KeyNameEF(i).SetText("left over");
    }
    w->Event_Open();
    EXPECT_EQ(ShownNames(), present);
    for (int64_t i = 0; i < 64; ++i) {
      auto it = c.names.find(i);
      EXPECT_EQ(w->KeyNameEF(i).Text(), it == c.names.end() ? "KeyPad_XX" : it->second) << i;
    }
    EXPECT_EQ(w->MaxColumn, c.maxColumn);
    EXPECT_EQ(w->MaxRow, c.maxRow);
  }
}

// --- grid from the counts -----------------------------------------------------------

TEST_F(GridWindowTest, TypedCountsRedrawTheBlockOfKeys) {
  struct Case {
    const char* columns;
    const char* rows;
    std::set<int64_t> keys;
    int64_t maxColumn, maxRow;
  };
  std::set<int64_t> eightByThree;
  for (int64_t i = 40; i < 64; ++i) eightByThree.insert(i);
  const Case cases[] = {
      {"3", "2", {48, 49, 50, 56, 57, 58}, 2, 1},
      {"8.9", "3", eightByThree, 7, 2},
      {"2", "0", {}, 0, 0},
      {"2", "", {}, 0, 0},
      {"2", "abc", {}, 0, 0},
      {"2", "-3", {}, 0, 0},
      {"1", "1", {56}, 0, 0},
      {"2x", "3", {40, 41, 48, 49, 56, 57}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "columns \"" << c.columns << "\", rows \"" << c.rows << "\"");
    Type(w->NumColEF(), c.columns);
    Type(w->NumRowEF(), c.rows);
    EXPECT_EQ(Keys(), c.keys);
    EXPECT_EQ(ShownNames(), c.keys);
    EXPECT_EQ(w->NumColEF().TextColor(), kBlack);
    EXPECT_EQ(w->NumRowEF().TextColor(), kBlack);
    EXPECT_EQ(w->MaxColumn, c.maxColumn);
    EXPECT_EQ(w->MaxRow, c.maxRow);
    // The renumbering leaves the default names in ladder order.
    int64_t n = 0;
    for (int64_t i : {56, 48, 40, 57, 49, 41, 58, 50, 42, 59, 51, 43,
                      60, 52, 44, 61, 53, 45, 62, 54, 46, 63, 55, 47}) {
      if (c.keys.count(i)) {
        EXPECT_EQ(w->KeyNameEF(i).Text(), "KeyPad_" + std::to_string(n++)) << i;
      }
    }
  }
}

TEST_F(GridWindowTest, ThreeColumnsByTwoRowsNamesTheKeysInLadderOrder) {
  Type(w->NumColEF(), "3");
  Type(w->NumRowEF(), "2");
  const std::map<int64_t, std::string> expected = {{56, "KeyPad_0"}, {48, "KeyPad_1"},
                                                   {57, "KeyPad_2"}, {49, "KeyPad_3"},
                                                   {58, "KeyPad_4"}, {50, "KeyPad_5"}};
  EXPECT_EQ(NamesOf(Keys()), expected);
  // Every input change greys the found values.
  for (int64_t i = 1; i < 8; ++i) EXPECT_EQ(w->HiSideREF(i).TextColor(), kStale) << i;
  for (int64_t i = 0; i < 7; ++i) EXPECT_EQ(w->LoSideREF(i).TextColor(), kStale) << i;
}

TEST_F(GridWindowTest, ACountAboveEightTurnsTheFieldRedAndLeavesTheGrid) {
  // "12" typed over the selected "2": at "1" the grid is one column wide, at
  // "12" it stays so and the field turns red.
  QTest::keyClicks(w->NumColEF().QtLineEdit(), "12");
  ASSERT_EQ(w->NumColEF().Text(), "12");
  EXPECT_EQ(Keys(), (std::set<int64_t>{40, 48, 56}));
  EXPECT_EQ(w->NumColEF().TextColor(), kRed);
  EXPECT_EQ(w->WarningsST().Text(), kInputCheckMessage);
  EXPECT_FALSE(w->PushButton1().Enabled());

  // The Rows field redraws with the red count, which covers all eight columns.
  Type(w->NumRowEF(), "4");
  std::set<int64_t> eightByFour;
  for (int64_t i = 32; i < 64; ++i) eightByFour.insert(i);
  EXPECT_EQ(Keys(), eightByFour);
  EXPECT_EQ(w->NumColEF().TextColor(), kRed);
  EXPECT_EQ(w->NumRowEF().TextColor(), kBlack);
  EXPECT_EQ(w->MaxColumn, 7);
  EXPECT_EQ(w->MaxRow, 3);

  // Back within the grid, the field turns black again.
  Type(w->NumColEF(), "2");
  EXPECT_EQ(w->NumColEF().TextColor(), kBlack);
  EXPECT_EQ(Keys().size(), 8u);
}

TEST_F(GridWindowTest, HugeAndOverflowingCountsAreAboveEight) {
  for (const char* text : {"1e30", "1e400", "9223372036854775808"}) {
    SCOPED_TRACE(text);
    Paste(w->NumRowEF(), "3");
    Paste(w->NumRowEF(), text);
    EXPECT_EQ(w->NumRowEF().TextColor(), kRed);
    EXPECT_EQ(Keys(), (std::set<int64_t>{40, 41, 48, 49, 56, 57}));
    EXPECT_FALSE(w->PushButton1().Enabled());
  }
  // A huge negative count lays out no row at all.
  Paste(w->NumRowEF(), "-1e30");
  EXPECT_EQ(w->NumRowEF().TextColor(), kBlack);
  EXPECT_TRUE(Keys().empty());
}

TEST_F(GridWindowTest, RedrawTurnsMarkedKeysBackIntoPlainKeys) {
  w->KeyCA(57).SetBackdrop(KeySwitchHiLite());
  Type(w->NumRowEF(), "2");
  EXPECT_EQ(w->KeyCA(57).Backdrop(), KeySwitch());
  EXPECT_EQ(w->KeyCA(40).Backdrop(), qqqqq());
}

TEST_F(GridWindowTest, TypedNamesSurviveRedrawsAndHiddenNamesAreRenumberedWhenShownAgain) {
  Type(w->KeyNameEF(48), "Enter");
  Type(w->NumColEF(), "3");
  const std::map<int64_t, std::string> expected = {
      {56, "KeyPad_0"}, {48, "Enter"},    {40, "KeyPad_2"}, {57, "KeyPad_3"}, {49, "KeyPad_4"},
      {41, "KeyPad_5"}, {58, "KeyPad_6"}, {50, "KeyPad_7"}, {42, "KeyPad_8"}};
  EXPECT_EQ(NamesOf(Keys()), expected);

  // A redraw hides column 2 and keeps its texts; showing it again numbers it
  // afresh.
  Type(w->NumRowEF(), "1");
  EXPECT_EQ(w->KeyNameEF(50).Text(), "KeyPad_7");
  EXPECT_TRUE(w->KeyNameEF(50).Widget()->isHidden());
  EXPECT_EQ(w->KeyNameEF(58).Text(), "KeyPad_2");
  Type(w->NumRowEF(), "2");
  EXPECT_EQ(w->KeyNameEF(50).Text(), "KeyPad_5");
  EXPECT_EQ(w->KeyNameEF(48).Text(), "Enter");
}

// --- key toggle -------------------------------------------------------------------

TEST_F(GridWindowTest, RightClickAddsKeysOutsideTheBlockAndSetsTheRedrawFlags) {
  struct Case {
    const char* what;
    const char* rows;
    std::vector<int64_t> clicks;
    bool rowFlag, colFlag;
    int64_t maxColumn, maxRow;
  };
  const Case cases[] = {
      {"above the rows", "3", {32}, true, false, 1, 3},
      {"right of the columns", "3", {58}, false, true, 2, 2},
      {"both", "3", {7}, true, true, 7, 7},
      {"above the rows only", "3", {0}, true, false, 1, 7},
      {"removed and added again at the block's corner", "3", {41, 41}, false, false, 1, 2},
      {"removing sets nothing", "3", {41}, false, false, 1, 2},
      {"a fraction counts", "2.5", {40}, true, false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Type(w->NumRowEF(), "1");
    Type(w->NumRowEF(), c.rows);
    Type(w->NumColEF(), "3");
    Type(w->NumColEF(), "2");
    ASSERT_FALSE(w->DisableKeyRedrawRow);
    ASSERT_FALSE(w->DisableKeyRedrawCol);
    for (int64_t i : c.clicks) RightClick(i);
    EXPECT_EQ(w->DisableKeyRedrawRow, c.rowFlag);
    EXPECT_EQ(w->DisableKeyRedrawCol, c.colFlag);
    EXPECT_EQ(w->MaxColumn, c.maxColumn);
    EXPECT_EQ(w->MaxRow, c.maxRow);
    EXPECT_EQ(Keys(), ShownNames());
    // Clear the flags for the next case.
    w->DisableKeyRedrawRow = false;
    w->DisableKeyRedrawCol = false;
  }
}

TEST_F(GridWindowTest, RightClickRenumbersTheDefaultNames) {
  RightClick(32);  // column 0, fourth row from the bottom
  EXPECT_EQ(w->KeyCA(32).Backdrop(), KeySwitch());
  const std::map<int64_t, std::string> added = {
      {56, "KeyPad_0"}, {48, "KeyPad_1"}, {40, "KeyPad_2"}, {32, "KeyPad_3"},
      {57, "KeyPad_4"}, {49, "KeyPad_5"}, {41, "KeyPad_6"}};
  EXPECT_EQ(NamesOf(Keys()), added);

  // Removing a key hides its name and keeps it; the keys after it move down
  // one, a typed name stays and still counts.
  Type(w->KeyNameEF(57), "Star");
  RightClick(48);
  EXPECT_EQ(w->KeyCA(48).Backdrop(), qqqqq());
  EXPECT_TRUE(w->KeyNameEF(48).Widget()->isHidden());
  EXPECT_EQ(w->KeyNameEF(48).Text(), "KeyPad_1");
  const std::map<int64_t, std::string> removed = {{56, "KeyPad_0"}, {40, "KeyPad_1"},
                                                  {32, "KeyPad_2"}, {57, "Star"},
                                                  {49, "KeyPad_4"}, {41, "KeyPad_5"}};
  EXPECT_EQ(NamesOf(Keys()), removed);
}

TEST_F(GridWindowTest, RightClickRemovesAMarkedKeyAndRemovingEveryKeyLeavesNoExtent) {
  w->KeyCA(41).SetBackdrop(KeySwitchHiLite());
  RightClick(41);
  EXPECT_EQ(w->KeyCA(41).Backdrop(), qqqqq());
  for (int64_t i : {40, 48, 49, 56, 57}) RightClick(i);
  EXPECT_TRUE(Keys().empty());
  EXPECT_TRUE(ShownNames().empty());
  EXPECT_EQ(w->MaxColumn, 0);
  EXPECT_EQ(w->MaxRow, 0);
  for (int64_t i = 1; i < 8; ++i) EXPECT_EQ(w->HiSideREF(i).TextColor(), kStale) << i;
}

// A double click is two presses: two toggles with the right button, two
// readouts with the left, never a third from the double-click event itself.
TEST_F(GridWindowTest, ADoubleClickIsTwoPresses) {
  struct Case {
    const char* what;
    Qt::MouseButton button;
    int64_t position;
    bool keyAfter;
  };
  const Case cases[] = {
      {"right, empty position", Qt::RightButton, 0, false},
      {"right, key", Qt::RightButton, 56, true},
      {"left, key", Qt::LeftButton, 57, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Through the window system, which delivers the second press as a
    // double-click event, as for the user's mouse.
    QWidget* canvas = w->KeyCA(c.position).Widget();
    QWindow* window = canvas->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = canvas->mapTo(canvas->window(), canvas->rect().center());
    int presses = 0;
    tk::SetFormHookObserver([&](std::string_view handler, tk::Control&) {
      if (handler == "KeyCA_MouseDown") ++presses;
    });
    QTest::mouseDClick(window, c.button, {}, at);
    tk::SetFormHookObserver(nullptr);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(Keys().count(c.position) == 1, c.keyAfter);
  }
}

TEST_F(GridWindowTest, AKeyAddedAboveTheRowsSurvivesTheNextRowsEditOnly) {
  RightClick(32);
  ASSERT_TRUE(w->DisableKeyRedrawRow);
  const std::set<int64_t> withAdded = {32, 40, 41, 48, 49, 56, 57};

  // The next Rows edit leaves grid, colour and names, and clears the flag...
  Paste(w->NumRowEF(), "12");
  EXPECT_EQ(Keys(), withAdded);
  EXPECT_EQ(w->NumRowEF().TextColor(), kBlack);
  EXPECT_FALSE(w->DisableKeyRedrawRow);
  EXPECT_EQ(w->KeyNameEF(57).Text(), "KeyPad_4");
  // ...but still greys, checks and recounts.
  EXPECT_EQ(w->WarningsST().Text(), kInputCheckMessage);
  EXPECT_EQ(w->MaxRow, 3);
  // The edit after that redraws.
  Type(w->NumRowEF(), "2");
  EXPECT_EQ(Keys(), (std::set<int64_t>{48, 49, 56, 57}));
  EXPECT_EQ(w->MaxRow, 1);
}

TEST_F(GridWindowTest, AColumnsEditRedrawsAtOnceAndKeepsTheRowsFlag) {
  RightClick(32);
  Type(w->NumColEF(), "3");
  EXPECT_EQ(Keys(), (std::set<int64_t>{40, 41, 42, 48, 49, 50, 56, 57, 58}));
  EXPECT_TRUE(w->DisableKeyRedrawRow);
  EXPECT_EQ(w->MaxRow, 2);
  // The Rows edit that follows still skips its redraw.
  Type(w->NumRowEF(), "1");
  EXPECT_EQ(Keys().size(), 9u);
  Type(w->NumRowEF(), "1.5");
  EXPECT_EQ(Keys(), (std::set<int64_t>{56, 57, 58}));
}

TEST_F(GridWindowTest, RightClickEmptiesWarningAndGapButKeepsTheReadout) {
  EnterWorkedExample();
  LeftClick(57);
  LeftClick(56);
  const Readout before = Shown();
  ASSERT_EQ(before.gap, "317");
  Type(w->NumColEF(), "9");  // invalid inputs: message shown, Find disabled
  ASSERT_EQ(w->WarningsST().Text(), kInputCheckMessage);
  ASSERT_FALSE(w->PushButton1().Enabled());

  // The toggle checks nothing: the message goes, Find stays disabled.
  RightClick(63);
  EXPECT_EQ(w->WarningsST().Text(), "");
  EXPECT_FALSE(w->PushButton1().Enabled());
  EXPECT_EQ(Shown(), (Readout{before.voltage, before.low, before.high, ""}));
  EXPECT_FALSE(w->NoKeysPressed);
  EXPECT_EQ(w->LastLow, 0.0);
  EXPECT_EQ(w->LastHigh, 3.0);
}

// --- key readout ------------------------------------------------------------------

TEST_F(GridWindowTest, PlainClicksShowVoltageBandAndGap) {
  EnterWorkedExample();
  const Readout expected[] = {
      {"1.0551", "320", "335", ""},  // first readout: no gap
      {"0.0000", "0", "3", "317"},   // bottom-left: contact resistance only
      {"1.0551", "320", "335", "317"},
      {"1.0551", "320", "335", "-15"},  // the same band again
  };
  const int64_t clicks[] = {57, 56, 57, 57};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    LeftClick(clicks[n]);
    EXPECT_EQ(Shown(), expected[n]);
  }
  EXPECT_TRUE(w->PushButton1().Enabled());
  EXPECT_EQ(w->ADCountMin, 320);
  EXPECT_EQ(w->ADCountMax, 335);
  EXPECT_EQ(w->PullDownSum, 4700.0);
  // Plain clicks never change a key.
  EXPECT_EQ(Keys(), (std::set<int64_t>{40, 41, 48, 49, 56, 57}));
}

TEST_F(GridWindowTest, AnEmptyPositionReadsLikeAKeyAndMissingResistorsAreOpen) {
  EnterWorkedExample();
  LeftClick(57);
  const Readout key = Shown();
  RightClick(57);  // no key there any more
  LeftClick(57);
  EXPECT_EQ(Shown(), (Readout{key.voltage, key.low, key.high, "-15"}));

  // Column 2 lies behind the blank second column resistor: full scale.
  LeftClick(58);
  EXPECT_EQ(w->PullDownSum, 9e33 + 4700.0);
  EXPECT_EQ(Shown(), (Readout{"3.3000", "1022", "1023", "687"}));
  // A resistor field holding 0 is open as well, not a short.
  Type(w->HiSideREF(1), "0");
  LeftClick(57);
  EXPECT_EQ(w->PullDownSum, 9e33);
  EXPECT_EQ(w->ADCntMaxEF().Text(), "1023");
}

TEST_F(GridWindowTest, HexShowsTheStoredCountsWithoutRecomputing) {
  // Before any readout there are no counts to show.
  ClickHex();
  EXPECT_EQ(w->ADCntMinEF().Text(), "");
  EXPECT_EQ(w->ADCntMaxEF().Text(), "");

  EnterWorkedExample();
  LeftClick(57);  // with "Hex" checked
  EXPECT_EQ(Shown(), (Readout{"1.0551", "140", "14F", ""}));
  ClickHex();
  EXPECT_EQ(w->ADCntMinEF().Text(), "320");
  EXPECT_EQ(w->ADCntMaxEF().Text(), "335");

  // An A/D edit empties the counts, which no longer hold: "Hex" does not
  // bring them back.
  Type(w->ADResEF(), "12");
  EXPECT_EQ(w->ADCntMinEF().Text(), "");
  EXPECT_EQ(w->ADCntMaxEF().Text(), "");
  ClickHex();
  EXPECT_EQ(w->ADCntMinEF().Text(), "");
  EXPECT_EQ(w->ADCntMaxEF().Text(), "");
  EXPECT_EQ(w->ADOutputVoltageEF().Text(), "1.0551");

  LeftClick(58);  // 12 bits, full scale
  EXPECT_EQ(w->ADCntMaxEF().Text(), "FFF");
  ClickHex();
  EXPECT_EQ(w->ADCntMaxEF().Text(), "4095");
}

TEST_F(GridWindowTest, AFailedInputCheckEmptiesTheGapOnly) {
  EnterWorkedExample();
  LeftClick(57);
  LeftClick(56);
  const Readout before = Shown();
  const double lastLow = w->LastLow, lastHigh = w->LastHigh, sum = w->PullDownSum;

  Type(w->NumRowEF(), "9");
  LeftClick(57);
  EXPECT_EQ(Shown(), (Readout{before.voltage, before.low, before.high, ""}));
  EXPECT_EQ(w->WarningsST().Text(), kInputCheckMessage);
  EXPECT_FALSE(w->PushButton1().Enabled());
  EXPECT_EQ(w->LastLow, lastLow);
  EXPECT_EQ(w->LastHigh, lastHigh);
  EXPECT_EQ(w->PullDownSum, sum);
  EXPECT_EQ(w->ADCountMax, 3);

  // Valid again: the gap is to the position read before the failure.
  Type(w->NumRowEF(), "3");
  LeftClick(57);
  EXPECT_EQ(w->DeltaEF().Text(), "317");
}

TEST_F(GridWindowTest, ResolutionIsReadAsWholeBits) {
  EnterWorkedExample();
  Type(w->ADResEF(), "10.9");
  LeftClick(58);
  EXPECT_EQ(w->ADCntMaxEF().Text(), "1023");
}

// No input may leave the readout undefined: a zero pull-up at the
// bottom-left key divides 0 by 0, and huge or overflowing texts give
// infinities. Every text stays a number (or, for the voltage, empty), or the
// design's numbers are refused with the message Check gives and the readout
// shows nothing.
TEST_F(GridWindowTest, DegenerateInputsGiveDefinedTexts) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> fields;  // field name to text
    int64_t position;
    Readout expected;     // an empty count means "any whole number"
    std::string refusal;  // the warning of a refused design, or nothing
  };
  const std::string bits(kResolutionMessage);
  const Case cases[] = {
      {"blank pull-up, bottom-left key", {{"pullup", " "}}, 56, {"0.0000", "0", "1023", ""}, ""},
      {"empty pull-up, bottom-left key", {{"pullup", ""}}, 56, {"0.0000", "0", "1023", ""}, ""},
      {"zero pull-up, bottom-left key, no contact resistance",
       {{"pullup", "0"}, {"contact", "0"}},
       56,
       {"0.0000", "0", "2", ""},
       ""},
      {"zero pull-up, another key", {{"pullup", "0"}}, 57, {"3.3000", "1022", "1023", ""}, ""},
      {"huge accuracy", {{"acc", "1e300"}}, 57, {"1.0551", "0", "1023", ""}, ""},
      {"huge resolution", {{"bits", "1e30"}}, 57, {}, bits},
      {"overflowing resolution", {{"bits", "1e400"}}, 56, {}, bits},
      {"negative resolution", {{"bits", "-1e30"}}, 57, {}, bits},
      {"overflowing resistor", {{"column", "1e400"}}, 57, {}, ResistorValueMessage(true, 1)},
      {"overflowing pull-up and resistor",
       {{"pullup", "-1e400"}, {"column", "1e400"}},
       57,
       {},
       ResistorValueMessage(true, 0)},
      {"huge temperatures",
       {{"tmax", "1e308"}, {"tc", "1e308"}},
       57,
       {},
       std::string(kDriftMessage)},
  };
  const QRegularExpression wholeNumber("^-?[0-9]+$");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::CloseAllWindowsNow();
    w = &TanzoWIInstance();
    EnterWorkedExample();
    const std::map<std::string, tk::TextField*> fields = {
        {"pullup", &w->HiSideREF(0)}, {"column", &w->HiSideREF(1)}, {"contact", &w->ContactREF()},
        {"bits", &w->ADResEF()},      {"vref", &w->EVoltageEF()},   {"acc", &w->ADAccEF()},
        {"tmax", &w->TempMaxEF()},    {"tc", &w->RTempCoEF()}};
    for (const auto& [name, text] : c.fields) Type(*fields.at(name), text);
    LeftClick(c.position);
    LeftClick(c.position);  // a second time, so that the gap is shown too
    const Readout shown = Shown();
    if (!c.refusal.empty()) {
      EXPECT_EQ(w->WarningsST().Text(), c.refusal);
      EXPECT_EQ(shown, Readout{});
      continue;
    }
    EXPECT_EQ(w->WarningsST().Text(), "");
    EXPECT_EQ(shown.voltage, c.expected.voltage);
    for (const std::string& count : {shown.low, shown.high, shown.gap}) {
      EXPECT_TRUE(wholeNumber.match(QString::fromStdString(count)).hasMatch()) << count;
    }
    if (!c.expected.low.empty()) {
      EXPECT_EQ(shown.low, c.expected.low);
    }
    if (!c.expected.high.empty()) {
      EXPECT_EQ(shown.high, c.expected.high);
    }
    ClickHex();
    for (const std::string& count : {w->ADCntMinEF().Text(), w->ADCntMaxEF().Text()}) {
      EXPECT_TRUE(QRegularExpression("^[0-9A-F]+$").match(QString::fromStdString(count)).hasMatch())
          << count;
    }
  }
}

// Whether an infinite reference voltage passes the input check is the
// check's own choice; either way nothing undefined may show.
TEST_F(GridWindowTest, AnInfiniteReferenceVoltageShowsNoNumberForTheVoltage) {
  EnterWorkedExample();
  Paste(w->EVoltageEF(), "1e400");
  LeftClick(56);
  LeftClick(57);
  const QRegularExpression wholeNumberOrNothing("^(-?[0-9]+)?$");
  const Readout shown = Shown();
  EXPECT_EQ(shown.voltage, "");
  for (const std::string& count : {shown.low, shown.high, shown.gap}) {
    EXPECT_TRUE(wholeNumberOrNothing.match(QString::fromStdString(count)).hasMatch()) << count;
  }
}

// --- input field reactions --------------------------------------------------------

TEST_F(GridWindowTest, ResolutionAndAccuracyEditsEmptyTheCounts) {
  EnterWorkedExample();
  LeftClick(57);
  LeftClick(56);
  const Readout before = Shown();

  Type(w->ADResEF(), "11");
  // The voltage still holds; the band and the gap to it do not.
  EXPECT_EQ(Shown(), (Readout{before.voltage, "", "", ""}));
  EXPECT_TRUE(w->PushButton1().Enabled());

  LeftClick(56);
  Type(w->ADMaxImpEF(), "");  // invalid now, but the resolution edit checks nothing
  w->PushButton1().SetEnabled(true);
  Type(w->ADResEF(), "10");
  EXPECT_TRUE(w->PushButton1().Enabled());

  // The accuracy edit revalidates: no maximum impedance.
  Type(w->ADAccEF(), "1");
  EXPECT_EQ(w->ADCntMinEF().Text(), "");
  EXPECT_EQ(w->ADCntMaxEF().Text(), "");
  EXPECT_FALSE(w->PushButton1().Enabled());
  EXPECT_EQ(w->WarningsST().Text(), kInputCheckMessage);
  EXPECT_EQ(w->ADCountMax, 3);  // the stored counts stay
}

TEST_F(GridWindowTest, MaximumImpedanceEditGreysTheResistorsAndRevalidates) {
  Type(w->ADResEF(), "10");
  for (int64_t i = 1; i < 8; ++i) w->HiSideREF(i).SetTextColor(kBlack);
  for (int64_t i = 0; i < 7; ++i) w->LoSideREF(i).SetTextColor(kBlack);
  Type(w->ADMaxImpEF(), "100k");
  for (int64_t i = 1; i < 8; ++i) EXPECT_EQ(w->HiSideREF(i).TextColor(), kStale) << i;
  for (int64_t i = 0; i < 7; ++i) EXPECT_EQ(w->LoSideREF(i).TextColor(), kStale) << i;
  EXPECT_TRUE(w->PushButton1().Enabled());
  EXPECT_EQ(w->WarningsST().Text(), "");
}

// The readout never shows figures of different keys or of an older design
// side by side: whatever changes the values it was computed from empties the
// figures that no longer hold, and the next readout shows no gap to a band of
// the design before. Edits that change none of them leave it as it is.
TEST_F(GridWindowTest, EveryChangeOfItsValuesEmptiesTheReadoutFiguresItChanges) {
  enum class Left { Nothing, Voltage, Everything };
  struct Case {
    const char* what;
    std::function<void(TanzoWI&)> change;
    Left left;
  };
  const Case cases[] = {
      {"Find Resistor Values", [](TanzoWI& w) { Click(w.PushButton1()); }, Left::Nothing},
      {"Check", [](TanzoWI& w) { Click(w.CheckPB()); }, Left::Nothing},
      {"Generate Code, the dialog cancelled",
       [](TanzoWI& w) {
         tk::ScopedSaveFileDialogHandler cancel(
             [](const std::string&, const std::string&) { return std::nullopt; });
         Click(w.GenCodePB());
       },
       Left::Nothing},
      {"the pull-up", [](TanzoWI& w) { Type(w.HiSideREF(0), "12k"); }, Left::Nothing},
      {"a column resistor", [](TanzoWI& w) { Type(w.HiSideREF(1), "4.7k"); }, Left::Nothing},
      {"a row resistor", [](TanzoWI& w) { Type(w.LoSideREF(0), "1k"); }, Left::Nothing},
      {"the contact resistance", [](TanzoWI& w) { Type(w.ContactREF(), "100"); }, Left::Voltage},
      {"the tolerance", [](TanzoWI& w) { Type(w.RPercent(), "5"); }, Left::Voltage},
      {"the series, and with it the tolerance",
       [](TanzoWI& w) { w.SeriesPU().SetSelectedRowIndex(0); }, Left::Voltage},
      {"the temperature coefficient", [](TanzoWI& w) { Type(w.RTempCoEF(), "50"); }, Left::Voltage},
      {"the highest temperature", [](TanzoWI& w) { Type(w.TempMaxEF(), "85"); }, Left::Voltage},
      {"the lowest temperature", [](TanzoWI& w) { Type(w.TempMinEF(), "-40"); }, Left::Voltage},
      {"the A/D resolution", [](TanzoWI& w) { Type(w.ADResEF(), "12"); }, Left::Voltage},
      {"the A/D accuracy", [](TanzoWI& w) { Type(w.ADAccEF(), "1"); }, Left::Voltage},
      // The voltage of the key read out, for the new reference voltage.
      {"the reference voltage", [](TanzoWI& w) { Type(w.EVoltageEF(), "3.3"); }, Left::Voltage},
      {"the maximum input impedance", [](TanzoWI& w) { Type(w.ADMaxImpEF(), "50k"); },
       Left::Everything},
      {"a key name", [](TanzoWI& w) { Type(w.KeyNameEF(56), "Enter"); }, Left::Everything},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::CloseAllWindowsNow();
    w = &TanzoWIInstance();
    EnterWorkedExample();
    Click(w->PushButton1());
    ASSERT_TRUE(w->GenCodePB().Enabled());
    LeftClick(57);
    LeftClick(56);
    const Readout before = Shown();
    ASSERT_EQ(before.low, "0");
    ASSERT_FALSE(before.gap.empty());

    c.change(*w);
    switch (c.left) {
      case Left::Nothing:
        EXPECT_EQ(Shown(), Readout{});
        break;
      case Left::Voltage:
        EXPECT_EQ(Shown(), (Readout{before.voltage, "", "", ""}));
        break;
      case Left::Everything:
        EXPECT_EQ(Shown(), before);
        break;
    }
    // "Hex" brings back no counts that no longer hold.
    ClickHex();
    EXPECT_EQ(w->ADCntMinEF().Text(), c.left == Left::Everything ? "0" : "");
    ClickHex();
    // The next readout is of the design as it stands, with no gap to a band
    // of the one before.
    LeftClick(57);
    EXPECT_FALSE(w->ADCntMinEF().Text().empty());
    EXPECT_EQ(w->DeltaEF().Text().empty(), c.left != Left::Everything);
  }
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(GridWindowTest, ReferenceVoltageEditShowsTheLastKeysVoltage) {
  EnterWorkedExample();
  LeftClick(57);
  struct Case {
    const char* vref;
    const char* voltage;
    bool findEnabled;
  };
  const Case cases[] = {
      {"5", "1.5986", true},  {"3V3", "0.9592", true},  // reads as 3
      {"", "0.9592", false},                            // unchanged, inputs invalid
      {"0", "0.9592", false}, {"-2", "0.9592", false}, {"3.3", "1.0551", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vref);
    Type(w->EVoltageEF(), c.vref);
    EXPECT_EQ(w->ADOutputVoltageEF().Text(), c.voltage);
    EXPECT_EQ(w->ADCntMinEF().Text(), "");  // the band was another reference's
    EXPECT_EQ(w->PushButton1().Enabled(), c.findEnabled);
  }
  // An infinite reference voltage shows no number.
  Paste(w->EVoltageEF(), "1e400");
  EXPECT_EQ(w->ADOutputVoltageEF().Text(), "");
}

TEST_F(GridWindowTest, ReferenceVoltageEditBeforeAnyReadoutShowsNoVoltage) {
  // No key read out: there is no key's voltage to show.
  Type(w->EVoltageEF(), "5");
  EXPECT_EQ(w->ADOutputVoltageEF().Text(), "");
}

}  // namespace
}  // namespace tanzo
