#include "toolkit/label_fit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <limits>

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

}  // namespace

bool FitLabelFont(Label& label, const std::vector<std::string>& texts, double minimumPoints) {
  QLabel* widget = label.QtLabel();
  const QRect area = widget->contentsRect();
  const Qt::Alignment alignment = widget->alignment();
  std::vector<QString> shown;
  shown.reserve(texts.size());
  for (const std::string& text : texts) shown.push_back(Shown(text));

  const QFont start = widget->font();
  bool fitted = false;
  const QFont font = FitFont(
      start, [&](const QFont& f) { return AllFit(f, area, alignment, shown); }, minimumPoints,
      &fitted);
  if (font != start) widget->setFont(font);
  return fitted;
}

}  // namespace tk
