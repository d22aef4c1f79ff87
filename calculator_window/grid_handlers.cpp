// The keypad grid and key readout: the window's Open handler and the
// reactions to the grid and the input fields.
#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"

namespace tanzo {

void TanzoWI::Event_Open() {}

void TanzoWI::RecountKeyExtent() {}

void TanzoWI::RenumberDefaultKeyNames() {}

void TanzoWI::NumRowEF_TextChange(tk::TextField& /*sender*/) {}

void TanzoWI::NumColEF_TextChange(tk::TextField& /*sender*/) {}

bool TanzoWI::KeyCA_MouseDown(tk::Canvas& /*sender*/, int64_t /*x*/, int64_t /*y*/) {
  return false;
}

void TanzoWI::ADHexCB_Action(tk::CheckBox& /*sender*/) {}

void TanzoWI::HiSideREF_Open(tk::TextField& /*sender*/) {}

void TanzoWI::ADResEF_TextChange(tk::TextField& /*sender*/) {}

void TanzoWI::ADAccEF_TextChange(tk::TextField& /*sender*/) {}

void TanzoWI::ADMaxImpEF_TextChange(tk::TextField& /*sender*/) {}

void TanzoWI::NumColEF_Open(tk::TextField& /*sender*/) {}

void TanzoWI::ContactREF_Open(tk::TextField& sender) { NumColEF_Open(sender); }

void TanzoWI::EVoltageEF_TextChange(tk::TextField& /*sender*/) {}

}  // namespace tanzo
