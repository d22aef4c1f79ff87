/*
 * Reads the window's fields into the solver's plain value types: resistor texts through
 * Human2Double, other numbers through tk::Val, and each key canvas into a key state. Every call
 * reads the fields afresh.
 */
#include "calculator_window/design_fields.h"

#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "solver/value_text.h"
#include "toolkit/text_number.h"

namespace tanzo {

LadderValues ReadLadder(const TanzoWI& w) {
  LadderValues ladder;
  // The loop bounds come from the LadderValues arrays, so every element up to that size is read,
  // whatever column count is in use.
  for (size_t i = 0; i < ladder.hiSide.size(); ++i) {
    ladder.hiSide[i] = Human2Double(w.HiSideREF(static_cast<int64_t>(i)).Text());
  }
  for (size_t i = 0; i < ladder.loSide.size(); ++i) {
    ladder.loSide[i] = Human2Double(w.LoSideREF(static_cast<int64_t>(i)).Text());
  }
  return ladder;
}

DesignParameters ReadDesignParameters(const TanzoWI& w) {
  DesignParameters p;
  p.tolerance = tk::Val(w.RPercent().Text());
  p.tempCoefficient = tk::Val(w.RTempCoEF().Text());
  p.tMax = tk::Val(w.TempMaxEF().Text());
  p.tMin = tk::Val(w.TempMinEF().Text());
  p.contact = Human2Double(w.ContactREF().Text());
  p.accuracy = tk::Val(w.ADAccEF().Text());
  p.vref = tk::Val(w.EVoltageEF().Text());
  p.bits = tk::ToInt64Saturating(tk::Val(w.ADResEF().Text()));
  return p;
}

KeyGrid ReadKeyGrid(const TanzoWI& w) {
  KeyGrid keys{};
  for (int64_t i = 0; i < kKeyPositions; ++i) {
    keys[static_cast<size_t>(i)] = KeyStateOf(w.KeyCA(i));
  }
  return keys;
}

}  // namespace tanzo
