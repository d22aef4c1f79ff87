#include "solver/resistor_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "solver/e_series.h"
#include "solver/value_text.h"
#include "tests/support/window_defaults.h"

namespace tanzo {
namespace {

KeyGrid EmptyGrid() {
  KeyGrid keys{};
  keys.fill(KeyState::Empty);
  return keys;
}

// The default keypad with the window's defaults, 10 bits, accuracy 2,
// maximum impedance 10k and the series of popup row `row`.
FindInputs DefaultFind(int64_t row = 4) {
  SeriesChoice series;
  EXPECT_TRUE(SeriesOfRow(row, &series));
  FindInputs in;
  in.series = series.series;
  in.digits = series.digits;
  in.maxRow = 2;
  in.maxColumn = 1;
  in.maxImpedance = Human2Double("10k");
  in.keys = DefaultKeyGrid();
  in.parameters = testing::WindowDefaultParameters(10);
  return in;
}

// Places keys and sets the extent from them.
FindInputs WithKeys(FindInputs in, std::initializer_list<std::pair<int, int>> rowColumn) {
  in.keys = EmptyGrid();
  in.maxRow = 0;
  in.maxColumn = 0;
  for (auto [r, c] : rowColumn) {
    in.keys[static_cast<size_t>(KeyIndex(r, c))] = KeyState::Key;
    in.maxRow = std::max<int64_t>(in.maxRow, r);
    in.maxColumn = std::max<int64_t>(in.maxColumn, c);
  }
  return in;
}

void ExpectTexts(const FindResult& r, const std::array<std::string, 8>& hi,
                 const std::array<std::string, 7>& lo) {
  for (size_t i = 0; i < hi.size(); ++i) {
    EXPECT_EQ(r.hiSide[i], hi[i]) << "HiSideREF(" << i << ")";
  }
  for (size_t i = 0; i < lo.size(); ++i) {
    EXPECT_EQ(r.loSide[i], lo[i]) << "LoSideREF(" << i << ")";
  }
}

TEST(FindResistorValues, DefaultKeypadUniformLadder) {
  const FindResult e96 = FindResistorValues(DefaultFind(4));
  ASSERT_TRUE(e96.ok) << e96.message;
  EXPECT_EQ(e96.allowance, 1.5);
  ExpectTexts(e96, {"10.0k", "6.65k", "", "", "", "", "", ""},
              {"2.21k", "2.21k", "", "", "", "", ""});
  EXPECT_EQ(e96.check.good, 6);
  EXPECT_EQ(e96.check.overlapping, 0);
  EXPECT_EQ(e96.check.score, 0);
  EXPECT_EQ(e96.candidatesScored, 0);

  const FindResult e12 = FindResistorValues(DefaultFind(1));
  ASSERT_TRUE(e12.ok);
  ExpectTexts(e12, {"10k", "6.8k", "", "", "", "", "", ""}, {"2.2k", "2.2k", "", "", "", "", ""});
}

TEST(FindResistorValues, KeysAboveTheRowsCountAndEmptyPositionsRaiseTheAllowance) {
  // The default keypad plus a key at row 5 of column 1: rows 3 and 4 below it
  // are empty, so A = 3.5 and the row step is R0 / 8.5.
  FindInputs in = DefaultFind();
  in.keys[static_cast<size_t>(KeyIndex(5, 1))] = KeyState::Key;
  in.maxRow = 5;
  const FindResult r = FindResistorValues(in);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.allowance, 3.5);
  const double rlo = Evalue(10000 / 8.5 - 2.5, 96, 3);
  EXPECT_EQ(rlo, 1150);
  ExpectTexts(r, {"10.0k", "6.98k", "", "", "", "", "", ""},
              {"1.15k", "1.15k", "1.15k", "1.15k", "1.15k", "", ""});
}

TEST(FindResistorValues, AbsentKeyAllowance) {
  struct Case {
    int64_t maxRow, maxColumn;
    std::initializer_list<int64_t> keys;
    double allowance;
  };
  const Case cases[] = {
      {2, 1, {40, 41, 48, 49, 56, 57}, 1.5},
      {7, 7, {7}, 6.5},       // at most five empty positions count
      {3, 0, {32, 56}, 3.5},  // rows 2 and 1 empty, row 0 holds a key
      {0, 0, {}, 1.5},        // the corner itself is not examined
      {1, 2, {50, 58}, 1.5},  // a key right below the corner
  };
  for (const Case& c : cases) {
    KeyGrid keys = EmptyGrid();
    for (int64_t k : c.keys) {
      keys[static_cast<size_t>(k)] = KeyState::Key;
    }
    EXPECT_EQ(AbsentKeyAllowance(keys, c.maxRow, c.maxColumn), c.allowance)
        << c.maxRow << " " << c.maxColumn;
  }
}

TEST(FindResistorValues, BottomRowOnlyWritesNoRowResistor) {
  const FindResult r =
      FindResistorValues(WithKeys(DefaultFind(), {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
  ASSERT_TRUE(r.ok);
  // Rlo = E96 at or below 10k / 3.5 - 2.5; every column gets Evalue(Rlo).
  ExpectTexts(r, {"10.0k", "2.80k", "2.80k", "2.80k", "2.80k", "", "", ""},
              {"", "", "", "", "", "", ""});
  EXPECT_EQ(r.check.good, 5);
}

TEST(FindResistorValues, SingleKeyOrNoKeyWritesOnlyThePullUp) {
  for (bool enhanced : {false, true}) {
    for (bool withKey : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "enhanced " << enhanced << " key " << withKey);
      FindInputs in = withKey ? WithKeys(DefaultFind(), {{0, 0}}) : WithKeys(DefaultFind(), {});
      in.enhanced = enhanced;
      const FindResult r = FindResistorValues(in);
      ASSERT_TRUE(r.ok);
      ExpectTexts(r, {"10.0k", "", "", "", "", "", "", ""}, {"", "", "", "", "", "", ""});
      EXPECT_EQ(r.candidatesScored, 0);
      EXPECT_EQ(r.check.good, withKey ? 1 : 0);
    }
  }
}

TEST(FindResistorValues, EnhancedSearchWritesThreeDigitsAndKeepsTheFirstOfEqualScores) {
  // Every candidate of the default keypad scores 0: the first one tried (the
  // strongest tapers) is written back.
  FindInputs in = DefaultFind(4);
  in.enhanced = true;
  const FindResult e96 = FindResistorValues(in);
  ASSERT_TRUE(e96.ok);
  EXPECT_EQ(e96.candidatesScored, 315);
  EXPECT_EQ(e96.bestHi, 14);
  EXPECT_EQ(e96.bestLo, 20);
  // Rhi2 = E96(3 x 2.21k x 1.1) = 7.32k; column 7.32k x 0.72; rows around
  // 5.23k / 3: base x (0.96 -+ 0.40).
  ExpectTexts(e96, {"10.0k", "5.23k", "", "", "", "", "", ""},
              {"1.02k", "2.49k", "", "", "", "", ""});
  EXPECT_EQ(e96.check.score, 0);

  // In E12 the uniform pull-up keeps two digits; the searched values get three.
  FindInputs e12in = DefaultFind(1);
  e12in.enhanced = true;
  const FindResult e12 = FindResistorValues(e12in);
  ASSERT_TRUE(e12.ok);
  ExpectTexts(e12, {"10k", "4.70k", "", "", "", "", "", ""},
              {"1.00k", "2.20k", "", "", "", "", ""});
}

TEST(FindResistorValues, EnhancedSearchTapersTheLadder) {
  // 4 x 4 keys, 10 bits: the search settles on a taper between the extremes.
  FindInputs in = WithKeys(DefaultFind(), {});
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      in.keys[static_cast<size_t>(KeyIndex(r, c))] = KeyState::Key;
    }
  }
  in.maxRow = 3;
  in.maxColumn = 3;
  in.enhanced = true;
  const FindResult r = FindResistorValues(in);
  ASSERT_TRUE(r.ok);
  const LadderValues v = LadderFromTexts(r.hiSide, r.loSide);
  EXPECT_LT(v.hiSide[1], v.hiSide[2]);
  EXPECT_LT(v.hiSide[2], v.hiSide[3]);
  EXPECT_LT(v.loSide[0], v.loSide[2]);
  EXPECT_LE(v.loSide[0], v.loSide[1]);
  EXPECT_LE(v.loSide[1], v.loSide[2]);
  EXPECT_EQ(r.check.score, 0);
  EXPECT_EQ(r.check.good, 16);
  // The result's check is that of the texts as written.
  EXPECT_EQ(CheckDiff(in.keys, v, in.parameters, 4, 4).score, r.check.score);
}

TEST(FindResistorValues, EnhancedSearchWithASingleColumnCentresTheRowsOnTheUniformValue) {
  FindInputs in = WithKeys(DefaultFind(), {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  in.enhanced = true;
  const FindResult r = FindResistorValues(in);
  ASSERT_TRUE(r.ok) << r.message;
  for (size_t i = 1; i < 8; ++i) {
    EXPECT_EQ(r.hiSide[i], "");
  }
  const LadderValues v = LadderFromTexts(r.hiSide, r.loSide);
  // Uniform row value: E96 at or below 10k / 2.5 - 2.5 = 3.92k.
  const double uniform = 3920;
  for (size_t j = 0; j < 3; ++j) {
    SCOPED_TRACE(r.loSide[j]);
    EXPECT_GT(v.loSide[j], 0.5 * uniform);
    EXPECT_LT(v.loSide[j], 1.5 * uniform);
  }
  EXPECT_EQ(r.loSide[3], "");
  EXPECT_EQ(r.check.good, 4);
}

TEST(FindResistorValues, NoLadderWithoutPositiveValues) {
  struct Case {
    const char* name;
    FindInputs in;
    std::string_view message;
  };
  auto singleKeyAt = [](int row) { return WithKeys(DefaultFind(), {{row, 0}}); };
  FindInputs full = DefaultFind();
  full.keys.fill(KeyState::Key);
  full.maxRow = 7;
  full.maxColumn = 7;
  full.maxImpedance = 100;  // 100 / 62.5 = 1.6 ohm a step, less than half of 5 ohm contact
  FindInputs contactInf = DefaultFind();
  contactInf.parameters.contact = std::numeric_limits<double>::infinity();
  FindInputs impedanceInf = DefaultFind();
  impedanceInf.maxImpedance = std::numeric_limits<double>::infinity();
  FindInputs impedanceNaN = DefaultFind();
  impedanceNaN.maxImpedance = std::nan("");
  FindInputs impedanceZero = DefaultFind();
  impedanceZero.maxImpedance = 0;
  FindInputs impedanceNegative = DefaultFind();
  impedanceNegative.maxImpedance = -10000;
  FindInputs noSeries = DefaultFind();
  noSeries.series = 7;
  FindInputs huge = DefaultFind();
  huge.maxImpedance = 1.7e308;
  auto withBits = [](int64_t bits) {
    FindInputs in = DefaultFind();
    in.parameters.bits = bits;
    return in;
  };

  const Case cases[] = {
      {"single key at row 1", singleKeyAt(1), kFindSingleKeyAboveBottomMessage},
      {"single key at row 3", singleKeyAt(3), kFindSingleKeyAboveBottomMessage},
      {"single key at row 5", singleKeyAt(5), kFindSingleKeyAboveBottomMessage},
      {"impedance too small", full, kFindImpedanceTooSmallMessage},
      {"infinite contact", contactInf, kContactMessage},
      {"infinite impedance", impedanceInf, kFindBadImpedanceMessage},
      {"impedance NaN", impedanceNaN, kFindBadImpedanceMessage},
      {"impedance 0", impedanceZero, kFindBadImpedanceMessage},
      {"negative impedance", impedanceNegative, kFindBadImpedanceMessage},
      {"unknown series", noSeries, kFindNoSeriesMessage},
      {"no resolution", withBits(0), kFindBadResolutionMessage},
      {"negative resolution", withBits(-3), kFindBadResolutionMessage},
      {"33 bits", withBits(33), kFindBadResolutionMessage},
      {"saturated resolution", withBits(INT64_MAX), kFindBadResolutionMessage},
  };
  for (const Case& c : cases) {
    for (bool enhanced : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.name << (enhanced ? ", enhanced" : ""));
      FindInputs in = c.in;
      in.enhanced = enhanced;
      const FindResult r = FindResistorValues(in);
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.message, c.message);
      for (const std::string& text : r.hiSide) {
        EXPECT_EQ(text, "");
      }
      for (const std::string& text : r.loSide) {
        EXPECT_EQ(text, "");
      }
    }
  }
  EXPECT_TRUE(FindResistorValues(withBits(1)).ok);
  EXPECT_TRUE(FindResistorValues(withBits(32)).ok);
  // A single key at row 6 leaves a positive divisor (7 - 6.5): a ladder exists.
  EXPECT_TRUE(FindResistorValues(singleKeyAt(6)).ok);
  // An impedance near the largest double would overflow the bands of the
  // values found: it is refused; the largest one taken gives texts that read
  // back finite, in both modes.
  for (bool enhanced : {false, true}) {
    huge.enhanced = enhanced;
    FindResult r = FindResistorValues(huge);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, kFindBadImpedanceMessage);
    huge.maxImpedance = kLargestImpedance;
    r = FindResistorValues(huge);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(std::isfinite(Human2Double(r.hiSide[0])));
    EXPECT_TRUE(std::isfinite(Human2Double(r.loSide[1])));
    huge.maxImpedance = 1.7e308;
  }
}

TEST(FindResistorValues, EveryWrittenTextReadsBackPositive) {
  // All layouts of full blocks, both modes, three series: no text the reader
  // cannot read, none zero or negative.
  for (int64_t row : {0, 5}) {
    for (int cols = 1; cols <= 8; ++cols) {
      for (int rows = 1; rows <= 8; ++rows) {
        for (bool enhanced : {false, true}) {
          FindInputs in = WithKeys(DefaultFind(row), {});
          for (int c = 0; c < cols; ++c) {
            for (int r = 0; r < rows; ++r) {
              in.keys[static_cast<size_t>(KeyIndex(r, c))] = KeyState::Key;
            }
          }
          in.maxRow = rows - 1;
          in.maxColumn = cols - 1;
          in.enhanced = enhanced;
          in.maxImpedance = 47000;
          const FindResult r = FindResistorValues(in);
          SCOPED_TRACE(::testing::Message() << cols << " x " << rows << " row " << row);
          ASSERT_TRUE(r.ok) << r.message;
          for (int64_t i = 0; i < 8; ++i) {
            const bool expected = i == 0 || i < cols;
            EXPECT_EQ(!r.hiSide[static_cast<size_t>(i)].empty(), expected) << i;
            if (expected) {
              EXPECT_GT(Human2Double(r.hiSide[static_cast<size_t>(i)]), 0) << i;
            }
          }
          for (int64_t j = 0; j < 7; ++j) {
            const bool expected = j < rows - 1;
            EXPECT_EQ(!r.loSide[static_cast<size_t>(j)].empty(), expected) << j;
            if (expected) {
              EXPECT_GT(Human2Double(r.loSide[static_cast<size_t>(j)]), 0) << j;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tanzo
