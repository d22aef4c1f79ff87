#include "solver/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "toolkit/text_number.h"

namespace tanzo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "3.30e25": the cut mantissa of |x| with `digits` digits and its exponent.
// For magnitudes the writer's tables do not cover.
std::string ScientificValueText(double x, int64_t digits) {
  char buffer[64];
  // 15 significant digits are exact for any double; the cut happens below.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = text.find('e');
  std::string mantissaDigits;
  for (char c : text.substr(0, e)) {
    if (IsDigit(c)) {
      mantissaDigits += c;
    }
  }
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  const size_t keep = static_cast<size_t>(std::clamp<int64_t>(digits, 1, 15));
  std::string out(1, mantissaDigits[0]);
  if (keep > 1) {
    out += '.';
    out += mantissaDigits.substr(1, keep - 1);
  }
  out += 'e';
  out += std::to_string(exponent);
  return out;
}

// The digits of a value scaled to about 10000 .. 100000 as the window's
// number-to-text conversion writes them, without the point, and how many of
// them are whole digits: a value within rounding error of a whole number is
// that number ("14500" for the double just below it), any other is rounded to
// seven significant digits.
struct ScaledText {
  std::string digits;
  int64_t whole = 0;
};
ScaledText ScaledDigits(double scaled) {
  const double whole = std::round(scaled);
  char buffer[400];
  std::to_chars_result result;
  if (std::fabs(scaled - whole) <= std::fabs(scaled) * 1e-13) {
    result = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
  } else {
    const int decade = static_cast<int>(std::floor(std::log10(scaled)));
    const int decimals = std::max(0, 6 - decade);
    result =
        std::to_chars(buffer, buffer + sizeof buffer, scaled, std::chars_format::fixed, decimals);
  }
  ScaledText out;
  bool inFraction = false;
  for (const char* p = buffer; p != result.ptr; ++p) {
    if (*p == '.') {
      inFraction = true;
    } else if (IsDigit(*p)) {
      out.digits += *p;
      out.whole += inFraction ? 0 : 1;
    }
  }
  return out;
}

}  // namespace

bool MultiplierPower(std::string_view letter, int* power) {
  if (letter == "\xC2\xB5") {  // micro sign U+00B5
    *power = -6;
    return true;
  }
  if (letter.size() != 1) {
    return false;
  }
  switch (letter[0]) {
    case 'f':
      *power = -15;
      return true;
    case 'p':
      *power = -12;
      return true;
    case 'n':
      *power = -9;
      return true;
    case 'u':
      *power = -6;
      return true;
    case 'm':
      *power = -3;
      return true;
    case 'k':
    case 'K':
      *power = 3;
      return true;
    case 'M':
      *power = 6;
      return true;
    case 'G':
      *power = 9;
      return true;
    case 'T':
      *power = 12;
      return true;
    case 'P':
      *power = 15;
      return true;
    case 'E':
      *power = 18;
      return true;
    default:
      return false;
  }
}

double Human2Double(std::string_view text) {
  const std::string t = tk::Trim(text);
  if (t.empty()) {
    return 0.0;
  }
  // The last character, not the last byte.
  size_t start = t.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(t[start]) & 0xC0) == 0x80) {
    --start;
  }
  const double number = tk::Val(t);
  int power = 0;
  if (MultiplierPower(std::string_view(t).substr(start), &power)) {
    return number * std::pow(10.0, power);
  }
  return number;
}

std::vector<int64_t> StandardDecadeDelta() {
  std::vector<int64_t> table(27);
  for (int64_t m = 0; m < 27; ++m) {
    table[static_cast<size_t>(m)] = 3 * (m / 3);
  }
  return table;
}

std::vector<std::string> StandardSuffixTxt() {
  std::vector<std::string> table(4);
  for (const char* prefix : {"k", "M", "G", "T", "P", "E"}) {
    table.insert(table.end(), 3, prefix);
  }
  return table;
}

ValueTextTables StandardValueTextTables() {
  return ValueTextTables{StandardDecadeDelta(), StandardSuffixTxt(), std::string(kStandardZeros),
                         ""};
}

std::string Double2HumanValue(double x, int64_t digits, const ValueTextTables& tables) {
  // A value text has at least one significant digit ("0." would read back
  // as no resistance) and no more than a double holds; the bounds also keep
  // the digit arithmetic below within range for any argument.
  digits = std::clamp<int64_t>(digits, 1, 64);
  if (std::isnan(x)) {
    return "NaN";
  }
  if (std::isinf(x)) {
    return x > 0 ? "INF" : "-INF";
  }
  if (x == 0) {
    return "0";
  }
  if (x < 0) {
    return "-" + Double2HumanValue(-x, digits, tables);
  }
  // Scale to five whole digits (six for a power of ten whose logarithm
  // quotient falls just below the whole number).
  const double g = std::floor(5 + std::log(1 / x) / std::log(10.0));
  const double scaled = std::isfinite(g) ? x * std::pow(10.0, g) : 0.0;
  if (!(scaled >= 1 && scaled < 1e15)) {
    return ScientificValueText(x, digits) + tables.unitsSuffix;
  }
  const ScaledText s = ScaledDigits(scaled);
  // The decade follows from the whole digits actually written, so that a
  // power of ten, and a value that rounds up to one, take the decade of their
  // leading digit however the logarithms round (999.9 gives "999", not a
  // text of the next decade).
  const int64_t m = s.whole - 1 - static_cast<int64_t>(g);
  std::string text;
  int64_t o = 0;
  if (m >= 0 && m < std::ssize(tables.decadeDelta) && m + 1 < std::ssize(tables.suffixTxt)) {
    const int64_t c = tables.decadeDelta[static_cast<size_t>(m)];
    text = tk::Left(s.digits, m - c + 1);
    const int64_t f = digits + c - m - 1;
    if (f > 0) {
      text += '.';
      // A prefix above the value's own decade leaves no digit to continue with.
      if (m - c + 2 >= 1) {
        text += tk::Mid(s.digits, m - c + 2, f);
      }
    }
    o = m + 1;
  } else if (m < 0 && -m + 1 <= tk::Len(tables.zeros) && !tables.suffixTxt.empty()) {
    text = tk::Left(tables.zeros, -m + 1) + tk::Left(s.digits, digits);
    o = 0;
  } else {
    return ScientificValueText(x, digits) + tables.unitsSuffix;
  }
  return text + tables.suffixTxt[static_cast<size_t>(o)] + tables.unitsSuffix;
}

}  // namespace tanzo
