// Text and number functions with the exact behaviour the program's texts rely
// on. Texts are UTF-8 std::strings; "characters" are code points (an invalid
// byte counts as one character). Nothing here depends on the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// --- text to number -------------------------------------------------------

// The decimal number at the start of `text`: leading blanks and tabs are
// skipped, then an optional sign, digits with an optional decimal point, and an
// exponent ("e" or "E", optional sign) only when digits follow it. Reading
// stops at the first character that cannot continue the number; a text that
// does not begin with a number gives 0. Decimal only: "inf", "nan" and "0x10"
// read as 0 (or as the number before the letters). A value too large for a
// double gives an infinity of its sign; one too small gives 0.
double Val(std::string_view text);

// --- number to text -------------------------------------------------------

// A number without a pattern: a whole number (or one within rounding error of
// a whole number, such as 14499.999999999998) below 1e15 in magnitude prints
// as plain digits with a leading "-" when negative; other values print with at
// most 7 significant digits, trailing zeros dropped, no exponent below 1e15.
// From 1e15 on the text has an exponent ("1.234568e+15"). Negative zero prints
// "0"; NaN prints "NaN", infinities "INF" and "-INF".
std::string Str(double value);
// Plain decimal digits of a whole number, "-" first when negative.
std::string Str(int64_t value);
std::string Str(int value);

// A number with a pattern. Supported pattern characters:
//   0  a digit, shown even when it is a leading or trailing zero
//   #  a digit, left out when it is a leading or trailing zero
//   .  the decimal point        ,  thousands separators in the whole part
//   %  the value times 100      \x the character x as it stands
//   -  a minus sign when the value is negative, nothing otherwise
//   +  a plus or a minus sign
//   ;  separates sections: positive;negative;zero (the negative section shows
//      the magnitude; it adds no sign of its own)
// Any other character is copied. The whole part always shows all its digits
// ("00" of 123 is "123"); fraction digits are rounded to the places the
// pattern has. A negative value under a section with no sign character still
// gets its "-" in front of the first digit. A value that rounds to zero is
// never shown with a minus sign. NaN and infinities print as Str does.
// Examples: "0.0000" of 1.05513 is "1.0551"; "00000" of 42 is "00042";
// "####0" of 0 is "0"; "#0" of 7 is "7"; "-#.####" of -0.5 is "-.5".
std::string Format(double value, std::string_view pattern);

// Upper-case hexadecimal digits, no prefix, no leading zeros ("1FF"; 0 gives
// "0"). A negative number shows its 64-bit two's complement.
std::string Hex(int64_t value);

// --- parts of texts -------------------------------------------------------

// Number of characters.
int64_t Len(std::string_view text);
// The first `count` characters; the empty text for count <= 0, the whole text
// when count reaches beyond it.
std::string Left(std::string_view text, int64_t count);
// The last `count` characters, likewise.
std::string Right(std::string_view text, int64_t count);
// From character `start` (counted from 1) to the end. A start below 1 counts
// as 1; a start beyond the end gives the empty text.
std::string Mid(std::string_view text, int64_t start);
// `length` characters from character `start` (counted from 1); a length of 0
// or less gives the empty text; the part never reaches beyond the text.
std::string Mid(std::string_view text, int64_t start, int64_t length);
// Byte position (counted from 1) of the first occurrence of `find` in `text`,
// comparing bytes exactly; 0 when it does not occur. The empty `find` is found
// at position 1. The three-argument form starts the search at byte `start`
// (below 1 counts as 1) and gives 0 when start lies beyond the text.
int64_t InStr(std::string_view text, std::string_view find);
int64_t InStr(int64_t start, std::string_view text, std::string_view find);
// Whether two texts are equal when the ASCII letters A to Z are taken as a to
// z (names of controls, properties and events); other bytes compare exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// The text without leading and trailing white space (blank, tab, CR, LF,
// vertical tab, form feed and the no-break space U+00A0).
std::string Trim(std::string_view text);
// The parts joined with `separator` between each two.
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
// The platform line end: LF on Linux and macOS, CR LF on Windows.
std::string EndOfLine();
// The text marked as UTF-8: every byte sequence that is not valid UTF-8 is
// replaced by U+FFFD, so that the result is always valid UTF-8.
std::string DefineEncodingUtf8(std::string_view text);

// --- arithmetic -------------------------------------------------------------

double Floor(double value);
double Ceil(double value);
double Abs(double value);
// Natural logarithm (NaN for negative values, -INF for 0).
double Log(double value);
double Pow(double base, double exponent);
double Min(double a, double b);
double Max(double a, double b);
int64_t Min(int64_t a, int64_t b);
int64_t Max(int64_t a, int64_t b);

// --- saturating conversions -------------------------------------------------
// Floating values to whole numbers without undefined behaviour: the fraction
// is dropped (toward zero), values beyond the target's range give its nearest
// limit, NaN gives 0.
int64_t ToInt64Saturating(double value);
int32_t ToInt32Saturating(double value);
// The same after rounding to the nearest whole number (halves away from zero).
int64_t RoundToInt64Saturating(double value);

}  // namespace tk
