// Fitting a control's font to the room its text has: a control of fixed size
// keeps the font the form gives it wherever its text reads whole in it, and
// gets a narrower or smaller face of the same family only where a larger
// desktop font would cut the text or run it into a neighbour.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

namespace tk {

// One line of text as a control draws it: the rectangle it is aligned in and
// the alignment. The text, laid out as QPainter lays out the line, must stay
// inside the rectangle: across, its advance (the blank side bearing of its
// first letter may pass the edge); up and down, the ink of its glyphs (a
// tall line of a font with generous ascent may pass the rectangle where no
// glyph reaches).
struct TextPlace {
  QString text;
  QRect room;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// Whether the text, drawn in that font, stays inside its room.
bool TextFits(const QFont& font, const TextPlace& place);

// The rectangle the text covers when drawn in its room: across, its advance
// from the first letter's ink; up and down, its ink. Measured once for each
// font, text and room while the machine's fonts stay the same.
QRectF TextCover(const QFont& font, const TextPlace& place);

// A number that changes whenever the machine's fonts change while the
// program runs (and with a new application): what was measured under an
// earlier number may no longer hold.
uint64_t FontGeneration();

// The first font that `fits` accepts among: `start` itself, the same size in
// narrower faces (semi-condensed, then condensed; where the machine has no
// condensed face Qt narrows the regular one), then the condensed face in
// sizes smaller by half a point down to `minimumPoints`. When none fits, the
// smallest tried, with `*fitted` false.
QFont FitFont(const QFont& start, const std::function<bool(const QFont&)>& fits,
              double minimumPoints, bool* fitted = nullptr);

}  // namespace tk
