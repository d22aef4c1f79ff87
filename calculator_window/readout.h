// Pure helpers of the key grid and the key readout: positions and ladder
// order, default key names, field counts, key voltages and the texts the
// readout shows. Plain values in, plain values out; the window's handlers read
// and write the fields around them.
#pragma once

#include "toolkit/text_number.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace tanzo {

// --- grid positions -----------------------------------------------------------

inline constexpr int64_t kKeyPositions = 64;
inline constexpr int64_t kGridSide = 8;

// Position i of the grid: display row i div 8 (0 at the top), column i mod 8.
inline constexpr int64_t DisplayRowOf(int64_t index) { return index / kGridSide; }
inline constexpr int64_t ColumnOf(int64_t index) { return index % kGridSide; }
// The row counted from the bottom (0-based).
inline constexpr int64_t RowFromBottomOf(int64_t index) {
  return kGridSide - 1 - DisplayRowOf(index);
}
inline constexpr int64_t IndexOf(int64_t rowFromBottom, int64_t column) {
  return (kGridSide - 1 - rowFromBottom) * kGridSide + column;
}

// The 64 positions in ladder order: column 0 to 7 and, within a column, the
// bottom row first. This is the order of rising A/D counts along the ladder.
inline constexpr std::array<int64_t, kKeyPositions> LadderOrder() {
  std::array<int64_t, kKeyPositions> order{};
  std::size_t n = 0;
  for (int64_t c = 0; c < kGridSide; ++c) {
    for (int64_t r = 0; r < kGridSide; ++r) {
      order[n++] = IndexOf(r, c);
    }
  }
  return order;
}

// Whether position i lies in the block of the bottom `rows` rows by the left
// `columns` columns that the Rows and Columns fields lay out.
inline constexpr bool InKeyBlock(int64_t index, int64_t rows, int64_t columns) {
  return RowFromBottomOf(index) < rows && ColumnOf(index) < columns;
}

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

// --- voltages -------------------------------------------------------------------

// The node voltage of a divider: `lower` from the node to ground, `upper` from
// the reference voltage to the node, the ratio taken first and then times
// `vref`. Where the plain formula has no value, the circuit's limit is used:
// a lower side of 0 ties the node to ground (0 V, also when the pull-up is 0
// as well, before the first find), and an infinite lower side against a
// finite upper side leaves the node at the reference voltage. What is still
// without a value (infinities on both sides, from absurd field texts) reads
// 0 V, so that the A/D band is always computed from a number.
inline double DividerVoltage(double vref, double lower, double upper) {
  if (lower == 0.0) {
    return 0.0;
  }
  double ratio = lower / (lower + upper);
  if (std::isinf(lower) && std::isfinite(upper)) {
    ratio = 1.0;
  }
  const double v = ratio * vref;
  return std::isnan(v) ? 0.0 : v;
}

// The nominal voltage of a key: Vref / (R0 + sum) × sum, in that order, with
// the pull-up R0 and the pull-down sum uncornered and no contact resistance.
// A sum of 0 (the bottom-left key) reads 0 V whatever R0 is; other cases
// without a value take the divider's limits as above.
inline double NominalKeyVoltage(double vref, double pullUp, double pullDownSum) {
  if (pullDownSum == 0.0) {
    return 0.0;
  }
  const double v = vref / (pullUp + pullDownSum) * pullDownSum;
  return std::isnan(v) ? DividerVoltage(vref, pullDownSum, pullUp) : v;
}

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
