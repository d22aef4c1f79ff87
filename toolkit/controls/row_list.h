#pragma once

#include <string>
#include <string_view>

#include "toolkit/controls/control_base.h"

class QComboBox;

namespace tk {

// Rows shared by PopupMenu and ComboBox.
class RowListControl : public Control {
 public:
  // All rows as one text, rows separated by CR LF (LF alone is accepted).
  // Replaces the rows and keeps no row selected unless one was before.
  void SetInitialValue(std::string_view rows);
  std::string InitialValue() const { return initialValue_; }
  void AddRow(std::string_view text);
  void RemoveAllRows();
  int64_t RowCount() const;
  // The text of a row; OutOfBoundsError outside 0 .. RowCount() - 1.
  std::string RowText(int64_t row) const;
  // -1 when no row is selected.
  int64_t SelectedRowIndex() const;
  // -1 clears the selection; OutOfBoundsError outside -1 .. RowCount() - 1.
  void SetSelectedRowIndex(int64_t row);
  QComboBox* QtComboBox() const;
  bool HasEvent(Event event) const override;

 protected:
  RowListControl(const ControlClass& controlClass, bool editable);

 private:
  std::string initialValue_;
  // The text of the last Change raised, so that picking the row already
  // shown still counts as a choice, once.
  std::string lastChangeText_;
};

// A list of rows to pick one from (a non-editable combo box). Change comes
// whenever the selected row changes.
class PopupMenu : public RowListControl {
 public:
  PopupMenu();
  static const ControlClass& Class();  // its property bindings
  // The selected row's text; "" when none is selected.
  std::string SelectedRowText() const;
};

// An editable combo box. Change comes whenever its text changes, by picking a
// row or by typing.
class ComboBox : public RowListControl {
 public:
  ComboBox();
  static const ControlClass& Class();  // its property bindings
  std::string Text() const;
  void SetText(std::string_view text);
  std::string Hint() const;
  void SetHint(std::string_view hint);
  bool AllowAutoComplete() const { return autoComplete_; }
  void SetAllowAutoComplete(bool on);

 private:
  bool autoComplete_ = false;
};

}  // namespace tk
