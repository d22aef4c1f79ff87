// The pure helpers behind the key grid and the readout: positions and ladder
// order, key names, field counts, voltages and the readout's texts.
#include "calculator_window/readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

namespace tanzo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(GridPositions, LadderOrderRunsUpEachColumnFromTheBottom) {
  const auto order = LadderOrder();
  EXPECT_EQ(order[0], 56);   // bottom-left
  EXPECT_EQ(order[1], 48);
  EXPECT_EQ(order[7], 0);    // top of column 0
  EXPECT_EQ(order[8], 57);   // bottom of column 1
  EXPECT_EQ(order[63], 7);   // top-right
  EXPECT_EQ(std::set<int64_t>(order.begin(), order.end()).size(), 64u);
  for (int64_t n = 0; n < 64; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ColumnOf(order[n]), n / 8);
    EXPECT_EQ(RowFromBottomOf(order[n]), n % 8);
    EXPECT_EQ(IndexOf(RowFromBottomOf(order[n]), ColumnOf(order[n])), order[n]);
  }
}

TEST(GridPositions, KeyBlockIsTheBottomRowsByTheLeftColumns) {
  struct Case {
    int64_t rows, columns;
    std::set<int64_t> keys;
  };
  const Case cases[] = {
      {3, 2, {40, 41, 48, 49, 56, 57}},
      {2, 3, {48, 49, 50, 56, 57, 58}},
      {1, 1, {56}},
      {0, 8, {}},
      {-3, 2, {}},
      {8, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows by " << c.columns << " columns");
    std::set<int64_t> keys;
    for (int64_t i = 0; i < 64; ++i) {
      if (InKeyBlock(i, c.rows, c.columns)) keys.insert(i);
    }
    EXPECT_EQ(keys, c.keys);
  }
  int64_t all = 0;
  for (int64_t i = 0; i < 64; ++i) all += InKeyBlock(i, 8, 8) ? 1 : 0;
  EXPECT_EQ(all, 64);
  // A saturated count (a field holding "1e30") covers the whole grid.
  EXPECT_TRUE(InKeyBlock(7, INT64_MAX, INT64_MAX));
  EXPECT_FALSE(InKeyBlock(56, INT64_MIN, INT64_MAX));
}

TEST(KeyNames, DefaultNamesAndWhichNamesCount) {
  EXPECT_EQ(DefaultKeyName(0), "KeyPad_0");
  EXPECT_EQ(DefaultKeyName(63), "KeyPad_63");
  struct Case {
    const char* name;
    bool isDefault;
  };
  const Case cases[] = {
      {"KeyPad_", true},  {"KeyPad_XX", true}, {"KeyPad_12", true}, {"KeyPad_Enter", true},
      {"keypad_3", false}, {"KeyPad", false},   {"", false},         {"Enter", false},
      {" KeyPad_1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsDefaultKeyName(c.name), c.isDefault);
  }
}

TEST(FieldCounts, WholePartTowardZeroAndSaturatingBeyondTheGrid) {
  struct Case {
    const char* text;
    int64_t count;
  };
  const Case cases[] = {
      {"3", 3},        {"3.9", 3},       {"3x", 3},        {"-2.5", -2},
      {"", 0},         {"abc", 0},       {"8.9", 8},       {"12", 12},
      {"1e30", INT64_MAX}, {"-1e30", INT64_MIN}, {"1e400", INT64_MAX}, {"  5", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FieldCount(c.text), c.count);
  }
}

TEST(KeyVoltages, NominalVoltageOfAPosition) {
  struct Case {
    double vref, pullUp, sum;
    const char* text;
  };
  const Case cases[] = {
      {3.3, 10000, 4700, "1.0551"},   // column 1 of the bottom row
      {5, 10000, 4700, "1.5986"},     // the same key at 5 V
      {3, 10000, 4700, "0.9592"},
      {3.3, 10000, 0, "0.0000"},      // bottom-left key: straight to ground
      {3.3, 0, 0, "0.0000"},          // no pull-up yet and the bottom-left key
      {3.3, 0, 4700, "3.3000"},       // no pull-up: every other key at Vref
      {3.3, 10000, 9e33, "3.3000"},   // behind an open resistor
      {3.3, 10000, kInf, "3.3000"},   // a resistor field overflowing to infinity
      {3.3, kInf, 4700, "0.0000"},
      {3.3, -kInf, kInf, "0.0000"},   // nothing sensible is left: 0 V
      {kInf, 10000, 4700, ""},        // an infinite reference shows no number
      {3.3, -4700, 4700, ""},         // a divider by zero from negative values
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vref << " V, " << c.pullUp << " / " << c.sum);
    EXPECT_EQ(VoltageText(NominalKeyVoltage(c.vref, c.pullUp, c.sum)), c.text);
  }
}

TEST(KeyVoltages, DividerTakesTheLimitWhereTheFormulaHasNoValue) {
  // Ordinary values: ratio first, then times Vref.
  EXPECT_DOUBLE_EQ(DividerVoltage(3.3, 5, 4950), 5.0 / 4955.0 * 3.3);
  EXPECT_EQ(DividerVoltage(3.3, 0, 0), 0.0);
  EXPECT_EQ(DividerVoltage(3.3, 0, 10000), 0.0);
  EXPECT_EQ(DividerVoltage(3.3, 5, 0), 3.3);
  EXPECT_EQ(DividerVoltage(3.3, kInf, 9900), 3.3);
  EXPECT_EQ(DividerVoltage(3.3, kInf, -kInf), 0.0);
  EXPECT_EQ(DividerVoltage(3.3, 9e33, 9900), 3.3);
  for (double v : {DividerVoltage(kInf, 0, 0), DividerVoltage(3.3, -kInf, kInf),
                   DividerVoltage(0, kInf, 1), NominalKeyVoltage(kInf, kInf, kInf)}) {
    EXPECT_FALSE(std::isnan(v));
  }
}

TEST(ReadoutTexts, CountsInDecimalOrHexadecimal) {
  struct Case {
    int64_t count;
    const char* decimal;
    const char* hex;
  };
  const Case cases[] = {
      {0, "0", "0"},       {320, "320", "140"},       {335, "335", "14F"},
      {511, "511", "1FF"}, {1023, "1023", "3FF"},     {1048575, "1048575", "FFFFF"},
      {INT64_MAX, "9223372036854775807", "7FFFFFFFFFFFFFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(CountText(c.count, false), c.decimal);
    EXPECT_EQ(CountText(c.count, true), c.hex);
  }
}

TEST(ReadoutTexts, GapBetweenTheNearerEdgesOfTwoBands) {
  struct Case {
    double low, high;
    const char* text;
  };
  // The band read before runs from 300 to 320.
  const Case cases[] = {
      {330, 350, "10"},   // above, apart
      {250, 290, "10"},   // below, apart
      {310, 340, "-10"},  // overlapping from above
      {300, 320, "-20"},  // the same band again: minus its width
      {321, 330, "1"},
      {280, 300, "0"},    // touching from below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " to " << c.high);
    EXPECT_EQ(GapText(CountGap(c.low, c.high, 300, 320)), c.text);
  }
  EXPECT_EQ(GapText(CountGap(0, 3, 320, 335)), "317");
  EXPECT_EQ(GapText(CountGap(320, 335, 0, 3)), "317");
  EXPECT_EQ(GapText(CountGap(320, 335, 320, 335)), "-15");
  EXPECT_EQ(GapText(std::nan("")), "");
}

}  // namespace
}  // namespace tanzo
