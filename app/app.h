// The application object: Tanzo's one tk::Application, carrying the version
// data and the shared menu bar, with the two menu commands of its own.
#pragma once

#include <string_view>

#include "toolkit/application.h"

namespace tanzo {

class App : public tk::Application {
 public:
  // The name the application class is known by.
  static constexpr std::string_view kClassName = "App";

  App() = default;

  // Help > About Tanzo: shows the About window, unless one is already open.
  // Registered for the menu under the handler name "_HelpAboutTanzo_Action".
  bool HelpAboutTanzo_Action();
  // File > Preferences...: shows the code generator options window, unless one
  // is already open. Registered as "_FilePreferences_Action".
  bool FilePreferences_Action();

  // Whether the class handles the application event of that name: it handles
  // none (no open, close or unhandled-exception handler of its own); its two
  // menu commands are menu handlers, not application events.
  bool IsEventImplemented(std::string_view eventName) const;
};

// The application object. Raises tk::NilObjectError before start-up created
// it, tk::TypeMismatchError when the current application object is no App.
App& AppInstance();

}  // namespace tanzo
