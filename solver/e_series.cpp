#include "solver/e_series.h"

#include <cmath>
#include <limits>
#include <map>

namespace tanzo {

namespace {

// IEC 60063, one decade each, followed by the first value of the next decade.
constexpr int kE6[] = {10, 15, 22, 33, 47, 68, 100};
constexpr int kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82, 100};
constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33,
                        36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91, 100};
constexpr int kE48[] = {100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169, 178,
                        187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301, 316, 332,
                        348, 365, 383, 402, 422, 442, 464, 487, 511, 536, 562, 590, 619,
                        649, 681, 715, 750, 787, 825, 866, 909, 953, 1000};
constexpr int kE96[] = {100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137,
                        140, 143, 147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191,
                        196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255, 261, 267,
                        274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374,
                        383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499, 511, 523,
                        536, 549, 562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
                        750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976, 1000};
constexpr int kE192[] = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123,
    124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152,
    154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189,
    191, 193, 196, 198, 200, 203, 205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234,
    237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271, 274, 277, 280, 284, 287, 291,
    294, 298, 301, 305, 309, 312, 316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357, 361,
    365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442, 448,
    453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556,
    562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673, 681, 690,
    698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988, 1000};
// The 1-2-5 series as the walk meets it: its generated values after 1000 lie
// below 1000 again, and no walk over a value of this decade gets past 1000.
constexpr int k125[] = {100, 200, 500, 1000};

// Significant digits of the series' values: 2 for E6 .. E24, 3 for the rest.
int64_t DigitsOf(int64_t series) { return series <= 24 ? 2 : 3; }

// x * 10^n, exact for |n| <= 22 and kept finite as long as the result is.
double TimesPowerOfTen(double x, int64_t n) {
  if (n >= 0) {
    while (n > 300) {
      x *= 1e300;
      n -= 300;
    }
    return x * std::pow(10.0, static_cast<double>(n));
  }
  while (n < -300) {
    x /= 1e300;
    n += 300;
  }
  // Divide by the exact power rather than multiply by an inexact 0.1, 0.01:
  // 3.3 / 0.1 comes out below 33, 3.3 * 10 is 33.
  return x / std::pow(10.0, static_cast<double>(-n));
}

}  // namespace

std::span<const int> SeriesDecade(int64_t series) {
  switch (series) {
    case 6:
      return kE6;
    case 12:
      return kE12;
    case 24:
      return kE24;
    case 48:
      return kE48;
    case 96:
      return kE96;
    case 192:
      return kE192;
    case 125:
      return k125;
    default:
      return {};
  }
}

std::vector<int> GenerateSeriesDecade(int64_t series) {
  static const std::map<int64_t, std::map<int, int>> kCorrections = {
      {6, {{32, 33}, {46, 47}}},
      {12, {{26, 27}, {32, 33}, {38, 39}, {46, 47}, {83, 82}}},
      {24, {{26, 27}, {29, 30}, {32, 33}, {35, 36}, {38, 39}, {42, 43}, {46, 47}, {83, 82}}},
      {48, {}},
      {96, {}},
      {192, {{919, 920}}},
      {125, {{102, 200}, {104, 500}, {106, 1000}}},
  };
  const auto corrections = kCorrections.find(series);
  if (corrections == kCorrections.end()) {
    return {};
  }
  const int c0 = DigitsOf(series) == 2 ? 10 : 100;
  const double r = std::pow(10.0, 1.0 / static_cast<double>(series));
  std::vector<int> values{c0};
  double g = c0;
  for (int64_t i = 1; i <= series; ++i) {
    g = g * r;  // a running product, not c0 * 10^(i/N) afresh
    int h = static_cast<int>(std::floor(g + 0.5));
    if (const auto fix = corrections->second.find(h); fix != corrections->second.end()) {
      h = fix->second;
    }
    values.push_back(h);
  }
  return values;
}

double Evalue(double x, int64_t series, int64_t mode) {
  const std::span<const int> decade = SeriesDecade(series);
  if (decade.empty()) {
    return -1;
  }
  if (x < 0) {
    return -2;
  }
  if (x == 0 || !std::isfinite(x)) {
    return x;  // 0, NaN or infinity: no decade to snap into
  }
  const double c0 = decade.front();
  // Place x in its decade so that c0 <= X < 10 c0. The logarithm only gives a
  // first guess: its quotient falls just below the whole number for some
  // powers of ten, so the guess is corrected by comparing X itself.
  int64_t diff = static_cast<int64_t>(std::floor(std::log10(x))) - (DigitsOf(series) - 1);
  double X = TimesPowerOfTen(x, -diff);
  for (int step = 0; step < 4 && X >= 10 * c0; ++step) {
    ++diff;
    X = TimesPowerOfTen(x, -diff);
  }
  for (int step = 0; step < 4 && X < c0; ++step) {
    --diff;
    X = TimesPowerOfTen(x, -diff);
  }
  // A value within rounding error of a whole number is that number, so that a
  // standard value scaled into the decade meets its own candidate exactly.
  if (const double whole = std::round(X); std::fabs(X - whole) <= X * 1e-12) {
    X = whole;
  }

  double c = c0;
  double e = 0;
  switch (mode) {
    case kNearestBySquareRoot:
      e = std::fabs(std::pow(c0 * X, 0.5) - X);
      break;
    case kNearest:
      e = std::fabs(c0 - X);
      break;
    case kNextUp:
      e = 10000;
      break;
    default:
      e = 0;
      break;
  }
  for (size_t i = 1; i < decade.size(); ++i) {
    const double h = decade[i];
    double l = 0;
    switch (mode) {
      case kNearestBySquareRoot:
        l = std::fabs(std::pow(h * X, 0.5) - X);
        break;
      case kNearest:
        l = std::fabs(h - X);
        break;
      case kNextUp:
        if (X <= c) {
          return TimesPowerOfTen(c, diff);
        }
        l = e - 1;
        if (h >= X) {
          c = h;
          l = 210000;  // above any running measure: ends the walk
        }
        break;
      case kNextDown:
        l = e - 1;
        if (h > X) {
          return TimesPowerOfTen(c, diff);
        }
        break;
      default:
        l = 0;
        break;
    }
    if (!(e > l)) {
      break;
    }
    e = l;
    c = h;
  }
  return TimesPowerOfTen(c, diff);
}

bool SeriesOfRow(int64_t row, SeriesChoice* choice) {
  static constexpr SeriesChoice kRows[] = {
      {6, 2, "20"}, {12, 2, "10"}, {24, 2, "5"}, {48, 3, "2"}, {96, 3, "1"}, {192, 3, "0.5"},
  };
  if (row < 0 || row >= static_cast<int64_t>(std::size(kRows))) {
    return false;
  }
  *choice = kRows[row];
  return true;
}

}  // namespace tanzo
