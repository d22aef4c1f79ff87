// The design values the calculator window opens with, as the pure code takes
// them: the tests' and fuzz targets' common starting point.
#pragma once

#include <cstdint>

#include "solver/ladder_model.h"

namespace tanzo::testing {

// The window's defaults (1 %, 100 ppm/°C, 40 .. 10 °C, 5 ohm contact
// resistance, 3.3 V) with an A/D accuracy of 2 counts and `bits` of
// resolution, as the tests fill in the A/D fields.
inline DesignParameters WindowDefaultParameters(int64_t bits = 10) {
  return {1, 100, 40, 10, 5, 2, 3.3, bits};
}

}  // namespace tanzo::testing
