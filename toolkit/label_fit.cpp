#include "toolkit/label_fit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QSize>
#include <QString>
#include <cstdint>
#include <limits>
#include <utility>

#include "toolkit/text_fit.h"

namespace tk {
namespace {

// The text as the label shows it (line breaks as Label::SetText makes them).
QString Shown(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace("\r\n", "\n");
  shown.replace('\r', '\n');
  return shown;
}

// Whether every text, laid out as QLabel lays out word-wrapped plain text,
// stays inside the area.
bool AllFit(const QFont& font, const QRect& area, Qt::Alignment alignment,
            const std::vector<QString>& texts) {
  const QFontMetrics metrics(font);
  const QRect bounds(0, 0, area.width(), std::numeric_limits<int>::max() / 2);
  for (const QString& text : texts) {
    const QRect needed = metrics.boundingRect(bounds, Qt::TextWordWrap | alignment, text);
    if (needed.width() > area.width() || needed.height() > area.height()) {
      return false;
    }
  }
  return true;
}

// A label fitted to its texts, and the font found. Each new calculator
// window fits its warnings label to the same few dozen texts, each laid out
// in several fonts: the last fits are kept while the machine's fonts stay
// the same.
struct LabelFit {
  QFont start;
  QSize area;
  Qt::Alignment alignment;
  std::vector<QString> texts;
  double minimumPoints;
  QFont font;
  bool fitted;
};

class LabelFits {
 public:
  static LabelFits& Instance() {
    static LabelFits fits;
    return fits;
  }

  const LabelFit* Find(const QFont& start, const QSize& area, Qt::Alignment alignment,
                       const std::vector<QString>& texts, double minimumPoints) {
    if (fonts_ != FontGeneration()) {
      kept_.clear();
      fonts_ = FontGeneration();
    }
    for (const LabelFit& fit : kept_) {
      if (fit.area == area && fit.alignment == alignment && fit.minimumPoints == minimumPoints &&
          fit.start == start && fit.texts == texts) {
        return &fit;
      }
    }
    return nullptr;
  }

  void Keep(LabelFit fit) {
    if (kept_.size() >= kMostKept) kept_.erase(kept_.begin());
    kept_.push_back(std::move(fit));
  }

 private:
  static constexpr size_t kMostKept = 8;
  std::vector<LabelFit> kept_;
  uint64_t fonts_ = 0;
};

}  // namespace

bool FitLabelFont(Label& label, const std::vector<std::string>& texts, double minimumPoints) {
  QLabel* widget = label.QtLabel();
  const QRect area = widget->contentsRect();
  const Qt::Alignment alignment = widget->alignment();
  std::vector<QString> shown;
  shown.reserve(texts.size());
  for (const std::string& text : texts) shown.push_back(Shown(text));

  const QFont start = widget->font();
  LabelFits& fits = LabelFits::Instance();
  QFont font;
  bool fitted = false;
  if (const LabelFit* kept = fits.Find(start, area.size(), alignment, shown, minimumPoints)) {
    font = kept->font;
    fitted = kept->fitted;
  } else {
    font = FitFont(
        start, [&](const QFont& f) { return AllFit(f, area, alignment, shown); }, minimumPoints,
        &fitted);
    fits.Keep({start, area.size(), alignment, std::move(shown), minimumPoints, font, fitted});
  }
  if (font != start) widget->setFont(font);
  return fitted;
}

}  // namespace tk
