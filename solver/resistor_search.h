// "Find Resistor Values": standard values for the pull-up, the column and the
// row resistors of the keys present, as value texts. A uniform ladder (one
// value for the pull-up, one for every column, one for every row), and with
// "Enhanced distinction between keys" the tapered ladder with the lowest
// overlap score of 15 x 21 candidates. Every candidate is scored from its
// value texts read back, so the chosen design is exactly the one displayed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "solver/design_check.h"
#include "solver/input_check.h"
#include "solver/ladder_model.h"

namespace tanzo {

struct FindInputs {
  int64_t series = 96;  // N for Evalue
  int64_t digits = 3;   // significant digits of the uniform ladder's texts
  int64_t maxRow = 0;   // extent of the keys present (0-based)
  int64_t maxColumn = 0;
  double maxImpedance = 0;      // A/D maximum input impedance, ohm (value text read)
  bool enhanced = false;        // run the tapered search
  KeyGrid keys{};               // what every position shows
  DesignParameters parameters;  // for scoring candidates (contact resistance by size)
};

struct FindResult {
  // False when no valid ladder exists for these inputs; then `message` says
  // why and nothing should be written.
  bool ok = false;
  std::string message;
  // The texts of HiSideREF(0 .. 7) and LoSideREF(0 .. 6); empty where the
  // ladder has no resistor.
  std::array<std::string, kGridSide> hiSide;
  std::array<std::string, kGridSide - 1> loSide;
  // The absent-key allowance A, 1.5 .. 6.5.
  double allowance = 0;
  // Candidates scored by the tapered search (0 without it) and the taper
  // indices of the one written (column 0 .. 14, row 0 .. 20).
  int64_t candidatesScored = 0;
  int64_t bestHi = 0;
  int64_t bestLo = 0;
  // The design check of the texts written.
  CheckResult check;
};

// Messages of a find that cannot build a ladder.
inline constexpr std::string_view kFindNoSeriesMessage =
    "Choose a resistor series to find resistor values.";
// A resolution outside 1 .. 32 bits is refused with the message Check, the
// key readout and Generate Code give (ParameterRefusal); so are an unusable
// Vref, contact resistance or drift.
inline constexpr std::string_view kFindBadResolutionMessage = kResolutionMessage;
// The largest maximum input impedance: a find's resistors stay within about
// 25 times the pull-up it allows (a column worth up to 14 row steps of a short
// column, the taper and the series rounding on top), so every value it writes
// stays a resistance Check takes (kLargestResistance).
inline constexpr double kLargestImpedance = 1e27;
inline constexpr std::string_view kFindBadImpedanceMessage =
    "No resistor values found: the A/D maximum input impedance must be above 0 and at most "
    "1e27 \u03A9.";
inline constexpr std::string_view kFindSingleKeyAboveBottomMessage =
    "No resistor values found: a single key in the first column must be in the bottom row. "
    "Move it down or add keys.";
inline constexpr std::string_view kFindImpedanceTooSmallMessage =
    "No resistor values found: the A/D maximum input impedance is too small for this many keys "
    "and this contact resistance.";

// 1.5 plus the number of empty positions directly below the top-right corner
// of the extent in its column (at most five).
double AbsentKeyAllowance(const KeyGrid& keys, int64_t maxRow, int64_t maxColumn);

// The find. Texts use StandardValueTextTables().
FindResult FindResistorValues(const FindInputs& in);

// The ladder a set of field texts stands for, read as every check reads it.
LadderValues LadderFromTexts(const std::array<std::string, kGridSide>& hiSide,
                             const std::array<std::string, kGridSide - 1>& loSide);

}  // namespace tanzo
