#pragma once

#include "toolkit/controls/control_base.h"

class QRadioButton;

namespace tk {

// Radio buttons with the same container are exclusive. Action comes when the
// user turns the button on; setting Value in code raises nothing.
class RadioButton : public Control {
 public:
  RadioButton();
  static const ControlClass& Class();  // its property bindings
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  bool Value() const;
  void SetValue(bool on);
  QRadioButton* QtRadioButton() const;
  bool HasEvent(Event event) const override;

 protected:
  bool HasTextPlace() const override { return true; }
  std::optional<TextPlace> PlaceOfText(const QFont& font) const override;
};

}  // namespace tk
