#pragma once

#include "toolkit/controls/control_base.h"

class QLineEdit;

namespace tk {

// A one-line text field (QLineEdit).
class TextField : public Control {
 public:
  TextField();
  static const ControlClass& Class();  // its property bindings
  std::string Text() const;
  // Raises TextChange when the text differs from the current one.
  void SetText(std::string_view text);
  tk::Color TextColor() const { return textColor_; }
  void SetTextColor(tk::Color color);
  tk::Color BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(tk::Color color);
  bool HasBorder() const;
  void SetHasBorder(bool on);
  bool ReadOnly() const;
  void SetReadOnly(bool on);
  // The cue text shown while the field is empty.
  std::string Hint() const;
  void SetHint(std::string_view hint);
  // 0 means no limit.
  int64_t MaximumCharactersAllowed() const { return maxChars_; }
  void SetMaximumCharactersAllowed(int64_t count);
  int64_t TextAlignment() const { return alignment_; }
  void SetTextAlignment(int64_t alignment);
  bool Password() const;
  void SetPassword(bool on);
  bool AllowFocusRing() const { return focusRing_; }
  void SetAllowFocusRing(bool on);
  // Selection in characters, counted from 0; the length is cut at the end.
  int64_t SelectionStart() const;
  void SetSelectionStart(int64_t start);
  int64_t SelectionLength() const;
  void SetSelectionLength(int64_t length);
  std::string SelectedText() const;
  QLineEdit* QtLineEdit() const;
  bool HasEvent(Event event) const override;

 private:
  void ApplyPalette();
  tk::Color textColor_{};
  tk::Color backgroundColor_{0x00FFFFFF};
  int64_t maxChars_ = 0;
  int64_t alignment_ = kAlignDefault;
  bool focusRing_ = true;
};

}  // namespace tk
