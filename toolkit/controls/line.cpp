/*
 * Draws a straight segment whose ends are given in window coordinates. The widget covers only the
 * segment's box, widened by the pen. UpdateGeometry derives Left, Top, Width and Height from the
 * ends and the thickness. LineWidget::paintEvent subtracts Left and Top again to draw in widget
 * coordinates. Coordinate and thickness setters recompute the box; the colour setter only
 * repaints.
 */
#include "toolkit/controls/line.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "toolkit/controls/property_binding.h"
#include "toolkit/qt_values.h"

namespace tk {
namespace {

class LineWidget : public QWidget {
 public:
  // Mouse events pass through the widget to whatever lies beneath the box.
  explicit LineWidget(Line* line) : line_(line) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QPen pen(ToQColor(line_->LineColor()));
    // A negative thickness becomes 0, which Qt draws as a one-pixel cosmetic pen.
    pen.setWidthF(std::max(line_->Thickness(), 0.0));
    // Flat caps end the stroke at the end points; other caps would reach past them by half the
    // thickness, outside the padding.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // The points are window coordinates; the widget starts at Left, Top.
    const QPointF origin(static_cast<double>(line_->Left()), static_cast<double>(line_->Top()));
    painter.drawLine(QPointF(line_->X1(), line_->Y1()) - origin,
                     QPointF(line_->X2(), line_->Y2()) - origin);
  }

 private:
  Line* line_;
};

// A line's tab entries come last in its stream.
// clang-format off
constexpr PropertyBinding kLineProperties[] = {
    kIndex, kInitialParent,
    Bind<&Line::LineColor, &Line::SetLineColor>("LineColor", Color{}),
    kName, kTabPanelIndex,
    Bind<&Line::Thickness, &Line::SetThickness>("Thickness", 1.0),
    kTransparent, kVisible,
    Bind<&Line::X1, &Line::SetX1>("X1", 0.0),
    Bind<&Line::X2, &Line::SetX2>("X2", 0.0),
    Bind<&Line::Y1, &Line::SetY1>("Y1", 0.0),
    Bind<&Line::Y2, &Line::SetY2>("Y2", 0.0),
    kTabIndex, kTabStop,
};
// clang-format on
constexpr ControlClass kLine{"Line", kLineProperties};

}  // namespace

const ControlClass& Line::Class() { return kLine; }

// Gives the widget its box for the default zero-length line right away.
Line::Line() : Control(kLine, new LineWidget(this)) { UpdateGeometry(); }

void Line::SetX1(double v) {
  x1_ = v;
  UpdateGeometry();
}

void Line::SetY1(double v) {
  y1_ = v;
  UpdateGeometry();
}

void Line::SetX2(double v) {
  x2_ = v;
  UpdateGeometry();
}

void Line::SetY2(double v) {
  y2_ = v;
  UpdateGeometry();
}

void Line::SetLineColor(tk::Color color) {
  color_ = color;
  // The colour does not change the box, so a repaint is enough.
  Refresh();
}

void Line::SetThickness(double thickness) {
  thickness_ = thickness;
  // The thickness sets the padding, so the box is recomputed.
  UpdateGeometry();
}

void Line::UpdateGeometry() {
  // The widget covers the line's bounding box, widened by the pen on every
  // side; Left and Top are that box's corner in window coordinates.
  auto safe = [](double v) { return std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : 0.0; };
  // Example: ends (10,5) and (30,5), thickness 3. Then pad = ceil(1.5)+1 = 3, box 7..33 by 2..8,
  // so Left 7, Top 2, Width 27, Height 7. Non-finite values count as 0 and large ones are clamped,
  // so the int64 casts stay in range.
  const double pad = std::ceil(std::clamp(safe(thickness_), 0.0, 1000.0) / 2.0) + 1.0;
  const double minX = std::min(safe(x1_), safe(x2_)) - pad;
  const double minY = std::min(safe(y1_), safe(y2_)) - pad;
  const double maxX = std::max(safe(x1_), safe(x2_)) + pad;
  const double maxY = std::max(safe(y1_), safe(y2_)) + pad;
  left_ = static_cast<int64_t>(std::floor(minX));
  top_ = static_cast<int64_t>(std::floor(minY));
  width_ = static_cast<int64_t>(std::ceil(maxX)) - left_ + 1;
  height_ = static_cast<int64_t>(std::ceil(maxY)) - top_ + 1;
  // The base applies the new box; this runs only after all four fields are set.
  Control::UpdateGeometry();
  Refresh();
}

}  // namespace tk
