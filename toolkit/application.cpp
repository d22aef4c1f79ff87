#include "toolkit/application.h"

#include <QApplication>

#include "toolkit/boundary.h"
#include "toolkit/error.h"

namespace tk {
namespace {

Application* g_current = nullptr;
bool g_hiDpi = true;
bool g_darkMode = false;

}  // namespace

Application::Application() : previous_(g_current) { g_current = this; }

Application::~Application() {
  if (g_current == this) {
    g_current = previous_;
  }
}

Application* Application::Instance() { return g_current; }

void Application::SetSupportsHiDPI(bool on) {
  g_hiDpi = on;
  // Qt 6 always scales for high DPI; fractional factors pass through unrounded
  // when asked for (the setting only counts before the QApplication exists).
  if (on && QCoreApplication::instance() == nullptr) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  }
}

void Application::SetSupportsDarkMode(bool on) {
  // Qt 6.4 takes its palette from the platform theme, dark or light; there is
  // nothing to switch on.
  g_darkMode = on;
}

bool Application::SupportsHiDPI() { return g_hiDpi; }
bool Application::SupportsDarkMode() { return g_darkMode; }

void Application::AddMenuHandler(std::string itemName, std::string handlerName,
                                 MenuHandler handler) {
  menuHandlers_.insert_or_assign(std::move(itemName),
                                 Entry{std::move(handlerName), std::move(handler)});
}

bool Application::HandleMenuItem(std::string_view itemName) {
  const auto it = menuHandlers_.find(itemName);
  if (it == menuHandlers_.end() || !it->second.handler) {
    return false;
  }
  // Copied: the handler may register handlers anew while it runs.
  const Entry entry = it->second;
  bool handled = false;
  RunHandler(entry.handlerName, [&] { handled = entry.handler(); });
  return handled;
}

int Application::Run() {
  if (QCoreApplication::instance() == nullptr) {
    throw NilObjectError("There is no QApplication to run");
  }
  return QApplication::exec();
}

void Application::Quit(int status) {
  QApplication::closeAllWindows();
  QCoreApplication::exit(status);
}

}  // namespace tk
