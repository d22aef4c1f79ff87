// The design the benchmarks measure: a full 8 x 8 keypad in E192 (0.5 %),
// 12-bit A/D with accuracy 2, 100k maximum input impedance, the window's other
// defaults.
#pragma once

#include "solver/resistor_search.h"

namespace tanzo {

inline FindInputs FullKeypadFind(bool enhanced) {
  FindInputs in;
  in.series = 192;
  in.digits = 3;
  in.maxRow = 7;
  in.maxColumn = 7;
  in.maxImpedance = 100000;
  in.enhanced = enhanced;
  in.keys.fill(KeyState::Key);
  in.parameters.tolerance = 0.5;
  in.parameters.tempCoefficient = 100;
  in.parameters.tMax = 40;
  in.parameters.tMin = 10;
  in.parameters.contact = 5;
  in.parameters.accuracy = 2;
  in.parameters.vref = 3.3;
  in.parameters.bits = 12;
  return in;
}

}  // namespace tanzo
