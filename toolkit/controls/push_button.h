#pragma once

#include "toolkit/controls/control_base.h"

class QKeyEvent;
class QPushButton;

namespace tk {

// Whether Return or Escape comes with Ctrl, Alt or Meta: such a chord presses
// no button, as in a dialog.
bool IsButtonChord(const QKeyEvent& key);

class PushButton : public Control {
 public:
  PushButton();
  static const ControlClass& Class();  // its property bindings
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  // Return in the window presses the default button, Escape the cancel
  // button; Return on a push button that has the keyboard focus presses that
  // button.
  bool Default() const { return default_; }
  void SetDefault(bool on);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool on);
  // Clicks the button as the user would (raises Action when enabled).
  void Push();
  QPushButton* QtPushButton() const;
  bool HasEvent(Event event) const override;

 private:
  bool default_ = false, cancel_ = false;

 protected:
  bool HasTextPlace() const override { return true; }
  std::optional<TextPlace> PlaceOfText(const QFont& font) const override;
};

}  // namespace tk
