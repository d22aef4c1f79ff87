#include "calculator_window/key_pictures.h"

#include <string>

#include "toolkit/control.h"
#include "toolkit/error.h"

namespace tanzo {
namespace {

// The toolkit keeps each picture once per name; the accessor keeps its own
// reference as well, so that a picture stays the same object for the run.
tk::PictureRef Fetch(tk::PictureRef& held, const char* resourceName) {
  if (!held) held = LoadKeyPicture(resourceName);
  return held;
}

}  // namespace

tk::PictureRef LoadKeyPicture(std::string_view resourceName) {
  tk::PictureRef picture;
  try {
    picture = tk::PictureByName(resourceName);
  } catch (const tk::Error& e) {
    throw tk::NilObjectError("The key picture \"" + std::string(resourceName) +
                             "\" could not be loaded: " + e.what());
  }
  if (!picture) {
    throw tk::NilObjectError("The key picture \"" + std::string(resourceName) +
                             "\" could not be loaded.");
  }
  return picture;
}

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

KeyState KeyStateOf(const tk::Canvas& canvas) {
  const tk::PictureRef& picture = canvas.Backdrop();
  if (picture == qqqqq()) return KeyState::Empty;
  if (picture == KeySwitch()) return KeyState::Key;
  if (picture == KeySwitchHiLite()) return KeyState::Marked;
  return KeyState::Other;
}

void LoadKeyPictures() {
  qqqqq();
  KeySwitch();
  KeySwitchHiLite();
}

}  // namespace tanzo
