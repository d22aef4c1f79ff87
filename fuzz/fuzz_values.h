// Values the fuzz targets draw from their input: numbers as a person might
// type them or as they come out of a computation gone wrong (zero, negative,
// huge, NaN, infinities, subnormals), or raw IEEE bits.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace tanzo::fuzz {

// Stops the run with a message (printf style); libFuzzer keeps the input
// that got here.
[[noreturn]] __attribute__((format(printf, 1, 2))) inline void Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::abort();
}

inline double PickDouble(FuzzedDataProvider& in) {
  static constexpr double kAwkward[] = {
      0.0,
      -0.0,
      1.0,
      -1.0,
      0.5,
      2.0,
      3.3,
      5.0,
      10.0,
      25.0,
      100.0,
      1000.0,
      4700.0,
      10000.0,
      1e6,
      9e33,
      1e30,
      -1e30,
      1e-30,
      1e300,
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
  };
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return kAwkward[in.ConsumeIntegralInRange<size_t>(0, std::size(kAwkward) - 1)];
    case 1: {
      const uint64_t bits = in.ConsumeIntegral<uint64_t>();
      double value = 0;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 2:
      return in.ConsumeFloatingPointInRange<double>(-1e7, 1e7);
    default:
      return static_cast<double>(in.ConsumeIntegralInRange<int>(-20, 100));
  }
}

// A positive, finite double of any magnitude.
inline double PickPositive(FuzzedDataProvider& in) {
  const double v = std::fabs(PickDouble(in));
  return std::isfinite(v) && v > 0 ? v : 1.0;
}

// A count that is mostly small but may be anything.
inline int64_t PickCount(FuzzedDataProvider& in, int64_t lo, int64_t hi) {
  if (in.ConsumeBool()) {
    return in.ConsumeIntegralInRange<int64_t>(lo, hi);
  }
  return in.ConsumeIntegral<int64_t>();
}

// A short text: bytes of the input, sometimes one of the texts people type
// into a field.
inline std::string PickText(FuzzedDataProvider& in, size_t maxLength) {
  static constexpr const char* kTyped[] = {
      "",         " ",    "0",      "-1",    "1e30", "1e400", "abc",      "4k7",
      "\xC2\xB5", "4.7k", "10.0k",  "2.21k", "3.3",  "inf",   "nan",      "0x10",
      "*/",       "/*",   "*\\\n/", "?\?/",  "\n",   "\r\n",  "\xCE\xBC", "\xFF\xFE",
  };
  if (in.ConsumeBool()) {
    return kTyped[in.ConsumeIntegralInRange<size_t>(0, std::size(kTyped) - 1)];
  }
  return in.ConsumeRandomLengthString(maxLength);
}

}  // namespace tanzo::fuzz
