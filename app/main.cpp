// The program's start: the application, the calculator window, the event loop.
#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "toolkit/application.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  tk::Application app;
  try {
    // Without its pictures the key grid cannot tell keys from empty places.
    tanzo::LoadKeyPictures();
    tanzo::TanzoWIInstance();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "Tanzo Calculator", QString::fromUtf8(e.what()));
    return 1;
  }
  return app.Run();
}
