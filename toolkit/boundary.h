// The one exception boundary of the toolkit. Every handler the toolkit runs
// (control events, window Open, menu items) runs through RunHandler: an
// exception ends that handler, is reported in one message box naming the
// handler ("An error occurred in NumRowEF_TextChange: <what>"), and the
// program goes on. No exception reaches Qt's event loop.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tk {

// Runs `handler`; returns true when it ended normally, false when it raised.
// The handler starts with the upper halves of the AVX registers cleared, so
// that what other code left there cannot slow the program's own arithmetic.
// After a failure, application-wide override cursors set during the handler
// are removed again.
bool RunHandler(std::string_view handlerName, const std::function<void()>& handler);

// The message text reported for a failed handler.
std::string HandlerErrorMessage(std::string_view handlerName, std::string_view what);

}  // namespace tk
