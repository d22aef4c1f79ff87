#pragma once

#include "toolkit/controls/control_base.h"

class QCheckBox;

namespace tk {

// Action comes when the user clicks the box.
class CheckBox : public Control {
 public:
  // VisualState values.
  static constexpr int64_t kUnchecked = 0;
  static constexpr int64_t kChecked = 1;
  static constexpr int64_t kIndeterminate = 2;

  CheckBox();
  static const ControlClass& Class();  // its property bindings
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  bool Value() const;
  void SetValue(bool on);
  int64_t VisualState() const;
  void SetVisualState(int64_t state);
  QCheckBox* QtCheckBox() const;
  bool HasEvent(Event event) const override;

 protected:
  bool HasTextPlace() const override { return true; }
  std::optional<TextPlace> PlaceOfText(const QFont& font) const override;
};

}  // namespace tk
