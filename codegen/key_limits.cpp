// The keys of the decoder, the A/D band each one accepts, and whether those
// bands make a working decoder.
#include <string>

#include "codegen/c_text.h"
#include "solver/key_band.h"

namespace tanzo {

namespace {

std::string BandText(const LadderKey& key) {
  return std::to_string(key.low) + " to " + std::to_string(key.high);
}

std::string Named(const LadderKey& key) { return key.name + " (" + BandText(key) + ")"; }

CountBand BandOf(const LadderKey& key) { return {key.low, key.high}; }

}  // namespace

KeyLimitsResult ComputeKeyLimits(const KeyLimitInputs& in) {
  const DesignParameters& p = in.design;
  std::array<LadderKey, kKeyPositions> limits{};
  KeyLimitsResult result;
  for (int64_t i = 0; i < kKeyPositions; ++i) {
    if (!in.isKey[static_cast<size_t>(i)]) continue;
    // The band as the design check compares every pair: the high limit
    // includes the contact resistance, so a reading of a worn key is still
    // taken.
    const PositionBand key = BandAtPosition(in.ladder, p, i, kLimitVoltages);
    result.pullDownSum = key.pullDownSum;
    result.nominalVoltage =
        NominalKeyVoltage(p.vref, in.ladder.hiSide[0], key.pullDownSum, kLimitVoltages.undefined);
    LadderKey& entry = limits[static_cast<size_t>(i)];
    entry.high = key.band.band.high;
    entry.low = key.band.band.low;
    entry.index = i;
    entry.name = in.names[static_cast<size_t>(i)];
  }
  // The key codes follow ladder order; the decoder's tree takes the keys in
  // the order of their bands, which may differ.
  for (int64_t i : LadderOrder()) {
    if (in.isKey[static_cast<size_t>(i)]) result.keys.push_back(limits[static_cast<size_t>(i)]);
  }
  return result;
}

std::optional<std::string> CheckKeyBands(const std::vector<LadderKey>& keys) {
  for (const LadderKey& key : keys) {
    if (key.low > key.high) {
      return "The A/D range of key " + key.name + " is empty (" + BandText(key) +
             "): its lowest reading lies above its highest. A negative resistor value, or a "
             "tolerance and temperature drift of 100 % or more, does this; correct it, then "
             "generate again.";
    }
  }
  // Any two keys, as the design check compares them: after a check no two
  // plain keys overlap, so this names a pair the check would mark.
  for (size_t a = 0; a < keys.size(); ++a) {
    for (size_t b = a + 1; b < keys.size(); ++b) {
      if (BandsMeet(BandOf(keys[a]), BandOf(keys[b]))) {
        return "The A/D ranges of keys " + Named(keys[a]) + " and " + Named(keys[b]) +
               " overlap, so the decoder could not tell them apart; Check marks both keys. "
               "Other resistor values are needed: use Find Resistor Values, or change the "
               "values and run Check (keys it marks are left out of the code), then generate "
               "again.";
      }
    }
  }
  return std::nullopt;
}

}  // namespace tanzo
