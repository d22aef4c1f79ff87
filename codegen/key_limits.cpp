// The keys of the decoder and the A/D band each one accepts.
#include "codegen/c_text.h"

namespace tanzo {

KeyLimitsResult ComputeKeyLimits(const KeyLimitInputs& in) {
  const DesignParameters& p = in.design;
  const Corners pullUp = CornersOf(in.ladder.hiSide[0], p);
  std::array<LadderKey, kGridKeys> limits{};
  KeyLimitsResult result;
  for (int64_t i = 0; i < kGridKeys; ++i) {
    if (!in.isKey[static_cast<size_t>(i)]) continue;
    const int64_t column = i % 8;
    const int64_t row = 7 - i / 8;
    const double sum = PullDownSum(in.ladder, column, row);
    result.pullDownSum = sum;
    result.nominalVoltage = p.vref / (in.ladder.hiSide[0] + sum) * sum;
    const Corners key = CornersOf(sum, p);
    // Highest voltage: the highest pull-down with the contact resistance on
    // the ground side against the lowest pull-up, as the design check takes
    // it; lowest voltage: the lowest pull-down against the highest pull-up.
    const double vMax = (key.hi + p.contact) / (key.hi + p.contact + pullUp.lo) * p.vref;
    const double vMin = key.lo / (key.lo + pullUp.hi) * p.vref;
    LadderKey& entry = limits[static_cast<size_t>(i)];
    entry.high = ADof(vMax, p.bits, p.accuracy, p.vref).upper;
    entry.low = ADof(vMin, p.bits, p.accuracy, p.vref).lower;
    entry.index = i;
    entry.name = in.names[static_cast<size_t>(i)];
  }
  // Ladder order: column by column, each from the bottom row up; the decoder
  // takes this as the order of rising counts.
  for (int64_t column = 0; column < 8; ++column) {
    for (int64_t row = 0; row < 8; ++row) {
      const int64_t i = KeyIndex(row, column);
      if (in.isKey[static_cast<size_t>(i)]) result.keys.push_back(limits[static_cast<size_t>(i)]);
    }
  }
  return result;
}

}  // namespace tanzo
