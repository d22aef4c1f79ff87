// The three key pictures. A key canvas's state is the picture it shows,
// compared by identity with these shared objects: every call of an accessor
// returns the very same picture for the rest of the run.
#pragma once

#include <string_view>

#include "solver/key_grid.h"
#include "toolkit/picture.h"

namespace tk {
class Canvas;
}

namespace tanzo {

// No key at this grid position.
tk::PictureRef qqqqq();
// A key.
tk::PictureRef KeySwitch();
// A key whose A/D band overlaps a neighbour's (marked by the design check).
tk::PictureRef KeySwitchHiLite();

// What a key canvas shows: its picture compared by identity with the three
// pictures above; any other picture is KeyState::Other (present, but neither
// good nor overlapping).
KeyState KeyStateOf(const tk::Canvas& canvas);

// The key picture stored under `resourceName`. Raises tk::NilObjectError
// with a message naming the picture when the program does not carry it.
tk::PictureRef LoadKeyPicture(std::string_view resourceName);

// Loads all three pictures. A picture that cannot be loaded would leave the
// key states meaningless (an empty picture equals another empty picture), so
// this raises tk::NilObjectError naming the missing picture; the program
// stops at start-up instead of running with wrong key states.
void LoadKeyPictures();

}  // namespace tanzo
