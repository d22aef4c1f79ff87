// The keypad ladder solver's handlers and methods of the calculator window.
#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"

namespace tanzo {

void TanzoWI::PushButton1_Action(tk::PushButton& /*sender*/) {}

void TanzoWI::SeriesPU_Change(tk::PopupMenu& /*sender*/) {}

void TanzoWI::SeriesPU_Open(tk::PopupMenu& sender) { SeriesPU_Change(sender); }

void TanzoWI::MaxDistRB_Action(tk::RadioButton& /*sender*/) {}

void TanzoWI::CheckPB_Action(tk::PushButton& /*sender*/) {}

void TanzoWI::ClearResistors() {}

bool TanzoWI::CheckCalcRs() { return false; }

int64_t TanzoWI::CheckDiff(int64_t /*columns*/, int64_t /*rows*/) { return 0; }

void TanzoWI::KeyCount(int64_t& good, int64_t& overlapping) {
  good = 0;
  overlapping = 0;
}

void TanzoWI::ScanForMinDelta() {}

double TanzoWI::Evalue(double /*value*/, int64_t /*series*/, int64_t /*mode*/) { return 0.0; }

std::string TanzoWI::Double2HumanValue(double /*value*/, int64_t /*digits*/) { return ""; }

double TanzoWI::Human2Double(const std::string& /*text*/) { return 0.0; }

int64_t TanzoWI::ValueTempCof(double& /*high*/, double& /*low*/, double /*resistance*/,
                              double /*toleranceUp*/, double /*toleranceDown*/,
                              float /*referenceTemperature*/, double /*coefficientUp*/,
                              double /*coefficientDown*/, double /*highestTemperature*/,
                              double /*lowestTemperature*/, double /*term1*/, double /*term2*/) {
  return 0;
}

int64_t TanzoWI::ADof(int64_t& /*upper*/, int64_t& /*lower*/, double /*voltage*/, int64_t /*bits*/,
                      double /*accuracy*/, double /*reference*/) {
  return 0;
}

}  // namespace tanzo
