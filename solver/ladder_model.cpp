#include "solver/ladder_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "solver/saturating.h"
#include "toolkit/text_number.h"

namespace tanzo {

namespace {

// The corners in one of ValueTempCof's two forms, with the drift given.
Corners CornersInForm(bool productsForm, double resistance, double toleranceUp,
                      double toleranceDown, double drift, double t) {
  Corners c;
  if (productsForm) {
    c.hi = resistance * (1 + toleranceUp / 100) * (1 + drift) * (1 + t);
    c.lo = (1 - toleranceDown / 100) * resistance * (1 - drift) * (1 - t);
  } else {
    c.hi = (1 + toleranceUp / 100 + drift + t) * resistance;
    c.lo = (1 - toleranceDown / 100 - drift - t) * resistance;
  }
  return c;
}

}  // namespace

Corners ValueTempCof(double resistance, double toleranceUp, double toleranceDown,
                     float referenceTemperature, double coefficientUp, double coefficientDown,
                     double tMax, double tMin, double extraDrift, double extraFactor) {
  // The drifts are single-precision values: with equal temperature spans
  // they come out equal, and the sums form applies.
  const float hot = ToSingle((tMax - referenceTemperature) * (coefficientUp / 1000000));
  const float cold = ToSingle((referenceTemperature - tMin) * (coefficientDown / 1000000));
  const double t = (extraDrift / 1000000) * extraFactor;
  // When the hot drift is larger, the products form with it; otherwise the
  // sums form with the cold drift.
  const bool productsForm = hot > cold;
  return CornersInForm(productsForm, resistance, toleranceUp, toleranceDown,
                       productsForm ? hot : cold, t);
}

int64_t LargestCount(int64_t bits) {
  if (bits <= 0) {
    return 0;
  }
  if (bits >= 63) {
    return std::numeric_limits<int64_t>::max();
  }
  return (int64_t{1} << bits) - 1;
}

ADBand ADof(double voltage, int64_t bits, double accuracy, double reference) {
  // 2^bits exactly, as a power of two (what pow(2, bits) gives, without its
  // cost); beyond +-2000 it is infinity or 0 either way.
  const double fullScale =
      std::ldexp(1.0, static_cast<int>(std::clamp<int64_t>(bits, -2000, 2000)));
  const double nominal = std::floor(IeeeDivide(voltage, reference) * fullScale + 0.5);
  ADBand band;
  if (std::isnan(nominal)) {
    return band;
  }
  const int64_t largest = LargestCount(bits);
  band.nominal = tk::ToInt64Saturating(nominal);
  // NaN only from an infinite accuracy against an infinite nominal, or from
  // a NaN accuracy; such a band is the whole range.
  const double spread = std::fabs(accuracy);
  const double upper = std::ceil(nominal + spread);
  const double lower = std::floor(nominal - spread);
  band.upper =
      std::isnan(upper) ? largest : std::clamp<int64_t>(tk::ToInt64Saturating(upper), 0, largest);
  band.lower =
      std::isnan(lower) ? 0 : std::clamp<int64_t>(tk::ToInt64Saturating(lower), 0, largest);
  return band;
}

double PullDownSum(const LadderValues& ladder, int64_t column, int64_t rowFromBottom) {
  double sum = 0;
  // Positions beyond the grid take the resistors of its edge.
  for (int64_t n = std::clamp<int64_t>(column, 0, kGridSide - 1); n >= 1; --n) {
    const double v = ladder.hiSide[static_cast<size_t>(n)];
    sum += v == 0 ? kOpenCircuit : v;
  }
  for (int64_t n = std::clamp<int64_t>(rowFromBottom, 0, kGridSide - 1) - 1; n >= 0; --n) {
    const double v = ladder.loSide[static_cast<size_t>(n)];
    sum += v == 0 ? kOpenCircuit : v;
  }
  return sum;
}

Corners CornersOf(double resistance, const DesignParameters& p) {
  // The tolerance and the coefficient are spreads both ways, and the two
  // temperatures a range whichever field holds which: "-1" %, "-100" ppm/°C
  // or "-40 to 85" typed into the maximum-first fields would otherwise give
  // negative drifts that narrow the band below the tolerance alone. Designs
  // typed the intended way (maximum first, no signs) keep their corners bit
  // for bit.
  const DesignParameters s = AsSpreads(p);
  return ValueTempCof(resistance, s.tolerance, s.tolerance, kReferenceTemperature,
                      s.tempCoefficient, s.tempCoefficient, s.tMax, s.tMin, 0, 1);
}

DesignParameters AsSpreads(const DesignParameters& p) {
  DesignParameters s = p;
  s.tolerance = std::fabs(p.tolerance);
  s.tempCoefficient = std::fabs(p.tempCoefficient);
  s.contact = std::fabs(p.contact);
  if (p.tMin > p.tMax) std::swap(s.tMin, s.tMax);
  return s;
}

Corners SpreadCornersOf(double resistance, const DesignParameters& p) {
  const DesignParameters s = AsSpreads(p);
  const double coefficient = s.tempCoefficient / 1000000;
  const double hot = (s.tMax - kReferenceTemperature) * coefficient;
  const double cold = (kReferenceTemperature - s.tMin) * coefficient;
  // ValueTempCof's form and drift, the drift raised to its double-precision
  // value where single precision rounded it down. Either form holds every
  // ratio of pull-down to pull-up the resistors give; a node voltage depends
  // on nothing else.
  const float heldHot = ToSingle(hot);
  const float heldCold = ToSingle(cold);
  const bool productsForm = heldHot > heldCold;
  const double held = productsForm ? heldHot : heldCold;
  // The held drift first: where it is not a number it stays so.
  const double drift = std::max(held, std::max(hot, cold));
  return CornersInForm(productsForm, resistance, s.tolerance, s.tolerance, drift, 0);
}

}  // namespace tanzo
