// Evalue over every series and mode on arbitrary doubles: −1 for a series it
// does not know, −2 for a negative value, and otherwise a standard value of
// the series near the value asked for (no NaN from a finite value).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_values.h"
#include "solver/e_series.h"

using tanzo::fuzz::Fail;

namespace {

// Whether v is a value of the series' decade times a power of ten.
bool IsStandardValue(double v, std::span<const int> decade) {
  const double c0 = decade.front();
  const int exponent = static_cast<int>(std::floor(std::log10(v))) - (c0 == 10 ? 1 : 2);
  for (int shift = -1; shift <= 1; ++shift) {
    const double scaled = v / std::pow(10.0, exponent + shift);
    for (int candidate : decade) {
      if (std::fabs(scaled - candidate) <= candidate * 1e-9) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  static constexpr int64_t kSeries[] = {6, 12, 24, 48, 96, 192, 125};
  const int64_t series = in.ConsumeBool()
                             ? kSeries[in.ConsumeIntegralInRange<size_t>(0, std::size(kSeries) - 1)]
                             : in.ConsumeIntegral<int64_t>();
  const int64_t mode =
      in.ConsumeBool() ? in.ConsumeIntegralInRange<int64_t>(-1, 4) : in.ConsumeIntegral<int64_t>();
  const double x = tanzo::fuzz::PickDouble(in);

  const double v = tanzo::Evalue(x, series, mode);
  const std::span<const int> decade = tanzo::SeriesDecade(series);
  if (decade.empty()) {
    if (v != -1) Fail("an unknown series did not give -1");
    return 0;
  }
  if (x < 0) {
    if (v != -2) Fail("a negative value did not give -2");
    return 0;
  }
  if (std::isnan(x) || x == 0) return 0;
  if (std::isnan(v)) Fail("NaN for a value that is a number");
  if (std::isinf(x)) return 0;
  // Rounding up may pass the largest double only from the top decade.
  if (std::isinf(v)) {
    if (x < DBL_MAX / 10) Fail("an infinite standard value for a finite value");
    return 0;
  }
  // Standard values of subnormal magnitude cannot be held exactly.
  if (x < 1e-290 || x > DBL_MAX / 10) return 0;
  if (!(v > 0)) Fail("a positive value gave no positive standard value");
  if (!IsStandardValue(v, decade)) Fail("not a value of the series");

  const double slack = 1e-9;
  switch (mode) {
    case tanzo::kNextUp:
      if (v < x * (1 - slack)) Fail("the next value up lies below the value");
      break;
    case tanzo::kNextDown:
      if (v > x * (1 + slack)) Fail("the next value down lies above the value");
      break;
    default:
      break;
  }
  // Neighbouring standard values are at most 2.5 apart (1-2-5), and the
  // first value of a decade is at most ten times below any value in it.
  const double ratio = v / x;
  const double widest = (mode >= 0 && mode <= 3) ? 2.5 : 10.0;
  if (ratio > widest * (1 + slack) || ratio < 1 / widest * (1 - slack)) {
    Fail("the standard value lies too far from the value");
  }
  return 0;
}
