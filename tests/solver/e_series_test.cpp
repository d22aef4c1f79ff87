/*
 * Checks the E-series tables and the `Evalue` rounding against worked numbers and general
 * properties. `SeriesDecade`'s stored decades must match `GenerateSeriesDecade`, except for 125,
 * the 1-2-5 series, whose stored list is shorter. `Evalue(x, series, mode)` is checked case by
 * case, on every standard value at many powers of ten, over a geometric sweep, and on zero,
 * non-finite and extreme inputs. `SeriesOfRow` maps each popup row to its series, digit count and
 * tolerance text.
 */
#include "solver/e_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tanzo {
namespace {

// The six series whose stored decade equals the generated progression; 125 is left out because its
// stored list is only 1-2-5.
constexpr int64_t kAllSeries[] = {6, 12, 24, 48, 96, 192};

TEST(SeriesDecade, GeneratedProgressionEqualsTheStandardLists) {
  for (int64_t n : kAllSeries) {
    SCOPED_TRACE(n);
    const std::span<const int> stored = SeriesDecade(n);
    // A decade of n values is stored with its closing value, so E6 holds 7 entries: 10 through 68,
    // then 100.
    ASSERT_EQ(stored.size(), static_cast<size_t>(n + 1));
    EXPECT_EQ(std::vector<int>(stored.begin(), stored.end()), GenerateSeriesDecade(n));
    EXPECT_EQ(stored.back(), 10 * stored.front());
    for (size_t i = 1; i < stored.size(); ++i) {
      EXPECT_LT(stored[i - 1], stored[i]);
    }
  }
  EXPECT_EQ(std::vector<int>(SeriesDecade(6).begin(), SeriesDecade(6).end()),
            (std::vector<int>{10, 15, 22, 33, 47, 68, 100}));
}

TEST(SeriesDecade, OneTwoFiveSeriesAndUnknownCounts) {
  const std::vector<int> generated = GenerateSeriesDecade(125);
  ASSERT_EQ(generated.size(), 126u);
  // Generation for 125 starts with the stored 1-2-5 values but goes on, e.g. with 108, up to 126
  // entries.
  EXPECT_EQ(std::vector<int>(generated.begin(), generated.begin() + 5),
            (std::vector<int>{100, 200, 500, 1000, 108}));
  EXPECT_EQ(generated.back(), 1000);
  const std::span<const int> stored = SeriesDecade(125);
  EXPECT_EQ(std::vector<int>(stored.begin(), stored.end()),
            (std::vector<int>{100, 200, 500, 1000}));
  // Counts outside the known series, including 0 and negatives, give an empty decade from both
  // functions.
  for (int64_t n : {0, 7, 100, -6}) {
    EXPECT_TRUE(SeriesDecade(n).empty());
    EXPECT_TRUE(GenerateSeriesDecade(n).empty());
  }
}

// Per the cases, mode 3 rounds down, mode 2 up, and modes 0 and 1 to the nearer neighbour; an
// unknown series yields -1 and a negative x yields -2.
struct EvalueCase {
  double x;
  int64_t series;
  int64_t mode;
  double expected;
};

TEST(Evalue, WorkedValues) {
  const EvalueCase cases[] = {
      {4712, 24, 0, 4700},
      {4712, 24, 2, 5100},
      {4712, 24, 3, 4700},
      {4712, 96, 0, 4750},
      {4712, 192, 0, 4700},
      {9195, 192, 0, 9200},
      {50000, 96, 3, 49900},
      {100000, 96, 3, 100000},
      {1000, 6, 0, 1000},
      {1000, 6, 3, 1000},
      {350, 125, 0, 500},
      {1500, 6, 5, 1000},
      {1500, 7, 0, -1},
      {-5, 6, 0, -2},
      {-5, 7, 0, -1},
      // E6 boundaries: square-root measure at 12.37, plain difference at 12.5
      {12.3, 6, 0, 10},
      {12.4, 6, 0, 15},
      {12.5, 6, 1, 10},
      {12.6, 6, 1, 15},
      {12.3, 6, 2, 15},
      {12.3, 6, 3, 10},
      {57.5, 6, 1, 47},
      // decade ends: modes 0 and 2 may give the next decade's first value
      {99.9, 6, 0, 100},
      {99.9, 6, 2, 100},
      {99.9, 6, 3, 68},
      // E192's generated 919 is 920
      {9190, 192, 3, 9090},
      {9200, 192, 3, 9200},
      // the 1-2-5 series
      {149, 125, 0, 200},
      {149, 125, 1, 100},
      {760, 125, 0, 1000},
      {760, 125, 1, 1000},
      {760, 125, 2, 1000},
      {760, 125, 3, 500},
      // values below the first candidate's decade are placed exactly
      {3.3, 6, 3, 3.3},
      {1.2, 12, 2, 1.2},
      {0.047, 12, 0, 0.047},
      {2.21, 96, 3, 2.21},
      {9.09, 192, 2, 9.09},
  };
  for (const EvalueCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " E" << c.series << " mode " << c.mode);
    EXPECT_EQ(Evalue(c.x, c.series, c.mode), c.expected);
  }
}

TEST(Evalue, EveryStandardValueComesBackUnchangedInEveryMode) {
  for (int64_t n : kAllSeries) {
    const std::span<const int> decade = SeriesDecade(n);
    // The closing entry is skipped because it equals the next decade's first value, which the loop
    // already covers.
    for (size_t i = 0; i + 1 < decade.size(); ++i) {
      // Scales each value from 10^-4 to 10^7 times its stored digits, e.g. 47 becomes 0.0047 up to
      // 470000000.
      for (int k = -4; k <= 7; ++k) {
        // The value as a user or the writer would state it: digits times a
        // power of ten, rounded once.
        const double x = k >= 0 ? decade[i] * std::pow(10.0, k) : decade[i] / std::pow(10.0, -k);
        for (int64_t mode = 0; mode <= 3; ++mode) {
          SCOPED_TRACE(testing::Message() << x << " E" << n << " mode " << mode);
          EXPECT_EQ(Evalue(x, n, mode), x);
        }
      }
    }
  }
}

TEST(Evalue, ModesBracketTheValue) {
  // Mode 3 never goes above x, mode 2 never below, and modes 0 and 1 pick one
  // of those two neighbours.
  for (int64_t n : kAllSeries) {
    // A step of 1.0137 samples roughly a thousand values between 1 and 2e6, spread evenly on a log
    // scale.
    for (double x = 1.0; x < 2e6; x *= 1.0137) {
      const double down = Evalue(x, n, 3);
      const double up = Evalue(x, n, 2);
      SCOPED_TRACE(testing::Message() << x << " E" << n);
      ASSERT_LE(down, x);
      ASSERT_GE(up, x);
      for (int64_t mode : {0, 1}) {
        const double v = Evalue(x, n, mode);
        ASSERT_TRUE(v == down || v == up);
      }
    }
  }
}

TEST(Evalue, ZeroAndNonFiniteValues) {
  EXPECT_EQ(Evalue(0, 96, 0), 0);
  EXPECT_EQ(Evalue(0, 96, 3), 0);
  EXPECT_TRUE(std::isnan(Evalue(std::nan(""), 96, 0)));
  EXPECT_EQ(Evalue(std::numeric_limits<double>::infinity(), 96, 3),
            std::numeric_limits<double>::infinity());
  // Negative infinity falls under the negative-value result -2.
  EXPECT_EQ(Evalue(-std::numeric_limits<double>::infinity(), 96, 3), -2);
  // Extreme but finite magnitudes stay finite and in the series.
  EXPECT_DOUBLE_EQ(Evalue(4.7e-300, 24, 0), 4.7e-300);
  EXPECT_DOUBLE_EQ(Evalue(4.7e300, 24, 0), 4.7e300);
  // The smallest subnormal, rounded down, must stay positive and not collapse to 0.
  EXPECT_GT(Evalue(5e-324, 6, 3), 0);
}

TEST(SeriesOfRow, RowsOfTheSeriesPopup) {
  struct Case {
    int64_t row;
    int64_t series;
    int64_t digits;
    const char* tolerance;
  };
  // Row r selects series 6·2^r; digits go from 2 to 3 starting at E48.
  const Case cases[] = {{0, 6, 2, "20"}, {1, 12, 2, "10"}, {2, 24, 2, "5"},
                        {3, 48, 3, "2"}, {4, 96, 3, "1"},  {5, 192, 3, "0.5"}};
  for (const Case& c : cases) {
    SeriesChoice choice;
    ASSERT_TRUE(SeriesOfRow(c.row, &choice));
    EXPECT_EQ(choice.series, c.series);
    EXPECT_EQ(choice.digits, c.digits);
    EXPECT_EQ(choice.tolerance, c.tolerance);
  }
  SeriesChoice choice;
  // Rows outside 0..5 are refused with false.
  EXPECT_FALSE(SeriesOfRow(-1, &choice));
  EXPECT_FALSE(SeriesOfRow(6, &choice));
}

}  // namespace
}  // namespace tanzo
