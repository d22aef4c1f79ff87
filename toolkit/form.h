// Forms: a window's controls as data. A form is a list of rows, one per
// control in creation order: the control's class, its name (and index, for an
// element of a control array), the property values that set it apart from its
// class's defaults, and its hooks (the window's handler for an event of the
// control, by the handler's name). A window keeps its rows, its handlers and
// its accessors; this layer makes the controls, encodes and applies their
// property streams and binds each hook to the window's member handler.
//
// Building one control: the class makes a new object (with its element index),
// the window registers it under the row's name, the row's stream is applied
// to the control looked up again by name (and index), and then its hooks are
// attached in the row's order, so that no handler sees the initial values.
//
// Handlers are bound by name through a table of the window class's member
// functions (FormHandler, made with Handler<&W::Method>("Method")). A handler
// takes the sender as the control class it expects; the binding hands it over
// with the verifying cast, so a hook on a control of another class fails with
// TypeMismatchError as soon as it is attached.
//
// How to add a control: a row in the window's table; a handler: the member
// function, its line in the window's handler table and the hook in the row.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/error.h"
#include "toolkit/property_stream.h"
#include "toolkit/window.h"

namespace tk {

// A class a form makes controls of: the toolkit's own classes below, or a
// program's class derived from one of them.
struct ControlClass {
  // What the class's controls answer to ClassName().
  std::string_view name;
  // The toolkit class whose stream entries (property_rows.h) they carry.
  std::string_view streamClass;
  // A new control of the class, carrying `index` when it is an element of a
  // control array (a toolkit class ignores it: its stream sets the index).
  std::unique_ptr<Control> (*make)(int64_t index);
};

template <class C>
std::unique_ptr<Control> MakeToolkitControl(int64_t /*index*/) {
  return std::make_unique<C>();
}

// For an element class whose constructor takes the element's index.
template <class C>
std::unique_ptr<Control> MakeElementControl(int64_t index) {
  return std::make_unique<C>(index);
}

inline constexpr ControlClass kLabelClass{"Label", "Label", &MakeToolkitControl<Label>};
inline constexpr ControlClass kLineClass{"Line", "Line", &MakeToolkitControl<Line>};
inline constexpr ControlClass kTextFieldClass{"TextField", "TextField",
                                              &MakeToolkitControl<TextField>};
inline constexpr ControlClass kCanvasClass{"Canvas", "Canvas", &MakeToolkitControl<Canvas>};
inline constexpr ControlClass kPushButtonClass{"PushButton", "PushButton",
                                               &MakeToolkitControl<PushButton>};
inline constexpr ControlClass kPopupMenuClass{"PopupMenu", "PopupMenu",
                                              &MakeToolkitControl<PopupMenu>};
inline constexpr ControlClass kComboBoxClass{"ComboBox", "ComboBox", &MakeToolkitControl<ComboBox>};
inline constexpr ControlClass kGroupBoxClass{"GroupBox", "GroupBox", &MakeToolkitControl<GroupBox>};
inline constexpr ControlClass kRadioButtonClass{"RadioButton", "RadioButton",
                                                &MakeToolkitControl<RadioButton>};
inline constexpr ControlClass kCheckBoxClass{"CheckBox", "CheckBox", &MakeToolkitControl<CheckBox>};

// A form whose rows name their class directly. Raises NilObjectError for a
// row without a class.
const ControlClass& ControlClassOf(const ControlClass* cls);

// A hook: the control's event and the name of the window's handler for it.
struct FormHook {
  Event event;
  std::string handler;
};

// One control of a form. `Class` is how the form names its classes: a
// ControlClass pointer, or a form's own key for which ControlClassOf(key)
// (found by argument-dependent lookup) gives the ControlClass.
template <class Class>
struct FormRow {
  Class cls;
  std::string name;
  int64_t index = kNoIndex;  // the element's index; kNoIndex for a single control
  // Entries that differ from the class defaults, in any order; Name and Index
  // come from the fields above.
  std::vector<PropertyEntry> values = {};
  // For a stream recorded without an InitialParent entry.
  bool withoutInitialParent = false;
  // In the order they are attached.
  std::vector<FormHook> hooks = {};
  // The encoded property stream, applied when the control is made (filled in
  // by EncodeFormRows).
  std::string stream = {};
};

// The four geometry entries of a control.
struct FormBox {
  int64_t left, top, width, height;
};
std::vector<PropertyEntry> Placed(FormBox box);

// The row of a control placed in `box` at tab position `tabIndex`, with its
// own further values and its hooks.
template <class Class>
FormRow<Class> PlacedRow(Class cls, std::string name, FormBox box, int64_t tabIndex,
                         std::vector<PropertyEntry> own = {}, std::vector<FormHook> hooks = {}) {
  FormRow<Class> row{cls, std::move(name)};
  row.values = Placed(box);
  row.values.push_back({"TabIndex", tabIndex});
  row.values.insert(row.values.end(), own.begin(), own.end());
  row.hooks = std::move(hooks);
  return row;
}

// The whole entries of a control's stream in its class's stream order: the
// class's defaults, then `shared` (what the form gives every control of that
// class), Name and Index, and the row's values, the last of a name winning.
// Raises UnsupportedFormatError when a value names an entry the class does
// not carry or holds a value of another type.
std::vector<PropertyEntry> FormEntries(std::string_view streamClass, const std::string& name,
                                       int64_t index, std::span<const PropertyEntry> shared,
                                       std::span<const PropertyEntry> values,
                                       bool withoutInitialParent);

template <class Class>
std::vector<PropertyEntry> FormRowEntries(const FormRow<Class>& row,
                                          std::span<const PropertyEntry> shared = {}) {
  return FormEntries(ControlClassOf(row.cls).streamClass, row.name, row.index, shared, row.values,
                     row.withoutInitialParent);
}

// Fills in the stream of every row.
template <class Class>
void EncodeFormRows(std::span<FormRow<Class>> rows) {
  for (FormRow<Class>& row : rows) {
    const std::vector<PropertyEntry> entries = FormRowEntries(row);
    row.stream = EncodeProperties(entries);
  }
}

// The control a row made: looked up by name, or by name and index.
Control& FormControl(const Window& window, std::string_view name, int64_t index);

// --- handlers ------------------------------------------------------------------

// Test seam: when set, called with the handler's name and the sender each
// time a hooked event reaches a form's handler, before the handler runs.
using FormHookObserver = std::function<void(std::string_view handler, Control& sender)>;
void SetFormHookObserver(FormHookObserver observer);
void NotifyFormHook(std::string_view handler, Control& sender);

// A handler of window class W that a hook can name: binds a control's event
// to the member function on `window`. The window owns the control, so the
// handler never outlives the window it calls.
template <class W>
struct FormHandler {
  std::string_view name;
  void (*attach)(W& window, Control& control, Event event, const std::string& name);
};

namespace detail {
template <auto Method>
struct MemberHandler;

// void Handler(Sender& sender): every event but MouseDown.
template <class W, class Sender, void (W::*Method)(Sender&)>
struct MemberHandler<Method> {
  using Window = W;
  static void Attach(W& window, Control& control, Event event, const std::string& name) {
    CheckCast<Sender>(control);
    control.AddHandler(event, name, [&window, name](Control& sender) {
      NotifyFormHook(name, sender);
      (window.*Method)(CheckCast<Sender>(sender));
    });
  }
};

// bool Handler(Canvas& sender, int64_t x, int64_t y): a canvas's MouseDown.
template <class W, bool (W::*Method)(Canvas&, int64_t, int64_t)>
struct MemberHandler<Method> {
  using Window = W;
  static void Attach(W& window, Control& control, Event event, const std::string& name) {
    if (event != Event::MouseDown) {
      throw Error("the MouseDown handler " + name + " is hooked to another event");
    }
    CheckCast<Canvas>(control).AddMouseDownHandler(
        name, [&window, name](Canvas& sender, int64_t x, int64_t y) {
          NotifyFormHook(name, sender);
          return (window.*Method)(sender, x, y);
        });
  }
};
}  // namespace detail

// The table entry for the member handler `Method` under `name`:
//   tk::Handler<&MyWindow::OkPB_Action>("OkPB_Action")
template <auto Method>
constexpr FormHandler<typename detail::MemberHandler<Method>::Window> Handler(
    std::string_view name) {
  return {name, &detail::MemberHandler<Method>::Attach};
}

// Attaches a hook to `control` through the window's handler table. Raises
// tk::Error when the table has no handler of that name or the control has no
// such event, TypeMismatchError when the control is not of the class the
// handler takes.
template <class W>
void AttachFormHook(W& window, Control& control, const FormHook& hook,
                    std::span<const FormHandler<W>> handlers) {
  for (const FormHandler<W>& handler : handlers) {
    if (handler.name == hook.handler) {
      handler.attach(window, control, hook.event, hook.handler);
      return;
    }
  }
  throw Error("the window has no handler " + hook.handler);
}

// --- building ------------------------------------------------------------------

// Makes the control of one row on `window` (see the top of this file).
template <class W, class Class>
void CreateFormControl(W& window, const FormRow<Class>& row,
                       std::span<const FormHandler<W>> handlers) {
  window.AddControl(row.name, ControlClassOf(row.cls).make(row.index));
  ApplyPropertyStream(FormControl(window, row.name, row.index), row.stream);
  for (const FormHook& hook : row.hooks) {
    AttachFormHook(window, FormControl(window, row.name, row.index), hook, handlers);
  }
}

template <class W, class Class>
void CreateFormControls(W& window, std::span<const FormRow<Class>> rows,
                        std::span<const FormHandler<W>> handlers) {
  for (const FormRow<Class>& row : rows) CreateFormControl(window, row, handlers);
}

// Whether `eventName` names one of `handled`, letter case ignored: the answer
// of a class's IsEventImplemented.
bool IsEventIn(std::span<const std::string_view> handled, std::string_view eventName);

}  // namespace tk
