// The band of A/D counts a key can read as: the corners of its pull-down
// resistance and of the pull-up give the highest and the lowest node voltage,
// and each voltage its band of counts.
//
// The highest voltage sets the key's most pull-down (its high corner plus the
// contact resistance, on the ground side) against the least pull-up; the
// lowest voltage sets its least pull-down, without contact resistance, against
// the most pull-up. The key's band runs from the lower count of the lowest
// voltage to the upper count of the highest voltage.
//
// The design check, the key readout and the key limits of the generated code
// all take the band this way, but each evaluates the voltages in its own way:
// the last bit of a voltage can decide whether two touching bands meet, and
// what a voltage without a value (0 / 0) shows differs. Each names its choice
// with a VoltageRule below.
#pragma once

#include <cstdint>

#include "solver/ladder_model.h"

namespace tanzo {

// The order of arithmetic of a node voltage Vref × lower / (lower + upper).
enum class VoltageArithmetic : uint8_t {
  ProductFirst,  // Vref × lower first, then the division
  RatioFirst,    // lower / (lower + upper) first, then times Vref
};

// What a voltage is where its formula has no value.
enum class UndefinedVoltage : uint8_t {
  // Left as it comes out (NaN, or an infinity); a band of NaN is 0 .. 0 and
  // the design check counts it as overlapping.
  NotANumber,
  // The circuit's limit: a lower side of 0 ties the node to ground (0 V, also
  // when the pull-up is 0 as well), an infinite lower side against a finite
  // upper side leaves the node at Vref, and what is still without a value
  // (infinities on both sides, from absurd field texts) reads 0 V.
  CircuitLimit,
};

struct VoltageRule {
  VoltageArithmetic arithmetic = VoltageArithmetic::RatioFirst;
  UndefinedVoltage undefined = UndefinedVoltage::NotANumber;
};

// The design check's comparisons of neighbours (all but one, below).
inline constexpr VoltageRule kCheckVoltages{VoltageArithmetic::ProductFirst,
                                            UndefinedVoltage::NotANumber};
// The key limits of the generated code. The design check takes them too for
// its comparison of every pair of bands, so that the keys it leaves plain are
// the ones the generator accepts, and for its comparison of a key with the
// previous key when the current key is the higher one.
inline constexpr VoltageRule kLimitVoltages{VoltageArithmetic::RatioFirst,
                                            UndefinedVoltage::NotANumber};
// The key readout: every position shows numbers.
inline constexpr VoltageRule kReadoutVoltages{VoltageArithmetic::RatioFirst,
                                              UndefinedVoltage::CircuitLimit};

// The node voltage of a divider: `lower` from the node to ground, `upper` from
// the reference voltage to the node.
double NodeVoltage(double vref, double lower, double upper, VoltageRule rule);

// Highest node voltage of a key with corners `key` against the pull-up's
// corners: Vref × (key.hi + contact) / (key.hi + contact + pullUp.lo).
double HighestKeyVoltage(const Corners& key, const Corners& pullUp, double contact, double vref,
                         VoltageRule rule);
// Lowest node voltage: Vref × key.lo / (key.lo + pullUp.hi).
double LowestKeyVoltage(const Corners& key, const Corners& pullUp, double vref, VoltageRule rule);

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
                       VoltageRule rule);

// The key at grid position `index` of a ladder: its pull-down resistance and
// its band, with the parameters taken as spreads (AsSpreads, SpreadCornersOf):
// the band that the key readout shows, the generated code accepts, and the
// design check compares for every pair of keys. It holds every reading the
// key can give.
struct PositionBand {
  double pullDownSum = 0;
  KeyCountBand band;
};
PositionBand BandAtPosition(const LadderValues& ladder, const DesignParameters& p, int64_t index,
                            VoltageRule rule);

// The nominal voltage of a key: Vref / (R0 + sum) × sum, in that order, with
// the pull-up R0 and the pull-down sum uncornered and no contact resistance.
// With UndefinedVoltage::CircuitLimit a sum of 0 (the bottom-left key) reads
// 0 V whatever R0 is, and other cases without a value take the divider's
// limits.
double NominalKeyVoltage(double vref, double pullUp, double pullDownSum,
                         UndefinedVoltage undefined);

}  // namespace tanzo
