#include "toolkit/text_number.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tk {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length in bytes of the UTF-8 character starting at text[pos]; an invalid or
// cut-short sequence counts as one byte.
size_t CharLength(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 1;
  }
  if (pos + length > text.size()) {
    return 1;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) {
      return 1;
    }
  }
  const auto second = static_cast<unsigned char>(text[pos + 1]);
  // Overlong forms, surrogates and code points above U+10FFFF are invalid.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return 1;
  }
  return length;
}

// Byte offsets at which each character starts, plus the text's end.
std::vector<size_t> CharStarts(std::string_view text) {
  std::vector<size_t> starts;
  for (size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
    starts.push_back(pos);
  }
  starts.push_back(text.size());
  return starts;
}

std::string FormatNonFinite(double value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  return value < 0 ? "-INF" : "INF";
}

// Fixed notation with `decimals` places, correctly rounded from the binary
// value; locale-independent (to_chars never uses the locale).
std::string Fixed(double value, int decimals) {
  // At most 309 whole digits, a sign, a point and the decimals.
  std::string buffer(static_cast<size_t>(decimals) + 330, '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) {
    return {};
  }
  buffer.resize(static_cast<size_t>(result.ptr - buffer.data()));
  return buffer;
}

void DropTrailingZeros(std::string& text) {
  if (text.find('.') == std::string::npos) {
    return;
  }
  while (!text.empty() && text.back() == '0') {
    text.pop_back();
  }
  if (!text.empty() && text.back() == '.') {
    text.pop_back();
  }
}

}  // namespace

// The scanning is our own: strtod and std::stod follow the locale and accept
// "inf", "nan" and hexadecimal, QString::toDouble wants the whole text to be a
// number, and from_chars has no sign or blank skipping. The digits found are
// converted by std::from_chars, which is exact and locale-independent.
double Val(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
    ++pos;
  }
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  std::string number;  // digits, an optional point and an exponent, unsigned
  size_t intDigits = 0;
  size_t fracDigits = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    number += text[pos++];
    ++intDigits;
  }
  if (pos < text.size() && text[pos] == '.') {
    size_t after = pos + 1;
    std::string fraction;
    while (after < text.size() && IsDigit(text[after])) {
      fraction += text[after++];
    }
    fracDigits = fraction.size();
    if (intDigits > 0 || fracDigits > 0) {
      number += '.';
      number += fraction;
      pos = after;
    }
  }
  if (intDigits == 0 && fracDigits == 0) {
    return 0.0;
  }
  // The exponent counts only when at least one digit follows the "e".
  int64_t exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    size_t after = pos + 1;
    bool expNegative = false;
    if (after < text.size() && (text[after] == '+' || text[after] == '-')) {
      expNegative = text[after] == '-';
      ++after;
    }
    if (after < text.size() && IsDigit(text[after])) {
      std::string digits;
      while (after < text.size() && IsDigit(text[after])) {
        if (exponent < 100000000) {
          exponent = exponent * 10 + (text[after] - '0');
        }
        digits += text[after++];
      }
      if (expNegative) {
        exponent = -exponent;
      }
      number += 'e';
      number += std::to_string(exponent);
    }
  }
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                      std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone when it is out of range: decide
    // between overflow and underflow from the decimal magnitude.
    const size_t firstNonZero = number.find_first_not_of("0.");
    int64_t magnitude = exponent;
    if (firstNonZero != std::string::npos && firstNonZero < intDigits) {
      magnitude += static_cast<int64_t>(intDigits - firstNonZero);
    } else if (firstNonZero != std::string::npos) {
      magnitude -= static_cast<int64_t>(firstNonZero - intDigits - 1);
    }
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

// The rule for texts without a pattern (whole numbers as plain digits, seven
// significant digits otherwise, never an exponent below 1e15) is the
// program's; printf's %g would switch to exponents at 1e6.
std::string Str(double value) {
  if (!std::isfinite(value)) {
    return FormatNonFinite(value);
  }
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e15) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    std::string text(buffer, result.ptr);
    // Drop zeros at the end of the mantissa: 1.000000e+15 becomes 1e+15.
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    DropTrailingZeros(mantissa);
    return mantissa + text.substr(e);
  }
  const double whole = std::round(value);
  if (std::fabs(value - whole) <= magnitude * 1e-13) {
    if (whole == 0) {
      return "0";
    }
    return Str(static_cast<int64_t>(whole));
  }
  // Seven significant digits in fixed notation.
  const int decade = static_cast<int>(std::floor(std::log10(magnitude)));
  const int decimals = std::max(0, 6 - decade);
  std::string text;
  if (decade > 6) {
    const double scale = std::pow(10.0, decade - 6);
    text = Fixed(std::round(value / scale) * scale, 0);
  } else {
    text = Fixed(value, decimals);
  }
  DropTrailingZeros(text);
  if (text == "-0") {
    text = "0";
  }
  return text;
}

std::string Str(int64_t value) { return std::to_string(value); }

std::string Str(int value) { return std::to_string(value); }

namespace {

// Splits a pattern at unescaped ';'.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '\\') {
      ++i;
    } else if (pattern[i] == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(pattern.substr(start));
  return sections;
}

// What a pattern section asks of the number, read before any digit is laid out.
struct SectionShape {
  int intZeros = 0;       // '0' before the point
  int intPlaces = 0;      // '0' or '#' before the point
  int fracZeros = 0;      // position of the last '0' after the point
  int fracPlaces = 0;     // '0' or '#' after the point
  bool grouping = false;  // ',' before the point
  bool percent = false;   // '%' anywhere
  bool hasSign = false;   // '+' or '-' anywhere
};

SectionShape ReadShape(std::string_view pattern) {
  SectionShape shape;
  bool seenPoint = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '0' || c == '#') {
      if (seenPoint) {
        ++shape.fracPlaces;
        if (c == '0') {
          shape.fracZeros = shape.fracPlaces;
        }
      } else {
        ++shape.intPlaces;
        if (c == '0') {
          ++shape.intZeros;
        }
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else if (c == ',' && !seenPoint) {
      shape.grouping = true;
    } else if (c == '%') {
      shape.percent = true;
    } else if (c == '+' || c == '-') {
      shape.hasSign = true;
    }
  }
  return shape;
}

// The digits a section shows of a magnitude.
struct SectionDigits {
  std::string whole;     // with the '0's the pattern asks for and its separators
  std::string fraction;  // the fraction digits shown, without the point
  bool zero = false;     // every digit shown is 0
};

std::string GroupThousands(const std::string& whole) {
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) {
      grouped += ',';
    }
    grouped += whole[i];
  }
  return grouped;
}

// Rounds the magnitude to the section's fraction places, then drops the
// optional fraction digits ('#') that are trailing zeros and shows leading
// zeros of the whole part only up to the '0' placeholders.
SectionDigits DigitsOf(double magnitude, const SectionShape& shape) {
  const std::string rounded =
      Fixed(shape.percent ? magnitude * 100.0 : magnitude, shape.fracPlaces);
  const size_t point = rounded.find('.');
  SectionDigits digits;
  digits.whole = rounded.substr(0, point);
  digits.fraction = point == std::string::npos ? std::string() : rounded.substr(point + 1);
  std::string& fraction = digits.fraction;
  while (static_cast<int>(fraction.size()) > shape.fracZeros && !fraction.empty() &&
         fraction.back() == '0') {
    fraction.pop_back();
  }
  std::string& whole = digits.whole;
  digits.zero = whole.find_first_not_of('0') == std::string::npos &&
                fraction.find_first_not_of('0') == std::string::npos;
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (static_cast<int>(whole.size()) < shape.intZeros) {
    whole.insert(0, static_cast<size_t>(shape.intZeros) - whole.size(), '0');
  }
  if (shape.grouping && whole.size() > 3) {
    whole = GroupThousands(whole);
  }
  return digits;
}

// Lays the digits into the pattern. The whole part goes where the first
// placeholder stands (all its digits at once), the fraction digits into the
// placeholders after the point. With `signFromSection` the section's sign
// characters stand as they are (the negative section of a pattern).
std::string LayOut(std::string_view pattern, const SectionShape& shape, const SectionDigits& digits,
                   bool negative, bool signFromSection) {
  std::string out;
  bool wholeWritten = false;
  bool pointWritten = false;
  size_t fracIndex = 0;
  bool signWritten = false;
  auto writeSign = [&](char c) {
    if (c == '+') {
      out += negative ? '-' : '+';
    } else if (negative) {
      out += '-';
    }
    signWritten = true;
  };
  auto writeWhole = [&] {
    if (!wholeWritten) {
      if (negative && !shape.hasSign && !signFromSection && !signWritten) {
        out += '-';
        signWritten = true;
      }
      out += digits.whole;
      wholeWritten = true;
    }
  };
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      if (i + 1 < pattern.size()) {
        out += pattern[++i];
      }
      continue;
    }
    if (c == '0' || c == '#') {
      if (!pointWritten) {
        writeWhole();
      } else if (fracIndex < digits.fraction.size()) {
        out += digits.fraction[fracIndex++];
      }
    } else if (c == '.' && !pointWritten) {
      writeWhole();
      if (!digits.fraction.empty()) {
        out += '.';
      }
      pointWritten = true;
    } else if (c == ',' && !pointWritten) {
      // the separators are in the whole part's digits already
    } else if (c == '+' || c == '-') {
      if (signFromSection) {
        out += c;
      } else {
        writeSign(c);
      }
    } else {
      out += c;
    }
  }
  // A pattern without placeholders shows no number.
  if (!wholeWritten && (shape.intPlaces > 0 || shape.fracPlaces > 0)) {
    writeWhole();
  }
  return out;
}

std::string FormatSection(double magnitude, bool negative, std::string_view pattern,
                          bool signFromSection) {
  const SectionShape shape = ReadShape(pattern);
  const SectionDigits digits = DigitsOf(magnitude, shape);
  // A value that rounds to zero is never shown as "-0.0000".
  return LayOut(pattern, shape, digits, negative && !digits.zero, signFromSection);
}

}  // namespace

// Neither Qt nor the standard library reads digit patterns such as "####0"
// or "0.0000"; the program's texts depend on this exact pattern language.
std::string Format(double value, std::string_view pattern) {
  if (!std::isfinite(value)) {
    return FormatNonFinite(value);
  }
  const std::vector<std::string_view> sections = SplitSections(pattern);
  const bool negative = std::signbit(value) && value != 0;
  const double magnitude = std::fabs(value);
  if (value == 0 && sections.size() >= 3) {
    return FormatSection(0.0, false, sections[2], false);
  }
  if (negative && sections.size() >= 2) {
    // The negative section shows the magnitude; its own characters say how.
    return FormatSection(magnitude, false, sections[1], true);
  }
  return FormatSection(magnitude, negative, sections[0], false);
}

std::string Hex(int64_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%" PRIX64, static_cast<uint64_t>(value));
  return buffer;
}

int64_t Len(std::string_view text) { return static_cast<int64_t>(CharStarts(text).size()) - 1; }

std::string Left(std::string_view text, int64_t count) {
  if (count <= 0) {
    return {};
  }
  const std::vector<size_t> starts = CharStarts(text);
  const auto chars = static_cast<int64_t>(starts.size()) - 1;
  return std::string(text.substr(0, starts[static_cast<size_t>(std::min(count, chars))]));
}

std::string Right(std::string_view text, int64_t count) {
  if (count <= 0) {
    return {};
  }
  const std::vector<size_t> starts = CharStarts(text);
  const auto chars = static_cast<int64_t>(starts.size()) - 1;
  return std::string(text.substr(starts[static_cast<size_t>(chars - std::min(count, chars))]));
}

std::string Mid(std::string_view text, int64_t start) {
  return Mid(text, start, std::numeric_limits<int64_t>::max());
}

std::string Mid(std::string_view text, int64_t start, int64_t length) {
  if (length <= 0) {
    return {};
  }
  const std::vector<size_t> starts = CharStarts(text);
  const auto chars = static_cast<int64_t>(starts.size()) - 1;
  const int64_t first = std::max<int64_t>(start, 1) - 1;  // 0-based
  if (first >= chars) {
    return {};
  }
  const int64_t last = length >= chars - first ? chars : first + length;
  return std::string(
      text.substr(starts[static_cast<size_t>(first)],
                  starts[static_cast<size_t>(last)] - starts[static_cast<size_t>(first)]));
}

int64_t InStr(std::string_view text, std::string_view find) { return InStr(1, text, find); }

int64_t InStr(int64_t start, std::string_view text, std::string_view find) {
  const int64_t from = std::max<int64_t>(start, 1) - 1;
  if (from > static_cast<int64_t>(text.size())) {
    return 0;
  }
  const size_t found = text.find(find, static_cast<size_t>(from));
  return found == std::string_view::npos ? 0 : static_cast<int64_t>(found) + 1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Trim(std::string_view text) {
  auto isSpaceAt = [&](size_t pos, bool backwards) -> size_t {
    // Returns the byte length of a white-space character at pos (or ending at
    // pos when going backwards), 0 when there is none.
    if (!backwards) {
      const char c = text[pos];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
        return 1;
      }
      if (text.substr(pos, 2) == "\xC2\xA0") {
        return 2;
      }
      return 0;
    }
    const char c = text[pos - 1];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
      return 1;
    }
    if (pos >= 2 && text.substr(pos - 2, 2) == "\xC2\xA0") {
      return 2;
    }
    return 0;
  };
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t n = isSpaceAt(begin, false);
    if (n == 0) {
      break;
    }
    begin += n;
  }
  size_t end = text.size();
  while (end > begin) {
    const size_t n = isSpaceAt(end, true);
    if (n == 0) {
      break;
    }
    end -= n;
  }
  return std::string(text.substr(begin, end - begin));
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      out += separator;
    }
    out += parts[i];
  }
  return out;
}

std::string EndOfLine() {
#ifdef _WIN32
  return "\r\n";
#else
  return "\n";
#endif
}

std::string DefineEncodingUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t length = CharLength(text, pos);
    if (length == 1 && static_cast<unsigned char>(text[pos]) >= 0x80) {
      out += "\xEF\xBF\xBD";
    } else {
      out += text.substr(pos, length);
    }
    pos += length;
  }
  return out;
}

double Floor(double value) { return std::floor(value); }
double Ceil(double value) { return std::ceil(value); }
double Abs(double value) { return std::fabs(value); }
double Log(double value) { return std::log(value); }
double Pow(double base, double exponent) { return std::pow(base, exponent); }
double Min(double a, double b) { return a < b ? a : b; }
double Max(double a, double b) { return a > b ? a : b; }
int64_t Min(int64_t a, int64_t b) { return std::min(a, b); }
int64_t Max(int64_t a, int64_t b) { return std::max(a, b); }

int64_t ToInt64Saturating(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  // 2^63 is exactly representable; every double below it converts safely.
  constexpr double kLimit = 9223372036854775808.0;
  if (value >= kLimit) {
    return std::numeric_limits<int64_t>::max();
  }
  if (value < -kLimit) {
    return std::numeric_limits<int64_t>::min();
  }
  return static_cast<int64_t>(value);
}

int32_t ToInt32Saturating(double value) {
  const int64_t wide = ToInt64Saturating(value);
  return static_cast<int32_t>(std::clamp<int64_t>(wide, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int64_t RoundToInt64Saturating(double value) {
  return ToInt64Saturating(std::isfinite(value) ? std::round(value) : value);
}

}  // namespace tk
