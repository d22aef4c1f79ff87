#include "solver/ladder_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/window_defaults.h"

namespace tanzo {
namespace {

TEST(ValueTempCof, SumsFormWhenTheDriftsAreEqual) {
  // 1 %, 100 ppm/°C, 40 .. 10 °C: both drifts are 15 x 0.0001 in single
  // precision, so the sums form applies.
  const Corners c = ValueTempCof(4700, 1, 1, 25.0f, 100, 100, 40, 10, 0, 1);
  EXPECT_EQ(c.hi, 4754.050000061281);
  EXPECT_EQ(c.lo, 4645.949999938719);
}

TEST(ValueTempCof, ProductsFormWhenTheHotDriftIsLarger) {
  const Corners c = ValueTempCof(4700, 1, 1, 25.0f, 100, 100, 70, 0, 0, 1);
  EXPECT_EQ(c.hi, 4768.361499080434);
  EXPECT_EQ(c.lo, 4632.061500901356);
}

TEST(ValueTempCof, ColderSpanUsesTheColdDriftBothWays) {
  // 25 - (-20) = 45 degrees cold against 15 hot: sums form with the cold drift.
  const Corners c = ValueTempCof(1000, 0, 0, 25.0f, 100, 100, 40, -20, 0, 1);
  const double drift = static_cast<float>(45 * (100.0 / 1000000));
  EXPECT_EQ(c.hi, (1 + drift) * 1000);
  EXPECT_EQ(c.lo, (1 - drift) * 1000);
  // The extra drift term adds in the sums form.
  const Corners e = ValueTempCof(1000, 0, 0, 25.0f, 0, 0, 25, 25, 50, 2);
  EXPECT_DOUBLE_EQ(e.hi, 1000 * (1 + 1e-4));
  EXPECT_DOUBLE_EQ(e.lo, 1000 * (1 - 1e-4));
}

TEST(ValueTempCof, HugeTemperaturesGiveInfinitiesWithoutUndefinedBehaviour) {
  const Corners c = ValueTempCof(1000, 1, 1, 25.0f, 100, 100, 1e300, 10, 0, 1);
  EXPECT_EQ(c.hi, std::numeric_limits<double>::infinity());
  const Corners n = ValueTempCof(1000, 1, 1, 25.0f, 100, 100, std::nan(""), 10, 0, 1);
  EXPECT_FALSE(std::isnan(n.hi));  // NaN drift compares false: the sums form with dC
}

TEST(CornersOf, SignsAndTheOrderOfTheTemperaturesNeverNarrowTheBand) {
  // The window's design typed the intended way: 1 %, 100 ppm/°C, 85 .. -40.
  DesignParameters typed;
  typed.tolerance = 1;
  typed.tempCoefficient = 100;
  typed.tMax = 85;
  typed.tMin = -40;
  const Corners intended = CornersOf(4700, typed);
  EXPECT_EQ(intended.hi, ValueTempCof(4700, 1, 1, 25.0f, 100, 100, 85, -40, 0, 1).hi);
  EXPECT_EQ(intended.lo, ValueTempCof(4700, 1, 1, 25.0f, 100, 100, 85, -40, 0, 1).lo);
  // Wider than the tolerance alone: the cold drift of 65 degrees applies.
  EXPECT_GT(intended.hi, 4700 * 1.0165 - 1e-6);
  EXPECT_LT(intended.lo, 4700 * 0.9835 + 1e-6);

  struct Case {
    const char* what;
    double tolerance, coefficient, tMax, tMin;
  };
  const Case cases[] = {
      {"range typed lowest first", 1, 100, -40, 85},
      {"negative coefficient", 1, -100, 85, -40},
      {"negative tolerance", -1, 100, 85, -40},
      {"all three", -1, -100, -40, 85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesignParameters p;
    p.tolerance = c.tolerance;
    p.tempCoefficient = c.coefficient;
    p.tMax = c.tMax;
    p.tMin = c.tMin;
    const Corners corners = CornersOf(4700, p);
    EXPECT_EQ(corners.hi, intended.hi);
    EXPECT_EQ(corners.lo, intended.lo);
  }
}

// The corners of a key's band keep ValueTempCof's form; where single
// precision held the drift below its true value, the true drift is taken.
TEST(SpreadCornersOf, TrueDriftWhereSinglePrecisionHeldItLower) {
  // 100 ppm/°C over 40 .. 10 °C: 0.0015 is held as 0.0015000000130, above
  // the true drift: ValueTempCof's corners bit for bit.
  const DesignParameters window = testing::WindowDefaultParameters(10);
  EXPECT_EQ(SpreadCornersOf(4700, window).hi, CornersOf(4700, window).hi);
  EXPECT_EQ(SpreadCornersOf(4700, window).lo, CornersOf(4700, window).lo);
  // 100 ppm/°C over 50 .. 10 °C: 0.0025 is held as 0.0024999999441.
  const DesignParameters hot{1, 100, 50, 10, 5, 2, 3.3, 10};
  ASSERT_LT(CornersOf(4700, hot).hi, 4700 * 1.01 * 1.0025);
  EXPECT_EQ(SpreadCornersOf(4700, hot).hi, 4700 * 1.01 * 1.0025);
  EXPECT_EQ(SpreadCornersOf(4700, hot).lo, (1 - 0.01) * 4700 * (1 - 0.0025));
  // The cold side rounds down too (25 - 0 = 25 degrees): the sums form.
  const DesignParameters cold{1, 100, 25, 0, 5, 2, 3.3, 10};
  EXPECT_EQ(SpreadCornersOf(4700, cold).hi, (1 + 0.01 + 0.0025) * 4700);
  EXPECT_EQ(SpreadCornersOf(4700, cold).lo, (1 - 0.01 - 0.0025) * 4700);
  // A temperature that is not a number leaves ValueTempCof's corners.
  DesignParameters unknown = window;
  unknown.tMax = std::nan("");
  EXPECT_EQ(SpreadCornersOf(4700, unknown).hi, CornersOf(4700, unknown).hi);
}

TEST(ADof, BandAroundTheNominalCount) {
  struct Case {
    double v;
    int64_t bits;
    double acc;
    int64_t nominal, upper, lower;
  };
  const Case cases[] = {
      {1.65, 10, 2, 512, 514, 510},
      {1.65, 10, 0.5, 512, 513, 511},  // a fractional accuracy widens outwards
      {0, 10, 2, 0, 2, 0},
      {0, 10, 0.2, 0, 1, 0},
      {3.3, 10, 2, 1024, 1023, 1022},  // full scale: the nominal count is not clamped
      {3.3, 10, 0, 1024, 1023, 1023},  // the band never lies above the largest count
      {3.3, 10, 5000, 1024, 1023, 0},
      {1.65, 0, 0, 1, 0, 0},  // no resolution: one count, 0
      {1.65, -3, 1, 0, 0, 0},
      {1.65, 1, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v << " V, " << c.bits << " bits, acc " << c.acc);
    const ADBand band = ADof(c.v, c.bits, c.acc, 3.3);
    EXPECT_EQ(band.nominal, c.nominal);
    EXPECT_EQ(band.upper, c.upper);
    EXPECT_EQ(band.lower, c.lower);
  }
}

TEST(ADof, DegenerateInputsSaturate) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(LargestCount(62), (int64_t{1} << 62) - 1);
  EXPECT_EQ(LargestCount(63), kMax);
  EXPECT_EQ(LargestCount(1000), kMax);
  EXPECT_EQ(LargestCount(0), 0);
  EXPECT_EQ(LargestCount(-5), 0);

  const ADBand wide = ADof(3.3, 64, 2, 3.3);
  EXPECT_EQ(wide.nominal, kMax);
  EXPECT_EQ(wide.upper, kMax);
  EXPECT_EQ(wide.lower, kMax);
  const ADBand half = ADof(1.65, 1000000, 2, 3.3);
  EXPECT_EQ(half.upper, kMax);

  const ADBand nan = ADof(std::nan(""), 10, 2, 3.3);
  EXPECT_EQ(nan.nominal, 0);
  EXPECT_EQ(nan.upper, 0);
  EXPECT_EQ(nan.lower, 0);
  const ADBand zeroRef = ADof(1, 10, 2, 0);  // 1 V against 0 V: infinitely high
  EXPECT_EQ(zeroRef.upper, 1023);
  EXPECT_EQ(zeroRef.lower, 1023);
  const ADBand zeroOverZero = ADof(0, 10, 2, 0);
  EXPECT_EQ(zeroOverZero.nominal, 0);
  const ADBand infiniteAcc = ADof(1.65, 10, std::numeric_limits<double>::infinity(), 3.3);
  EXPECT_EQ(infiniteAcc.upper, 1023);
  EXPECT_EQ(infiniteAcc.lower, 0);
}

TEST(PullDownSum, ColumnsThenRowsWithOpenCircuits) {
  LadderValues ladder;
  ladder.hiSide = {10000, 1000, 2000, 0, 0, 0, 0, 0};
  ladder.loSide = {100, 200, 0, 0, 0, 0, 0};
  struct Case {
    int64_t column, row;
    double sum;
  };
  const Case cases[] = {
      {0, 0, 0},  // bottom-left: straight to ground
      {1, 0, 1000},
      {2, 0, 3000},
      {0, 1, 100},
      {0, 2, 300},
      {2, 2, 3300},
      {3, 0, kOpenCircuit + 3000},
      {0, 3, kOpenCircuit + 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "column " << c.column << " row " << c.row);
    EXPECT_EQ(PullDownSum(ladder, c.column, c.row), c.sum);
  }
  EXPECT_EQ(KeyIndex(0, 0), 56);
  EXPECT_EQ(KeyIndex(7, 7), 7);
}

}  // namespace
}  // namespace tanzo
