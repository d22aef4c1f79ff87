// The input check and the texts the solver writes into the warning label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/ladder_model.h"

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

// --- the numbers every band takes ---------------------------------------------
//
// Check, Find, the key readout and Generate Code refuse a design whose numbers
// give no meaningful band, each with the same message, before computing any.

// The A/D resolutions a band has a meaning for: below one bit there is no
// count, and 2^32 - 1 is the largest reading a decoder is written for.
inline constexpr int64_t kFewestBits = 1;
inline constexpr int64_t kMostBits = 32;
inline constexpr std::string_view kResolutionMessage =
    "The A/D resolution must be from 1 to 32 bits.";

// The highest reference voltage: no A/D converter takes a higher reference,
// and a key's voltage (at most Vref on a ladder of positive resistors) shows
// whole in the voltage field, "1000.0000" at the most.
inline constexpr double kHighestVref = 1000;
inline constexpr std::string_view kVrefMessage = "Vref must be above 0 V and at most 1000 V.";

// The largest size of a typed resistance (the contact resistance and every
// resistor field): far below the open circuit an empty resistor field stands
// for (kOpenCircuit), so no typed value outweighs one, and every sum, corner
// and product of a band stays a finite number far from the double's limit.
inline constexpr double kLargestResistance = 1e30;
inline constexpr std::string_view kContactMessage =
    "The contact resistance must be at most 1e30 \u03A9 in size.";

// The message for the resistor field HiSideREF(index) (hiSide) or
// LoSideREF(index): "the pull-up", "column resistor 1" .. "7" and "row
// resistor 1" .. "7", the row resistors counted from the bottom row up.
std::string ResistorValueMessage(bool hiSide, int64_t index);

// Tolerance plus drift of 100 % or more takes the low corner of every resistor
// to zero or below: the bands collapse to single counts and mean nothing.
inline constexpr std::string_view kDriftMessage =
    "Tolerance plus temperature drift reach 100 %, taking resistors to 0 \u03A9 or below: lower "
    "the tolerance, the temperature coefficient or the temperature range.";

// Why the A/D converter, the contact resistance and the drift of a design give
// no meaningful band, in this order: a resolution outside 1 .. 32 bits, Vref
// not above 0 or above kHighestVref, a contact resistance larger than
// kLargestResistance (by size: a minus sign counts as spread), and a tolerance
// or temperature drift (as CornersOf and SpreadCornersOf corner a resistor)
// that leaves a resistor's low corner at 0 or below. NaN fails every test.
// Nothing for a design that passes.
std::optional<std::string> ParameterRefusal(const DesignParameters& p);

// ParameterRefusal, then every resistor field's value, which must lie from 0
// (empty: not fitted) to kLargestResistance, in field order (the pull-up, the
// column resistors, the row resistors from the bottom): the first refusal.
std::optional<std::string> DesignRefusal(const LadderValues& ladder, const DesignParameters& p);

// Every message the two refusals can give.
std::vector<std::string> DesignRefusalMessages();

}  // namespace tanzo
