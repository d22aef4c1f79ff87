#include "toolkit/boundary.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <string>

#include "toolkit/dialogs.h"

namespace tk {

std::string HandlerErrorMessage(std::string_view handlerName, std::string_view what) {
  return "An error occurred in " + std::string(handlerName) + ": " + std::string(what);
}

bool RunHandler(std::string_view handlerName, const std::function<void()>& handler) {
  const bool overrideCursorBefore = QGuiApplication::overrideCursor() != nullptr;
  std::string failure;
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown exception";
  }
  if (!overrideCursorBefore) {
    while (QGuiApplication::overrideCursor() != nullptr) {
      QGuiApplication::restoreOverrideCursor();
    }
  }
  const std::string message = HandlerErrorMessage(handlerName, failure);
  try {
    ShowMessage(message);
  } catch (...) {
    // Reporting must not fail in turn: the message goes to stderr instead.
    std::fprintf(stderr, "%s\n", message.c_str());
  }
  return false;
}

}  // namespace tk
