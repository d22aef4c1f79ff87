/*
 * Loads images from the program's Qt resources under ":/pictures/" and keeps one shared Picture
 * per name for the whole run.
 */
#include "toolkit/picture.h"

#include <map>
#include <string>

#include "toolkit/error.h"

namespace tk {

Picture::Picture(QImage image) : image_(std::move(image)) {}

int64_t Picture::Width() const { return image_.width(); }
int64_t Picture::Height() const { return image_.height(); }

PictureRef PictureByName(std::string_view name) {
  // One object per name for the whole run, so identity tells pictures apart.
  static std::map<std::string, PictureRef, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) {
    return it->second;
  }
  const std::string key(name);
  QImage image(QString::fromStdString(":/pictures/" + key));
  // The name is checked only after loading is tried. Failed names are never cached, so each later
  // call tries to load again.
  if (key.empty() || image.isNull()) {
    throw NilObjectError("The picture \"" + key + "\" is not among the program's resources");
  }
  auto picture = std::make_shared<const Picture>(std::move(image));
  cache.emplace(key, picture);
  return picture;
}

}  // namespace tk
