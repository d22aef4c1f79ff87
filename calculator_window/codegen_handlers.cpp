// The C code generator's methods of the calculator window and the handler of
// "Generate Code".
#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"

namespace tanzo {

std::string TanzoWI::GenCCode() { return ""; }

int64_t TanzoWI::GenCCodeTree(int64_t /*high*/, int64_t /*low*/, const std::string& /*indent*/,
                              int64_t& /*line*/, std::vector<std::string>& /*lines*/) {
  return 0;
}

void TanzoWI::GenCodePB_Action(tk::PushButton& /*sender*/) {}

}  // namespace tanzo
