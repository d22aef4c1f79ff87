/*
 * Wraps a QRadioButton. Radio buttons under the same parent are exclusive, through Qt's
 * auto-exclusivity. Action comes only from clicks that leave the button on. Value reads the
 * checked state directly from the widget. SetValue can also turn the only checked button off.
 */
#include "toolkit/controls/radio_button.h"

#include <QRadioButton>

#include "toolkit/controls/button_text.h"
#include "toolkit/controls/property_binding.h"
#include "toolkit/qt_values.h"

namespace tk {
namespace {

// clang-format off
constexpr PropertyBinding kRadioButtonProperties[] = {
    kAllowAutoDeactivate, kBold,
    Bind<&RadioButton::Caption, &RadioButton::SetCaption>("Caption", ""),
    kEnabled, kFontName, kFontSize, kFontUnit, kHeight, kIndex, kInitialParent, kItalic, kLeft,
    kLockBottom, kLockLeft, kLockRight, kLockTop, kName, kTabIndex, kTabPanelIndex, kTabStop,
    kTooltip, kTop, kTransparent, kUnderline,
    Bind<&RadioButton::Value, &RadioButton::SetValue>("Value", false),
    kVisible, kWidth,
};
// clang-format on
constexpr ControlClass kRadioButton{"RadioButton", kRadioButtonProperties};

}  // namespace

const ControlClass& RadioButton::Class() { return kRadioButton; }

RadioButton::RadioButton() : Control(kRadioButton, new QRadioButton) {
  // clicked is emitted on user clicks, not on setChecked, so SetValue raises no Action.
  QObject::connect(QtRadioButton(), &QRadioButton::clicked, SignalContext(), [this](bool on) {
    // A click that leaves the button off raises nothing.
    if (on) {
      RaiseEvent(Event::Action);
    }
  });
}

bool RadioButton::HasEvent(Event event) const {
  return event == Event::Action || Control::HasEvent(event);
}

QRadioButton* RadioButton::QtRadioButton() const { return static_cast<QRadioButton*>(Widget()); }
std::string RadioButton::Caption() const { return FromQt(QtRadioButton()->text()); }
void RadioButton::SetCaption(std::string_view caption) {
  const QString text = ToQt(caption);
  if (text == QtRadioButton()->text()) {
    return;
  }
  QtRadioButton()->setText(text);
  FitText();
}

// The caption beside the indicator, where the style puts it.
std::optional<TextPlace> RadioButton::PlaceOfText(const QFont& font) const {
  return ButtonTextPlace(*QtRadioButton(), font, QStyle::SE_RadioButtonContents);
}
bool RadioButton::Value() const { return QtRadioButton()->isChecked(); }

void RadioButton::SetValue(bool on) {
  QRadioButton* button = QtRadioButton();
  if (!on && button->isChecked()) {
    // An exclusive button refuses to be turned off directly.
    button->setAutoExclusive(false);
    // This leaves the group with no button on, which the user could not do by clicking.
    button->setChecked(false);
    // Restored so later clicks stay exclusive.
    button->setAutoExclusive(true);
  } else {
    // Turning a button on unchecks its checked sibling through auto-exclusivity; false on an
    // unchecked button changes nothing.
    button->setChecked(on);
  }
}

}  // namespace tk
