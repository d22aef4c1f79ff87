// Saves a picture of the calculator window as it opens, for the README:
//   calculator_window_screenshot <file.png>
// Runs on the offscreen platform unless another one is chosen.
#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
    return 2;
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  tanzo::LoadKeyPictures();
  tanzo::TanzoWI& window = tanzo::TanzoWIInstance();
  QApplication::processEvents();
  const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
  return saved ? 0 : 1;
}
