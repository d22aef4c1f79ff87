// The application object: Tanzo's one tk::Application, carrying the version
// data and the shared menu bar, with the two menu commands of its own.
#pragma once

#include "toolkit/application.h"

namespace tanzo {

class App : public tk::Application {
 public:
  App() = default;

  // Help > About Tanzo: shows the About window, unless one is already open.
  bool _HelpAboutTanzo_Action();
  // File > Preferences...: shows the code generator options window, unless one
  // is already open.
  bool _FilePreferences_Action();
};

// The application object. Raises tk::NilObjectError before start-up created
// it, tk::TypeMismatchError when the current application object is no App.
App& AppInstance();

}  // namespace tanzo
