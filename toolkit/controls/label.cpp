/*
 * Shows read-only text through a QLabel in plain-text mode. The Label keeps its own copy of text,
 * colour, alignment and mode, and the setters apply each one to the widget. Text and alignment
 * changes call FitText, and PlaceOfText tells the base where a single-line text sits. Multi-line
 * mode changes the vertical alignment, so SetMultiLine applies the stored alignment again.
 */
#include "toolkit/controls/label.h"

#include <QLabel>
#include <QStyle>

#include "toolkit/controls/property_binding.h"
#include "toolkit/qt_values.h"

namespace tk {
namespace {

// clang-format off
constexpr PropertyBinding kLabelProperties[] = {
    kAllowAutoDeactivate, kBold, kDataField, kDataSource, kEnabled, kFontName, kFontSize, kFontUnit,
    kHeight, kIndex, kInitialParent, kItalic, kLeft, kLockBottom, kLockLeft, kLockRight, kLockTop,
    Bind<&Label::MultiLine, &Label::SetMultiLine>("Multiline", false),
    kName,
    Bind<&Label::Selectable, &Label::SetSelectable>("Selectable", false),
    kTabIndex, kTabPanelIndex, kTabStop,
    Bind<&Label::Text, &Label::SetText>("Text", ""),
    Bind<&Label::TextAlignment, &Label::SetTextAlignment>("TextAlignment", kAlignDefault),
    Bind<&Label::TextColor, &Label::SetTextColor>("TextColor", Color{}),
    kTooltip, kTop, kTransparent.WithDefault(false), kUnderline, kVisible, kWidth,
};
// clang-format on
constexpr ControlClass kLabel{"Label", kLabelProperties};

}  // namespace

const ControlClass& Label::Class() { return kLabel; }

// Plain text makes markup-like input appear literally. multiLine_ is false here, so this alignment
// call centres the text vertically.
Label::Label() : Control(kLabel, new QLabel) {
  QtLabel()->setTextFormat(Qt::PlainText);
  SetTextAlignment(kAlignDefault);
  SetSelectable(false);
}

QLabel* Label::QtLabel() const { return static_cast<QLabel*>(Widget()); }

void Label::SetText(std::string text) {
  // Compares the stored text, not the shown one: "a\r\nb" followed by "a\nb" still counts as a
  // change.
  if (text == text_) {
    return;
  }
  text_ = std::move(text);
  QString shown = ToQt(text_);
  // CR LF must be replaced first; if lone CRs were replaced first, "a\r\nb" would become "a\n\nb"
  // and show an empty line.
  shown.replace("\r\n", "\n");
  shown.replace('\r', '\n');
  QtLabel()->setText(shown);
  FitText();
}

void Label::SetTextColor(tk::Color color) {
  textColor_ = color;
  QPalette palette = QtLabel()->palette();
  // Both the active and the inactive groups are set, so the colour stays when the window loses
  // focus; the disabled colour keeps the palette's own.
  palette.setColor(QPalette::Active, QPalette::WindowText, ToQColor(color));
  palette.setColor(QPalette::Inactive, QPalette::WindowText, ToQColor(color));
  QtLabel()->setPalette(palette);
}

void Label::SetTextAlignment(int64_t alignment) {
  alignment_ = alignment;
  QtLabel()->setAlignment(HorizontalAlignment(alignment) |
                          (multiLine_ ? Qt::AlignTop : Qt::AlignVCenter));
  FitText();
}

void Label::SetMultiLine(bool on) {
  multiLine_ = on;
  QtLabel()->setWordWrap(on);
  // The vertical part of the alignment depends on multiLine_, so it is applied again after the
  // mode changes.
  SetTextAlignment(alignment_);
}

std::optional<TextPlace> Label::PlaceOfText(const QFont&) const {
  // A wrapped text has no single place, which matches HasTextPlace returning false.
  if (multiLine_) return std::nullopt;
  const QLabel* label = QtLabel();
  return TextPlace{label->text(), label->contentsRect(), label->alignment()};
}

void Label::SetSelectable(bool on) {
  selectable_ = on;
  QtLabel()->setTextInteractionFlags(on ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

}  // namespace tk
