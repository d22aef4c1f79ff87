#include "toolkit/controls/control_base.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QTextDocument>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "toolkit/boundary.h"
#include "toolkit/controls/property_binding.h"
#include "toolkit/qt_values.h"
#include "toolkit/text_number.h"
#include "toolkit/window.h"

namespace tk {
namespace {

// Qt widget sizes are int; properties are 64-bit.
int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, -1000000, 1000000));
}

// The smallest size a fitted font goes down to.
constexpr double kMinimumFittedPoints = 7.0;

// Whether `a` lies further along FitFont's order than `b`: smaller, or as
// large and narrower.
bool FurtherAlong(const QFont& a, const QFont& b) {
  const auto stretch = [](const QFont& f) { return f.stretch() == 0 ? 100 : f.stretch(); };
  if (a.pointSizeF() != b.pointSizeF()) return a.pointSizeF() < b.pointSizeF();
  return stretch(a) < stretch(b);
}

// An option of a list: a radio button or a check box.
bool IsOption(const QWidget* widget) {
  return qobject_cast<const QAbstractButton*>(widget) != nullptr &&
         qobject_cast<const QPushButton*>(widget) == nullptr;
}

// The owner of a control's Qt connections, which also watches its widget for
// a font or style that came from elsewhere (the desktop's font setting
// changed while the program runs, reaching the widget through its window).
class ControlContext : public QObject {
 public:
  explicit ControlContext(std::function<void()> changed) : changed_(std::move(changed)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FontChange:
      case QEvent::ApplicationFontChange:
      case QEvent::StyleChange:
        changed_();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> changed_;
};

}  // namespace

Control::Control(const ControlClass& controlClass, QWidget* widget)
    : class_(controlClass),
      signalContext_(std::make_unique<ControlContext>([this] { FontSurroundingsChanged(); })),
      widget_(widget) {
  widget_->hide();
  widget_->setGeometry(0, 0, ClampToInt(width_), ClampToInt(height_));
  widget_->installEventFilter(signalContext_.get());
}

Control::~Control() {
  signalContext_.reset();  // no Qt signal reaches this object from here on
  delete widget_.data();
}

void Control::SetInitialParent(std::string container) {
  initialParent_ = std::move(container);
  if (window_ != nullptr) {
    ResolveContainer();
  }
}

void Control::AttachToWindow(tk::Window* window) {
  window_ = window;
  ResolveContainer();
}

void Control::ResolveContainer() {
  Control* container = nullptr;
  if (!initialParent_.empty()) {
    try {
      const size_t dollar = initialParent_.rfind('$');
      if (dollar != std::string::npos) {
        const std::string index = initialParent_.substr(dollar + 1);
        const bool numeric =
            !index.empty() && (std::isdigit(static_cast<unsigned char>(index[0])) ||
                               (index[0] == '-' && index.size() > 1));
        if (!numeric) {
          throw NilObjectError("bad element");
        }
        container =
            &window_->ControlByNameIndex(initialParent_.substr(0, dollar), std::stoll(index));
      } else {
        container = &window_->ControlByName(initialParent_);
      }
    } catch (const std::exception&) {
      throw NilObjectError("The container \"" + initialParent_ + "\" of control \"" + name_ +
                           "\" does not exist");
    }
    for (Control* c = container; c != nullptr; c = c->container_) {
      if (c == this) {
        throw Error("Control \"" + name_ + "\" cannot be placed inside itself");
      }
    }
  }
  container_ = container;
  Place();
}

QWidget* Control::HostWidget(int64_t& originLeft, int64_t& originTop) const {
  if (container_ == nullptr) {
    originLeft = 0;
    originTop = 0;
    return window_ != nullptr ? window_->Content() : nullptr;
  }
  if (QWidget* host = container_->ChildHost()) {
    originLeft = container_->left_;
    originTop = container_->top_;
    return host;
  }
  // A container that holds no widgets: stand beside it, in its own host.
  return container_->HostWidget(originLeft, originTop);
}

void Control::Place() {
  int64_t originLeft = 0;
  int64_t originTop = 0;
  QWidget* host = HostWidget(originLeft, originTop);
  if (host != nullptr && widget_->parentWidget() != host) {
    widget_->setParent(host);  // hides it and puts it on top of its siblings
  }
  UpdateGeometry();
  ApplyVisibility();
  ApplyFocusPolicy();
  FitText();
}

void Control::UpdateGeometry() {
  int64_t originLeft = 0;
  int64_t originTop = 0;
  HostWidget(originLeft, originTop);
  widget_->setGeometry(ClampToInt(left_ - originLeft), ClampToInt(top_ - originTop),
                       ClampToInt(std::max<int64_t>(width_, 0)),
                       ClampToInt(std::max<int64_t>(height_, 0)));
}

void Control::ApplyVisibility() {
  // A control shows only once it stands in a window; before that its widget
  // would be a window of its own.
  widget_->setVisible(visible_ && window_ != nullptr);
}

Qt::Alignment Control::HorizontalAlignment(int64_t alignment) {
  switch (alignment) {
    case kAlignCenter:
      return Qt::AlignHCenter;
    case kAlignRight:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

void Control::ApplyFocusPolicy() {
  if (!TakesFocus()) {
    widget_->setFocusPolicy(Qt::NoFocus);
  } else {
    widget_->setFocusPolicy(tabStop_ ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void Control::SetLeft(int64_t left) { MoveBy(left - left_, 0); }

void Control::SetTop(int64_t top) { MoveBy(0, top - top_); }

void Control::MoveBy(int64_t across, int64_t down) {
  if (across == 0 && down == 0) {
    UpdateGeometry();
    return;
  }
  std::vector<Control*> moved;
  Shift(across, down, moved);
  FitEach(moved);
}

void Control::Shift(int64_t across, int64_t down, std::vector<Control*>& moved) {
  left_ += across;
  top_ += down;
  UpdateGeometry();
  moved.push_back(this);
  // Controls inside this one move with it.
  if (window_ != nullptr) {
    for (Control* child : window_->Controls()) {
      if (child->container_ == this) {
        child->Shift(across, down, moved);
      }
    }
  }
}

void Control::SetWidth(int64_t width) {
  const bool changed = width != width_;
  width_ = width;
  UpdateGeometry();
  if (changed) FitText();
}

void Control::SetHeight(int64_t height) {
  const bool changed = height != height_;
  height_ = height;
  UpdateGeometry();
  if (changed) FitText();
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  widget_->setEnabled(enabled);
}

void Control::SetVisible(bool visible) {
  const bool changed = visible != visible_;
  visible_ = visible;
  ApplyVisibility();
  if (changed) FitText();
}

void Control::SetTooltip(std::string tooltip) {
  tooltip_ = std::move(tooltip);
  QString text = ToQt(tooltip_);
  // Qt guesses rich text from tags; a program's tooltip is always plain.
  if (Qt::mightBeRichText(text)) {
    text = "<html>" + text.toHtmlEscaped() + "</html>";
  }
  widget_->setToolTip(text);
}

void Control::SetTabIndex(int64_t tabIndex) { tabIndex_ = tabIndex; }

void Control::SetTabStop(bool tabStop) {
  tabStop_ = tabStop;
  ApplyFocusPolicy();
}

void Control::SetFontName(std::string name) {
  fontName_ = std::move(name);
  ApplyFont();
}

void Control::SetFontSize(float points) {
  fontSize_ = points;
  ApplyFont();
}

void Control::SetFontUnit(tk::FontUnit unit) {
  fontUnit_ = unit;
  ApplyFont();
}

void Control::SetBold(bool on) {
  bold_ = on;
  ApplyFont();
}

void Control::SetItalic(bool on) {
  italic_ = on;
  ApplyFont();
}

void Control::SetUnderline(bool on) {
  underline_ = on;
  ApplyFont();
}

void Control::SetTransparent(bool on) { transparent_ = on; }

void Control::ApplyFont() {
  SetFormFont();
  fontFitted_ = false;
  FitText();
}

bool Control::InheritsFont() const {
  const bool systemFont = fontName_.empty() || EqualsIgnoringCase(fontName_, "System");
  const bool defaultSize = !(fontSize_ > 0);  // also for NaN
  return systemFont && defaultSize && !bold_ && !italic_ && !underline_;
}

void Control::SetFormFont() {
  if (InheritsFont() && (container_ == nullptr || !container_->fontFitted_)) {
    // The platform's own control font: set no font at all. (QFont("System")
    // would pick a different, larger font.)
    SetWidgetFont(QFont());
    return;
  }
  // Inside a container whose title has a fitted font: the font the container
  // has from the form, not the fitted one, down to its last attribute.
  QFont font = FormFont();
  font.setResolveMask(QFont::AllPropertiesResolved);
  SetWidgetFont(font);
}

QFont Control::FormFont() const {
  if (InheritsFont()) {
    return container_ != nullptr ? container_->FormFont() : QApplication::font(widget_);
  }
  const bool systemFont = fontName_.empty() || EqualsIgnoringCase(fontName_, "System");
  const bool defaultSize = !(fontSize_ > 0);
  QFont font = QApplication::font(widget_);
  if (!systemFont) {
    font.setFamily(ToQt(fontName_));
  }
  if (!defaultSize) {
    // Font units other than points are treated as points.
    font.setPointSizeF(std::min<double>(fontSize_, 1000.0));
    // Small explicit sizes come from layouts made for a narrow control font;
    // a condensed face keeps such texts inside their fields.
    if (fontSize_ <= 9.0f) font.setStretch(QFont::Condensed);
  }
  font.setBold(bold_);
  font.setItalic(italic_);
  font.setUnderline(underline_);
  return font;
}

void Control::RefitContained() {
  if (window_ == nullptr || ChildHost() == nullptr) {
    return;
  }
  std::vector<Control*> inside;
  for (Control* control : window_->Controls()) {
    if (control->container_ == this) {
      control->SetFormFont();
      control->fontFitted_ = false;
      inside.push_back(control);
    }
  }
  FitEach(inside);
}

std::optional<TextPlace> Control::PlaceOfText(const QFont&) const { return std::nullopt; }

void Control::SetWidgetFont(const QFont& font) {
  settingFont_ = true;
  widget_->setFont(font);
  settingFont_ = false;
}

void Control::FontSurroundingsChanged() {
  if (settingFont_ || window_ == nullptr) {
    return;
  }
  // Once every widget has taken the new font (the window passes it on to its
  // widgets one after the other): one pass for them all.
  window_->QueueFitTexts();
}

std::optional<TextPlace> Control::RoomOfText(const QFont& font) const {
  std::optional<TextPlace> place = PlaceOfText(font);
  QWidget* host = widget_->parentWidget();
  if (!place || host == nullptr) {
    return place;
  }
  // In the host's coordinates: what the host shows of the control (inside a
  // group box, within its frame) ...
  QRect room = place->room.translated(widget_->pos()) & host->rect();
  if (const auto* group = qobject_cast<const QGroupBox*>(host)) {
    const QRect inside = group->contentsRect();
    room.setLeft(std::max(room.left(), inside.left()));
    room.setRight(std::min(room.right(), inside.right()));
  }
  // ... and short of the neighbours that stand across the text's line.
  if (window_ != nullptr) {
    const int line = room.center().y();
    for (const Control* other : window_->Controls()) {
      if (other == this || !other->visible_ || !other->HoldsRoom() ||
          other->widget_->parentWidget() != host) {
        continue;
      }
      const QRect taken = other->widget_->geometry();
      if (taken.top() > line || taken.bottom() < line || !taken.intersects(room)) {
        continue;
      }
      if (taken.center().x() > room.center().x()) {
        room.setRight(std::min(room.right(), taken.left() - 1));
      } else {
        room.setLeft(std::max(room.left(), taken.right() + 1));
      }
    }
  }
  place->room = room.translated(-widget_->pos());
  return place;
}

std::optional<QRectF> Control::ShownTextRect() const {
  const std::optional<TextPlace> place = RoomOfText(widget_->font());
  if (!place) {
    return std::nullopt;
  }
  return TextCover(widget_->font(), *place).translated(widget_->pos());
}

void Control::FitEach(const std::vector<Control*>& controls) {
  // The last made first: a container's title is fitted to the texts of the
  // controls inside it as they stand. The options of one group are fitted
  // together, once.
  std::vector<const QWidget*> groupsDone;
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    Control* control = *it;
    const QWidget* host = control->widget_->parentWidget();
    if (qobject_cast<const QGroupBox*>(host) != nullptr && IsOption(control->widget_)) {
      if (std::find(groupsDone.begin(), groupsDone.end(), host) != groupsDone.end()) continue;
      groupsDone.push_back(host);
    }
    control->FitText();
  }
}

void Control::FitText() {
  // A control outside a window is fitted as it is placed in one; in a window
  // being built, once the window holds all its controls.
  if (window_ == nullptr || window_->fitsHeld_) {
    return;
  }
  // The font changes made here need no further pass of the window.
  struct Fitting {
    explicit Fitting(tk::Window& window) : window(window) { ++window.fitting_; }
    ~Fitting() { --window.fitting_; }
    tk::Window& window;
  } fitting(*window_);
  const std::vector<Control*> group = GroupOptions();
  if (!group.empty()) {
    FitGroup(group);
    return;
  }
  const bool wasFitted = fontFitted_;
  const bool hasText = HasTextPlace();
  StartFromFormFont(hasText);
  if (hasText) ++fits_;
  if (visible_ && hasText) {
    const QFont start = widget_->font();
    const QFont font = FittedFont({this}, start);
    if (font != start) {
      SetWidgetFont(font);
      fontFitted_ = true;
    }
  }
  // Controls inside inherit the container's font unless told otherwise.
  if (wasFitted || fontFitted_) {
    RefitContained();
  }
}

void Control::StartFromFormFont(bool hasText) {
  // From the form's font as it stands now (the application's font, or the
  // container's, may have changed since); a font the window set itself (a
  // wrapping label fitted to its texts) stays.
  if (fontFitted_ || hasText || (container_ != nullptr && InheritsFont())) {
    SetFormFont();
    fontFitted_ = false;
  }
}

std::vector<Control*> Control::GroupOptions() const {
  std::vector<Control*> options;
  const QWidget* host = widget_->parentWidget();
  if (qobject_cast<const QGroupBox*>(host) == nullptr || !IsOption(widget_)) {
    return options;
  }
  for (Control* other : window_->Controls()) {
    if (other->widget_->parentWidget() == host && IsOption(other->widget_)) {
      options.push_back(other);
    }
  }
  return options;
}

void Control::FitGroup(const std::vector<Control*>& options) {
  // The font the option that needs the smallest takes, for every shown option
  // of the group: otherwise the longest caption of a list would stand in a
  // smaller face than the others. (An option holds no controls: nothing
  // inside it to refit.)
  std::vector<Control*> shown;
  for (Control* option : options) {
    option->StartFromFormFont(true);
    ++option->fits_;
    if (option->visible_) shown.push_back(option);
  }
  // Options of one group mostly share the form's font: fitted once for each
  // font they start from.
  std::vector<std::pair<QFont, QFont>> fitted;
  for (Control* option : shown) {
    const QFont start = option->widget_->font();
    auto it = std::find_if(fitted.begin(), fitted.end(),
                           [&start](const auto& pair) { return pair.first == start; });
    if (it == fitted.end()) {
      fitted.emplace_back(start, FittedFont(shown, start));
      it = std::prev(fitted.end());
    }
    if (it->second != start) {
      option->SetWidgetFont(it->second);
      option->fontFitted_ = true;
    }
  }
}

QFont Control::FittedFont(const std::vector<Control*>& members, const QFont& start) {
  QFont font = start;
  for (const Control* member : members) {
    const QFont fitted = FitFont(
        start,
        [member](const QFont& tried) {
          const std::optional<TextPlace> place = member->RoomOfText(tried);
          return place && TextFits(tried, *place);
        },
        kMinimumFittedPoints);
    if (FurtherAlong(fitted, font)) font = fitted;
  }
  return font;
}

void Control::SetMouseCursor(Cursor cursor) {
  cursor_ = cursor;
  switch (cursor) {
    case Cursor::Standard:
      widget_->unsetCursor();
      break;
    case Cursor::Busy:
      widget_->setCursor(Qt::WaitCursor);
      break;
    case Cursor::IBeam:
      widget_->setCursor(Qt::IBeamCursor);
      break;
    case Cursor::Pointing:
      widget_->setCursor(Qt::PointingHandCursor);
      break;
    case Cursor::Cross:
      widget_->setCursor(Qt::CrossCursor);
      break;
  }
}

void Control::Refresh(bool immediately) {
  if (immediately) {
    widget_->repaint();
  } else {
    widget_->update();
  }
}

void Control::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

bool Control::HasEvent(Event event) const { return event == Event::Open; }

void Control::AddHandler(Event event, std::string handlerName, Handler handler) {
  if (!HasEvent(event) || event == Event::MouseDown) {
    throw Error(ClassName() + " \"" + name_ + "\" has no such event for handler " + handlerName);
  }
  handlers_.push_back(HandlerEntry{event, std::move(handlerName), std::move(handler)});
}

std::vector<std::pair<Event, std::string>> Control::AttachedHandlers() const {
  std::vector<std::pair<Event, std::string>> result;
  for (const HandlerEntry& entry : handlers_) {
    result.emplace_back(entry.event, entry.name);
  }
  return result;
}

bool Control::HasHandlers(Event event) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [event](const HandlerEntry& entry) {
    return entry.event == event && entry.handler;
  });
}

void Control::RaiseEvent(Event event) {
  // A handler may attach further handlers; run those attached when the event came.
  std::vector<HandlerEntry> toRun;
  for (const HandlerEntry& entry : handlers_) {
    if (entry.event == event && entry.handler) {
      toRun.push_back(entry);
    }
  }
  for (const HandlerEntry& entry : toRun) {
    const Cursor before = cursor_;
    if (!RunHandler(entry.name, [&] { entry.handler(*this); })) {
      // A handler that failed half-way must not leave its busy cursor behind.
      if (cursor_ != before) {
        SetMouseCursor(before);
      }
    }
  }
}

// --- property stream ----------------------------------------------------------

std::string Control::ClassName() const { return std::string(class_.name); }

const PropertyBinding* ControlClass::Find(std::string_view propertyName) const {
  for (const PropertyBinding& binding : properties) {
    if (EqualsIgnoringCase(binding.name, propertyName)) {
      return &binding;
    }
  }
  return nullptr;
}

PropertyValue PropertyBinding::DefaultValue() const {
  return std::visit(
      [](const auto& value) -> PropertyValue {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string_view>) {
          return std::string(value);
        } else {
          return value;
        }
      },
      streamDefault);
}

std::optional<PropertyType> Control::PropertyTypeOf(std::string_view name) const {
  if (const PropertyBinding* binding = class_.Find(name)) {
    return binding->Type();
  }
  return std::nullopt;
}

void Control::SetProperty(std::string_view name, const PropertyValue& value) {
  const PropertyBinding* binding = class_.Find(name);
  if (binding == nullptr) {
    throw UnsupportedFormatError(ClassName() + " has no property \"" + std::string(name) + "\"");
  }
  if (binding->Type() != TypeOf(value)) {
    throw UnsupportedFormatError("Property \"" + std::string(binding->name) +
                                 "\" has a value of another type");
  }
  if (binding->set != nullptr) {
    binding->set(*this, value);
  } else {
    keptProperties_.insert_or_assign(std::string(binding->name), value);
  }
}

PropertyValue Control::Property(std::string_view name) const {
  const PropertyBinding* binding = class_.Find(name);
  if (binding == nullptr) {
    throw UnsupportedFormatError(ClassName() + " has no property \"" + std::string(name) + "\"");
  }
  if (binding->get != nullptr) {
    return binding->get(*this);
  }
  if (auto it = keptProperties_.find(binding->name); it != keptProperties_.end()) {
    return it->second;
  }
  return ZeroValue(binding->Type());  // never assigned
}

}  // namespace tk
