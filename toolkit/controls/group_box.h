#pragma once

#include "toolkit/controls/control_base.h"

class QGroupBox;

namespace tk {

// A titled frame; radio buttons placed in one form one exclusive choice.
class GroupBox : public Control {
 public:
  GroupBox();
  static const ControlClass& Class();  // its property bindings
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  QWidget* ChildHost() const override { return Widget(); }
  QGroupBox* QtGroupBox() const;

 protected:
  bool TakesFocus() const override { return false; }
  bool HasTextPlace() const override { return true; }
  std::optional<TextPlace> PlaceOfText(const QFont& font) const override;
};

}  // namespace tk
