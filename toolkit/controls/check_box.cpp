/*
 * Wraps a QCheckBox whose caption and check state live only in the Qt widget, read and written
 * through it. VisualState maps Qt's three check states to 0, 1 and 2, with tristate on only while
 * indeterminate. Action comes only from the clicked signal, and a changed caption refits the text
 * in the style's contents rectangle.
 */
#include "toolkit/controls/check_box.h"

#include <QCheckBox>

#include "toolkit/controls/button_text.h"
#include "toolkit/controls/property_binding.h"
#include "toolkit/qt_values.h"

namespace tk {
namespace {

// clang-format off
constexpr PropertyBinding kCheckBoxProperties[] = {
    kAllowAutoDeactivate, kBold,
    Bind<&CheckBox::Caption, &CheckBox::SetCaption>("Caption", ""),
    kDataField, kDataSource, kEnabled, kFontName, kFontSize, kFontUnit, kHeight, kIndex,
    kInitialParent, kItalic, kLeft, kLockBottom, kLockLeft, kLockRight, kLockTop, kName, kTabIndex,
    kTabPanelIndex, kTabStop, kTooltip, kTop, kTransparent, kUnderline, kVisible,
    Bind<&CheckBox::VisualState, &CheckBox::SetVisualState>("VisualState", CheckBox::kUnchecked),
    kWidth,
};
// clang-format on
constexpr ControlClass kCheckBox{"CheckBox", kCheckBoxProperties};

}  // namespace

const ControlClass& CheckBox::Class() { return kCheckBox; }

// clicked is emitted for a click, not for setCheckState, so code setting the value raises no
// Action.
CheckBox::CheckBox() : Control(kCheckBox, new QCheckBox) {
  QObject::connect(QtCheckBox(), &QCheckBox::clicked, SignalContext(),
                   [this] { RaiseEvent(Event::Action); });
}

bool CheckBox::HasEvent(Event event) const {
  return event == Event::Action || Control::HasEvent(event);
}

QCheckBox* CheckBox::QtCheckBox() const { return static_cast<QCheckBox*>(Widget()); }
std::string CheckBox::Caption() const { return FromQt(QtCheckBox()->text()); }
void CheckBox::SetCaption(std::string_view caption) {
  const QString text = ToQt(caption);
  // An unchanged caption returns early and skips the refit.
  if (text == QtCheckBox()->text()) {
    return;
  }
  QtCheckBox()->setText(text);
  FitText();
}

// The caption beside the box, where the style puts it.
std::optional<TextPlace> CheckBox::PlaceOfText(const QFont& font) const {
  return ButtonTextPlace(*QtCheckBox(), font, QStyle::SE_CheckBoxContents);
}
// The partial state reads as false here.
bool CheckBox::Value() const { return QtCheckBox()->checkState() == Qt::Checked; }
void CheckBox::SetValue(bool on) { SetVisualState(on ? kChecked : kUnchecked); }

int64_t CheckBox::VisualState() const {
  switch (QtCheckBox()->checkState()) {
    case Qt::Checked:
      return kChecked;
    case Qt::PartiallyChecked:
      return kIndeterminate;
    default:
      return kUnchecked;
  }
}

// Only 1 selects Checked and only 2 the partial state; any other value, such as 5, gives
// Unchecked.
void CheckBox::SetVisualState(int64_t state) {
  QCheckBox* box = QtCheckBox();
  if (state == kIndeterminate) {
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
  } else {
    // A user click cycles through two states again.
    box->setCheckState(state == kChecked ? Qt::Checked : Qt::Unchecked);
    // The new state is set before tristate is turned off, so the box has already left the partial
    // state.
    box->setTristate(false);
  }
}

}  // namespace tk
