/*
 * Builds a button style option that copies the button's state, text and icon size but measures
 * with the given font, then asks the button's style for the caption's rectangle.
 */
#include "toolkit/controls/button_text.h"

#include <QAbstractButton>

namespace tk {

TextPlace ButtonTextPlace(const QAbstractButton& button, const QFont& font,
                          QStyle::SubElement contents, QStyleOptionButton::ButtonFeatures features,
                          Qt::Alignment alignment) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.fontMetrics = QFontMetrics(font);
  option.text = button.text();
  option.iconSize = button.iconSize();
  option.features |= features;
  return TextPlace{button.text(), button.style()->subElementRect(contents, &option, &button),
                   alignment};
}

}  // namespace tk
