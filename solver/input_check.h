// The input check and the texts the solver writes into the warning label.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tanzo {

inline constexpr std::string_view kInputCheckMessage =
    "Number of Columns must be from 2 to 8, Number of Rows must be from 1 to 8, and A/D "
    "parameters must be filled in with positive numbers.";

// Whether the inputs allow a search: rows and columns at most 8, rows above 0,
// columns above 1, the A/D maximum input impedance and the reference voltage
// above 0. The numbers are the fields' leading numbers; counts need not be
// whole. NaN fails every test.
bool InputsValid(double rows, double columns, double maxImpedance, double vref);

// "<good> good keys and <overlapping> keys with overlapping A/D ranges."
std::string SummaryLine(int64_t good, int64_t overlapping);

// Text colour of resistor values computed from inputs that have changed since.
inline constexpr uint32_t kStaleColour = 0x999999;

}  // namespace tanzo
