/*
 * Checks the toolkit's text and number helpers against tables of inputs and expected outputs. It
 * covers reading the leading number of a text, printing numbers plainly or by a pattern,
 * hexadecimal output, character-counted text parts, trimming, joining and encoding repair, and
 * number conversions that clamp instead of overflowing. Each table walks its cases under
 * SCOPED_TRACE, so a failure names the input that broke. The cases fix edge behaviour for empty
 * text, broken UTF-8, NaN, infinities and positions out of range, so any change to these helpers
 * must keep these results.
 */
#include "toolkit/text_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Expected result of an overflowing parse and an input to the printing and saturating cases;
// infinities are compared with EXPECT_EQ, since they are exact.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Val reads an optional sign, digits with at most one point, and an exponent only when a digit
// follows the e, then ignores the rest. Text with no number gives 0. For example "  \t-1.5e3k"
// skips the blank and tab, reads -1.5e3 = -1500 and stops at k, while "4k7" stops at k and gives
// 4.
TEST(TkValTest, ReadsTheLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"", 0},
      {"42", 42},
      {"  \t-1.5e3k", -1500},
      {"+7", 7},
      {"4.7k", 4.7},
      {"4.7 k", 4.7},
      {"4k7", 4},
      {"k", 0},
      {".5", 0.5},
      {"5.", 5},
      {"-.25", -0.25},
      {"1e30", 1e30},
      {"1E-3", 1e-3},
      {"2e", 2},  // no digit after the e: the exponent does not count
      {"2e+", 2},
      {"2e+x", 2},
      {"3.3V", 3.3},
      {".", 0},
      {"-", 0},
      {"- 5", 0},
      {"\n5", 0},  // only blanks and tabs are skipped
      {"inf", 0},
      {"-infinity", 0},
      {"nan", 0},
      {"0x10", 0},
      {"12abc", 12},
      {"1,5", 1},
      {"1e-400", 0},
      {"0.000e999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so results such as 1E-3 need not be
    // bit-exact.
    EXPECT_DOUBLE_EQ(tk::Val(c.text), c.expected);
  }
}

// Overflow keeps the sign of the text: 400 nines exceed the double range and give +infinity. A 1
// after 400 zeros behind the point underflows to 0 instead.
TEST(TkValTest, OverflowGivesAnInfinityOfItsSign) {
  EXPECT_EQ(tk::Val("1e400"), kInf);
  EXPECT_EQ(tk::Val("-1e400"), -kInf);
  EXPECT_EQ(tk::Val("1e99999999999999999999999"), kInf);
  EXPECT_EQ(tk::Val(std::string(400, '9')), kInf);
  EXPECT_EQ(tk::Val("0." + std::string(400, '0') + "1"), 0.0);
}

// A value with no fraction part prints as plain digits without exponent form, up to
// 999999999999999. A value within rounding of a whole number, such as 0.145 * 1e5 =
// 14499.999999999998, prints as 14500, and negative zero prints without its sign.
TEST(TkStrTest, WholeNumbersPrintAsPlainDigits) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {511, "511"},
      {-4, "-4"},
      {14500, "14500"},
      {100000, "100000"},
      {14499.999999999998, "14500"},  // 0.145 scaled by 10^5
      {0.145 * 1e5, "14500"},
      {123456789012, "123456789012"},
      {999999999999999, "999999999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(tk::Str(c.value), c.expected);
  }
}

// Values that are not whole, or too large for plain digits, keep at most seven significant digits
// with trailing zeros dropped. For example 1.23456789 gives 1.234568, 12345678.9 gives 12345680
// and 0.1 + 0.2 gives 0.3, while 1e15 switches to exponent form.
TEST(TkStrTest, OtherValuesKeepSevenSignificantDigits) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0.5, "0.5"},
      {0.1 + 0.2, "0.3"},
      {3.3, "3.3"},
      {-1.0551, "-1.0551"},
      {1.23456789, "1.234568"},
      {0.000123456789, "0.0001234568"},
      {12345678.9, "12345680"},
      {1e15, "1e+15"},
      {-2.5e20, "-2.5e+20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(tk::Str(c.value), c.expected);
  }
}

// NaN and the infinities print as NaN, INF and -INF. The integer overload prints the whole int64
// range, its most negative value included.
TEST(TkStrTest, NonFiniteValuesAndIntegers) {
  EXPECT_EQ(tk::Str(std::nan("")), "NaN");
  EXPECT_EQ(tk::Str(kInf), "INF");
  EXPECT_EQ(tk::Str(-kInf), "-INF");
  EXPECT_EQ(tk::Str(int64_t{-9223372036854775807 - 1}), "-9223372036854775808");
  EXPECT_EQ(tk::Str(7), "7");
}

// In Format, 0 forces a digit, # shows one only when needed, and the digits after the point fix
// the rounding. A comma groups thousands, % multiplies by 100, and a sign character or a
// ;-separated section chooses the text for negative or zero values. A backslash makes the next
// character literal. For example 2.99996 with "0.0000" rounds up to 3.0000, and -0.00001 rounds to
// zero and loses its minus.
TEST(TkFormatTest, PatternsOfTheProgram) {
  struct Case {
    double value;
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {1.05513, "0.0000", "1.0551"},
      {0, "0.0000", "0.0000"},
      {3.3, "0.0000", "3.3000"},
      {2.99996, "0.0000", "3.0000"},
      {-0.00001, "0.0000", "0.0000"},  // no "-0.0000"
      {-1.25, "0.0000", "-1.2500"},
      {42, "00000", "00042"},
      {123456, "00000", "123456"},
      {7, "00", "07"},
      {12, "00", "12"},
      {0, "####0", "0"},
      {1023, "####0", "1023"},
      {0, "#0", "0"},
      {63, "#0", "63"},
      {-0.5, "-#.####", "-.5"},
      {0.5, "-#.####", ".5"},
      {1.23456, "-#.####", "1.2346"},
      {2, "-#.####", "2"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {0.256, "0.0%", "25.6%"},
      {5, "+0", "+5"},
      {-5, "+0", "-5"},
      {-5, "0;(0)", "(5)"},
      {0, "0;(0);zero", "zero"},
      {5, "\\#0", "#5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " of " + std::to_string(c.value));
    EXPECT_EQ(tk::Format(c.value, c.pattern), c.expected);
  }
}

// A huge value is written out in full rather than in exponent form. 1e300 with "0.0000" gives 301
// integer digits, the point and four decimals, 306 characters in all. Only the first two
// characters are checked, since the lower digits of the double nearest 1e300 are not all zeros.
TEST(TkFormatTest, HugeAndNonFiniteValuesAreSafe) {
  EXPECT_EQ(tk::Format(std::nan(""), "0.0000"), "NaN");
  EXPECT_EQ(tk::Format(-kInf, "00000"), "-INF");
  const std::string huge = tk::Format(1e300, "0.0000");
  EXPECT_EQ(huge.size(), 301u + 5u);
  EXPECT_EQ(huge.substr(0, 2), "10");
}

// -1 shows all sixteen hex digits of its 64-bit two's-complement form.
TEST(TkHexTest, UpperCaseWithoutPrefixOrLeadingZeros) {
  EXPECT_EQ(tk::Hex(0), "0");
  EXPECT_EQ(tk::Hex(511), "1FF");
  EXPECT_EQ(tk::Hex(0xABCDEF), "ABCDEF");
  EXPECT_EQ(tk::Hex(-1), "FFFFFFFFFFFFFFFF");
}

// Mid's start is 1-based and counts characters, so Mid(text, 2, 2) takes the two-byte µ and Ω,
// four bytes in all.
TEST(TkTextPartsTest, LeftRightMidCountCharactersNotBytes) {
  const std::string text = "A\xC2\xB5\xCE\xA9z";  // "AµΩz": 4 characters, 6 bytes
  EXPECT_EQ(tk::Len(text), 4);
  EXPECT_EQ(tk::Left(text, 2), "A\xC2\xB5");
  EXPECT_EQ(tk::Right(text, 2), "\xCE\xA9z");
  EXPECT_EQ(tk::Mid(text, 2, 2), "\xC2\xB5\xCE\xA9");
  EXPECT_EQ(tk::Mid(text, 3), "\xCE\xA9z");
  EXPECT_EQ(tk::Right("\xCE\xA9", 1), "\xCE\xA9");
}

// Positions and lengths outside the text are clamped instead of failing. A zero or negative length
// gives an empty result, and a length past the end stops at the end. A start before 1 acts as 1,
// and a start past the end gives an empty result.
TEST(TkTextPartsTest, OutOfRangeArgumentsGiveSafeResults) {
  struct Case {
    std::string got;
    const char* expected;
  };
  const Case cases[] = {
      {tk::Left("12345", 0), ""},
      {tk::Left("12345", -3), ""},
      {tk::Left("12345", 99), "12345"},
      {tk::Right("12345", 0), ""},
      {tk::Right("12345", 99), "12345"},
      {tk::Mid("14500", 2, -1), ""},  // a middle part of length -1 is empty
      {tk::Mid("14500", 2, 0), ""},
      {tk::Mid("14500", 4, 9), "00"},
      {tk::Mid("14500", 6, 1), ""},
      {tk::Mid("14500", 0, 2), "14"},
      {tk::Mid("14500", -5), "14500"},
      {tk::Mid("", 1, 1), ""},
      {tk::Mid("0.00000000000000000000000", 1, 4), "0.00"},
      // A cut-short UTF-8 sequence counts each byte as one character.
      {tk::Left("a\xCE", 5), "a\xCE"},
      {tk::Mid("\xE2\x82z", 2, 1), "\x82"},
  };
  // The results are computed while the table is built, so a failure is traced by its index in the
  // table.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].got, cases[i].expected);
  }
}

// InStr gives a 1-based byte position rather than a character position, and 0 when nothing
// matches; an empty needle matches at 1. The three-argument form searches from the given position:
// from 3 in "abcabc" the next "a" is at byte 4. A start past the end finds nothing, and a negative
// start searches from the beginning.
TEST(TkTextPartsTest, InStrGivesBytePositions) {
  EXPECT_EQ(tk::InStr("4.7k", "k"), 4);
  EXPECT_EQ(tk::InStr("\xC2\xB5k", "k"), 3);  // after the two bytes of µ
  EXPECT_EQ(tk::InStr("abc", "x"), 0);
  EXPECT_EQ(tk::InStr("abc", "C"), 0);  // bytes compare exactly
  EXPECT_EQ(tk::InStr("abc", ""), 1);
  EXPECT_EQ(tk::InStr("", "a"), 0);
  EXPECT_EQ(tk::InStr(3, "abcabc", "a"), 4);
  EXPECT_EQ(tk::InStr(99, "abc", "a"), 0);
  EXPECT_EQ(tk::InStr(-4, "abc", "a"), 1);
}

// Trim removes blanks, tabs, carriage returns, line feeds and the UTF-8 no-break space C2 A0 at
// both ends, but keeps other non-ASCII characters such as the trailing µ. Join puts the separator
// between every pair of items, empty items included.
TEST(TkTextPartsTest, TrimJoinAndLineEnd) {
  EXPECT_EQ(tk::Trim("  4.7k  "), "4.7k");
  EXPECT_EQ(tk::Trim("\t\r\n x \n"), "x");
  EXPECT_EQ(tk::Trim("\xC2\xA0"
                     "10\xC2\xB5"
                     "\xC2\xA0"),
            "10\xC2\xB5");
  EXPECT_EQ(tk::Trim("   "), "");
  EXPECT_EQ(tk::Trim(""), "");
  EXPECT_EQ(tk::Join({"a", "", "b"}, "\r\n"), "a\r\n\r\nb");
  EXPECT_EQ(tk::Join({}, ","), "");
#ifdef _WIN32
  EXPECT_EQ(tk::EndOfLine(), "\r\n");
#else
  EXPECT_EQ(tk::EndOfLine(), "\n");
#endif
}

// Each byte that cannot be part of a valid sequence becomes U+FFFD (EF BF BD). The overlong pair
// C0 AF is rejected byte by byte, giving two replacement characters.
TEST(TkTextPartsTest, DefineEncodingKeepsValidTextAndReplacesBrokenBytes) {
  EXPECT_EQ(tk::DefineEncodingUtf8("K\xC2\xB5"), "K\xC2\xB5");
  EXPECT_EQ(tk::DefineEncodingUtf8("a\xFF"
                                   "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(tk::DefineEncodingUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong "/"
}

// Floor rounds toward minus infinity, so -0.5 gives -1. Min and Max accept both doubles and 64-bit
// integers.
TEST(TkArithmeticTest, LibraryFunctions) {
  EXPECT_EQ(tk::Floor(-0.5), -1);
  EXPECT_EQ(tk::Ceil(0.2), 1);
  EXPECT_EQ(tk::Abs(-3.5), 3.5);
  EXPECT_DOUBLE_EQ(tk::Log(std::exp(2.0)), 2.0);
  EXPECT_EQ(tk::Pow(2, 10), 1024);
  EXPECT_EQ(tk::Min(1.5, -2.0), -2.0);
  EXPECT_EQ(tk::Max(int64_t{3}, int64_t{9}), 9);
}

// Both conversions truncate toward zero, clamp values outside the target range to its limits, and
// map NaN to 0. 2^63 as a double is one past int64's maximum and clamps to it. 3e9 fits in int64
// but exceeds int32, so it clamps to INT32_MAX.
TEST(TkSaturatingTest, ConversionsNeverOverflow) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    double value;
    int64_t to64;
    int32_t to32;
  };
  const Case cases[] = {
      {std::nan(""), 0, 0},
      {kInf, kMax, INT32_MAX},
      {-kInf, kMin, INT32_MIN},
      {1e300, kMax, INT32_MAX},
      {-1e300, kMin, INT32_MIN},
      {9223372036854775808.0, kMax, INT32_MAX},
      {-9223372036854775808.0, kMin, INT32_MIN},
      {3e9, 3000000000, INT32_MAX},
      {-2.9, -2, -2},
      {511.99, 511, 511},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(tk::ToInt64Saturating(c.value), c.to64);
    EXPECT_EQ(tk::ToInt32Saturating(c.value), c.to32);
  }
  // Halves round away from zero, 2.5 to 3 and -2.5 to -3, before clamping. 1e19 lies above int64's
  // maximum of about 9.22e18.
  EXPECT_EQ(tk::RoundToInt64Saturating(2.5), 3);
  EXPECT_EQ(tk::RoundToInt64Saturating(-2.5), -3);
  EXPECT_EQ(tk::RoundToInt64Saturating(std::nan("")), 0);
  EXPECT_EQ(tk::RoundToInt64Saturating(1e19), kMax);
}

}  // namespace
