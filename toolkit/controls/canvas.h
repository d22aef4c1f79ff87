#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/controls/control_base.h"
#include "toolkit/picture.h"

namespace tk {

// True while a contextual (right-button) mouse press is being dispatched to a
// MouseDown handler; false at any other time.
bool IsContextualClick();

// A drawing surface that shows its Backdrop picture at its top-left corner and
// reports mouse presses. It can contain other controls.
class Canvas : public Control {
 public:
  // Receives the press position relative to the canvas; the result tells
  // whether the handler took the press.
  using MouseDownHandler = std::function<bool(Canvas& sender, int64_t x, int64_t y)>;

  Canvas();
  static const ControlClass& Class();  // its property bindings
  const PictureRef& Backdrop() const { return backdrop_; }
  void SetBackdrop(PictureRef picture);
  bool AllowFocus() const { return allowFocus_; }
  void SetAllowFocus(bool on);

  // Attaches a MouseDown handler (also listed by AttachedHandlers).
  void AddMouseDownHandler(std::string handlerName, MouseDownHandler handler);
  // Dispatches a press as Qt does for a real click; `contextual` makes
  // IsContextualClick() true during the handlers. Returns true when a handler
  // returned true.
  bool RaiseMouseDown(int64_t x, int64_t y, bool contextual);
  bool HasEvent(Event event) const override;

  QWidget* ChildHost() const override { return Widget(); }

 protected:
  bool TakesFocus() const override { return allowFocus_; }

 private:
  PictureRef backdrop_;
  bool allowFocus_ = false;
  std::vector<std::pair<std::string, MouseDownHandler>> mouseDownHandlers_;
};

}  // namespace tk
