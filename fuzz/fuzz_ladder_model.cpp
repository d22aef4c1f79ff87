// The ladder model on arbitrary doubles and bit counts: an A/D band always
// lies within 0 .. 2^bits − 1 with its lower edge at or below its upper edge,
// and the corner function has no undefined behaviour and keeps its corners in
// order for any sensible resistor.
#include <cmath>
#include <cstdint>

#include "fuzz/fuzz_values.h"
#include "solver/ladder_model.h"

using tanzo::fuzz::Fail;
using tanzo::fuzz::PickDouble;

namespace {

void Band(FuzzedDataProvider& in) {
  const double v = PickDouble(in);
  const int64_t bits = tanzo::fuzz::PickCount(in, -2, 70);
  const double accuracy = PickDouble(in);
  const double reference = PickDouble(in);
  const tanzo::ADBand band = tanzo::ADof(v, bits, accuracy, reference);
  const int64_t largest = tanzo::LargestCount(bits);
  if (largest < 0) Fail("a negative largest count");
  if (band.lower < 0 || band.lower > largest) Fail("the lower count lies outside the range");
  if (band.upper < 0 || band.upper > largest) Fail("the upper count lies outside the range");
  if (band.lower > band.upper) {
    Fail("ADof(%.17g, %lld, %.17g, %.17g): lower %lld above upper %lld", v,
         static_cast<long long>(bits), accuracy, reference, static_cast<long long>(band.lower),
         static_cast<long long>(band.upper));
  }
}

void Corners(FuzzedDataProvider& in) {
  const double r = PickDouble(in);
  const double tolerance = PickDouble(in);
  const double coefficient = PickDouble(in);
  const double tMax = PickDouble(in);
  const double tMin = PickDouble(in);
  const double extra = in.ConsumeBool() ? 0.0 : PickDouble(in);
  const double factor = in.ConsumeBool() ? 1.0 : PickDouble(in);
  const tanzo::Corners c =
      tanzo::ValueTempCof(r, tolerance, tolerance, tanzo::kReferenceTemperature, coefficient,
                          coefficient, tMax, tMin, extra, factor);
  // A resistor as a design has it: a tolerance below 100 %, a coefficient
  // and temperature span that drift less than 100 %, no extra drift.
  const bool sensible = r >= 0 && r < 1e300 && tolerance >= 0 && tolerance < 100 &&
                        coefficient >= 0 && coefficient < 1e4 && tMax >= 25 && tMax < 100 &&
                        tMin <= 25 && tMin > -50 && extra == 0 && factor == 1;
  if (sensible && !(c.lo <= c.hi)) Fail("the low corner lies above the high corner");
  if (sensible && !(c.lo <= r && r <= c.hi)) Fail("the corners do not hold the resistance");

  // A key's band takes the sizes: a minus sign or swapped temperatures
  // spread a resistor as much as the plain values, and never less than
  // ValueTempCof on those values.
  tanzo::DesignParameters p;
  p.tolerance = tolerance;
  p.tempCoefficient = coefficient;
  p.tMax = tMax;
  p.tMin = tMin;
  const tanzo::Corners s = tanzo::SpreadCornersOf(r, p);
  const tanzo::Corners plain = tanzo::CornersOf(r, tanzo::AsSpreads(p));
  const bool sensibleSizes = r >= 0 && r < 1e300 && std::fabs(tolerance) < 100 &&
                             std::fabs(coefficient) < 1e4 && tMax < 100 && tMax > -50 &&
                             tMin < 100 && tMin > -50;
  if (sensibleSizes && !(s.lo <= r && r <= s.hi)) Fail("the spread corners do not hold it");
  if (sensibleSizes && !(s.lo <= plain.lo && plain.hi <= s.hi)) {
    Fail("the spread corners are narrower than ValueTempCof's");
  }
}

void Sums(FuzzedDataProvider& in) {
  tanzo::LadderValues ladder;
  for (double& v : ladder.hiSide) v = PickDouble(in);
  for (double& v : ladder.loSide) v = PickDouble(in);
  const int64_t column = tanzo::fuzz::PickCount(in, -1, 8);
  const int64_t row = tanzo::fuzz::PickCount(in, -1, 8);
  (void)tanzo::PullDownSum(ladder, column, row);
  tanzo::DesignParameters p;
  p.tolerance = PickDouble(in);
  p.tempCoefficient = PickDouble(in);
  p.tMax = PickDouble(in);
  p.tMin = PickDouble(in);
  (void)tanzo::CornersOf(PickDouble(in), p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
      Band(in);
      break;
    case 1:
      Corners(in);
      break;
    default:
      Sums(in);
      break;
  }
  return 0;
}
