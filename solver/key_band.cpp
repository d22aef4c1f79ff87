#include "solver/key_band.h"

#include <cmath>

#include "solver/key_grid.h"
#include "solver/saturating.h"

namespace tanzo {

double NodeVoltage(double vref, double lower, double upper, VoltageRule rule) {
  const bool limits = rule.undefined == UndefinedVoltage::CircuitLimit;
  if (limits && lower == 0.0) {
    return 0.0;
  }
  const double sum = lower + upper;
  double v = rule.arithmetic == VoltageArithmetic::ProductFirst ? IeeeDivide(vref * lower, sum)
                                                                : IeeeDivide(lower, sum) * vref;
  if (!limits) {
    return v;
  }
  if (std::isinf(lower) && std::isfinite(upper)) {
    v = vref;  // the ratio is 1
  }
  return std::isnan(v) ? 0.0 : v;
}

double HighestKeyVoltage(const Corners& key, const Corners& pullUp, double contact, double vref,
                         VoltageRule rule) {
  return NodeVoltage(vref, key.hi + contact, pullUp.lo, rule);
}

double LowestKeyVoltage(const Corners& key, const Corners& pullUp, double vref, VoltageRule rule) {
  return NodeVoltage(vref, key.lo, pullUp.hi, rule);
}

KeyCountBand KeyBandOf(const Corners& key, const Corners& pullUp, const DesignParameters& p,
                       VoltageRule rule) {
  const double vMax = HighestKeyVoltage(key, pullUp, p.contact, p.vref, rule);
  const double vMin = LowestKeyVoltage(key, pullUp, p.vref, rule);
  KeyCountBand result;
  result.band.low = ADof(vMin, p.bits, p.accuracy, p.vref).lower;
  result.band.high = ADof(vMax, p.bits, p.accuracy, p.vref).upper;
  result.known = !std::isnan(vMax) && !std::isnan(vMin);
  return result;
}

PositionBand BandAtPosition(const LadderValues& ladder, const DesignParameters& p, int64_t index,
                            VoltageRule rule) {
  PositionBand result;
  result.pullDownSum = PullDownSum(ladder, ColumnOf(index), RowFromBottomOf(index));
  // The whole pull-down sum is cornered as one resistor: every resistor of
  // the sum has the same relative spread, so the sum's extremes are the sums
  // of theirs. A node voltage rises with the pull-down and falls with the
  // pull-up, so the opposite corners give its extremes.
  result.band = KeyBandOf(SpreadCornersOf(result.pullDownSum, p),
                          SpreadCornersOf(ladder.hiSide[0], p), AsSpreads(p), rule);
  return result;
}

double NominalKeyVoltage(double vref, double pullUp, double pullDownSum,
                         UndefinedVoltage undefined) {
  if (undefined == UndefinedVoltage::NotANumber) {
    return IeeeDivide(vref, pullUp + pullDownSum) * pullDownSum;
  }
  if (pullDownSum == 0.0) {
    return 0.0;
  }
  const double v = IeeeDivide(vref, pullUp + pullDownSum) * pullDownSum;
  return std::isnan(v) ? NodeVoltage(vref, pullDownSum, pullUp, kReadoutVoltages) : v;
}

}  // namespace tanzo
