// Pure helpers of the key grid and the key readout: default key names, field
// counts and the texts the readout shows. Plain values in, plain values out;
// the window's handlers read and write the fields around them. Positions and
// ladder order are in solver/key_grid.h, key bands and voltages in
// solver/key_band.h.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/text_number.h"

namespace tanzo {

// --- key names ------------------------------------------------------------------

inline constexpr std::string_view kDefaultKeyNamePrefix = "KeyPad_";
// The name of a position that the opening does not number.
inline constexpr std::string_view kUnnumberedKeyName = "KeyPad_XX";

inline std::string DefaultKeyName(int64_t number) {
  return std::string(kDefaultKeyNamePrefix) + tk::Str(number);
}

// A name the program may renumber: it begins with "KeyPad_" (letter case
// counts, so a name the user typed as "keypad_1" stays as typed).
inline bool IsDefaultKeyName(std::string_view name) {
  return tk::Left(name, 7) == kDefaultKeyNamePrefix;
}

// --- counts of the Rows and Columns fields ---------------------------------

// The whole part of the number a count field holds, toward zero. A count far
// beyond any grid ("1e30", an overflow to infinity) saturates instead of
// wrapping, so it still reads as "above 8".
inline int64_t FieldCount(std::string_view text) { return tk::ToInt64Saturating(tk::Val(text)); }

// --- the voltage field ------------------------------------------------------------

// The voltage field's text: four decimals. A voltage without a finite value
// (an infinite reference voltage, a divider without a value) leaves the field
// empty rather than showing a meaningless number.
inline std::string VoltageText(double volts) {
  if (!std::isfinite(volts)) {
    return "";
  }
  return tk::Format(volts, "0.0000");
}

// --- counts and gap -------------------------------------------------------------

// A count in the count fields: upper-case hexadecimal digits, or plain decimal
// digits.
inline std::string CountText(int64_t count, bool hex) {
  return hex ? tk::Hex(count) : tk::Str(count);
}

// The gap in counts from the band read before (lastLow .. lastHigh) to the new
// band (low .. high), measured between their nearer edges: positive when the
// bands are apart, 0 or negative when they touch or overlap.
inline double CountGap(double low, double high, double lastLow, double lastHigh) {
  return high > lastHigh ? low - lastHigh : lastLow - high;
}

// The gap field's text: the whole number as plain digits, "-" first when
// negative.
inline std::string GapText(double gap) {
  if (std::isnan(gap)) {
    return "";
  }
  return tk::Str(tk::ToInt64Saturating(gap));
}

}  // namespace tanzo
