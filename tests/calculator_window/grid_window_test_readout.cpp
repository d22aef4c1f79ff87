// The pure helpers behind the key grid and the readout: key names, field
// counts, the readout's voltage and its texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "calculator_window/readout.h"
#include "solver/key_band.h"

namespace tanzo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(KeyNames, DefaultNamesAndWhichNamesCount) {
  EXPECT_EQ(DefaultKeyName(0), "KeyPad_0");
  EXPECT_EQ(DefaultKeyName(63), "KeyPad_63");
  struct Case {
    const char* name;
    bool isDefault;
  };
  const Case cases[] = {
      {"KeyPad_", true},    {"KeyPad_XX", true}, {"KeyPad_12", true}, {"KeyPad_Enter", true},
      {"keypad_3", false},  {"KeyPad", false},   {"", false},         {"Enter", false},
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
      {"3", 3},
      {"3.9", 3},
      {"3x", 3},
      {"-2.5", -2},
      {"", 0},
      {"abc", 0},
      {"8.9", 8},
      {"12", 12},
      {"1e30", INT64_MAX},
      {"-1e30", INT64_MIN},
      {"1e400", INT64_MAX},
      {"  5", 5},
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
      {3.3, 10000, 4700, "1.0551"},  // column 1 of the bottom row
      {5, 10000, 4700, "1.5986"},    // the same key at 5 V
      {3, 10000, 4700, "0.9592"},
      {3.3, 10000, 0, "0.0000"},     // bottom-left key: straight to ground
      {3.3, 0, 0, "0.0000"},         // no pull-up yet and the bottom-left key
      {3.3, 0, 4700, "3.3000"},      // no pull-up: every other key at Vref
      {3.3, 10000, 9e33, "3.3000"},  // behind an open resistor
      {3.3, 10000, kInf, "3.3000"},  // a resistor field overflowing to infinity
      {3.3, kInf, 4700, "0.0000"},
      {3.3, -kInf, kInf, "0.0000"},  // nothing sensible is left: 0 V
      {kInf, 10000, 4700, ""},       // an infinite reference shows no number
      {3.3, -4700, 4700, ""},        // a divider by zero from negative values
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vref << " V, " << c.pullUp << " / " << c.sum);
    EXPECT_EQ(VoltageText(NominalKeyVoltage(c.vref, c.pullUp, c.sum, kReadoutVoltages.undefined)),
              c.text);
  }
}

TEST(ReadoutTexts, CountsInDecimalOrHexadecimal) {
  struct Case {
    int64_t count;
    const char* decimal;
    const char* hex;
  };
  const Case cases[] = {
      {0, "0", "0"},
      {320, "320", "140"},
      {335, "335", "14F"},
      {511, "511", "1FF"},
      {1023, "1023", "3FF"},
      {1048575, "1048575", "FFFFF"},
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
      {330, 350, "10"},                    // above, apart
      {250, 290, "10"},                    // below, apart
      {310, 340, "-10"},                   // overlapping from above
      {300, 320, "-20"},                   // the same band again: minus its width
      {321, 330, "1"},   {280, 300, "0"},  // touching from below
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
