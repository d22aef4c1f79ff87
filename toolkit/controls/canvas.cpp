/*
 * Backs a Canvas with a private QWidget that paints the canvas's backdrop and forwards each press
 * to Canvas::RaiseMouseDown. RaiseMouseDown runs MouseDown handlers from their own list and sets a
 * file-wide flag for the span of the dispatch, so IsContextualClick() reports a right-button
 * press. The property table ties AllowFocus to the focus policy.
 */
#include "toolkit/controls/canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "toolkit/boundary.h"
#include "toolkit/controls/property_binding.h"

namespace tk {
namespace {

// Changed only inside RaiseMouseDown, which puts the earlier value back when it returns.
bool g_contextualClick = false;

class CanvasWidget : public QWidget {
 public:
  explicit CanvasWidget(Canvas* canvas) : canvas_(canvas) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // With no backdrop nothing is drawn; a picture is drawn unscaled from the top-left corner.
    if (const PictureRef& picture = canvas_->Backdrop()) {
      QPainter painter(this);
      painter.drawImage(QPoint(0, 0), picture->Image());
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    canvas_->RaiseMouseDown(at.x(), at.y(), event->button() == Qt::RightButton);
    // Accepting keeps Qt from passing the press on to the parent widget.
    event->accept();
  }

 private:
  Canvas* canvas_;
};

// clang-format off
constexpr PropertyBinding kCanvasProperties[] = {
    kAllowAutoDeactivate,
    Bind<&Canvas::AllowFocus, &Canvas::SetAllowFocus>("AllowFocus", false),
    kAllowFocusRing, kAllowTabs,
    Kept("DoubleBuffer", false),
    kEnabled, kHeight.WithDefault(100), kIndex, kInitialParent, kLeft, kLockBottom, kLockLeft,
    kLockRight, kLockTop, kName, kTabIndex, kTabPanelIndex, kTabStop, kTooltip, kTop, kTransparent,
    kVisible, kWidth.WithDefault(100),
};
// clang-format on
constexpr ControlClass kCanvas{"Canvas", kCanvasProperties};

}  // namespace

bool IsContextualClick() { return g_contextualClick; }

const ControlClass& Canvas::Class() { return kCanvas; }

// Applies the focus policy for the default AllowFocus of false from the start.
Canvas::Canvas() : Control(kCanvas, new CanvasWidget(this)) { ApplyFocusPolicy(); }

bool Canvas::HasEvent(Event event) const {
  return event == Event::MouseDown || Control::HasEvent(event);
}

void Canvas::SetBackdrop(PictureRef picture) {
  backdrop_ = std::move(picture);
  Refresh();
}

void Canvas::SetAllowFocus(bool on) {
  allowFocus_ = on;
  ApplyFocusPolicy();
}

void Canvas::AddMouseDownHandler(std::string handlerName, MouseDownHandler handler) {
  // Listed with the other handlers (so the attachment order shows), run from
  // the list of its own, which carries the position and the result.
  handlers_.push_back(HandlerEntry{Event::MouseDown, handlerName, nullptr});
  mouseDownHandlers_.emplace_back(std::move(handlerName), std::move(handler));
}

bool Canvas::RaiseMouseDown(int64_t x, int64_t y, bool contextual) {
  // Restores the previous flag when it leaves scope, so a press raised from inside a handler
  // leaves the outer dispatch's value intact.
  struct ContextualScope {
    bool previous = g_contextualClick;
    explicit ContextualScope(bool on) { g_contextualClick = on; }
    ~ContextualScope() { g_contextualClick = previous; }
  } scope(contextual);
  bool taken = false;
  // Runs over a copy, so a handler that attaches MouseDown handlers cannot break the loop; new
  // handlers run from the next press.
  const auto toRun = mouseDownHandlers_;
  for (const auto& entry : toRun) {
    const auto& handler = entry.second;
    const Cursor before = MouseCursor();
    // Every handler runs even after one took the press; taken only records that any returned true.
    const bool ok = RunHandler(entry.first, [&] {
      if (handler && handler(*this, x, y)) {
        taken = true;
      }
    });
    // A failed handler that changed the cursor has the cursor from before it put back.
    if (!ok && MouseCursor() != before) {
      SetMouseCursor(before);
    }
  }
  return taken;
}

}  // namespace tk
