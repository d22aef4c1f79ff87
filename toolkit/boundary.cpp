#include "toolkit/boundary.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <string>

#include "toolkit/dialogs.h"

namespace tk {
namespace {

// Code the program calls but did not compile (Qt's drawing and text code, the
// libraries it loads) may use 256-bit AVX instructions and leave the upper
// halves of the vector registers in use. The program's own floating-point code
// is plain SSE2, and on this state every such instruction waits on the stale
// upper halves: the search behind "Find Resistor Values" then ran 3 to 4 times
// slower after File > Preferences... had been opened. A handler is where the
// program takes over from that code, so each starts with the upper halves
// cleared (vzeroupper leaves the lower halves, the only ones SSE2 code uses,
// as they are). Compilers emit the same instruction where their own AVX code
// returns to other code; no library call does it for us.
void ClearUpperVectorHalves() {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
  static const bool hasAvx = __builtin_cpu_supports("avx");
  if (hasAvx) asm volatile("vzeroupper");
#endif
}

}  // namespace

std::string HandlerErrorMessage(std::string_view handlerName, std::string_view what) {
  return "An error occurred in " + std::string(handlerName) + ": " + std::string(what);
}

bool RunHandler(std::string_view handlerName, const std::function<void()>& handler) {
  const bool overrideCursorBefore = QGuiApplication::overrideCursor() != nullptr;
  std::string failure;
  ClearUpperVectorHalves();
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
