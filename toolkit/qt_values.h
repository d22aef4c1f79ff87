// Conversions between the toolkit's values (UTF-8 texts, colors) and Qt's.
#pragma once

#include <QColor>
#include <QString>
#include <string>
#include <string_view>

#include "toolkit/property_stream.h"

namespace tk {

inline QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text) { return text.toStdString(); }

inline QColor ToQColor(Color color) {
  return QColor(color.Red(), color.Green(), color.Blue(), 255 - color.Transparency());
}

}  // namespace tk
