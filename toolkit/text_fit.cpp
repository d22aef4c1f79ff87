#include "toolkit/text_fit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace tk {
namespace {

// What a text's cover depends on: the font (as asked for; the font database
// turns it into the same face every time), the text and where it stands.
struct CoverKey {
  QFont font;
  QString text;
  QRect room;
  int alignment;
  bool operator==(const CoverKey& other) const {
    return room == other.room && alignment == other.alignment && text == other.text &&
           font == other.font;
  }
};

size_t qHash(const CoverKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.font, key.text, key.room.x(), key.room.y(), key.room.width(),
                    key.room.height(), key.alignment);
}

// Laying a line out shapes its text, which costs far more than everything
// else a fit does; a window fits the same texts in the same fonts and rooms
// each time it opens, and a group box's title is fitted against the covers
// of the texts inside it, just measured. Covers measured once are kept, up
// to a bound, as long as the machine's fonts stay the same.
class CoverCache {
 public:
  static CoverCache& Instance() {
    static CoverCache cache;
    return cache;
  }

  const QRectF* Find(const CoverKey& key) {
    if (fonts_ != FontGeneration()) {
      covers_.clear();
      fonts_ = FontGeneration();
    }
    const auto it = covers_.constFind(key);
    return it == covers_.constEnd() ? nullptr : &it.value();
  }

  void Keep(CoverKey key, const QRectF& cover) {
    if (covers_.size() >= kMostKept) covers_.clear();
    covers_.insert(std::move(key), cover);
  }

 private:
  static constexpr qsizetype kMostKept = 4096;

  QHash<CoverKey, QRectF> covers_;
  uint64_t fonts_ = 0;
};

QRectF MeasureCover(const QFont& font, const TextPlace& place) {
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

}  // namespace

uint64_t FontGeneration() {
  static uint64_t generation = 0;
  static QPointer<QGuiApplication> watched;
  // A new application has a font database of its own.
  if (watched != qGuiApp) {
    ++generation;
    watched = qGuiApp;
    if (qGuiApp != nullptr) {
      QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                       [] { ++generation; });
    }
  }
  return generation;
}

QRectF TextCover(const QFont& font, const TextPlace& place) {
  CoverKey key{font, place.text, place.room, static_cast<int>(place.alignment)};
  CoverCache& cache = CoverCache::Instance();
  if (const QRectF* kept = cache.Find(key)) return *kept;
  const QRectF cover = MeasureCover(font, place);
  cache.Keep(std::move(key), cover);
  return cover;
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
