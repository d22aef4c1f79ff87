// Conversions and sums that cannot overflow: the solver takes numbers from
// what the user typed, so infinities, NaN and huge values must give defined
// results. Floating values become whole numbers through the toolkit's
// tk::ToInt64Saturating.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tanzo {

inline int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return sum;
}

// Rounds to single precision as IEEE arithmetic does, including to an
// infinity beyond the float range (a plain conversion of such a value is
// undefined in C++).
inline float ToSingle(double value) {
  if (std::isnan(value)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  const double magnitude = std::fabs(value);
  if (magnitude > FLT_MAX) {
    // Half an ulp above FLT_MAX still rounds down to it.
    const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    const float f = magnitude < limit ? FLT_MAX : std::numeric_limits<float>::infinity();
    return value < 0 ? -f : f;
  }
  return static_cast<float>(value);
}

// a / b with IEEE results for a zero divisor (an infinity of the quotient's
// sign, NaN for 0 / 0), without dividing by zero.
inline double IeeeDivide(double a, double b) {
  if (b != 0 || std::isnan(b)) {
    return a / b;
  }
  if (a == 0 || std::isnan(a)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const bool negative = std::signbit(a) != std::signbit(b);
  return negative ? -std::numeric_limits<double>::infinity()
                  : std::numeric_limits<double>::infinity();
}

}  // namespace tanzo
