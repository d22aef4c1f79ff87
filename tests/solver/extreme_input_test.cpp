// Arguments far outside what the window passes (found by fuzzing the solver):
// every one gives a defined, sensible result instead of undefined behaviour
// or a text that is no resistance.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "solver/ladder_model.h"
#include "solver/value_text.h"

namespace tanzo {
namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ExtremeInput, NegativeAccuracyWidensTheBandLikeItsMagnitude) {
  struct Case {
    double v, acc;
  };
  const Case cases[] = {{1.65, 2}, {1.65, 0.5}, {0, 3}, {3.3, 5}, {1.65, kInf}, {-7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v << " V, accuracy " << c.acc);
    const ADBand plus = ADof(c.v, 10, c.acc, 3.3);
    const ADBand minus = ADof(c.v, 10, -c.acc, 3.3);
    EXPECT_EQ(minus.nominal, plus.nominal);
    EXPECT_EQ(minus.upper, plus.upper);
    EXPECT_EQ(minus.lower, plus.lower);
    EXPECT_LE(minus.lower, minus.upper);
  }
  // The fuzzer's case: a negative reference and accuracy.
  const ADBand band = ADof(-7, 34, -7, -10000000);
  EXPECT_LE(band.lower, band.upper);
}

TEST(ExtremeInput, PositionsBeyondTheGridTakeTheEdgeResistors) {
  LadderValues ladder;
  ladder.hiSide = {10000, 1, 2, 4, 8, 16, 32, 64};
  ladder.loSide = {100, 200, 400, 800, 1600, 3200, 6400};
  EXPECT_EQ(PullDownSum(ladder, kMin, kMin), 0);
  EXPECT_EQ(PullDownSum(ladder, -1, -1), 0);
  EXPECT_EQ(PullDownSum(ladder, kMax, kMax), PullDownSum(ladder, 7, 7));
  EXPECT_EQ(PullDownSum(ladder, 7, 7), 127 + 12700);
}

TEST(ExtremeInput, ValueTextDigitsOutsideTheirRange) {
  const ValueTextTables tables = StandardValueTextTables();
  struct Case {
    double x;
    int64_t digits;
    const char* text;
  };
  const Case cases[] = {
      // At least one significant digit: "0." would read back as no value.
      {0.56, 0, "0.5"},
      {0.56, -7, "0.5"},
      {0.56, kMin, "0.5"},
      {4700, 0, "4k"},
      {4700, kMin, "4k"},
      // More digits than the value has: the digits it has.
      {4700, kMax, "4.7000k"},
      {0.047, kMax, "0.047000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " with " << c.digits << " digits");
    const std::string text = Double2HumanValue(c.x, c.digits, tables);
    EXPECT_EQ(text, c.text);
    EXPECT_GT(Human2Double(text), 0);
  }
}

}  // namespace
}  // namespace tanzo
