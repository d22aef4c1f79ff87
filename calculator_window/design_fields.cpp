#include "calculator_window/design_fields.h"

#include "calculator_window/tanzo_wi.h"
#include "solver/value_text.h"
#include "toolkit/text_number.h"

namespace tanzo {

LadderValues ReadLadder(const TanzoWI& w) {
  LadderValues ladder;
  for (int64_t i = 0; i < 8; ++i) {
    ladder.hiSide[static_cast<size_t>(i)] = Human2Double(w.HiSideREF(i).Text());
  }
  for (int64_t i = 0; i < 7; ++i) {
    ladder.loSide[static_cast<size_t>(i)] = Human2Double(w.LoSideREF(i).Text());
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

}  // namespace tanzo
