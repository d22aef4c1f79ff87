#include "toolkit/label_fit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <limits>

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

}  // namespace

bool FitLabelFont(Label& label, const std::vector<std::string>& texts, double minimumPoints) {
  QLabel* widget = label.QtLabel();
  const QRect area = widget->contentsRect();
  const Qt::Alignment alignment = widget->alignment();
  std::vector<QString> shown;
  shown.reserve(texts.size());
  for (const std::string& text : texts) shown.push_back(Shown(text));

  const QFont start = widget->font();
  if (AllFit(start, area, alignment, shown)) {
    return true;
  }
  // The narrower faces first: they keep the size the form asks for. Where
  // the machine has no condensed face, Qt narrows the regular one.
  const int startStretch =
      start.stretch() == QFont::AnyStretch ? QFont::Unstretched : start.stretch();
  QFont font = start;
  for (const int stretch : {int{QFont::SemiCondensed}, int{QFont::Condensed}}) {
    if (stretch >= startStretch) continue;
    font.setStretch(stretch);
    if (AllFit(font, area, alignment, shown)) {
      widget->setFont(font);
      return true;
    }
  }
  const double startPoints = QFontInfo(start).pointSizeF();
  for (double points = startPoints - 0.5; points >= minimumPoints; points -= 0.5) {
    font.setPointSizeF(points);
    if (AllFit(font, area, alignment, shown)) {
      widget->setFont(font);
      return true;
    }
  }
  widget->setFont(font);
  return false;
}

}  // namespace tk
