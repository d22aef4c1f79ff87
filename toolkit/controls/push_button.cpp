/*
 * Wraps a QPushButton whose clicks, from the mouse, from Push or from Return, all raise Action.
 * ReturnPresses filters the button's key events so that Return or Enter presses the focused
 * button. Default changes only the look, and Cancel is only stored. PlaceOfText passes the
 * button's default flags to the style, so the caption rect matches the painted one.
 */
#include "toolkit/controls/push_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "toolkit/controls/button_text.h"
#include "toolkit/controls/property_binding.h"
#include "toolkit/qt_values.h"

namespace tk {
namespace {

// clang-format off
constexpr PropertyBinding kPushButtonProperties[] = {
    kAllowAutoDeactivate, kBold,
    Bind<&PushButton::Cancel, &PushButton::SetCancel>("Cancel", false),
    Bind<&PushButton::Caption, &PushButton::SetCaption>("Caption", ""),
    Bind<&PushButton::Default, &PushButton::SetDefault>("Default", false),
    kEnabled, kFontName, kFontSize, kFontUnit, kHeight, kIndex, kInitialParent, kItalic, kLeft,
    kLockBottom, kLockLeft, kLockRight, kLockTop,
    Kept("MacButtonStyle", 0),
    kName, kTabIndex, kTabPanelIndex, kTabStop, kTooltip, kTop, kTransparent, kUnderline, kVisible,
    kWidth,
};
// clang-format on
constexpr ControlClass kPushButton{"PushButton", kPushButtonProperties};

// Presses the button on Return or Enter while it has the keyboard focus, as
// Space does; Qt leaves that to dialogs, and the window would press its
// default button instead.
class ReturnPresses : public QObject {
 public:
  // Parented to owner, so Qt deletes the filter together with that object.
  ReturnPresses(PushButton& button, QObject* owner) : QObject(owner), button_(button) {
    button.Widget()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    const bool isReturn = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Chords, other keys and a disabled button pass through unhandled, so the window still sees
    // them.
    if (!isReturn || IsButtonChord(key) || !button_.Widget()->isEnabled()) return false;
    // Holding Return presses once. The repeats are still consumed, so they never reach the
    // window's default button.
    if (!key.isAutoRepeat()) button_.Push();
    event->accept();
    // Returning true stops the key here, before the window can press its default button.
    return true;
  }

 private:
  PushButton& button_;
};

}  // namespace

bool IsButtonChord(const QKeyEvent& key) {
  // Only Ctrl, Alt or Meta count; Shift+Return still presses.
  return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) !=
         Qt::NoModifier;
}

const ControlClass& PushButton::Class() { return kPushButton; }

PushButton::PushButton() : Control(kPushButton, new QPushButton) {
  QPushButton* button = QtPushButton();
  // With auto-default off, focus does not make the button Qt's default, and ReturnPresses handles
  // Return instead.
  button->setAutoDefault(false);
  // Every click path ends in clicked, so Action is raised once per press.
  QObject::connect(button, &QPushButton::clicked, SignalContext(),
                   [this] { RaiseEvent(Event::Action); });
  // Not stored: SignalContext owns it.
  new ReturnPresses(*this, SignalContext());
}

bool PushButton::HasEvent(Event event) const {
  return event == Event::Action || Control::HasEvent(event);
}

QPushButton* PushButton::QtPushButton() const { return static_cast<QPushButton*>(Widget()); }
std::string PushButton::Caption() const { return FromQt(QtPushButton()->text()); }
void PushButton::SetCaption(std::string_view caption) {
  const QString text = ToQt(caption);
  // An unchanged caption skips FitText.
  if (text == QtPushButton()->text()) {
    return;
  }
  QtPushButton()->setText(text);
  FitText();
}

// The caption centred within the button's frame, as the style draws it.
std::optional<TextPlace> PushButton::PlaceOfText(const QFont& font) const {
  const QPushButton* button = QtPushButton();
  QStyleOptionButton::ButtonFeatures features = QStyleOptionButton::None;
  // The flags mirror the button's state, so the style reserves the same margins it uses when
  // painting.
  if (button->isDefault()) features |= QStyleOptionButton::DefaultButton;
  if (button->autoDefault()) features |= QStyleOptionButton::AutoDefaultButton;
  return ButtonTextPlace(*button, font, QStyle::SE_PushButtonContents, features, Qt::AlignCenter);
}

void PushButton::SetDefault(bool on) {
  default_ = on;
  QtPushButton()->setDefault(on);  // the look; Window routes Return to it
}

// Only stored; the button itself does nothing with it.
void PushButton::SetCancel(bool on) { cancel_ = on; }

// click() emits clicked and so raises Action; Qt ignores it while the button is disabled.
void PushButton::Push() { QtPushButton()->click(); }

}  // namespace tk
