// The base of every control: name and index, place in the window, the
// properties all classes share, events and handlers, and the property stream
// interface, which each class answers from its table of property bindings
// (toolkit/controls/property_binding.h).
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/error.h"
#include "toolkit/property_stream.h"
#include "toolkit/text_fit.h"

namespace tk {

class Window;
struct ControlClass;

enum class Event {
  Open,        // once, after the window created all its controls
  Action,      // push button, radio button (turned on), check box: user click
  Change,      // popup menu: selected row changed; combo box: text changed
  TextChange,  // text field: text changed
  MouseDown,   // canvas: mouse press (Canvas::AddMouseDownHandler)
};

enum class Cursor { Standard, Busy, IBeam, Pointing, Cross };

// TextAlignment values of labels and text fields.
inline constexpr int64_t kAlignDefault = 0;
inline constexpr int64_t kAlignLeft = 1;
inline constexpr int64_t kAlignCenter = 2;
inline constexpr int64_t kAlignRight = 3;

class Control : public PropertyTarget {
 public:
  using Handler = std::function<void(Control& sender)>;

  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The class name, "TextField", "Canvas", ...; a subclass may give its own.
  virtual std::string ClassName() const;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The element's index in its control array; kNoIndex for a single control.
  int64_t Index() const { return index_; }
  void SetIndex(int64_t index) { index_ = index; }

  // The window that holds the control; nullptr before Window::AddControl.
  tk::Window* Window() const { return window_; }
  // The control that contains this one; nullptr when it stands on the window.
  Control* Container() const { return container_; }
  // "" for the window, a control's name, or "Name$index" for an array element.
  const std::string& InitialParent() const { return initialParent_; }
  // Places the control in the named container (once the control belongs to a
  // window; before that the name is kept and resolved by AddControl). Raises
  // NilObjectError when the window holds no such control.
  void SetInitialParent(std::string container);

  // Geometry in window coordinates.
  int64_t Left() const { return left_; }
  int64_t Top() const { return top_; }
  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }
  virtual void SetLeft(int64_t left);
  virtual void SetTop(int64_t top);
  virtual void SetWidth(int64_t width);
  virtual void SetHeight(int64_t height);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The control's own visibility (shown when its window and container are).
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  const std::string& Tooltip() const { return tooltip_; }
  void SetTooltip(std::string tooltip);
  // Keyboard order among the window's controls (ties keep creation order).
  int64_t TabIndex() const { return tabIndex_; }
  void SetTabIndex(int64_t tabIndex);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool tabStop);

  // Font: "System" with size 0 leaves the platform's control font alone;
  // another name or a size above 0 starts from the application font.
  // A control that draws one line of text in a room of fixed size shows it
  // in that font wherever it fits; where a larger desktop font would cut it
  // or run it into a neighbouring control, the widget gets a narrower face,
  // then a smaller size, of the same family (see FitText). The properties
  // keep the form's values either way.
  const std::string& FontName() const { return fontName_; }
  void SetFontName(std::string name);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float points);
  tk::FontUnit FontUnit() const { return fontUnit_; }
  void SetFontUnit(tk::FontUnit unit);
  bool Bold() const { return bold_; }
  void SetBold(bool on);
  bool Italic() const { return italic_; }
  void SetItalic(bool on);
  bool Underline() const { return underline_; }
  void SetUnderline(bool on);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);

  Cursor MouseCursor() const { return cursor_; }
  void SetMouseCursor(Cursor cursor);
  // Repaints the control: at once when `immediately`, else at the next paint.
  void Refresh(bool immediately = false);
  void SetFocus();

  // Attaches a handler to an event; `handlerName` names it in error reports
  // ("NumRowEF_TextChange"). Raises tk::Error when the class has no such
  // event. Handlers run in the order attached.
  void AddHandler(Event event, std::string handlerName, Handler handler);
  virtual bool HasEvent(Event event) const;
  // The attached handlers' names, in attachment order, with their events.
  std::vector<std::pair<Event, std::string>> AttachedHandlers() const;
  // Whether any handler is attached to that event.
  bool HasHandlers(Event event) const;
  // Runs the handlers of an event, each through the exception boundary.
  void RaiseEvent(Event event);

  // PropertyTarget: every name of the class's bindings is accepted; names
  // with no effect on Qt (DataField, Lock*, TabPanelIndex, ...) are kept and
  // read back unchanged.
  std::optional<PropertyType> PropertyTypeOf(std::string_view name) const override;
  void SetProperty(std::string_view name, const PropertyValue& value) override;
  PropertyValue Property(std::string_view name) const override;

  // How many times the control's font has been chosen anew for its line of
  // text (FitText): once when its window is built, then once for each change
  // of its text, place, visibility or font. Always 0 for a control without
  // such a text.
  int64_t FitCount() const { return fits_; }

  // Where the control's one line of text shows, in its host's coordinates,
  // with the font it has now (as TextCover measures it).
  // Nothing for a control without such a text.
  std::optional<QRectF> ShownTextRect() const;

  // The Qt widget, for placing and for tests.
  QWidget* Widget() const { return widget_; }
  // The widget that holds the controls placed inside this one (nullptr for
  // controls that cannot contain others; their "children" become siblings).
  virtual QWidget* ChildHost() const { return nullptr; }

 protected:
  // `controlClass` names the class and binds its properties; the widget is
  // owned by the control.
  Control(const ControlClass& controlClass, QWidget* widget);

  virtual void ApplyFont();
  // Where the control draws its one line of text, in its widget's
  // coordinates, when drawn in `font`; nothing for a control without such a
  // text (or whose text wraps: a window fits those to the texts they show).
  virtual std::optional<TextPlace> PlaceOfText(const QFont& font) const;
  // Whether PlaceOfText gives a place: asked before the place is measured,
  // which for some controls takes laying their text out.
  virtual bool HasTextPlace() const { return false; }
  // Gives the widget the largest font, from the form's font down, in which
  // its text reads whole in the room it has: its place, within what its host
  // shows of it and short of the neighbouring controls on its line. Runs
  // whenever text, place or font change; while the window is being built it
  // waits for the window's one pass over all its controls. An option in a
  // group box fits the whole group.
  void FitText();
  // Whether the control takes room that a neighbour's text must keep out of
  // (a line drawn across the form does not).
  virtual bool HoldsRoom() const { return true; }
  // Moves and resizes the widget after a geometry change.
  virtual void UpdateGeometry();
  void ApplyVisibility();
  // Whether the control can take the keyboard focus at all.
  virtual bool TakesFocus() const { return true; }
  void ApplyFocusPolicy();
  // The widget that hosts this control's widget, and that host's top-left
  // corner in window coordinates.
  QWidget* HostWidget(int64_t& originLeft, int64_t& originTop) const;
  // Owns the Qt connections made for this control, so that they end with it.
  QObject* SignalContext() const { return signalContext_.get(); }
  // The horizontal part of a TextAlignment value; left for the default.
  static Qt::Alignment HorizontalAlignment(int64_t alignment);

  int64_t left_ = 0, top_ = 0, width_ = 80, height_ = 22;

 private:
  friend class tk::Window;
  friend class Canvas;
  struct HandlerEntry {
    Event event;
    std::string name;
    Handler handler;
  };

  void AttachToWindow(tk::Window* window);
  // The font the properties give the control: the platform's control font
  // (as its container has it from the form) or the one they name.
  QFont FormFont() const;
  // Whether the widget inherits its container's font as it stands.
  bool InheritsFont() const;
  // Sets the widget the font the properties give, without fitting.
  void SetFormFont();
  // Gives the controls inside this one their form's fonts anew, after this
  // one's font was fitted or given back.
  void RefitContained();
  // Fits the controls' texts, each once, the last made first.
  static void FitEach(const std::vector<Control*>& controls);
  // Gives the widget the form's font where a fit may have changed it;
  // `hasText` when the control has a line of text to fit.
  void StartFromFormFont(bool hasText);
  // The options (radio buttons, check boxes) of the group box this option
  // stands in, itself included: a group reads as one list, in one font.
  // Nothing for a control that is no option in a group box.
  std::vector<Control*> GroupOptions() const;
  // Fits the options of one group to the font the tightest of the shown
  // ones needs.
  static void FitGroup(const std::vector<Control*>& options);
  // The furthest of the fonts FitFont finds from `start` for each member.
  static QFont FittedFont(const std::vector<Control*>& members, const QFont& start);
  // Sets the widget's font, as the control's own change.
  void SetWidgetFont(const QFont& font);
  // The widget's font or style changed from outside: fits the text anew
  // once the change has reached every widget.
  void FontSurroundingsChanged();
  // The place of the text, cut to what the host shows and to the gaps
  // between the neighbours on its line.
  std::optional<TextPlace> RoomOfText(const QFont& font) const;
  void ResolveContainer();
  void Place();
  // Moves the control and those inside it, then fits their texts, each once.
  void MoveBy(int64_t across, int64_t down);
  // Moves the control and those inside it, adding each to `moved`.
  void Shift(int64_t across, int64_t down, std::vector<Control*>& moved);

  const ControlClass& class_;
  std::unique_ptr<QObject> signalContext_;
  QPointer<QWidget> widget_;
  // The values of the names the control keeps without acting on them.
  std::map<std::string, PropertyValue, std::less<>> keptProperties_;
  std::vector<HandlerEntry> handlers_;

  std::string name_;
  int64_t index_ = kNoIndex;
  tk::Window* window_ = nullptr;
  Control* container_ = nullptr;
  std::string initialParent_;
  bool enabled_ = true, visible_ = true, tabStop_ = true;
  std::string tooltip_;
  int64_t tabIndex_ = 0;
  std::string fontName_ = "System";
  float fontSize_ = 0;
  tk::FontUnit fontUnit_{};
  bool bold_ = false, italic_ = false, underline_ = false, transparent_ = false;
  // Whether the widget has a fitted font in place of the form's.
  bool fontFitted_ = false;
  bool settingFont_ = false;
  int64_t fits_ = 0;
  Cursor cursor_ = Cursor::Standard;
};

}  // namespace tk
