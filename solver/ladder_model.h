// The electrical model of the keypad ladder: which resistors a pressed key
// pulls the A/D node down through, how far a resistance drifts over tolerance
// and temperature, and the band of A/D counts a voltage reads as.
//
// The pull-up joins Vref to the A/D node; column resistors 1 .. 7 run along
// the columns and row resistors 0 .. 6 up from the bottom row. The key at
// column c and row r (from the bottom) pulls the node to ground through column
// resistors 1 .. c and row resistors 0 .. r - 1. Vref is also the A/D
// reference.
#pragma once

#include <array>
#include <cstdint>

#include "solver/key_grid.h"

namespace tanzo {

// A missing (empty, blank, unreadable or zero) column or row resistor is an
// open circuit.
inline constexpr double kOpenCircuit = 9e33;
// Every caller corners resistors around 25 °C.
inline constexpr float kReferenceTemperature = 25.0f;

// The resistor values of a ladder, as read from the fields: hiSide[0] is the
// pull-up, hiSide[1 .. 7] the column resistors, loSide[0 .. 6] the row
// resistors from the bottom up.
struct LadderValues {
  std::array<double, kGridSide> hiSide{};
  std::array<double, kGridSide - 1> loSide{};
};

// Highest and lowest value of a resistor.
struct Corners {
  double hi = 0;
  double lo = 0;
};

// The resistor's corners over tolerance (percent) and temperature coefficient
// (ppm/°C) between tMin and tMax around the reference temperature. The drifts
// are held in single precision; the larger one applies both ways: when the hot
// drift is larger, hi = R (1 + tol) (1 + dH) (1 + t), lo = (1 - tol) R
// (1 - dH) (1 - t); otherwise hi = (1 + tol + dC + t) R, lo = (1 - tol - dC -
// t) R, with t = extraDrift / 1e6 * extraFactor.
Corners ValueTempCof(double resistance, double toleranceUp, double toleranceDown,
                     float referenceTemperature, double coefficientUp, double coefficientDown,
                     double tMax, double tMin, double extraDrift, double extraFactor);

// The A/D band of a voltage.
struct ADBand {
  int64_t nominal = 0;  // Floor(V / Vref * 2^bits + 0.5), not clamped (saturated)
  int64_t upper = 0;    // Ceil(nominal + accuracy), within 0 .. 2^bits - 1
  int64_t lower = 0;    // Floor(nominal - accuracy), within 0 .. 2^bits - 1
};

// The largest count of a converter with `bits` of resolution, 2^bits - 1:
// 0 for bits <= 0, saturated at the Int64 maximum from 63 bits on.
int64_t LargestCount(int64_t bits);

// The band of voltage V. The accuracy is a ± count: its magnitude widens the
// band both ways, so a negative one never turns the band inside out (lower
// is never above upper). Both edges stay within 0 .. LargestCount(bits): a
// voltage at full scale reads as the largest count, never above it, so two
// keys at full scale are seen to overlap. A voltage that is not a number gives
// nominal 0 and the band 0 .. 0; callers that compare bands test for NaN
// themselves.
ADBand ADof(double voltage, int64_t bits, double accuracy, double reference);

// The pull-down resistance of the key at `column` and `rowFromBottom`: column
// resistors from the key's column back to 1, then row resistors from the one
// below the key down to 0, each zero value counted as kOpenCircuit. The
// bottom-left key gives 0.
double PullDownSum(const LadderValues& ladder, int64_t column, int64_t rowFromBottom);

// The fixed inputs of every corner and band computation.
struct DesignParameters {
  double tolerance = 0;        // percent, both ways
  double tempCoefficient = 0;  // ppm/°C, both ways
  double tMax = 0;             // °C
  double tMin = 0;             // °C
  double contact = 0;          // key contact resistance, ohm
  double accuracy = 0;         // A/D accuracy, counts
  double vref = 0;             // reference voltage, V
  int64_t bits = 0;            // A/D resolution
};

// ValueTempCof with the arguments every caller passes: the tolerance and the
// coefficient by magnitude and the temperatures in order, highest first.
Corners CornersOf(double resistance, const DesignParameters& p);

// The parameters as the spreads a built keypad can show. A tolerance,
// temperature coefficient or contact resistance typed with a minus sign
// spreads by its size all the same (data sheets give the coefficient of
// carbon-film resistors as a negative number, and a resistor's value can lie
// on either side of its nominal), and the operating temperatures span the
// range between the two typed values, whichever field holds the larger.
// Taken as typed, such values would narrow a key's band below what the key
// reads, and the decoder would miss the key. Inputs without a minus sign or
// a swap come back unchanged.
DesignParameters AsSpreads(const DesignParameters& p);

// The corners a key's band takes: ValueTempCof on the parameters as spreads,
// its drift raised to the true one where single precision held it lower.
// ValueTempCof rounds the drift to single precision, which can lie below the
// true drift by a part in 10^8: enough, now and then, to put a band's edge
// one count inside a reading the key gives. Where the held drift is not
// below the true one, the corners are ValueTempCof's bit for bit.
Corners SpreadCornersOf(double resistance, const DesignParameters& p);

}  // namespace tanzo
