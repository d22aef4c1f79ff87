#include "solver/key_band.h"

#include <cmath>

#include "solver/saturating.h"

namespace tanzo {

namespace {

double NodeVoltage(double vref, double lower, double upper, VoltageArithmetic arithmetic) {
  const double sum = lower + upper;
  switch (arithmetic) {
    case VoltageArithmetic::ProductFirst:
      return IeeeDivide(vref * lower, sum);
    case VoltageArithmetic::RatioFirst:
      return IeeeDivide(lower, sum) * vref;
  }
  return IeeeDivide(vref * lower, sum);
}

}  // namespace

double HighestKeyVoltage(const Corners& key, const Corners& pullUp, double contact, double vref,
                         VoltageArithmetic arithmetic) {
  return NodeVoltage(vref, key.hi + contact, pullUp.lo, arithmetic);
}

double LowestKeyVoltage(const Corners& key, const Corners& pullUp, double vref,
                        VoltageArithmetic arithmetic) {
  return NodeVoltage(vref, key.lo, pullUp.hi, arithmetic);
}

KeyCountBand KeyBandOf(const Corners& key, const Corners& pullUp, const DesignParameters& p,
                       VoltageArithmetic arithmetic) {
  const double vMax = HighestKeyVoltage(key, pullUp, p.contact, p.vref, arithmetic);
  const double vMin = LowestKeyVoltage(key, pullUp, p.vref, arithmetic);
  KeyCountBand result;
  result.band.low = ADof(vMin, p.bits, p.accuracy, p.vref).lower;
  result.band.high = ADof(vMax, p.bits, p.accuracy, p.vref).upper;
  result.known = !std::isnan(vMax) && !std::isnan(vMin);
  return result;
}

}  // namespace tanzo
