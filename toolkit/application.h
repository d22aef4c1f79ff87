// The application object: version data, the shared menu bar, the menu
// handlers by item name, and the event loop. It works on the QApplication the
// caller created (the program's main, or the test main); it never makes one.
//
// Start-up switches: high-DPI scaling is always on in Qt 6, and the colours
// follow the platform's palette (dark mode included) without any switch; the
// two setters exist so start-up can say what it wants and record it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/menu.h"

namespace tk {

struct VersionData {
  int64_t majorVersion = 0;
  int64_t minorVersion = 0;
  int64_t bugVersion = 0;
  int64_t nonReleaseVersion = 0;
  int64_t stageCode = 0;  // 0 development, 1 alpha, 2 beta, 3 final
  std::string longVersion;
  std::string shortVersion;
  std::string packageInfo;
};

class Application {
 public:
  // A menu handler returns true when it handled the item.
  using MenuHandler = std::function<bool()>;

  // Becomes the current application object (the previous one, if any, is
  // replaced until this one is destroyed).
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The current application object, or nullptr.
  static Application* Instance();

  // Call before the QApplication exists. Recorded; see the note above.
  static void SetSupportsHiDPI(bool on);
  static void SetSupportsDarkMode(bool on);
  static bool SupportsHiDPI();
  static bool SupportsDarkMode();

  void SetVersionData(VersionData data) { version_ = std::move(data); }
  const VersionData& Version() const { return version_; }

  void SetMenuBar(std::shared_ptr<tk::MenuBar> menuBar) { menuBar_ = std::move(menuBar); }
  const std::shared_ptr<tk::MenuBar>& MenuBar() const { return menuBar_; }

  // Registers the handler run when the item named `itemName` is chosen in any
  // window's view of the menu bar; a later registration for the same name
  // replaces the earlier one. `handlerName` names it in error reports.
  void AddMenuHandler(std::string itemName, std::string handlerName, MenuHandler handler);
  // Runs the handler registered for the item, through the exception boundary.
  // Returns true when one ran and returned true; false when none is
  // registered, it returned false or it failed.
  bool HandleMenuItem(std::string_view itemName);

  // Runs the event loop until Quit; returns the exit status.
  int Run();
  // Closes every window and ends the event loop with `status`.
  static void Quit(int status = 0);

 private:
  struct Entry {
    std::string handlerName;
    MenuHandler handler;
  };
  VersionData version_;
  std::shared_ptr<tk::MenuBar> menuBar_;
  std::map<std::string, Entry, std::less<>> menuHandlers_;
  Application* previous_ = nullptr;
};

}  // namespace tk
