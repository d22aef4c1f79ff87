// The band of A/D counts a key can read as: the corners of its pull-down
// resistance and of the pull-up give the highest and the lowest node voltage,
// and each voltage its band of counts.
//
// The highest voltage sets the key's most pull-down (its high corner plus the
// contact resistance, on the ground side) against the least pull-up; the
// lowest voltage sets its least pull-down, without contact resistance, against
// the most pull-up. The key's band runs from the lower count of the lowest
// voltage to the upper count of the highest voltage.
#pragma once

#include <cstdint>

#include "solver/ladder_model.h"

namespace tanzo {

// How a node voltage Vref × lower / (lower + upper) is evaluated. The last
// bit of a voltage can decide whether two touching bands meet, so each user of
// the band keeps the order it has always had:
enum class VoltageArithmetic : uint8_t {
  // Vref × lower first, then the division: the design check's comparisons
  // (except one, below).
  ProductFirst,
  // The ratio lower / (lower + upper) first, then times Vref: the key limits
  // of the generated code, the bands the design check compares pair by pair,
  // and the design check's comparison of a key with the previous key when the
  // current key is the higher one.
  RatioFirst,
};

// Highest node voltage of a key with corners `key` against the pull-up's
// corners: Vref × (key.hi + contact) / (key.hi + contact + pullUp.lo).
double HighestKeyVoltage(const Corners& key, const Corners& pullUp, double contact, double vref,
                         VoltageArithmetic arithmetic);
// Lowest node voltage: Vref × key.lo / (key.lo + pullUp.hi).
double LowestKeyVoltage(const Corners& key, const Corners& pullUp, double vref,
                        VoltageArithmetic arithmetic);

// A band of counts, low .. high inclusive.
struct CountBand {
  int64_t low = 0;
  int64_t high = 0;
};

// Whether two bands share a count (touching bands meet).
inline constexpr bool BandsMeet(const CountBand& a, const CountBand& b) {
  return a.low <= b.high && b.low <= a.high;
}

// A key's band and whether both its voltages are numbers: a voltage that is
// not a number (a zero divisor: zero pull-up and contact resistance, zero
// Vref) cannot be told from any other key's.
struct KeyCountBand {
  CountBand band;
  bool known = true;
};

// The band of a key with corners `key`, the pull-up's corners and the design's
// A/D converter and contact resistance.
KeyCountBand KeyBandOf(const Corners& key, const Corners& pullUp, const DesignParameters& p,
                       VoltageArithmetic arithmetic);

}  // namespace tanzo
