/*
 * Wraps a QLineEdit as the TextField control. The property table ties each stream property name to
 * a getter/setter pair, or keeps a value without one. Most state is read back from the widget, but
 * the colors, the character limit, the alignment and the focus-ring flag are also stored in
 * fields, so the getters return exactly what was set. The two colors reach the widget only through
 * ApplyPalette, which the focus watcher reruns on every focus change. Text edits raise TextChange,
 * and Alt or Meta chords are stopped before the widget sees them.
 */
#include "toolkit/controls/text_field.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <utility>

#include "toolkit/controls/property_binding.h"
#include "toolkit/controls/typing_chords.h"
#include "toolkit/qt_values.h"

namespace tk {
namespace {

// clang-format off
constexpr PropertyBinding kTextFieldProperties[] = {
    kAllowAutoDeactivate,
    Bind<&TextField::AllowFocusRing, &TextField::SetAllowFocusRing>("AllowFocusRing", true),
    Kept("AllowSpellChecking", false),
    kAllowTabs,
    Bind<&TextField::BackgroundColor, &TextField::SetBackgroundColor>("BackgroundColor", Color{0x00FFFFFF}),
    kBold, kDataField, kDataSource, kEnabled, kFontName, kFontSize, kFontUnit,
    Kept("Format", ""),
    Bind<&TextField::HasBorder, &TextField::SetHasBorder>("HasBorder", true),
    kHeight.WithDefault(22),
    Bind<&TextField::Hint, &TextField::SetHint>("Hint", ""),
    kIndex, kInitialParent, kItalic, kLeft, kLockBottom, kLockLeft, kLockRight, kLockTop,
    Bind<&TextField::MaximumCharactersAllowed, &TextField::SetMaximumCharactersAllowed>("MaximumCharactersAllowed", 0),
    kName,
    Bind<&TextField::Password, &TextField::SetPassword>("Password", false),
    Bind<&TextField::ReadOnly, &TextField::SetReadOnly>("ReadOnly", false),
    kTabIndex, kTabPanelIndex, kTabStop,
    Bind<&TextField::Text, &TextField::SetText>("Text", ""),
    Bind<&TextField::TextAlignment, &TextField::SetTextAlignment>("TextAlignment", kAlignDefault),
    Bind<&TextField::TextColor, &TextField::SetTextColor>("TextColor", Color{}),
    kTooltip, kTop, kTransparent, kUnderline,
    Kept("ValidationMask", ""),
    kVisible, kWidth,
};
// clang-format on
constexpr ControlClass kTextField{"TextField", kTextFieldProperties};

// Calls `changed` when the widget gains or loses the keyboard focus. Owned by
// the control's signal context, so it ends (and Qt drops the filter) before
// the control's widget is destroyed.
class FocusWatcher : public QObject {
 public:
  FocusWatcher(QWidget* widget, QObject* owner, std::function<void()> changed)
      : QObject(owner), changed_(std::move(changed)) {
    widget->installEventFilter(this);
  }

 protected:
  // Returning false lets the focus event go on to the line edit as usual; the watcher only
  // observes it.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      changed_();
    }
    return false;
  }

 private:
  std::function<void()> changed_;
};

}  // namespace

const ControlClass& TextField::Class() { return kTextField; }

// The connection and both filters take SignalContext() as their Qt context, so they end with it.
// QLineEdit emits textChanged for setText as well as for typing, which is how SetText raises
// TextChange.
TextField::TextField() : Control(kTextField, new QLineEdit) {
  QObject::connect(QtLineEdit(), &QLineEdit::textChanged, SignalContext(),
                   [this] { RaiseEvent(Event::TextChange); });
  new FocusWatcher(QtLineEdit(), SignalContext(), [this] { ApplyPalette(); });
  TypeNoChords(QtLineEdit(), SignalContext());
  // Pushes the default alignment into the widget so that it agrees with alignment_ from the start.
  // ApplyPalette then installs the initial colors.
  SetTextAlignment(kAlignDefault);
  ApplyPalette();
}

// Adds TextChange to whatever events the base control reports.
bool TextField::HasEvent(Event event) const {
  return event == Event::TextChange || Control::HasEvent(event);
}

// The cast holds because the constructor handed Control a QLineEdit as its widget.
QLineEdit* TextField::QtLineEdit() const { return static_cast<QLineEdit*>(Widget()); }

std::string TextField::Text() const { return FromQt(QtLineEdit()->text()); }

void TextField::SetText(std::string_view text) { QtLineEdit()->setText(ToQt(text)); }

// Only the Active and Inactive groups are set, so the Disabled colors stay as Qt chooses. Every
// call rebuilds the Text, Base and highlight roles from the stored colors.
void TextField::ApplyPalette() {
  QLineEdit* edit = QtLineEdit();
  QPalette palette = edit->palette();
  // The highlight colors come from the application palette and not from the widget's own. An
  // earlier unfocused call overwrote the widget's highlight with the background, so this is how
  // the real color is recovered on focus.
  const QPalette standard = QApplication::palette(edit);
  const bool focused = edit->hasFocus();
  const QColor text = ToQColor(textColor_);
  const QColor background = ToQColor(backgroundColor_);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::Base, background);
    // A field shows its selection only while it has the focus, as the
    // platform's edit fields do: a selection that a handler makes in another
    // field is kept, unseen, until the user tabs into it.
    palette.setColor(group, QPalette::Highlight,
                     focused ? standard.color(group, QPalette::Highlight) : background);
    palette.setColor(group, QPalette::HighlightedText,
                     focused ? standard.color(group, QPalette::HighlightedText) : text);
  }
  edit->setPalette(palette);
}

void TextField::SetTextColor(tk::Color color) {
  textColor_ = color;
  ApplyPalette();
}

void TextField::SetBackgroundColor(tk::Color color) {
  backgroundColor_ = color;
  ApplyPalette();
}

bool TextField::HasBorder() const { return QtLineEdit()->hasFrame(); }
void TextField::SetHasBorder(bool on) { QtLineEdit()->setFrame(on); }
bool TextField::ReadOnly() const { return QtLineEdit()->isReadOnly(); }
void TextField::SetReadOnly(bool on) { QtLineEdit()->setReadOnly(on); }
std::string TextField::Hint() const { return FromQt(QtLineEdit()->placeholderText()); }
void TextField::SetHint(std::string_view hint) { QtLineEdit()->setPlaceholderText(ToQt(hint)); }

// maxChars_ keeps the requested value, but Qt gets a clamped one. For example, 100 gives 100,
// while 0 or -5 gives 32767. A request of 50000 also gives 32767, yet the getter still returns
// 50000.
void TextField::SetMaximumCharactersAllowed(int64_t count) {
  maxChars_ = count;
  // Qt drops all text at a maximum of 0, and its own default is 32767.
  constexpr int64_t kQtDefault = 32767;
  QtLineEdit()->setMaxLength(
      static_cast<int>(count <= 0 ? kQtDefault : std::min(count, kQtDefault)));
}

void TextField::SetTextAlignment(int64_t alignment) {
  alignment_ = alignment;
  // Only the horizontal part comes from the stored value; vertical centering is always added.
  QtLineEdit()->setAlignment(HorizontalAlignment(alignment) | Qt::AlignVCenter);
}

bool TextField::Password() const { return QtLineEdit()->echoMode() == QLineEdit::Password; }

void TextField::SetPassword(bool on) {
  QtLineEdit()->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

// The flag is kept in focusRing_ because the getter reads the field and not the widget attribute.
void TextField::SetAllowFocusRing(bool on) {
  focusRing_ = on;
  QtLineEdit()->setAttribute(Qt::WA_MacShowFocusRect, on);
}

int64_t TextField::SelectionStart() const {
  const QLineEdit* edit = QtLineEdit();
  // With no selection the caret position counts as the start, so a caret after the fifth character
  // gives start 5 and length 0.
  return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void TextField::SetSelectionStart(int64_t start) {
  QLineEdit* edit = QtLineEdit();
  // The start is clamped to 0 .. text length, so 99 on "abc" puts the caret at 3. Moving the
  // cursor also drops any existing selection.
  edit->setCursorPosition(static_cast<int>(std::clamp<int64_t>(start, 0, edit->text().size())));
}

int64_t TextField::SelectionLength() const {
  return QtLineEdit()->hasSelectedText() ? QtLineEdit()->selectionLength() : 0;
}

// The length is counted from the current start and cut at the end of the text. For "hello" with
// start 2, a length of 10 selects 3 characters. A length of 0 or less, or a start at the end,
// leaves only the caret at the start.
void TextField::SetSelectionLength(int64_t length) {
  QLineEdit* edit = QtLineEdit();
  const int64_t start = SelectionStart();
  const int64_t available = edit->text().size() - start;
  if (length <= 0 || available <= 0) {
    edit->setCursorPosition(static_cast<int>(start));
    return;
  }
  edit->setSelection(static_cast<int>(start), static_cast<int>(std::min(length, available)));
}

std::string TextField::SelectedText() const { return FromQt(QtLineEdit()->selectedText()); }

}  // namespace tk
