#pragma once

#include "toolkit/controls/control_base.h"

namespace tk {

// A straight line from (X1, Y1) to (X2, Y2) in window coordinates; it takes no
// mouse input, so the controls under it stay clickable.
class Line : public Control {
 public:
  Line();
  static const ControlClass& Class();  // its property bindings
  double X1() const { return x1_; }
  double Y1() const { return y1_; }
  double X2() const { return x2_; }
  double Y2() const { return y2_; }
  void SetX1(double v);
  void SetY1(double v);
  void SetX2(double v);
  void SetY2(double v);
  tk::Color LineColor() const { return color_; }
  void SetLineColor(tk::Color color);
  double Thickness() const { return thickness_; }
  void SetThickness(double thickness);

 protected:
  bool TakesFocus() const override { return false; }
  void UpdateGeometry() override;
  bool HoldsRoom() const override { return false; }

 private:
  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, thickness_ = 1;
  tk::Color color_{};
};

}  // namespace tk
