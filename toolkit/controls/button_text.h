// Where a check box, radio button or push button draws its caption, for the
// text fit of those controls.
#pragma once

#include <QFont>
#include <QStyle>
#include <QStyleOptionButton>

#include "toolkit/text_fit.h"

class QAbstractButton;

namespace tk {

// The button's caption in the rectangle the style gives its `contents`
// sub-element, with the caption laid out in `font`. `features` are those the
// style weighs for a push button (default, auto-default).
TextPlace ButtonTextPlace(const QAbstractButton& button, const QFont& font,
                          QStyle::SubElement contents,
                          QStyleOptionButton::ButtonFeatures features = QStyleOptionButton::None,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

}  // namespace tk
