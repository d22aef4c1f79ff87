// Controls: the widgets a window holds, each a thin object over one Qt widget
// that keeps the program's property names, window coordinates and events.
//
// Positions: Left and Top are always window coordinates (the window's content
// area, below the menu bar), also for a control inside a group box or a
// canvas; the toolkit converts them for Qt.
//
// Events: a control keeps its handlers per event, in the order they were
// attached, and runs each through the exception boundary (boundary.h). Events
// are raised by what happens to the Qt widget, whether the user or code caused
// it (TextChange fires when code sets a different text; Change when code
// selects another row), but handlers attached after a property stream was
// applied do not see the stream's values, because they were not there yet.
// Action of a push button, radio button or check box comes from a click only.
#pragma once

#include "toolkit/error.h"
#include "toolkit/picture.h"
#include "toolkit/property_stream.h"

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

class QWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QCheckBox;

namespace tk {

class Window;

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

// True while a contextual (right-button) mouse press is being dispatched to a
// MouseDown handler; false at any other time.
bool IsContextualClick();

class Control : public PropertyTarget {
 public:
  using Handler = std::function<void(Control& sender)>;

  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The class name, "TextField", "Canvas", ...; a subclass may give its own.
  virtual std::string ClassName() const { return className_; }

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
  // Runs the handlers of an event, each through the exception boundary.
  // Whether any handler is attached to that event.
  bool HasHandlers(Event event) const;
  void RaiseEvent(Event event);

  // PropertyTarget: every name of the class's stream is accepted; names with
  // no effect on Qt (DataField, Lock*, TabPanelIndex, ...) are kept and read
  // back unchanged.
  std::optional<PropertyType> PropertyTypeOf(std::string_view name) const override;
  void SetProperty(std::string_view name, const PropertyValue& value) override;
  PropertyValue Property(std::string_view name) const override;

  // The Qt widget, for placing and for tests.
  QWidget* Widget() const { return widget_; }
  // The widget that holds the controls placed inside this one (nullptr for
  // controls that cannot contain others; their "children" become siblings).
  virtual QWidget* ChildHost() const { return nullptr; }

 protected:
  // `propertyNames` lists the class's property names in their declared
  // spelling; the widget is owned by the control.
  Control(std::string className, QWidget* widget, std::vector<std::string_view> propertyNames);

  // Typed property hooks for the subclasses: return true when the name was
  // theirs.
  virtual bool SetOwnProperty(std::string_view name, const PropertyValue& value);
  virtual std::optional<PropertyValue> OwnProperty(std::string_view name) const;

  virtual void ApplyFont();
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
  void ResolveContainer();
  void Place();
  bool SetCommonProperty(std::string_view name, const PropertyValue& value);
  std::optional<PropertyValue> CommonProperty(std::string_view name) const;
  std::optional<std::string_view> CanonicalName(std::string_view name) const;

  std::string className_;
  std::unique_ptr<QObject> signalContext_;
  QPointer<QWidget> widget_;
  std::vector<std::string_view> propertyNames_;
  std::map<std::string, PropertyValue, std::less<>> storedProperties_;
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
  Cursor cursor_ = Cursor::Standard;
};

// A static text (QLabel, plain text only).
class Label : public Control {
 public:
  Label();
  std::string Text() const { return text_; }
  void SetText(std::string text);
  tk::Color TextColor() const { return textColor_; }
  void SetTextColor(tk::Color color);
  int64_t TextAlignment() const { return alignment_; }
  void SetTextAlignment(int64_t alignment);
  // Wraps its text at the label's width; CR LF and LF break lines either way.
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool on);
  bool Selectable() const { return selectable_; }
  void SetSelectable(bool on);
  QLabel* QtLabel() const;

 protected:
  bool TakesFocus() const override { return false; }
  bool SetOwnProperty(std::string_view name, const PropertyValue& value) override;
  std::optional<PropertyValue> OwnProperty(std::string_view name) const override;

 private:
  std::string text_;
  tk::Color textColor_{};
  int64_t alignment_ = kAlignDefault;
  bool multiLine_ = false, selectable_ = false;
};

// A straight line from (X1, Y1) to (X2, Y2) in window coordinates; it takes no
// mouse input, so the controls under it stay clickable.
class Line : public Control {
 public:
  Line();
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
  bool SetOwnProperty(std::string_view name, const PropertyValue& value) override;
  std::optional<PropertyValue> OwnProperty(std::string_view name) const override;
  void UpdateGeometry() override;

 private:
  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, thickness_ = 1;
  tk::Color color_{};
};

// A one-line text field (QLineEdit).
class TextField : public Control {
 public:
  TextField();
  std::string Text() const;
  // Raises TextChange when the text differs from the current one.
  void SetText(std::string_view text);
  tk::Color TextColor() const { return textColor_; }
  void SetTextColor(tk::Color color);
  tk::Color BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(tk::Color color);
  bool HasBorder() const;
  void SetHasBorder(bool on);
  bool ReadOnly() const;
  void SetReadOnly(bool on);
  // The cue text shown while the field is empty.
  std::string Hint() const;
  void SetHint(std::string_view hint);
  // 0 means no limit.
  int64_t MaximumCharactersAllowed() const { return maxChars_; }
  void SetMaximumCharactersAllowed(int64_t count);
  int64_t TextAlignment() const { return alignment_; }
  void SetTextAlignment(int64_t alignment);
  bool Password() const;
  void SetPassword(bool on);
  bool AllowFocusRing() const { return focusRing_; }
  void SetAllowFocusRing(bool on);
  // Selection in characters, counted from 0; the length is cut at the end.
  int64_t SelectionStart() const;
  void SetSelectionStart(int64_t start);
  int64_t SelectionLength() const;
  void SetSelectionLength(int64_t length);
  std::string SelectedText() const;
  QLineEdit* QtLineEdit() const;
  bool HasEvent(Event event) const override;

 protected:
  bool SetOwnProperty(std::string_view name, const PropertyValue& value) override;
  std::optional<PropertyValue> OwnProperty(std::string_view name) const override;

 private:
  void ApplyPalette();
  tk::Color textColor_{};
  tk::Color backgroundColor_{0x00FFFFFF};
  int64_t maxChars_ = 0;
  int64_t alignment_ = kAlignDefault;
  bool focusRing_ = true;
};

// A drawing surface that shows its Backdrop picture at its top-left corner and
// reports mouse presses. It can contain other controls.
class Canvas : public Control {
 public:
  // Receives the press position relative to the canvas; the result tells
  // whether the handler took the press.
  using MouseDownHandler = std::function<bool(Canvas& sender, int64_t x, int64_t y)>;

  Canvas();
  const PictureRef& Backdrop() const { return backdrop_; }
  void SetBackdrop(PictureRef picture);
  bool AllowFocus() const { return allowFocus_; }
  void SetAllowFocus(bool on);

  // Attaches a MouseDown handler (also listed by AttachedHandlers).
  void AddMouseDownHandler(std::string handlerName, MouseDownHandler handler);
  // Dispatches a press as Qt does for a real click; `contextual` makes
  // IsContextualClick() true during the handlers. Returns true when a handler
  // returned true.
  bool RaiseMouseDown(int64_t x, int64_t y, bool contextual);
  bool HasEvent(Event event) const override;

  QWidget* ChildHost() const override { return Widget(); }

 protected:
  bool TakesFocus() const override { return allowFocus_; }
  bool SetOwnProperty(std::string_view name, const PropertyValue& value) override;
  std::optional<PropertyValue> OwnProperty(std::string_view name) const override;

 private:
  PictureRef backdrop_;
  bool allowFocus_ = false;
  std::vector<std::pair<std::string, MouseDownHandler>> mouseDownHandlers_;
};

class PushButton : public Control {
 public:
  PushButton();
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  // Return in the window presses the default button, Escape the cancel button.
  bool Default() const { return default_; }
  void SetDefault(bool on);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool on);
  // Clicks the button as the user would (raises Action when enabled).
  void Push();
  QPushButton* QtPushButton() const;
  bool HasEvent(Event event) const override;

 protected:
  bool SetOwnProperty(std::string_view name, const PropertyValue& value) override;
  std::optional<PropertyValue> OwnProperty(std::string_view name) const override;

 private:
  bool default_ = false, cancel_ = false;
};

// Rows shared by PopupMenu and ComboBox.
class RowListControl : public Control {
 public:
  // All rows as one text, rows separated by CR LF (LF alone is accepted).
  // Replaces the rows and keeps no row selected unless one was before.
  void SetInitialValue(std::string_view rows);
  std::string InitialValue() const { return initialValue_; }
  void AddRow(std::string_view text);
  void RemoveAllRows();
  int64_t RowCount() const;
  // The text of a row; OutOfBoundsError outside 0 .. RowCount() - 1.
  std::string RowText(int64_t row) const;
  // -1 when no row is selected.
  int64_t SelectedRowIndex() const;
  // -1 clears the selection; OutOfBoundsError outside -1 .. RowCount() - 1.
  void SetSelectedRowIndex(int64_t row);
  QComboBox* QtComboBox() const;
  bool HasEvent(Event event) const override;

 protected:
  RowListControl(std::string className, bool editable, std::vector<std::string_view> propertyNames);
  bool SetOwnProperty(std::string_view name, const PropertyValue& value) override;
  std::optional<PropertyValue> OwnProperty(std::string_view name) const override;

 private:
  std::string initialValue_;
  // The text of the last Change raised, so that picking the row already
  // shown still counts as a choice, once.
  std::string lastChangeText_;
};

// A list of rows to pick one from (a non-editable combo box). Change comes
// whenever the selected row changes.
class PopupMenu : public RowListControl {
 public:
  PopupMenu();
  // The selected row's text; "" when none is selected.
  std::string SelectedRowText() const;
};

// An editable combo box. Change comes whenever its text changes, by picking a
// row or by typing.
class ComboBox : public RowListControl {
 public:
  ComboBox();
  std::string Text() const;
  void SetText(std::string_view text);
  std::string Hint() const;
  void SetHint(std::string_view hint);
  bool AllowAutoComplete() const { return autoComplete_; }
  void SetAllowAutoComplete(bool on);

 protected:
  bool SetOwnProperty(std::string_view name, const PropertyValue& value) override;
  std::optional<PropertyValue> OwnProperty(std::string_view name) const override;

 private:
  bool autoComplete_ = false;
};

// A titled frame; radio buttons placed in one form one exclusive choice.
class GroupBox : public Control {
 public:
  GroupBox();
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  QWidget* ChildHost() const override { return Widget(); }
  QGroupBox* QtGroupBox() const;

 protected:
  bool TakesFocus() const override { return false; }
  bool SetOwnProperty(std::string_view name, const PropertyValue& value) override;
  std::optional<PropertyValue> OwnProperty(std::string_view name) const override;
};

// Radio buttons with the same container are exclusive. Action comes when the
// user turns the button on; setting Value in code raises nothing.
class RadioButton : public Control {
 public:
  RadioButton();
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  bool Value() const;
  void SetValue(bool on);
  QRadioButton* QtRadioButton() const;
  bool HasEvent(Event event) const override;

 protected:
  bool SetOwnProperty(std::string_view name, const PropertyValue& value) override;
  std::optional<PropertyValue> OwnProperty(std::string_view name) const override;
};

// Action comes when the user clicks the box.
class CheckBox : public Control {
 public:
  // VisualState values.
  static constexpr int64_t kUnchecked = 0;
  static constexpr int64_t kChecked = 1;
  static constexpr int64_t kIndeterminate = 2;

  CheckBox();
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  bool Value() const;
  void SetValue(bool on);
  int64_t VisualState() const;
  void SetVisualState(int64_t state);
  QCheckBox* QtCheckBox() const;
  bool HasEvent(Event event) const override;

 protected:
  bool SetOwnProperty(std::string_view name, const PropertyValue& value) override;
  std::optional<PropertyValue> OwnProperty(std::string_view name) const override;
};

}  // namespace tk
