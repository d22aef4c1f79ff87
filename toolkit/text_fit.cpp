#include "toolkit/text_fit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace tk {

QRectF TextCover(const QFont& font, const TextPlace& place) {
  const QFontMetricsF metrics(font);
  // The line as QPainter::drawText lays it out in the room (its box may pass
  // the room where the font's line is taller than the room).
  const QRectF line = metrics.boundingRect(QRectF(place.room), place.alignment, place.text);
  const QRectF ink = metrics.tightBoundingRect(place.text);
  // Glyphs stand on a whole pixel row.
  const double baseline = std::round(line.top() + metrics.ascent());
  // Across: the line's advance, less the blank side bearing of its first
  // letter (the ink's pixel bounds run past the advance by a pixel's
  // rounding on the right, where Qt paints nothing beyond it).
  const double left = line.left() + std::max(0.0, ink.left());
  return QRectF(left, baseline + ink.top(), line.right() - left, ink.height());
}

bool TextFits(const QFont& font, const TextPlace& place) {
  if (place.text.isEmpty()) return true;
  const QRectF cover = TextCover(font, place);
  const QRectF room(place.room);
  // Metrics carry fractions of a pixel; a hundredth is rounding, not a cut.
  constexpr double kSlack = 0.01;
  return cover.left() >= room.left() - kSlack && cover.right() <= room.right() + kSlack &&
         cover.top() >= room.top() - kSlack && cover.bottom() <= room.bottom() + kSlack;
}

QFont FitFont(const QFont& start, const std::function<bool(const QFont&)>& fits,
              double minimumPoints, bool* fitted) {
  const auto done = [fitted](const QFont& font, bool ok) {
    if (fitted != nullptr) *fitted = ok;
    return font;
  };
  if (fits(start)) return done(start, true);
  // The narrower faces first: they keep the size the form asks for.
  const int startStretch =
      start.stretch() == QFont::AnyStretch ? QFont::Unstretched : start.stretch();
  QFont font = start;
  for (const int stretch : {int{QFont::SemiCondensed}, int{QFont::Condensed}}) {
    if (stretch >= startStretch) continue;
    font.setStretch(stretch);
    if (fits(font)) return done(font, true);
  }
  const double startPoints = QFontInfo(start).pointSizeF();
  for (double points = startPoints - 0.5; points >= minimumPoints; points -= 0.5) {
    font.setPointSizeF(points);
    if (fits(font)) return done(font, true);
  }
  return done(font, false);
}

}  // namespace tk
