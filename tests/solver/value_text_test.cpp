/*
 * Tests the conversions between value texts and numbers. Human2Double reads a leading number and
 * then scales it by a multiplier letter. Double2HumanValue writes a value with a given count of
 * significant digits, cutting extra digits rather than rounding them, and takes its suffix letters
 * and leading zeros from a ValueTextTables. tk::Val supplies the number-reading rules these texts
 * follow. The round-trip test ties the writer and the reader together: any text written must read
 * back as its value.
 */
#include "solver/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "toolkit/text_number.h"

namespace tanzo {
namespace {

TEST(Human2Double, ReadsNumberAndMultiplierLetter) {
  struct Case {
    const char* text;
    double value;
  };
  // The number and the multiplier are read separately: "4k7" ends in 7, so no letter applies and
  // the number stops at 4, while "2.5e3k" takes its exponent first and then k.
  const Case cases[] = {
      {"", 0},
      {"   ", 0},
      {"5", 5},
      {"  4.7k  ", 4700},
      {"4.7K", 4700},
      {"4.7 k", 4700},  // the number stops at the blank, the letter still counts
      {"4.7m", 4.7e-3},
      {"4.7M", 4.7e6},
      {"1G", 1e9},
      {"2.2T", 2.2e12},
      {"1.5P", 1.5e15},
      {"3E", 3e18},
      {"10\xC2\xB5", 10e-6},  // micro sign
      {"10\xCE\xBC", 10},     // Greek mu is no multiplier
      {"1f", 1e-15},
      {"1p", 1e-12},
      {"1n", 1e-9},
      {"1u", 1e-6},
      {"4k7", 4},  // last character is no letter; the number stops at k
      {"k", 0},
      {"4.7\xCE\xA9", 4.7},  // ohm sign ignored
      {"-4.7k", -4700},
      {"1e3", 1000},
      {"1e", 1},  // "e" alone is neither exponent nor multiplier
      {"2.5e3k", 2.5e6},
      {"\t0.56\r\n", 0.56},
      {"abc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(Human2Double(c.text), c.value);
  }
}

TEST(Human2Double, OverflowGivesInfinityNotUndefinedBehaviour) {
  EXPECT_EQ(Human2Double("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Human2Double("1e400k"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Human2Double("-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(Human2Double("1e-400"), 0.0);
  // Five hundred nines overflow the same way an explicit exponent does.
  EXPECT_EQ(Human2Double(std::string(500, '9')), std::numeric_limits<double>::infinity());
}

// The number of a value text is read by the window's own conversion.
TEST(ValueTextNumber, FollowsTheWindowsTextToNumberRules) {
  struct Case {
    const char* text;
    double value;
  };
  // Spaces and tabs before the number are skipped but a leading newline gives 0; inf, nan and hex
  // forms are not numbers here, and reading stops at the first character that cannot continue the
  // number.
  const Case cases[] = {
      {"", 0},    {" \t12abc", 12}, {"+3", 3},  {"-.5", -0.5},  {"5.", 5},      {".", 0},
      {"-", 0},   {"inf", 0},       {"nan", 0}, {"0x10", 0},    {"1e+2x", 100}, {"1e-2", 0.01},
      {"1e+", 1}, {"7 8", 7},       {"\n5", 0}, {"1.5.5", 1.5}, {"00012", 12},  {"1E3", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(tk::Val(c.text), c.value);
  }
}

TEST(Double2HumanValue, WorkedValuesCutNotRounded) {
  const ValueTextTables tables = StandardValueTextTables();
  struct Case {
    double x;
    const char* two;
    const char* three;
  };
  // With 2 digits 4750 writes 4.7k because the third digit is cut, not rounded; 100 with 3 digits
  // needs no decimal point, and values past the largest letter stay on E, as 470E.
  const Case cases[] = {
      {1, "1.0", "1.00"},
      {1.5, "1.5", "1.50"},
      {10, "10", "10.0"},
      {100, "100", "100"},
      {470, "470", "470"},
      {1000, "1.0k", "1.00k"},
      {4700, "4.7k", "4.70k"},
      {4750, "4.7k", "4.75k"},
      {47000, "47k", "47.0k"},
      {100000, "100k", "100k"},
      {330000, "330k", "330k"},
      {1000000, "1.0M", "1.00M"},
      {3.3e6, "3.3M", "3.30M"},
      {2.2e9, "2.2G", "2.20G"},
      {0.56, "0.56", "0.560"},
      {0.1, "0.10", "0.100"},
      {0.047, "0.047", "0.0470"},
      {0.145, "0.14", "0.145"},  // the double just below 0.145 still writes 145
      {6650, "6.6k", "6.65k"},
      {2.2e12, "2.2T", "2.20T"},
      {4.7e15, "4.7P", "4.70P"},
      {4.7e20, "470E", "470E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(Double2HumanValue(c.x, 2, tables), c.two);
    EXPECT_EQ(Double2HumanValue(c.x, 3, tables), c.three);
  }
}

TEST(Double2HumanValue, ValueJustBelowAPowerOfTenKeepsItsOwnDecade) {
  const ValueTextTables tables = StandardValueTextTables();
  // Because digits are cut, 999.9 stays "999" instead of rounding up to 1.0k.
  EXPECT_EQ(Double2HumanValue(999.9, 2, tables), "999");
  EXPECT_EQ(Double2HumanValue(999.9, 3, tables), "999");
  EXPECT_EQ(Double2HumanValue(9.999, 3, tables), "9.99");
  EXPECT_EQ(Double2HumanValue(99999, 2, tables), "99k");
}

TEST(Double2HumanValue, MagnitudesBeyondTheTablesStillReadBack) {
  const ValueTextTables tables = StandardValueTextTables();
  // Magnitudes the suffix letters cannot reach switch to an exponent; small values keep leading
  // zeros from the zeros table down to 4.7e-24, and 4.7e-25 already uses the exponent.
  EXPECT_EQ(Double2HumanValue(1e21, 2, tables), "1.0e21");
  EXPECT_EQ(Double2HumanValue(3.3e25, 3, tables), "3.30e25");
  EXPECT_EQ(Double2HumanValue(4.7e-24, 2, tables), "0.0000000000000000000000047");
  EXPECT_EQ(Double2HumanValue(4.7e-25, 2, tables), "4.7e-25");
  EXPECT_EQ(Double2HumanValue(1e300, 3, tables), "1.00e300");
  // The smallest subnormal double writes as 4.9e-324 because its digits are cut.
  EXPECT_EQ(Double2HumanValue(5e-324, 2, tables), "4.9e-324");
  // Every decade from 1e-40 to 1e40: the text reads back as the value.
  for (int k = -40; k <= 40; ++k) {
    for (double mantissa : {1.0, 4.7, 9.09}) {
      const double x = mantissa * std::pow(10.0, k);
      const std::string text = Double2HumanValue(x, 3, tables);
      SCOPED_TRACE(text);
      // A relative error of 1e-12 lets the cut third digit of 9.09 and the power of ten round
      // trip.
      EXPECT_NEAR(Human2Double(text) / x, 1.0, 1e-12);
    }
  }
}

TEST(Double2HumanValue, OutsideThePositiveRange) {
  const ValueTextTables tables = StandardValueTextTables();
  // Zero, negative values, NaN and infinity each get their own text instead of going through the
  // tables.
  EXPECT_EQ(Double2HumanValue(0, 3, tables), "0");
  EXPECT_EQ(Double2HumanValue(-4700, 2, tables), "-4.7k");
  EXPECT_EQ(Double2HumanValue(std::nan(""), 2, tables), "NaN");
  EXPECT_EQ(Double2HumanValue(std::numeric_limits<double>::infinity(), 2, tables), "INF");
}

TEST(Double2HumanValue, TablesTheWindowStartsWithGiveNoOutOfRangeIndex) {
  // Before the first find the window holds 51 zeros and 51 empty texts.
  ValueTextTables initial{std::vector<int64_t>(51, 0), std::vector<std::string>(51),
                          std::string(kStandardZeros), ""};
  for (double x : {1.0, 4.7e3, 1e20, 1e60, 1e-30}) {
    const std::string text = Double2HumanValue(x, 3, initial);
    SCOPED_TRACE(text);
    EXPECT_FALSE(text.empty());
  }
  ValueTextTables empty{};
  EXPECT_EQ(Double2HumanValue(4700, 2, empty), "4.7e3");
  EXPECT_EQ(Double2HumanValue(0.5, 2, empty), "5.0e-1");
}

TEST(Double2HumanValue, StandardTablesAndUnitsSuffix) {
  ValueTextTables tables = StandardValueTextTables();
  ASSERT_EQ(tables.decadeDelta.size(), 27u);
  ASSERT_EQ(tables.suffixTxt.size(), 22u);
  EXPECT_EQ(tables.decadeDelta[26], 24);
  EXPECT_EQ(tables.decadeDelta[5], 3);
  EXPECT_EQ(tables.suffixTxt[3], "");
  EXPECT_EQ(tables.suffixTxt[4], "k");
  EXPECT_EQ(tables.suffixTxt[21], "E");
  EXPECT_EQ(tables.zeros.size(), 25u);
  tables.unitsSuffix = "Ohm";
  // The units suffix follows the multiplier letter, so 4700 with "Ohm" writes as 4.7kOhm.
  EXPECT_EQ(Double2HumanValue(4700, 2, tables), "4.7kOhm");
}

}  // namespace
}  // namespace tanzo
