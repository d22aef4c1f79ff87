#include "app/start_up.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QString>
#include <QTimer>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app/app.h"
#include "app_model/menu_bar.h"
#include "app_model/version_data.h"
#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "toolkit/boundary.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace tanzo {

namespace {

// The one application object, from CreateAppObject to FinishApplication.
std::unique_ptr<App> g_app;

void ReportUnhandled(const std::exception_ptr& error) {
  const std::string message = UnhandledExceptionMessage(error);
  std::fprintf(stderr, "%s\n", message.c_str());
  if (QCoreApplication::instance() != nullptr) {
    // Shown once the event being dispatched is over, never inside it.
    QTimer::singleShot(0, QCoreApplication::instance(), [message] { tk::ShowMessage(message); });
  }
}

// Every handler of the program runs through the toolkit's exception boundary;
// this catches what escapes elsewhere (a paint or layout event), so that no
// exception crosses Qt's event loop.
class TanzoApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      ReportUnhandled(std::current_exception());
      return false;
    }
  }
};

}  // namespace

std::string UnhandledExceptionMessage(const std::exception_ptr& error) {
  try {
    if (error) {
      std::rethrow_exception(error);
    }
    return tk::HandlerErrorMessage("Tanzo", "no error");
  } catch (const std::exception& e) {
    return tk::HandlerErrorMessage("Tanzo", e.what());
  } catch (...) {
    return tk::HandlerErrorMessage("Tanzo", "unknown error");
  }
}

void SetApplicationSwitches() {
  tk::Application::SetSupportsHiDPI(true);
  tk::Application::SetSupportsDarkMode(true);
}

void CreateAppObject() {
  // The previous object, if a test runs start-up twice, goes first: the
  // toolkit holds one application object at a time.
  g_app.reset();
  auto app = std::make_unique<App>();
  app->SetVersionData(TanzoVersionData());
  QCoreApplication::setApplicationName(QStringLiteral("Tanzo Calculator"));
  QCoreApplication::setApplicationVersion(QString::fromStdString(app->Version().shortVersion));
  app->SetMenuBar(MenuBar1Instance());
  g_app = std::move(app);
}

void RegisterMenuHandlers() {
  App& app = AppInstance();
  app.AddMenuHandler("HelpAboutTanzo", "_HelpAboutTanzo_Action",
                     [&app] { return app.HelpAboutTanzo_Action(); });
  app.AddMenuHandler("FilePreferences", "_FilePreferences_Action",
                     [&app] { return app.FilePreferences_Action(); });
}

void SetProgramIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/app_icon_%1.png").arg(size), QSize(size, size));
  }
  QApplication::setWindowIcon(icon);
}

void SetUpApplication() {
  SetProgramIcon();
  CreateAppObject();
  RegisterMenuHandlers();
}

void OpenMainWindow() {
  // Without its pictures the key grid cannot tell keys from empty places, so
  // a missing picture stops the start instead of showing a wrong grid.
  LoadKeyPictures();
  TanzoWIInstance();
}

void FinishApplication() {
  tk::CloseAllWindowsNow();
  g_app.reset();
}

int StartApplication() {
  try {
    SetUpApplication();
    OpenMainWindow();
    return AppInstance().Run();
  } catch (...) {
    // A program that could not start says so, and its status tells a caller.
    const std::string message = UnhandledExceptionMessage(std::current_exception());
    std::fprintf(stderr, "%s\n", message.c_str());
    tk::ShowMessage(message);
    return 1;
  }
}

int ProgramMain(int argc, char** argv) {
  // A file-size limit set by the user's shell must not end the program in the
  // middle of a save: ignored, the write fails (EFBIG) and the save reports it
  // and leaves the old file as it was.
  std::signal(SIGXFSZ, SIG_IGN);
  SetApplicationSwitches();
  // Tanzo takes no command line: Qt sees the program's name only, so no
  // argument (not even one of Qt's own) changes the run.
  static char fallbackName[] = "tanzo";
  char* programName = (argc > 0 && argv != nullptr && argv[0] != nullptr) ? argv[0] : fallbackName;
  int qtArgc = 1;
  char* qtArgv[] = {programName, nullptr};
  TanzoApplication application(qtArgc, qtArgv);
  // Number texts never depend on the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());

  const int status = StartApplication();
  FinishApplication();
  return status;
}

}  // namespace tanzo
