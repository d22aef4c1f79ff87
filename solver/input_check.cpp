#include "solver/input_check.h"

namespace tanzo {

bool InputsValid(double rows, double columns, double maxImpedance, double vref) {
  // In this order, as the message lists them; NaN fails every comparison.
  return rows <= 8 && columns <= 8 && rows > 0 && columns > 1 && maxImpedance > 0 && vref > 0;
}

std::string SummaryLine(int64_t good, int64_t overlapping) {
  return std::to_string(good) + " good keys and " + std::to_string(overlapping) +
         " keys with overlapping A/D ranges.";
}

}  // namespace tanzo
