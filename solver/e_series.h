// Standard resistor values: the E series E6 to E192 of IEC 60063 and a 1-2-5
// series. The values of one decade are kept as integers, so every standard
// value is exact.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tanzo {

// The values of one decade of series N (6, 12, 24, 48, 96, 192 or 125), scaled
// to 10 .. 100 (E6, E12, E24) or 100 .. 1000 (the others), in the order the
// snapping walk meets them, ending with the first value of the next decade
// (100 or 1000). The 1-2-5 series is 100, 200, 500, 1000. Empty for any other
// N.
std::span<const int> SeriesDecade(int64_t series);

// The same decade generated from the geometric progression 10^(i/N) as a
// running product, rounded, with the series' corrections (E6: 32 -> 33, ...;
// the 1-2-5 series maps its first three values to 200, 500 and 1000). For the
// E series this is exactly SeriesDecade; for N = 125 it has 126 entries of
// which the walk never passes the fourth. Empty for any other N.
std::vector<int> GenerateSeriesDecade(int64_t series);

// Modes of Evalue.
inline constexpr int64_t kNearestBySquareRoot = 0;
inline constexpr int64_t kNearest = 1;
inline constexpr int64_t kNextUp = 2;
inline constexpr int64_t kNextDown = 3;

// The standard value of series N for resistance x:
//   mode 0: the value whose square root is nearest to x's (the boundary
//           between neighbours a and b lies at ((sqrt a + sqrt b) / 2)^2);
//   mode 1: the nearest value by plain difference (ties keep the lower);
//   mode 2: the smallest value at or above x;
//   mode 3: the largest value at or below x;
//   other:  the first value of x's decade.
// Modes 0 and 2 may give the first value of the next decade (E6: 99.9 gives
// 100). x is placed in its decade exactly, so a standard value (also one
// below 10 or 100 ohm, such as 3.3 or 1.2) comes back as itself.
// Returns -1 for an unknown N (tested first), -2 for a negative x, 0 for
// x = 0, and NaN or infinity for such an x.
double Evalue(double x, int64_t series, int64_t mode);

// The series a row of the series popup stands for.
struct SeriesChoice {
  int64_t series = 0;          // N passed to Evalue
  int64_t digits = 0;          // significant digits of the uniform ladder's texts
  std::string_view tolerance;  // tolerance text, percent
};
// Rows 0 .. 5: E6, E12, E24, E48, E96, E192. False for any other row.
bool SeriesOfRow(int64_t row, SeriesChoice* choice);

}  // namespace tanzo
