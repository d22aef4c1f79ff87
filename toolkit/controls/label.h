#pragma once

#include "toolkit/controls/control_base.h"

class QLabel;

namespace tk {

// A static text (QLabel, plain text only).
class Label : public Control {
 public:
  Label();
  static const ControlClass& Class();  // its property bindings
  std::string Text() const { return text_; }
  void SetText(std::string text);
  tk::Color TextColor() const { return textColor_; }
  void SetTextColor(tk::Color color);
  int64_t TextAlignment() const { return alignment_; }
  void SetTextAlignment(int64_t alignment);
  // Wraps its text at the label's width; CR LF and LF break lines either way.
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool on);
  bool Selectable() const { return selectable_; }
  void SetSelectable(bool on);
  QLabel* QtLabel() const;

 protected:
  bool TakesFocus() const override { return false; }
  bool HasTextPlace() const override { return !multiLine_; }
  std::optional<TextPlace> PlaceOfText(const QFont& font) const override;

 private:
  std::string text_;
  tk::Color textColor_{};
  int64_t alignment_ = kAlignDefault;
  bool multiLine_ = false, selectable_ = false;
};

}  // namespace tk
