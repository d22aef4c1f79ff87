/*
 * Wraps Qt widgets as the toolkit's controls. Each Control owns one widget and a QObject used as
 * the context of its Qt signal connections. It keeps its own copy of geometry, font and
 * visibility, and puts its widget into the host widget of its window or container once
 * AttachToWindow has run. Properties are set and read by name: the name is matched against the
 * class's stream names regardless of case, the value's type is checked, and the value goes to the
 * subclass's own setter, then the common setter, or else into a store. Qt signals call RaiseEvent,
 * which runs the attached handlers one by one through RunHandler.
 */
#include "toolkit/control.h"

#include "toolkit/boundary.h"
#include "toolkit/property_rows.h"
#include "toolkit/text_number.h"
#include "toolkit/window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace tk {
namespace {

// True only while Canvas::RaiseMouseDown runs the handlers for a right-button press; a scope
// object in that method sets it and puts back the value it had before, so nested presses restore
// the outer value.
bool g_contextualClick = false;

// The length is passed explicitly because a string_view need not end in a NUL; the bytes are read
// as UTF-8.
QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) { return text.toStdString(); }

// Transparency is the inverse of Qt's alpha. For example, transparency 0 gives alpha 255 (opaque),
// and transparency 55 gives alpha 200.
QColor ToQColor(Color color) {
  return QColor(color.Red(), color.Green(), color.Blue(), 255 - color.Transparency());
}

// Qt widget sizes are int; properties are 64-bit.
int ClampToInt(int64_t value) {
  // Values outside ±1,000,000 are pinned to that range before the cast, so 5,000,000,000 becomes
  // 1,000,000 instead of wrapping.
  return static_cast<int>(std::clamp<int64_t>(value, -1000000, 1000000));
}

// Any value other than center and right, kAlignDefault and unknown numbers included, aligns left.
Qt::Alignment HorizontalAlignment(int64_t alignment) {
  switch (alignment) {
    case kAlignCenter:
      return Qt::AlignHCenter;
    case kAlignRight:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

// The returned reference points into `value`, so it is valid only while that variant lives. A
// value of the wrong alternative throws UnsupportedFormatError naming the property.
template <class T>
const T& Expect(std::string_view name, const PropertyValue& value) {
  if (const T* typed = std::get_if<T>(&value)) {
    return *typed;
  }
  throw UnsupportedFormatError("Property \"" + std::string(name) + "\" has a value of another type");
}

// The rows of a list text: CR LF, LF or CR end a row. A final line end adds no
// empty row; an empty text has no rows.
std::vector<std::string> SplitRows(std::string_view text) {
  // Examples: "a\r\nb\n" gives "a","b"; "a\n\nb" gives "a","","b"; "a\n\n" gives "a","" because
  // only the final line end is dropped.
  std::vector<std::string> rows;
  if (text.empty()) {
    return rows;
  }
  std::string row;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // A CR directly followed by LF counts as one line end: the LF is skipped so that no empty
      // row appears between them.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      rows.push_back(row);
      row.clear();
    } else {
      row += text[i];
    }
  }
  // The text after the last line end becomes a row. When the text ends in a line end, the row
  // collected there is empty and is not added.
  if (!row.empty() || (text.back() != '\n' && text.back() != '\r')) {
    rows.push_back(row);
  }
  return rows;
}

// --- widgets with drawing or mouse behaviour of their own -------------------

class CanvasWidget : public QWidget {
 public:
  // Paints the owning Canvas's backdrop and passes mouse presses to it.
  explicit CanvasWidget(Canvas* canvas) : canvas_(canvas) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // With no backdrop the widget paints nothing of its own, so what lies beneath it shows.
    if (const PictureRef& picture = canvas_->Backdrop()) {
      QPainter painter(this);
      painter.drawImage(QPoint(0, 0), picture->Image());
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Qt gives the press position in widget coordinates as floating point; toPoint rounds it to
    // whole pixels.
    const QPoint at = event->position().toPoint();
    // A right-button press counts as a contextual click; every other button is plain. The press is
    // always accepted, whatever the handlers return, so it does not travel on to the parent
    // widget.
    canvas_->RaiseMouseDown(at.x(), at.y(), event->button() == Qt::RightButton);
    event->accept();
  }

 private:
  Canvas* canvas_;
};

class LineWidget : public QWidget {
 public:
  explicit LineWidget(Line* line) : line_(line) {
    // The widget covers the line's whole bounding box, so it lets every click through to whatever
    // lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QPen pen(ToQColor(line_->LineColor()));
    // A negative thickness is drawn as width 0, which Qt draws as a one-pixel cosmetic pen.
    pen.setWidthF(std::max(line_->Thickness(), 0.0));
    // Flat caps end the stroke exactly at the endpoints instead of extending it by half the pen
    // width.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // The points are window coordinates; the widget starts at Left, Top.
    const QPointF origin(static_cast<double>(line_->Left()), static_cast<double>(line_->Top()));
    // Subtracting the widget's corner turns window coordinates into widget coordinates. For
    // example, X1 = 10 with Left = 5 is drawn at x = 5.
    painter.drawLine(QPointF(line_->X1(), line_->Y1()) - origin,
                     QPointF(line_->X2(), line_->Y2()) - origin);
  }

 private:
  Line* line_;
};

// The properties a control of the class answers to: the entries of the
// class's property stream, spelled as the stream spells them.
std::vector<std::string_view> StreamNames(std::string_view className) {
  // The names keep the stream's spelling; CanonicalName hands that spelling back, and all the name
  // comparisons in the setters and getters rely on it.
  std::vector<std::string_view> names;
  for (const PropertyEntry& entry : ControlClassEntries(className)) {
    names.push_back(entry.name);
  }
  return names;
}

// A combo box's streams carry no InitialParent; it is accepted all the same
// so that one can be placed in a container from code or from a stream.
std::vector<std::string_view> ComboBoxNames() {
  // The added name makes SetProperty accept "InitialParent" for a combo box, and SetCommonProperty
  // then handles it as it does for every other control.
  std::vector<std::string_view> names = StreamNames("ComboBox");
  names.push_back("InitialParent");
  return names;
}

}  // namespace

// Lets a mouse-down handler tell a right-button press from a left one; it is false outside those
// handlers.
bool IsContextualClick() { return g_contextualClick; }

// --- Control -------------------------------------------------------------------

Control::Control(std::string className, QWidget* widget, std::vector<std::string_view> propertyNames)
    : className_(std::move(className)),
      signalContext_(std::make_unique<QObject>()),
      widget_(widget),
      propertyNames_(std::move(propertyNames)) {
  // The widget starts hidden, because a shown widget without a parent would appear as a window of
  // its own. Place shows it once it stands in a window.
  widget_->hide();
  widget_->setGeometry(0, 0, ClampToInt(width_), ClampToInt(height_));
}

Control::~Control() {
  // The connections and the FocusWatcher belong to the signal context, so ending it first
  // disconnects every lambda that captures `this` before the widget goes away.
  signalContext_.reset();  // no Qt signal reaches this object from here on
  // The control deletes its widget itself, even after the widget has been given a host parent.
  delete widget_.data();
}

// Without a window the name is only recorded; AttachToWindow resolves it later.
void Control::SetInitialParent(std::string container) {
  initialParent_ = std::move(container);
  if (window_ != nullptr) {
    ResolveContainer();
  }
}

// Resolving the container also calls Place, which parents, positions and shows the widget, so a
// control becomes visible only from here on.
void Control::AttachToWindow(tk::Window* window) {
  window_ = window;
  ResolveContainer();
}

// An empty InitialParent puts the control straight into the window's content. "Name$Index" picks
// one element of a control array: "Group$2" looks up Group with index 2. Whatever fails, the error
// is a NilObjectError that names both the container and this control.
void Control::ResolveContainer() {
  Control* container = nullptr;
  if (!initialParent_.empty()) {
    try {
      const size_t dollar = initialParent_.rfind('$');
      if (dollar != std::string::npos) {
        const std::string index = initialParent_.substr(dollar + 1);
        // The part after the last '$' must start with a digit, or be '-' followed by more
        // characters. "-" alone is refused at once; "-x" passes this test, but std::stoll then
        // throws and the catch below reports it.
        const bool numeric = !index.empty() && (std::isdigit(static_cast<unsigned char>(index[0])) ||
                                                (index[0] == '-' && index.size() > 1));
        if (!numeric) {
          throw NilObjectError("bad element");
        }
        container = &window_->ControlByNameIndex(initialParent_.substr(0, dollar), std::stoll(index));
      } else {
        container = &window_->ControlByName(initialParent_);
      }
    } catch (const std::exception&) {
      throw NilObjectError("The container \"" + initialParent_ + "\" of control \"" + name_ +
                           "\" does not exist");
    }
    // The walk follows the new container's existing container links. It refuses a placement in
    // which this control would end up containing itself, for example A inside B when B is already
    // inside A.
    for (Control* c = container; c != nullptr; c = c->container_) {
      if (c == this) {
        throw Error("Control \"" + name_ + "\" cannot be placed inside itself");
      }
    }
  }
  // This runs only after all the checks pass, so a failed resolution leaves the earlier container
  // in place.
  container_ = container;
  Place();
}

// Returns the widget to parent into and sets the window coordinates of that widget's corner.
// Positions are stored in window coordinates and converted against this corner. For example, a
// container at (100, 50) holding a child at Left 120 places the child at x 20 inside the
// container's host. The result is nullptr when the control stands in no window.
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
  // The widget is reparented only when its host changes. Qt hides a widget on setParent, which is
  // why visibility is applied again below.
  if (host != nullptr && widget_->parentWidget() != host) {
    widget_->setParent(host);  // hides it and puts it on top of its siblings
  }
  // Geometry comes first because the host, and with it the origin, may just have changed;
  // visibility and focus policy are then applied to the placed widget.
  UpdateGeometry();
  ApplyVisibility();
  ApplyFocusPolicy();
}

// left_ and top_ are window coordinates; the host's origin is subtracted from them. A negative
// width or height is shown as 0.
void Control::UpdateGeometry() {
  int64_t originLeft = 0;
  int64_t originTop = 0;
  HostWidget(originLeft, originTop);
  widget_->setGeometry(ClampToInt(left_ - originLeft), ClampToInt(top_ - originTop),
                       ClampToInt(std::max<int64_t>(width_, 0)), ClampToInt(std::max<int64_t>(height_, 0)));
}

void Control::ApplyVisibility() {
  // A control shows only once it stands in a window; before that its widget
  // would be a window of its own.
  widget_->setVisible(visible_ && window_ != nullptr);
}

// TabStop off still lets a click give the widget focus; only a control that takes no focus at all
// gets Qt::NoFocus.
void Control::ApplyFocusPolicy() {
  if (!TakesFocus()) {
    widget_->setFocusPolicy(Qt::NoFocus);
  } else {
    widget_->setFocusPolicy(tabStop_ ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

// Children move by the same amount as their container, and each child's own SetLeft moves its
// children in turn. For example, a container moved from 100 to 110 takes a child at 120 to 130.
// Before the control is in a window, its children do not follow.
void Control::SetLeft(int64_t left) {
  const int64_t delta = left - left_;
  left_ = left;
  UpdateGeometry();
  // Controls inside this one move with it.
  if (window_ != nullptr && delta != 0) {
    for (Control* child : window_->Controls()) {
      if (child->container_ == this) {
        child->SetLeft(child->left_ + delta);
      }
    }
  }
}

// Vertical counterpart of SetLeft: every control inside this one, and their children in turn,
// moves by the same delta.
void Control::SetTop(int64_t top) {
  const int64_t delta = top - top_;
  top_ = top;
  UpdateGeometry();
  if (window_ != nullptr && delta != 0) {
    for (Control* child : window_->Controls()) {
      if (child->container_ == this) {
        child->SetTop(child->top_ + delta);
      }
    }
  }
}

void Control::SetWidth(int64_t width) {
  width_ = width;
  UpdateGeometry();
}

void Control::SetHeight(int64_t height) {
  height_ = height;
  UpdateGeometry();
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  widget_->setEnabled(enabled);
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  ApplyVisibility();
}

void Control::SetTooltip(std::string tooltip) {
  tooltip_ = std::move(tooltip);
  QString text = ToQt(tooltip_);
  // Qt guesses rich text from tags; a program's tooltip is always plain.
  if (Qt::mightBeRichText(text)) {
    // The text is escaped and wrapped, so a tooltip that contains tags shows those tags as plain
    // text.
    text = "<html>" + text.toHtmlEscaped() + "</html>";
  }
  widget_->setToolTip(text);
}

// The value is only recorded; it changes nothing on the widget here.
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

// The value is only recorded, so that the property can be read back.
void Control::SetTransparent(bool on) { transparent_ = on; }

// An empty name or "System" in any case means the platform's font family. A size of 0 or less, or
// NaN, means the platform's size.
void Control::ApplyFont() {
  const bool systemFont = fontName_.empty() || EqualsIgnoringCase(fontName_, "System");
  const bool defaultSize = !(fontSize_ > 0);  // also for NaN
  if (systemFont && defaultSize && !bold_ && !italic_ && !underline_) {
    // The platform's own control font: set no font at all. (QFont("System")
    // would pick a different, larger font.)
    widget_->setFont(QFont());
    return;
  }
  // Starting from the application font for this widget's class keeps every attribute not set below
  // as the platform has it.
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
  // Bold, italic and underline are set even when false, so turning one off takes effect.
  font.setBold(bold_);
  font.setItalic(italic_);
  font.setUnderline(underline_);
  widget_->setFont(font);
}

// Standard unsets the cursor, so the widget shows whatever cursor its parent has.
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

// repaint paints at once, before returning; update only schedules a paint for the event loop.
void Control::Refresh(bool immediately) {
  if (immediately) {
    widget_->repaint();
  } else {
    widget_->update();
  }
}

void Control::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

// The base class knows only Open; each subclass adds its own events and then asks this method.
bool Control::HasEvent(Event event) const { return event == Event::Open; }

void Control::AddHandler(Event event, std::string handlerName, Handler handler) {
  // MouseDown is refused here even on a Canvas, because its handlers take a position and return a
  // result; they are added through Canvas::AddMouseDownHandler. Duplicate names are allowed, and
  // each duplicate runs.
  if (!HasEvent(event) || event == Event::MouseDown) {
    throw Error(ClassName() + " \"" + name_ + "\" has no such event for handler " + handlerName);
  }
  handlers_.push_back(HandlerEntry{event, std::move(handlerName), std::move(handler)});
}

// Lists the handlers in the order they were attached. A Canvas's mouse-down handlers appear here
// too, listed under MouseDown.
std::vector<std::pair<Event, std::string>> Control::AttachedHandlers() const {
  std::vector<std::pair<Event, std::string>> result;
  for (const HandlerEntry& entry : handlers_) {
    result.emplace_back(entry.event, entry.name);
  }
  return result;
}

// Entries with an empty handler do not count, so a Canvas with only mouse-down handlers reports
// false for MouseDown.
bool Control::HasHandlers(Event event) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [event](const HandlerEntry& entry) {
    return entry.event == event && entry.handler;
  });
}

void Control::RaiseEvent(Event event) {
  // A handler may attach further handlers; run those attached when the event came.
  std::vector<HandlerEntry> toRun;
  // Matching entries are copied, handler included, so growing handlers_ during a run cannot
  // invalidate what is being run.
  for (const HandlerEntry& entry : handlers_) {
    if (entry.event == event && entry.handler) {
      toRun.push_back(entry);
    }
  }
  for (const HandlerEntry& entry : toRun) {
    // Every handler runs, even after an earlier one failed. The cursor is put back only after a
    // failure; a handler that succeeds may keep the cursor it set.
    const Cursor before = cursor_;
    if (!RunHandler(entry.name, [&] { entry.handler(*this); })) {
      // A handler that failed half-way must not leave its busy cursor behind.
      if (cursor_ != before) {
        SetMouseCursor(before);
      }
    }
  }
}

// The search is linear and ignores case, and it returns the declared spelling: "left" gives "Left"
// when the class declares Left.
std::optional<std::string_view> Control::CanonicalName(std::string_view name) const {
  for (std::string_view declared : propertyNames_) {
    if (EqualsIgnoringCase(declared, name)) {
      return declared;
    }
  }
  return std::nullopt;
}

// Returns nullopt for a name the class does not answer to.
std::optional<PropertyType> Control::PropertyTypeOf(std::string_view name) const {
  if (!CanonicalName(name)) {
    return std::nullopt;
  }
  return DeclaredType(name);
}

// For example, "left" with an int64_t of 5 becomes "Left", passes the type check, is refused by
// the subclass's own setter and is handled by SetLeft in SetCommonProperty.
void Control::SetProperty(std::string_view name, const PropertyValue& value) {
  const std::optional<std::string_view> found = CanonicalName(name);
  if (!found) {
    throw UnsupportedFormatError(ClassName() + " has no property \"" + std::string(name) + "\"");
  }
  const std::string canonical(*found);
  // Types must match exactly: an Integer value is refused for a Double property, with no
  // conversion.
  if (DeclaredType(canonical) != TypeOf(value)) {
    throw UnsupportedFormatError("Property \"" + canonical + "\" has a value of another type");
  }
  if (SetOwnProperty(canonical, value) || SetCommonProperty(canonical, value)) {
    return;
  }
  // Properties that are declared but handled by no setter are kept here, so that Property returns
  // them; a later value replaces an earlier one.
  storedProperties_.insert_or_assign(canonical, value);
}

// Looks the value up in the same order as SetProperty: the subclass's own values, the common
// values, then the store.
PropertyValue Control::Property(std::string_view name) const {
  const std::optional<std::string_view> found = CanonicalName(name);
  if (!found) {
    throw UnsupportedFormatError(ClassName() + " has no property \"" + std::string(name) + "\"");
  }
  const std::string canonical(*found);
  if (std::optional<PropertyValue> own = OwnProperty(canonical)) {
    return *own;
  }
  if (std::optional<PropertyValue> common = CommonProperty(canonical)) {
    return *common;
  }
  if (auto it = storedProperties_.find(canonical); it != storedProperties_.end()) {
    return it->second;
  }
  // Never assigned: the zero value of its type.
  switch (*DeclaredType(canonical)) {
    case PropertyType::Boolean:
      return false;
    case PropertyType::Integer:
      return int64_t{0};
    case PropertyType::Double:
      return 0.0;
    case PropertyType::Single:
      return 0.0f;
    case PropertyType::FontUnit:
      return tk::FontUnit{};
    case PropertyType::Color:
      return tk::Color{};
    case PropertyType::String:
      return std::string();
  }
  // Reached only when DeclaredType returns a value outside the listed enumerators.
  return std::string();
}

// The base class has no properties of its own; subclasses override this to claim theirs before the
// common ones.
bool Control::SetOwnProperty(std::string_view, const PropertyValue&) { return false; }

std::optional<PropertyValue> Control::OwnProperty(std::string_view) const { return std::nullopt; }

// `name` is already the canonical spelling, so plain comparisons are enough. The return value
// tells SetProperty whether to store the value instead.
bool Control::SetCommonProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Name") {
    SetName(Expect<std::string>(name, value));
  } else if (name == "Index") {
    SetIndex(Expect<int64_t>(name, value));
  } else if (name == "InitialParent") {
    SetInitialParent(Expect<std::string>(name, value));
  } else if (name == "Left") {
    SetLeft(Expect<int64_t>(name, value));
  } else if (name == "Top") {
    SetTop(Expect<int64_t>(name, value));
  } else if (name == "Width") {
    SetWidth(Expect<int64_t>(name, value));
  } else if (name == "Height") {
    SetHeight(Expect<int64_t>(name, value));
  } else if (name == "Enabled") {
    SetEnabled(Expect<bool>(name, value));
  } else if (name == "Visible") {
    SetVisible(Expect<bool>(name, value));
  } else if (name == "Tooltip") {
    SetTooltip(Expect<std::string>(name, value));
  } else if (name == "TabIndex") {
    SetTabIndex(Expect<int64_t>(name, value));
  } else if (name == "TabStop") {
    SetTabStop(Expect<bool>(name, value));
  } else if (name == "FontName") {
    SetFontName(Expect<std::string>(name, value));
  } else if (name == "FontSize") {
    SetFontSize(Expect<float>(name, value));
  } else if (name == "FontUnit") {
    SetFontUnit(Expect<tk::FontUnit>(name, value));
  } else if (name == "Bold") {
    SetBold(Expect<bool>(name, value));
  } else if (name == "Italic") {
    SetItalic(Expect<bool>(name, value));
  } else if (name == "Underline") {
    SetUnderline(Expect<bool>(name, value));
  } else if (name == "Transparent") {
    SetTransparent(Expect<bool>(name, value));
  } else {
    return false;
  }
  return true;
}

// Returns the recorded values, not values read back from the widget.
std::optional<PropertyValue> Control::CommonProperty(std::string_view name) const {
  if (name == "Name") return name_;
  if (name == "Index") return index_;
  if (name == "InitialParent") return initialParent_;
  if (name == "Left") return left_;
  if (name == "Top") return top_;
  if (name == "Width") return width_;
  if (name == "Height") return height_;
  if (name == "Enabled") return enabled_;
  if (name == "Visible") return visible_;
  if (name == "Tooltip") return tooltip_;
  if (name == "TabIndex") return tabIndex_;
  if (name == "TabStop") return tabStop_;
  if (name == "FontName") return fontName_;
  if (name == "FontSize") return fontSize_;
  if (name == "FontUnit") return fontUnit_;
  if (name == "Bold") return bold_;
  if (name == "Italic") return italic_;
  if (name == "Underline") return underline_;
  if (name == "Transparent") return transparent_;
  return std::nullopt;
}

// --- Label -----------------------------------------------------------------------

Label::Label() : Control("Label", new QLabel, StreamNames("Label")) {
  // Plain text makes a label show text that looks like HTML exactly as it is written.
  QtLabel()->setTextFormat(Qt::PlainText);
  SetTextAlignment(kAlignDefault);
  SetSelectable(false);
}

QLabel* Label::QtLabel() const { return static_cast<QLabel*>(Widget()); }

// QLabel breaks lines only at LF, so CR LF and lone CR are turned into LF. CR LF must be replaced
// first, or it would become two line breaks.
void Label::SetText(std::string text) {
  text_ = std::move(text);
  QString shown = ToQt(text_);
  shown.replace("\r\n", "\n");
  shown.replace('\r', '\n');
  QtLabel()->setText(shown);
}

void Label::SetTextColor(tk::Color color) {
  textColor_ = color;
  QPalette palette = QtLabel()->palette();
  // Only the Active and Inactive groups are set, so a disabled label keeps the platform's disabled
  // text colour.
  palette.setColor(QPalette::Active, QPalette::WindowText, ToQColor(color));
  palette.setColor(QPalette::Inactive, QPalette::WindowText, ToQColor(color));
  QtLabel()->setPalette(palette);
}

void Label::SetTextAlignment(int64_t alignment) {
  alignment_ = alignment;
  // Multiline text starts at the top; a single line is centred vertically.
  QtLabel()->setAlignment(HorizontalAlignment(alignment) |
                          (multiLine_ ? Qt::AlignTop : Qt::AlignVCenter));
}

void Label::SetMultiLine(bool on) {
  multiLine_ = on;
  QtLabel()->setWordWrap(on);
  // Alignment is applied again because its vertical part depends on multiLine_.
  SetTextAlignment(alignment_);
}

void Label::SetSelectable(bool on) {
  selectable_ = on;
  QtLabel()->setTextInteractionFlags(on ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

bool Label::SetOwnProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Text") {
    SetText(Expect<std::string>(name, value));
  } else if (name == "TextColor") {
    SetTextColor(Expect<tk::Color>(name, value));
  } else if (name == "TextAlignment") {
    SetTextAlignment(Expect<int64_t>(name, value));
  } else if (name == "Multiline") {
    SetMultiLine(Expect<bool>(name, value));
  } else if (name == "Selectable") {
    SetSelectable(Expect<bool>(name, value));
  } else {
    return false;
  }
  return true;
}

std::optional<PropertyValue> Label::OwnProperty(std::string_view name) const {
  if (name == "Text") return text_;
  if (name == "TextColor") return textColor_;
  if (name == "TextAlignment") return alignment_;
  if (name == "Multiline") return multiLine_;
  if (name == "Selectable") return selectable_;
  return std::nullopt;
}

// --- Line --------------------------------------------------------------------------

Line::Line() : Control("Line", new LineWidget(this), StreamNames("Line")) {
  // The bounding box is derived from the default points at once, replacing the default size that
  // Control's constructor gave the widget.
  UpdateGeometry();
}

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
  Refresh();
}

void Line::SetThickness(double thickness) {
  thickness_ = thickness;
  UpdateGeometry();
}

// Here Left, Top, Width and Height are derived from the points. For example, (10, 20) to (50, 20)
// with thickness 2 gives pad = ceil(1) + 1 = 2, a box from (8, 18) to (52, 22), Left 8, Top 18,
// Width 45 and Height 5.
void Line::UpdateGeometry() {
  // The widget covers the line's bounding box, widened by the pen on every
  // side; Left and Top are that box's corner in window coordinates.
  auto safe = [](double v) { return std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : 0.0; };
  // NaN and infinite values count as 0, and coordinates are kept within ±1e6; the thickness used
  // for the pad is limited to 0 to 1000.
  const double pad = std::ceil(std::clamp(safe(thickness_), 0.0, 1000.0) / 2.0) + 1.0;
  const double minX = std::min(safe(x1_), safe(x2_)) - pad;
  const double minY = std::min(safe(y1_), safe(y2_)) - pad;
  const double maxX = std::max(safe(x1_), safe(x2_)) + pad;
  const double maxY = std::max(safe(y1_), safe(y2_)) + pad;
  left_ = static_cast<int64_t>(std::floor(minX));
  top_ = static_cast<int64_t>(std::floor(minY));
  width_ = static_cast<int64_t>(std::ceil(maxX)) - left_ + 1;
  height_ = static_cast<int64_t>(std::ceil(maxY)) - top_ + 1;
  Control::UpdateGeometry();
  // The line is repainted even when its box is unchanged, because the drawing depends on the
  // points themselves.
  Refresh();
}

bool Line::SetOwnProperty(std::string_view name, const PropertyValue& value) {
  if (name == "X1") {
    SetX1(Expect<double>(name, value));
  } else if (name == "Y1") {
    SetY1(Expect<double>(name, value));
  } else if (name == "X2") {
    SetX2(Expect<double>(name, value));
  } else if (name == "Y2") {
    SetY2(Expect<double>(name, value));
  } else if (name == "LineColor") {
    SetLineColor(Expect<tk::Color>(name, value));
  } else if (name == "Thickness") {
    SetThickness(Expect<double>(name, value));
  } else {
    return false;
  }
  return true;
}

std::optional<PropertyValue> Line::OwnProperty(std::string_view name) const {
  if (name == "X1") return x1_;
  if (name == "Y1") return y1_;
  if (name == "X2") return x2_;
  if (name == "Y2") return y2_;
  if (name == "LineColor") return color_;
  if (name == "Thickness") return thickness_;
  return std::nullopt;
}

// --- TextField ---------------------------------------------------------------------

namespace {

// Calls `changed` when the widget gains or loses the keyboard focus. Owned by
// the control's signal context, so it ends (and Qt drops the filter) before
// the control's widget is destroyed.
class FocusWatcher : public QObject {
 public:
  // The filter is installed on the watched widget; the QObject parent `owner` decides when the
  // watcher is destroyed.
  FocusWatcher(QWidget* widget, QObject* owner, std::function<void()> changed)
      : QObject(owner), changed_(std::move(changed)) {
    widget->installEventFilter(this);
  }

 protected:
  // Returning false lets every event, the focus events included, reach the widget as usual.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      changed_();
    }
    return false;
  }

 private:
  std::function<void()> changed_;
};

}  // namespace

TextField::TextField() : Control("TextField", new QLineEdit, StreamNames("TextField")) {
  // Qt emits textChanged for changes made by code as well as by typing, so SetText raises
  // TextChange too.
  QObject::connect(QtLineEdit(), &QLineEdit::textChanged, SignalContext(),
                   [this] { RaiseEvent(Event::TextChange); });
  // The watcher is owned by the signal context, which deletes it, so no pointer to it is kept
  // here.
  new FocusWatcher(QtLineEdit(), SignalContext(), [this] { ApplyPalette(); });
  SetTextAlignment(kAlignDefault);
  // The colours are applied once for the unfocused state; the watcher applies them again on every
  // change of focus.
  ApplyPalette();
}

bool TextField::HasEvent(Event event) const {
  return event == Event::TextChange || Control::HasEvent(event);
}

QLineEdit* TextField::QtLineEdit() const { return static_cast<QLineEdit*>(Widget()); }

std::string TextField::Text() const { return FromQt(QtLineEdit()->text()); }

void TextField::SetText(std::string_view text) { QtLineEdit()->setText(ToQt(text)); }

// Only the Active and Inactive groups are set, so a disabled field keeps the platform's disabled
// colours.
void TextField::ApplyPalette() {
  QLineEdit* edit = QtLineEdit();
  QPalette palette = edit->palette();
  const QPalette standard = QApplication::palette(edit);
  const bool focused = edit->hasFocus();
  const QColor text = ToQColor(textColor_);
  const QColor background = ToQColor(backgroundColor_);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::Base, background);
    // A field shows its selection only while it has the focus, as the
    // platform's edit fields do: a selection that a handler makes in another
    // field is kept, unseen, until the user tabs into it.
    palette.setColor(group, QPalette::Highlight,
                     focused ? standard.color(group, QPalette::Highlight) : background);
    palette.setColor(group, QPalette::HighlightedText,
                     focused ? standard.color(group, QPalette::HighlightedText) : text);
  }
  edit->setPalette(palette);
}

void TextField::SetTextColor(tk::Color color) {
  textColor_ = color;
  ApplyPalette();
}

void TextField::SetBackgroundColor(tk::Color color) {
  backgroundColor_ = color;
  ApplyPalette();
}

bool TextField::HasBorder() const { return QtLineEdit()->hasFrame(); }
void TextField::SetHasBorder(bool on) { QtLineEdit()->setFrame(on); }
bool TextField::ReadOnly() const { return QtLineEdit()->isReadOnly(); }
void TextField::SetReadOnly(bool on) { QtLineEdit()->setReadOnly(on); }
std::string TextField::Hint() const { return FromQt(QtLineEdit()->placeholderText()); }
void TextField::SetHint(std::string_view hint) { QtLineEdit()->setPlaceholderText(ToQt(hint)); }

void TextField::SetMaximumCharactersAllowed(int64_t count) {
  maxChars_ = count;
  // Qt drops all text at a maximum of 0, and its own default is 32767.
  constexpr int64_t kQtDefault = 32767;
  // maxChars_ keeps the value as given, while the widget receives a limited one. For example, 0 or
  // -5 gives 32767, 100 gives 100, and 40000 gives 32767.
  QtLineEdit()->setMaxLength(static_cast<int>(count <= 0 ? kQtDefault : std::min(count, kQtDefault)));
}

void TextField::SetTextAlignment(int64_t alignment) {
  alignment_ = alignment;
  QtLineEdit()->setAlignment(HorizontalAlignment(alignment) | Qt::AlignVCenter);
}

bool TextField::Password() const { return QtLineEdit()->echoMode() == QLineEdit::Password; }

void TextField::SetPassword(bool on) {
  QtLineEdit()->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::SetAllowFocusRing(bool on) {
  focusRing_ = on;
  QtLineEdit()->setAttribute(Qt::WA_MacShowFocusRect, on);
}

// Positions are QString indices (UTF-16 units), not byte offsets into the UTF-8 text. With nothing
// selected, the start is the caret.
int64_t TextField::SelectionStart() const {
  const QLineEdit* edit = QtLineEdit();
  return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void TextField::SetSelectionStart(int64_t start) {
  QLineEdit* edit = QtLineEdit();
  // The position is kept within 0 and the text length.
  edit->setCursorPosition(static_cast<int>(std::clamp<int64_t>(start, 0, edit->text().size())));
}

int64_t TextField::SelectionLength() const {
  return QtLineEdit()->hasSelectedText() ? QtLineEdit()->selectionLength() : 0;
}

// The length counts from the current start and is cut to what remains of the text. For example, in
// "hello" with the start at 2, a length of 10 selects "llo". A length of 0 or less leaves only the
// caret at the start.
void TextField::SetSelectionLength(int64_t length) {
  QLineEdit* edit = QtLineEdit();
  const int64_t start = SelectionStart();
  const int64_t available = edit->text().size() - start;
  if (length <= 0 || available <= 0) {
    edit->setCursorPosition(static_cast<int>(start));
    return;
  }
  edit->setSelection(static_cast<int>(start), static_cast<int>(std::min(length, available)));
}

std::string TextField::SelectedText() const { return FromQt(QtLineEdit()->selectedText()); }

bool TextField::SetOwnProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Text") {
    SetText(Expect<std::string>(name, value));
  } else if (name == "TextColor") {
    SetTextColor(Expect<tk::Color>(name, value));
  } else if (name == "BackgroundColor") {
    SetBackgroundColor(Expect<tk::Color>(name, value));
  } else if (name == "HasBorder") {
    SetHasBorder(Expect<bool>(name, value));
  } else if (name == "ReadOnly") {
    SetReadOnly(Expect<bool>(name, value));
  } else if (name == "Hint") {
    SetHint(Expect<std::string>(name, value));
  } else if (name == "MaximumCharactersAllowed") {
    SetMaximumCharactersAllowed(Expect<int64_t>(name, value));
  } else if (name == "TextAlignment") {
    SetTextAlignment(Expect<int64_t>(name, value));
  } else if (name == "Password") {
    SetPassword(Expect<bool>(name, value));
  } else if (name == "AllowFocusRing") {
    SetAllowFocusRing(Expect<bool>(name, value));
  } else {
    return false;
  }
  return true;
}

std::optional<PropertyValue> TextField::OwnProperty(std::string_view name) const {
  // The text is read from the widget each time, so it reflects typing.
  if (name == "Text") return Text();
  if (name == "TextColor") return textColor_;
  if (name == "BackgroundColor") return backgroundColor_;
  if (name == "HasBorder") return HasBorder();
  if (name == "ReadOnly") return ReadOnly();
  if (name == "Hint") return Hint();
  if (name == "MaximumCharactersAllowed") return maxChars_;
  if (name == "TextAlignment") return alignment_;
  if (name == "Password") return Password();
  if (name == "AllowFocusRing") return focusRing_;
  return std::nullopt;
}

// --- Canvas --------------------------------------------------------------------------

Canvas::Canvas() : Control("Canvas", new CanvasWidget(this), StreamNames("Canvas")) {
  // The focus policy is set when the canvas is made, before any placement.
  ApplyFocusPolicy();
}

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

// Every handler runs, even after one has taken the press; the result is true when any of them
// returned true.
bool Canvas::RaiseMouseDown(int64_t x, int64_t y, bool contextual) {
  // Restores the previous value on every exit from the method.
  struct ContextualScope {
    bool previous = g_contextualClick;
    explicit ContextualScope(bool on) { g_contextualClick = on; }
    ~ContextualScope() { g_contextualClick = previous; }
  } scope(contextual);
  bool taken = false;
  // The handlers are copied, so a handler added during the run waits for the next press.
  const auto toRun = mouseDownHandlers_;
  for (const auto& entry : toRun) {
    const auto& handler = entry.second;
    const Cursor before = MouseCursor();
    const bool ok = RunHandler(entry.first, [&] {
      // An empty handler is skipped and does not count as taking the press.
      if (handler && handler(*this, x, y)) {
        taken = true;
      }
    });
    if (!ok && MouseCursor() != before) {
      SetMouseCursor(before);
    }
  }
  return taken;
}

bool Canvas::SetOwnProperty(std::string_view name, const PropertyValue& value) {
  if (name == "AllowFocus") {
    SetAllowFocus(Expect<bool>(name, value));
    return true;
  }
  return false;
}

std::optional<PropertyValue> Canvas::OwnProperty(std::string_view name) const {
  if (name == "AllowFocus") return allowFocus_;
  return std::nullopt;
}

// --- PushButton ------------------------------------------------------------------------

PushButton::PushButton() : Control("PushButton", new QPushButton, StreamNames("PushButton")) {
  QPushButton* button = QtPushButton();
  // With auto-default off, a button does not become the Return target just by gaining focus.
  button->setAutoDefault(false);
  // Qt emits clicked both for user clicks and for click(), so Push raises Action as well.
  QObject::connect(button, &QPushButton::clicked, SignalContext(), [this] { RaiseEvent(Event::Action); });
}

bool PushButton::HasEvent(Event event) const {
  return event == Event::Action || Control::HasEvent(event);
}

QPushButton* PushButton::QtPushButton() const { return static_cast<QPushButton*>(Widget()); }
std::string PushButton::Caption() const { return FromQt(QtPushButton()->text()); }
void PushButton::SetCaption(std::string_view caption) { QtPushButton()->setText(ToQt(caption)); }

void PushButton::SetDefault(bool on) {
  default_ = on;
  QtPushButton()->setDefault(on);  // the look; Window routes Return to it
}

// The value is only recorded here.
void PushButton::SetCancel(bool on) { cancel_ = on; }

void PushButton::Push() { QtPushButton()->click(); }

bool PushButton::SetOwnProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Caption") {
    SetCaption(Expect<std::string>(name, value));
  } else if (name == "Default") {
    SetDefault(Expect<bool>(name, value));
  } else if (name == "Cancel") {
    SetCancel(Expect<bool>(name, value));
  } else {
    return false;
  }
  return true;
}

std::optional<PropertyValue> PushButton::OwnProperty(std::string_view name) const {
  if (name == "Caption") return Caption();
  if (name == "Default") return default_;
  if (name == "Cancel") return cancel_;
  return std::nullopt;
}

// --- PopupMenu and ComboBox ----------------------------------------------------------------

RowListControl::RowListControl(std::string className, bool editable,
                               std::vector<std::string_view> propertyNames)
    : Control(std::move(className), new QComboBox, std::move(propertyNames)) {
  // NoInsert keeps an editable field from adding what is typed as a new row when Return is
  // pressed.
  QComboBox* combo = QtComboBox();
  combo->setEditable(editable);
  combo->setInsertPolicy(QComboBox::NoInsert);
  // Editable lists report changes of the text, and non-editable lists report changes of the
  // selected row. lastChangeText_ holds the last text that was reported while handlers were
  // attached.
  if (editable) {
    QObject::connect(combo, &QComboBox::currentTextChanged, SignalContext(), [this] {
      // Only what a handler has seen counts: the initial text set before the
      // handlers were attached was never reported.
      if (HasHandlers(Event::Change)) lastChangeText_ = FromQt(QtComboBox()->currentText());
      // Every change of the text raises Change, whether typed, picked or set by code.
      RaiseEvent(Event::Change);
    });
    // A user who picks the row the field already shows (a text set before
    // the handlers were attached) makes a choice too, though the text does
    // not change.
    QObject::connect(combo, &QComboBox::activated, SignalContext(), [this] {
      // A pick whose text was already reported through currentTextChanged is equal to
      // lastChangeText_ and raises nothing more; only a pick of an unchanged text gets through.
      const std::string text = FromQt(QtComboBox()->currentText());
      if (text == lastChangeText_) return;
      lastChangeText_ = text;
      RaiseEvent(Event::Change);
    });
  } else {
    // Raised for every change of the selected row, including those made by SetSelectedRowIndex.
    QObject::connect(combo, &QComboBox::currentIndexChanged, SignalContext(),
                     [this] { RaiseEvent(Event::Change); });
  }
}

bool RowListControl::HasEvent(Event event) const {
  return event == Event::Change || Control::HasEvent(event);
}

QComboBox* RowListControl::QtComboBox() const { return static_cast<QComboBox*>(Widget()); }

// The old row index is kept when it still exists and becomes -1 otherwise; an editable field then
// keeps its text. Change is raised once at the end, and only when the index or the text differs.
// For example, index 3 with two new rows becomes -1 and raises Change.
void RowListControl::SetInitialValue(std::string_view rows) {
  initialValue_ = std::string(rows);
  QComboBox* combo = QtComboBox();
  const int before = combo->currentIndex();
  const QString textBefore = combo->currentText();
  {
    // Qt selects row 0 when rows arrive in an empty list; the rows alone
    // select nothing here, so the change of rows is not reported on the way.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& row : SplitRows(rows)) {
      combo->addItem(ToQt(row));
    }
    // Keeps the old index when it still exists, and -1 otherwise.
    combo->setCurrentIndex(before < combo->count() ? before : -1);
    if (combo->isEditable() && combo->currentIndex() < 0) {
      combo->setEditText(textBefore);
    }
  }
  if (combo->currentIndex() != before || combo->currentText() != textBefore) {
    RaiseEvent(Event::Change);
  }
}

// Adding a row keeps the selection, and the typed text when nothing is selected. It never raises
// Change.
void RowListControl::AddRow(std::string_view text) {
  QComboBox* combo = QtComboBox();
  const int before = combo->currentIndex();
  const QString textBefore = combo->currentText();
  const QSignalBlocker block(combo);
  combo->addItem(ToQt(text));
  combo->setCurrentIndex(before);
  if (combo->isEditable() && before < 0) {
    combo->setEditText(textBefore);
  }
}

// Change is raised only when a row was selected before the list was emptied.
void RowListControl::RemoveAllRows() {
  QComboBox* combo = QtComboBox();
  const int before = combo->currentIndex();
  {
    const QSignalBlocker block(combo);
    combo->clear();
  }
  if (before >= 0) {
    RaiseEvent(Event::Change);
  }
}

int64_t RowListControl::RowCount() const { return QtComboBox()->count(); }

// Valid rows run from 0 to RowCount() - 1; any other row throws OutOfBoundsError.
std::string RowListControl::RowText(int64_t row) const {
  if (row < 0 || row >= RowCount()) {
    throw OutOfBoundsError("Row " + std::to_string(row) + " of \"" + Name() + "\" does not exist");
  }
  return FromQt(QtComboBox()->itemText(static_cast<int>(row)));
}

int64_t RowListControl::SelectedRowIndex() const { return QtComboBox()->currentIndex(); }

// -1 is accepted and selects nothing. The widget's own signal reports the change, so no Change is
// raised here.
void RowListControl::SetSelectedRowIndex(int64_t row) {
  if (row < -1 || row >= RowCount()) {
    throw OutOfBoundsError("Row " + std::to_string(row) + " of \"" + Name() + "\" does not exist");
  }
  QtComboBox()->setCurrentIndex(static_cast<int>(row));
}

bool RowListControl::SetOwnProperty(std::string_view name, const PropertyValue& value) {
  if (name == "InitialValue") {
    SetInitialValue(Expect<std::string>(name, value));
  } else if (name == "SelectedRowIndex") {
    SetSelectedRowIndex(Expect<int64_t>(name, value));
  } else {
    return false;
  }
  return true;
}

std::optional<PropertyValue> RowListControl::OwnProperty(std::string_view name) const {
  if (name == "InitialValue") return initialValue_;
  if (name == "SelectedRowIndex") return SelectedRowIndex();
  return std::nullopt;
}

PopupMenu::PopupMenu() : RowListControl("PopupMenu", false, StreamNames("PopupMenu")) {}

std::string PopupMenu::SelectedRowText() const {
  // Reads as empty text when no row is selected.
  const int64_t row = SelectedRowIndex();
  return row < 0 ? std::string() : RowText(row);
}

ComboBox::ComboBox() : RowListControl("ComboBox", true, ComboBoxNames()) {
  // Autocomplete starts off: the completer of the editable QComboBox is removed.
  SetAllowAutoComplete(false);
}

std::string ComboBox::Text() const { return FromQt(QtComboBox()->currentText()); }
void ComboBox::SetText(std::string_view text) { QtComboBox()->setEditText(ToQt(text)); }
std::string ComboBox::Hint() const { return FromQt(QtComboBox()->lineEdit()->placeholderText()); }
void ComboBox::SetHint(std::string_view hint) { QtComboBox()->lineEdit()->setPlaceholderText(ToQt(hint)); }

void ComboBox::SetAllowAutoComplete(bool on) {
  autoComplete_ = on;
  QComboBox* combo = QtComboBox();
  if (!on) {
    combo->setCompleter(nullptr);
  } else if (combo->completer() == nullptr) {
    // The completer works on the combo box's own model, so it sees rows added later. It completes
    // inline and ignores case.
    auto* completer = new QCompleter(combo->model(), combo);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    combo->setCompleter(completer);
  }
}

bool ComboBox::SetOwnProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Hint") {
    SetHint(Expect<std::string>(name, value));
  } else if (name == "AllowAutoComplete") {
    SetAllowAutoComplete(Expect<bool>(name, value));
  } else {
    // InitialValue and SelectedRowIndex are handled by the shared row-list code.
    return RowListControl::SetOwnProperty(name, value);
  }
  return true;
}

std::optional<PropertyValue> ComboBox::OwnProperty(std::string_view name) const {
  if (name == "Hint") return Hint();
  if (name == "AllowAutoComplete") return autoComplete_;
  return RowListControl::OwnProperty(name);
}

// --- GroupBox -------------------------------------------------------------------------------

GroupBox::GroupBox() : Control("GroupBox", new QGroupBox, StreamNames("GroupBox")) {}

// Stores no copy of the caption: the title is read from and written to the QGroupBox directly.
QGroupBox* GroupBox::QtGroupBox() const { return static_cast<QGroupBox*>(Widget()); }
std::string GroupBox::Caption() const { return FromQt(QtGroupBox()->title()); }
void GroupBox::SetCaption(std::string_view caption) { QtGroupBox()->setTitle(ToQt(caption)); }

bool GroupBox::SetOwnProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Caption") {
    SetCaption(Expect<std::string>(name, value));
    return true;
  }
  return false;
}

std::optional<PropertyValue> GroupBox::OwnProperty(std::string_view name) const {
  if (name == "Caption") return Caption();
  return std::nullopt;
}

// --- RadioButton ------------------------------------------------------------------------------

RadioButton::RadioButton() : Control("RadioButton", new QRadioButton, StreamNames("RadioButton")) {
  // Action is raised only for a click that leaves the button checked. setChecked emits no clicked,
  // so SetValue raises no Action.
  QObject::connect(QtRadioButton(), &QRadioButton::clicked, SignalContext(), [this](bool on) {
    if (on) {
      RaiseEvent(Event::Action);
    }
  });
}

bool RadioButton::HasEvent(Event event) const {
  return event == Event::Action || Control::HasEvent(event);
}

QRadioButton* RadioButton::QtRadioButton() const { return static_cast<QRadioButton*>(Widget()); }
std::string RadioButton::Caption() const { return FromQt(QtRadioButton()->text()); }
void RadioButton::SetCaption(std::string_view caption) { QtRadioButton()->setText(ToQt(caption)); }
bool RadioButton::Value() const { return QtRadioButton()->isChecked(); }

void RadioButton::SetValue(bool on) {
  // Turning the button on goes straight to setChecked, and the other buttons of its group turn off
  // as usual.
  QRadioButton* button = QtRadioButton();
  if (!on && button->isChecked()) {
    // An exclusive button refuses to be turned off directly.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  } else {
    button->setChecked(on);
  }
}

bool RadioButton::SetOwnProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Caption") {
    SetCaption(Expect<std::string>(name, value));
  } else if (name == "Value") {
    SetValue(Expect<bool>(name, value));
  } else {
    return false;
  }
  return true;
}

std::optional<PropertyValue> RadioButton::OwnProperty(std::string_view name) const {
  if (name == "Caption") return Caption();
  if (name == "Value") return Value();
  return std::nullopt;
}

// --- CheckBox ---------------------------------------------------------------------------------

CheckBox::CheckBox() : Control("CheckBox", new QCheckBox, StreamNames("CheckBox")) {
  // Qt emits clicked only for clicks, not for setCheckState, so SetValue and SetVisualState raise
  // no Action.
  QObject::connect(QtCheckBox(), &QCheckBox::clicked, SignalContext(), [this] { RaiseEvent(Event::Action); });
}

bool CheckBox::HasEvent(Event event) const {
  return event == Event::Action || Control::HasEvent(event);
}

QCheckBox* CheckBox::QtCheckBox() const { return static_cast<QCheckBox*>(Widget()); }
std::string CheckBox::Caption() const { return FromQt(QtCheckBox()->text()); }
void CheckBox::SetCaption(std::string_view caption) { QtCheckBox()->setText(ToQt(caption)); }
bool CheckBox::Value() const { return QtCheckBox()->checkState() == Qt::Checked; }
// Routed through SetVisualState, so setting a value also ends the three-state mode.
void CheckBox::SetValue(bool on) { SetVisualState(on ? kChecked : kUnchecked); }

// Qt's check states map to kChecked, kIndeterminate and kUnchecked.
int64_t CheckBox::VisualState() const {
  switch (QtCheckBox()->checkState()) {
    case Qt::Checked:
      return kChecked;
    case Qt::PartiallyChecked:
      return kIndeterminate;
    default:
      return kUnchecked;
  }
}

// kIndeterminate turns on three-state mode and shows the partial mark. kChecked checks the box,
// and any other value, unknown numbers included, unchecks it.
void CheckBox::SetVisualState(int64_t state) {
  QCheckBox* box = QtCheckBox();
  if (state == kIndeterminate) {
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
  } else {
    // A user click cycles through two states again.
    box->setCheckState(state == kChecked ? Qt::Checked : Qt::Unchecked);
    // The state is set first, and three-state mode is turned off only after it.
    box->setTristate(false);
  }
}

bool CheckBox::SetOwnProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Caption") {
    SetCaption(Expect<std::string>(name, value));
  } else if (name == "VisualState") {
    SetVisualState(Expect<int64_t>(name, value));
  } else {
    return false;
  }
  return true;
}

std::optional<PropertyValue> CheckBox::OwnProperty(std::string_view name) const {
  if (name == "Caption") return Caption();
  if (name == "VisualState") return VisualState();
  return std::nullopt;
}

}  // namespace tk
