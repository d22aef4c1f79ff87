#include "app/app.h"

#include <memory>

#include "about_window/about_tanzo.h"
#include "options_window/code_generator_wi.h"
#include "toolkit/error.h"

namespace tanzo {

namespace {

// Opens the window of class W from the menu: the open one stays as it is (not
// raised, not moved); a hidden one gets a fresh window beside it.
template <class W>
void OpenFromMenu(W& (*instance)()) {
  W& window = instance();
  if (!window.Visible()) {
    std::unique_ptr<W> fresh(new W());
    fresh->Construct();
    fresh.release();  // an open window belongs to the toolkit until closed
  }
}

}  // namespace

bool App::HelpAboutTanzo_Action() {
  OpenFromMenu<AboutTanzo>(&AboutTanzoInstance);
  return true;
}

bool App::FilePreferences_Action() {
  OpenFromMenu<CodeGeneratorWI>(&CodeGeneratorWIInstance);
  return true;
}

bool App::IsEventImplemented(std::string_view /*eventName*/) const { return false; }

App& AppInstance() { return tk::CheckCast<App>(tk::Application::Instance()); }

}  // namespace tanzo
