// Value text: resistances as the window's fields show them ("4.7k", "10.0k",
// "0.56"). Every computation reads the resistor fields back through
// Human2Double, so results are always those of the values as displayed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tanzo {

// The power of ten of a multiplier letter, or false when `letter` (one
// character, UTF-8) is none. The letters are those of "fpnumkKMGµ" (µ is the
// micro sign U+00B5; the Greek mu is no multiplier) and T, P and E, which the
// writer uses for the decades above G.
bool MultiplierPower(std::string_view letter, int* power);

// The number a value text stands for: the leading number of the trimmed
// text (read by the window's own text functions, tk::Trim and tk::Val),
// times the power of ten of its last character when that is a multiplier
// letter. "4.7k" gives 4700, "4.7 k" 4700, "4k7" 4, "k" and ""
// give 0. Never fails.
double Human2Double(std::string_view text);

// The tables the writer works from (the window keeps them as its
// DecadeDelta, SuffixTxt, Zeros and UnitsSuffix properties).
struct ValueTextTables {
  // Entry m: the power of ten of the prefix used for decade m (m = 0 for
  // 1 .. 9.99, 1 for 10 .. 99.9, ...).
  std::vector<int64_t> decadeDelta;
  // Entry m + 1: the prefix written after a value of decade m; entry 0 for
  // values below 1.
  std::vector<std::string> suffixTxt;
  // "0." and zeros: the leading part of values below 1.
  std::string zeros;
  // Appended to every value text.
  std::string unitsSuffix;
};

// The tables every find installs before it writes a value: DecadeDelta
// 0, 0, 0, 3, 3, 3, ... 24 (27 entries), SuffixTxt "", "", "", "", "k" x3,
// "M" x3, "G" x3, "T" x3, "P" x3, "E" x3 (22 entries), Zeros "0." and 23
// zeros, no units suffix.
ValueTextTables StandardValueTextTables();
std::vector<int64_t> StandardDecadeDelta();
std::vector<std::string> StandardSuffixTxt();
inline constexpr std::string_view kStandardZeros = "0.00000000000000000000000";

// The value text of resistance x with `digits` significant digits (more when
// the whole part in the prefix's unit has more): 4700 -> "4.7k" (2 digits),
// "4.70k" (3); 470 -> "470"; 0.047 -> "0.047". Kept digits are cut, not
// rounded: 4750 with 2 digits is "4.7k".
//
// Beyond what the tables cover (below 1e-24, or a decade without an entry)
// the text is the cut mantissa with an exponent ("3.30e25", "1.0e-30"),
// which Human2Double reads back (that form keeps at least one digit); 0
// gives "0", a negative value "-" and the text of its magnitude, NaN and
// infinities "NaN", "INF", "-INF".
std::string Double2HumanValue(double x, int64_t digits, const ValueTextTables& tables);

}  // namespace tanzo
