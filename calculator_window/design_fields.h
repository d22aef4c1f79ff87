// The design as the window's fields show it, read the one way every handler
// reads it: resistor fields as value texts (a zero stays zero here and is an
// open circuit in a pull-down sum), the other fields by their leading number,
// the key grid by the pictures of the key canvases.
#pragma once

#include "solver/key_grid.h"
#include "solver/ladder_model.h"

namespace tanzo {

class TanzoWI;

LadderValues ReadLadder(const TanzoWI& w);
DesignParameters ReadDesignParameters(const TanzoWI& w);
KeyGrid ReadKeyGrid(const TanzoWI& w);

}  // namespace tanzo
