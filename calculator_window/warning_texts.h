// The texts the calculator window writes into its warning label `WarningsST`,
// and the label's font fitted to them.
#pragma once

#include <string>
#include <vector>

#include "toolkit/control.h"

namespace tanzo {

// Every text the window's handlers write into the label: the input check's,
// the find's refusals, the refusals of a design's numbers by Check, Find and
// the key readout, and the summary line with two-digit counts (the most
// it has). The handlers also empty the label.
std::vector<std::string> WarningTexts();

// The form gives the label the default font at 11 points; where that makes a
// text need more lines than the label holds (the input check's needs three
// with the regular face of the usual Linux fonts), a narrower face of that
// size, or failing that a smaller one, lets every text read whole.
void FitWarningsFont(tk::Label& label);

}  // namespace tanzo
