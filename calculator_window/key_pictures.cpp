#include "calculator_window/key_pictures.h"

#include "toolkit/error.h"

#include <string>

namespace tanzo {
namespace {

// The toolkit keeps each picture once per name; the accessor keeps its own
// reference as well, so that a picture stays the same object however the
// cache behaves.
tk::PictureRef Fetch(tk::PictureRef& held, const char* resourceName) {
  if (!held) {
    tk::PictureRef picture = tk::PictureByName(resourceName);
    if (!picture) {
      throw tk::NilObjectError(std::string("The key picture \"") + resourceName +
                               "\" is missing from the program.");
    }
    held = std::move(picture);
  }
  return held;
}

}  // namespace

tk::PictureRef qqqqq() {
  static tk::PictureRef held;
  return Fetch(held, "qqqqq.bmp");
}

tk::PictureRef KeySwitch() {
  static tk::PictureRef held;
  return Fetch(held, "KeySwitch.bmp");
}

tk::PictureRef KeySwitchHiLite() {
  static tk::PictureRef held;
  return Fetch(held, "KeySwitchHiLite.bmp");
}

void LoadKeyPictures() {
  qqqqq();
  KeySwitch();
  KeySwitchHiLite();
}

}  // namespace tanzo
