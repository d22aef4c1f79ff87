// Pictures: shared, immutable images compared by identity. A canvas's
// backdrop is a PictureRef, and "which picture does it show" is answered by
// comparing references, never pixels.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tk {

class Picture {
 public:
  // The image is held as a QImage (not a QPixmap) so that a picture may live
  // in a program-wide variable past the end of the QApplication.
  explicit Picture(QImage image);

  int64_t Width() const;
  int64_t Height() const;
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
};

using PictureRef = std::shared_ptr<const Picture>;

// The picture stored in the program's Qt resources as ":/pictures/<name>"
// (for example "KeySwitch.bmp"). Pictures are cached by name for the whole
// run: every call with the same name returns the very same object. Raises
// tk::NilObjectError when the resource is missing or cannot be read.
PictureRef PictureByName(std::string_view name);

}  // namespace tk
