/*
 * Hosts the program's controls in a top-level Qt main window and keeps a per-class registry of
 * constructed windows so a class can find its open window. Controls are owned in creation order in
 * `controls_`; two lower-cased name caches speed lookups and are checked against the live name on
 * every hit. Construct() runs the build steps in a fixed order: register, lay out and create
 * controls with text fitting held, then set tab order, fit texts once, raise Open events and give
 * focus. Window properties are set and read by name. Each change funnels into ApplyFlags() and
 * ApplySize(), which turn the stored fields into Qt flags and sizes.
 */
#include "toolkit/window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <algorithm>
#include <map>

#include "toolkit/boundary.h"
#include "toolkit/menu.h"
#include "toolkit/menu_view.h"
#include "toolkit/qt_values.h"
#include "toolkit/text_number.h"

namespace tk {
namespace {

// Open windows built with Construct(), oldest first, by their exact class.
std::map<std::type_index, std::vector<Window*>>& Registry() {
  // A function-local static, so it exists before the first window is built. Entries are removed by
  // Unregister() when a close is accepted, in the destructor, or when Construct() fails.
  static std::map<std::type_index, std::vector<Window*>> registry;
  return registry;
}

// clang-format off
constexpr std::string_view kWindowNames[] = {
    "Width", "Height", "MinimumWidth", "MinimumHeight", "MaximumWidth", "MaximumHeight", "Type",
    "Title", "HasCloseButton", "HasMaximizeButton", "HasMinimizeButton", "HasFullScreenButton",
    "Resizeable", "Composite", "MacProcId", "FullScreen", "DefaultLocation", "Visible",
    "HasBackgroundColor", "BackgroundColor", "MenuBarVisible", "LiveResize"};
// clang-format on

std::optional<std::string_view> WindowPropertyName(std::string_view name) {
  // A linear scan. It returns the declared spelling, so callers can compare with exact `==`
  // afterwards; for example, "width" comes back as "Width".
  for (std::string_view declared : kWindowNames) {
    if (EqualsIgnoringCase(declared, name)) {
      return declared;
    }
  }
  return std::nullopt;
}

// Throws UnsupportedFormatError when the variant holds another alternative, rather than letting
// std::get throw its own exception.
template <class T>
const T& Expect(std::string_view name, const PropertyValue& value) {
  if (const T* typed = std::get_if<T>(&value)) {
    return *typed;
  }
  throw UnsupportedFormatError("Property \"" + std::string(name) +
                               "\" has a value of another type");
}

// Keeps Qt size calls within their range: -5 becomes 0, and anything above QWIDGETSIZE_MAX becomes
// QWIDGETSIZE_MAX.
int ClampSize(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, QWIDGETSIZE_MAX));
}

}  // namespace

// Applies the default flag and size fields at once, so the window is consistent before any
// property is set.
Window::Window() {
  content_ = new QWidget(this);
  setCentralWidget(content_);
  ApplyFlags();
  ApplySize();
}

// Unregistering comes first so the registry never holds a pointer to a window being destroyed. The
// name caches hold raw pointers into `controls_` and are emptied before those controls go.
// Controls are then destroyed newest first.
Window::~Window() {
  Unregister();
  // Controls first: each deletes its own widget while the content still exists.
  byName_.clear();
  byNameIndex_.clear();
  while (!controls_.empty()) {
    controls_.pop_back();
  }
}

// `constructed_` is set before anything can throw, so a second call fails even after a failed
// first one. The window is registered before Layout() and CreateControls(), so FindImplicit()
// already returns it while they run. On an exception the window is unregistered and the error is
// rethrown.
void Window::Construct() {
  if (constructed_) {
    throw Error("The window was already constructed");
  }
  constructed_ = true;
  // Closing destroys a constructed window: it was made with new.
  setAttribute(Qt::WA_DeleteOnClose);
  Registry()[std::type_index(typeid(*this))].push_back(this);
  // A text is fitted once its neighbours are all there: one pass over the
  // controls once they are made, not one fit per property set.
  fitsHeld_ = true;
  try {
    Layout();
    CreateControls();
  } catch (...) {
    fitsHeld_ = false;
    Unregister();
    throw;
  }
  fitsHeld_ = false;
  ApplyTabOrder();
  FitTexts();
  // Controls() returns a snapshot, so controls added by an Open handler get no Open event here.
  // Each control's Open event is raised in creation order, and the window's own Event_Open comes
  // after them.
  for (Control* control : Controls()) {
    control->RaiseEvent(Event::Open);
  }
  RunHandler("Event_Open", [this] { EventOpen(); });
  GiveOpeningFocus();
}

void Window::FitTexts() { Control::FitEach(Controls()); }

// Coalesces requests into at most one queued pass. Nothing is queued while Construct() holds fits
// (it fits once at its end) or while `fitting_` is above zero. The flag is cleared before
// FitTexts() runs, so a later font change can queue a new pass.
void Window::QueueFitTexts() {
  if (fitsHeld_ || fitting_ > 0 || fitPassQueued_) {
    return;
  }
  fitPassQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        fitPassQueued_ = false;
        FitTexts();
      },
      Qt::QueuedConnection);
}

bool Window::event(QEvent* event) {
  if (event->type() == QEvent::ApplicationFontChange) {
    // Queued behind the events that carry the font to the widgets.
    QueueFitTexts();
  }
  return QMainWindow::event(event);
}

// Scans every class list and erases every occurrence. Calling it for a window that is not
// registered, or calling it twice, changes nothing.
void Window::Unregister() {
  for (auto& [type, windows] : Registry()) {
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  }
}

// Returns the front entry: Construct() appends, so this is the oldest open window of exactly that
// class, not of a subclass.
Window* Window::FindImplicit(std::type_index windowClass) {
  auto& registry = Registry();
  auto it = registry.find(windowClass);
  if (it == registry.end() || it->second.empty()) {
    return nullptr;
  }
  return it->second.front();
}

// Copies the lists first, because Close() can reach closeEvent(), and so Unregister(), which edits
// the lists being walked.
void CloseAllWindowsNow() {
  std::vector<Window*> open;
  for (auto& [type, windows] : Registry()) {
    open.insert(open.end(), windows.begin(), windows.end());
  }
  for (Window* window : open) {
    window->Close();
  }
  // Runs the deleteLater requests that WA_DeleteOnClose posted, destroying the closed windows.
  // Each destructor unregisters its window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A window that refused to close, or was hidden, is destroyed all the same.
  for (auto& [type, windows] : Registry()) {
    // A copy is needed because `delete` unregisters the window from this same vector during the
    // loop.
    const std::vector<Window*> left = windows;
    for (Window* window : left) {
      delete window;
    }
  }
}

// --- controls -----------------------------------------------------------------

namespace {

// Folds only ASCII A to Z, matching EqualsIgnoringCase(), so cache keys agree with the comparisons
// made on them.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

}  // namespace

// The reference stays valid after the push_back: the vector moves only the unique_ptr, not the
// control. Name and Index() go into the caches as they are at this moment. AttachToWindow() runs
// last, once the control is findable.
Control& Window::AddControl(std::string name, std::unique_ptr<Control> control) {
  if (control == nullptr) {
    throw NilObjectError("No control to add as \"" + name + "\"");
  }
  control->SetName(std::move(name));
  Control& added = *control;
  controls_.push_back(std::move(control));
  // The first control under a name (and index) is the one the lookups find.
  const std::string key = Lower(added.Name());
  byName_.emplace(key, &added);
  byNameIndex_.emplace(std::make_pair(key, added.Index()), &added);
  added.AttachToWindow(this);
  return added;
}

// The caches can go stale, so a hit is accepted only if the control's current name and index still
// match. For example, a control added as "Ok" and renamed "Accept" misses on "accept", is found by
// the scan and is cached under "accept". The old "ok" entry is then rejected by the check. The
// const method writes the caches.
Control* Window::FindControl(std::string_view name, int64_t index, bool anyIndex) const {
  // The window runs many lookups per computation: ask the index first.
  const std::string key = Lower(name);
  Control* hit = nullptr;
  if (anyIndex) {
    if (auto it = byName_.find(key); it != byName_.end()) hit = it->second;
  } else if (auto it = byNameIndex_.find(std::make_pair(key, index)); it != byNameIndex_.end()) {
    hit = it->second;
  }
  if (hit != nullptr && EqualsIgnoringCase(hit->Name(), name) &&
      (anyIndex || hit->Index() == index)) {
    return hit;
  }
  // A control renamed or re-indexed since it was added: look through them all.
  for (const auto& control : controls_) {
    if (EqualsIgnoringCase(control->Name(), name) && (anyIndex || control->Index() == index)) {
      if (anyIndex) {
        byName_.insert_or_assign(key, control.get());
      } else {
        byNameIndex_.insert_or_assign(std::make_pair(key, index), control.get());
      }
      return control.get();
    }
  }
  return nullptr;
}

Control& Window::ControlByName(std::string_view name) const {
  if (Control* found = FindControl(name, 0, true)) {
    return *found;
  }
  throw NilObjectError("The window has no control named \"" + std::string(name) + "\"");
}

// A second lookup tells an unknown name (NilObjectError) apart from a known array without that
// index (OutOfBoundsError).
Control& Window::ControlByNameIndex(std::string_view name, int64_t index) const {
  if (Control* found = FindControl(name, index, false)) {
    return *found;
  }
  if (FindControl(name, 0, true) == nullptr) {
    throw NilObjectError("The window has no control named \"" + std::string(name) + "\"");
  }
  throw OutOfBoundsError("The control array \"" + std::string(name) + "\" has no element " +
                         std::to_string(index));
}

// Non-owning pointers in creation order; they stay valid only while the window keeps the controls.
std::vector<Control*> Window::Controls() const {
  std::vector<Control*> result;
  result.reserve(controls_.size());
  for (const auto& control : controls_) {
    result.push_back(control.get());
  }
  return result;
}

// A depth-first walk in which a null container means the top level. Example: A (TabIndex 1) and B
// (TabIndex 0) at the top, with C inside A, give B, A, C. Each visit scans every control.
std::vector<Control*> Window::TabOrder() const {
  // Siblings in TabIndex order (ties in creation order); the controls inside
  // a container follow it directly.
  std::vector<Control*> order;
  auto visit = [&](auto&& self, Control* container) -> void {
    std::vector<Control*> siblings;
    for (const auto& control : controls_) {
      if (control->Container() == container) {
        siblings.push_back(control.get());
      }
    }
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    for (Control* control : siblings) {
      order.push_back(control);
      self(self, control);
    }
  };
  visit(visit, nullptr);
  return order;
}

// Controls with NoFocus are skipped without resetting `previous`, so the chain runs on from the
// last focusable widget.
void Window::ApplyTabOrder() {
  QWidget* previous = nullptr;
  for (Control* control : TabOrder()) {
    if (control->Widget()->focusPolicy() == Qt::NoFocus) {
      continue;
    }
    if (previous != nullptr) {
      QWidget::setTabOrder(previous, control->Widget());
    }
    previous = control->Widget();
  }
}

// Leaves alone a focus already set, for instance by an Open handler. Otherwise it picks the first
// control in tab order that takes tab focus, is enabled and is visible relative to the window.
// isVisibleTo() also works before the window is shown.
void Window::GiveOpeningFocus() {
  if (focusWidget() != nullptr) {
    return;
  }
  for (Control* control : TabOrder()) {
    QWidget* widget = control->Widget();
    if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() &&
        widget->isVisibleTo(this)) {
      // Before the window is active this only marks the widget; Qt gives it
      // the focus when the window becomes active.
      widget->setFocus(Qt::TabFocusReason);
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->selectAll();
      }
      return;
    }
  }
}

// --- menu bar ---------------------------------------------------------------------

void Window::SetMenuBar(std::shared_ptr<tk::MenuBar> menuBar) {
  menuBar_ = std::move(menuBar);
  RebuildMenuView();
}

tk::MenuBar& Window::MenuBarOrThrow() const {
  if (menuBar_ == nullptr) {
    throw NilObjectError("The window has no menu bar");
  }
  return *menuBar_;
}

// Without a menu bar, any old view is removed and deleted later. In both branches ApplySize()
// follows, because the bar's height enters the outer size of a resizeable window.
void Window::RebuildMenuView() {
  if (menuBar_ == nullptr) {
    if (QWidget* old = menuWidget()) {
      setMenuWidget(nullptr);
      old->deleteLater();
    }
    ApplySize();
    return;
  }
  QMenuBar* bar = BuildMenuView(this, menuBar_);
  setMenuBar(bar);  // QMainWindow deletes the previous view
  bar->setVisible(menuBarVisible_);
  ApplySize();
}

// --- window properties ------------------------------------------------------------------

std::string Window::Title() const { return FromQt(windowTitle()); }
void Window::SetTitle(std::string_view title) { setWindowTitle(ToQt(title)); }

void Window::SetWidth(int64_t width) {
  width_ = width;
  ApplySize();
}

void Window::SetHeight(int64_t height) {
  height_ = height;
  ApplySize();
}

// Both steps are needed: the maximize hint depends on `resizeable_`, and the size constraint
// changes too.
void Window::SetResizeable(bool on) {
  resizeable_ = on;
  ApplyFlags();
  ApplySize();
}

void Window::SetHasCloseButton(bool on) {
  closeButton_ = on;
  ApplyFlags();
}

void Window::SetHasMinimizeButton(bool on) {
  minimizeButton_ = on;
  ApplyFlags();
}

void Window::SetHasMaximizeButton(bool on) {
  maximizeButton_ = on;
  ApplyFlags();
}

// The flag is kept even when no bar view exists, so RebuildMenuView() applies it to a bar built
// later.
void Window::SetMenuBarVisible(bool on) {
  menuBarVisible_ = on;
  if (QWidget* bar = menuWidget()) {
    bar->setVisible(on);
  }
  ApplySize();
}

bool Window::Visible() const { return isVisible(); }

void Window::SetVisible(bool on) {
  if (on) {
    show();
  } else {
    hide();
  }
}

void Window::Close() { close(); }

// CustomizeWindowHint limits the title bar to the hints listed here. A maximize button appears
// only on a resizeable window. The early return avoids setWindowFlags(), which hides a visible
// window that must then be shown again.
void Window::ApplyFlags() {
  Qt::WindowFlags flags =
      Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
  if (closeButton_) flags |= Qt::WindowCloseButtonHint;
  if (minimizeButton_) flags |= Qt::WindowMinimizeButtonHint;
  if (maximizeButton_ && resizeable_) flags |= Qt::WindowMaximizeButtonHint;
  if (flags == windowFlags()) {
    return;
  }
  const bool wasVisible = isVisible();
  setWindowFlags(flags);  // hides the window
  if (wasVisible) {
    show();
  }
}

// A fixed window pins the content to width_ by height_ and lets the layout fix the outer size
// around it. A resizeable window resets its own bounds and limits the content by the minimum and
// maximum fields, raising each maximum to at least the minimum (min 300 with max 200 gives max
// 300). The outer height adds a visible bar's height so the content area still gets height_.
void Window::ApplySize() {
  const QSize size(ClampSize(width_), ClampSize(height_));
  if (!resizeable_) {
    content_->setMinimumSize(size);
    content_->setMaximumSize(size);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  } else {
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    content_->setMinimumSize(ClampSize(minWidth_), ClampSize(minHeight_));
    content_->setMaximumSize(ClampSize(std::max(maxWidth_, minWidth_)),
                             ClampSize(std::max(maxHeight_, minHeight_)));
    const QWidget* bar = menuWidget();
    const int barHeight = bar != nullptr && menuBarVisible_ ? bar->sizeHint().height() : 0;
    resize(size.width(), size.height() + barHeight);
  }
  content_->resize(size);
}

// Copies the user's resizing back into width_ and height_, but only while the window is resizeable
// and visible, so set values survive on fixed or hidden windows.
void Window::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (resizeable_ && isVisible()) {
    width_ = content_->width();
    height_ = content_->height();
  }
}

// --- PropertyTarget -----------------------------------------------------------------------

std::optional<PropertyType> Window::PropertyTypeOf(std::string_view name) const {
  if (!WindowPropertyName(name)) {
    return std::nullopt;
  }
  return DeclaredType(name);
}

// The value's type must match the declared one before any branch runs, which is why the later
// std::get calls match. The two background properties combine: the content is filled only while
// HasBackgroundColor is true, and the colour is applied only once both are stored. So a colour set
// earlier takes effect when HasBackgroundColor later becomes true.
void Window::SetProperty(std::string_view name, const PropertyValue& value) {
  const std::optional<std::string_view> found = WindowPropertyName(name);
  if (!found) {
    throw UnsupportedFormatError("A window has no property \"" + std::string(name) + "\"");
  }
  const std::string_view canonical = *found;
  if (DeclaredType(canonical) != TypeOf(value)) {
    throw UnsupportedFormatError("Property \"" + std::string(canonical) +
                                 "\" has a value of another type");
  }
  if (canonical == "Width") {
    SetWidth(Expect<int64_t>(canonical, value));
  } else if (canonical == "Height") {
    SetHeight(Expect<int64_t>(canonical, value));
  } else if (canonical == "MinimumWidth") {
    minWidth_ = Expect<int64_t>(canonical, value);
    ApplySize();
  } else if (canonical == "MinimumHeight") {
    minHeight_ = Expect<int64_t>(canonical, value);
    ApplySize();
  } else if (canonical == "MaximumWidth") {
    maxWidth_ = Expect<int64_t>(canonical, value);
    ApplySize();
  } else if (canonical == "MaximumHeight") {
    maxHeight_ = Expect<int64_t>(canonical, value);
    ApplySize();
  } else if (canonical == "Title") {
    SetTitle(Expect<std::string>(canonical, value));
  } else if (canonical == "HasCloseButton") {
    SetHasCloseButton(Expect<bool>(canonical, value));
  } else if (canonical == "HasMaximizeButton") {
    SetHasMaximizeButton(Expect<bool>(canonical, value));
  } else if (canonical == "HasMinimizeButton") {
    SetHasMinimizeButton(Expect<bool>(canonical, value));
  } else if (canonical == "Resizeable") {
    SetResizeable(Expect<bool>(canonical, value));
  } else if (canonical == "Visible") {
    SetVisible(Expect<bool>(canonical, value));
  } else if (canonical == "MenuBarVisible") {
    SetMenuBarVisible(Expect<bool>(canonical, value));
  } else {
    if (canonical == "HasBackgroundColor" || canonical == "BackgroundColor") {
      storedProperties_.insert_or_assign(std::string(canonical), value);
      const auto has = storedProperties_.find("HasBackgroundColor");
      const auto color = storedProperties_.find("BackgroundColor");
      const bool fill = has != storedProperties_.end() && std::get<bool>(has->second);
      content_->setAutoFillBackground(fill);
      if (fill && color != storedProperties_.end()) {
        QPalette palette = content_->palette();
        palette.setColor(QPalette::Window, ToQColor(std::get<Color>(color->second)));
        content_->setPalette(palette);
      }
      return;
    }
    // Type, Composite, MacProcId, FullScreen, DefaultLocation, LiveResize,
    // HasFullScreenButton: kept; an ordinary top-level window needs none.
    storedProperties_.insert_or_assign(std::string(canonical), value);
  }
}

// Width and Height give the tracked values, which include user resizing. Title and Visible are
// read from Qt. A stored property that was never set reads as the zero value of its declared type.
PropertyValue Window::Property(std::string_view name) const {
  const std::optional<std::string_view> found = WindowPropertyName(name);
  if (!found) {
    throw UnsupportedFormatError("A window has no property \"" + std::string(name) + "\"");
  }
  const std::string_view canonical = *found;
  if (canonical == "Width") return width_;
  if (canonical == "Height") return height_;
  if (canonical == "MinimumWidth") return minWidth_;
  if (canonical == "MinimumHeight") return minHeight_;
  if (canonical == "MaximumWidth") return maxWidth_;
  if (canonical == "MaximumHeight") return maxHeight_;
  if (canonical == "Title") return Title();
  if (canonical == "HasCloseButton") return closeButton_;
  if (canonical == "HasMaximizeButton") return maximizeButton_;
  if (canonical == "HasMinimizeButton") return minimizeButton_;
  if (canonical == "Resizeable") return resizeable_;
  if (canonical == "Visible") return Visible();
  if (canonical == "MenuBarVisible") return menuBarVisible_;
  if (auto it = storedProperties_.find(canonical); it != storedProperties_.end()) {
    return it->second;
  }
  return ZeroValue(*DeclaredType(canonical));
}

// --- Qt events ---------------------------------------------------------------------------------

void Window::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  if (event->isAccepted()) {
    // From now on the class has no open window; the next request builds one.
    Unregister();
  }
}

// Return or Enter pushes the first enabled, visible button in creation order whose Default() is
// true; Escape does the same with Cancel(). If no button matches, or the key is part of a chord,
// the key goes on to QMainWindow.
void Window::keyPressEvent(QKeyEvent* event) {
  const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool isEscape = event->key() == Qt::Key_Escape;
  // A focused push button takes Return itself (PushButton); here it comes
  // from any other control. A chord presses no button.
  if ((isReturn || isEscape) && !IsButtonChord(*event)) {
    for (const auto& control : controls_) {
      auto* button = dynamic_cast<PushButton*>(control.get());
      if (button != nullptr && (isReturn ? button->Default() : button->Cancel()) &&
          button->Widget()->isEnabled() && button->Widget()->isVisibleTo(this)) {
        button->Push();
        event->accept();
        return;
      }
    }
  }
  QMainWindow::keyPressEvent(event);
}

}  // namespace tk
