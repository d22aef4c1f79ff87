// Property streams from the few values that set a window or a control apart.
// Every class's stream carries the same entries in the same fixed order; a
// form lists only what differs from the class's defaults and gets the whole
// stream back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/property_stream.h"

namespace tk {

// The entries of a control class's stream, in stream order (alphabetical,
// but a Line ends with TabIndex and TabStop; a ComboBox carries no
// InitialParent), each with the value a control of the class has unless its
// form says otherwise: the class's property bindings (control.h) as they stand. Classes: Label,
// Line, TextField, Canvas, PushButton, PopupMenu, ComboBox, GroupBox, RadioButton, CheckBox. Raises
// tk::Error for any other name.
const std::vector<PropertyEntry>& ControlClassEntries(std::string_view className);

// The whole entries of a control of that class: its class's entries in stream
// order, each with the value of the last entry of `values` of that name, or
// the class default. Raises tk::UnsupportedFormatError when a value names an
// entry the class does not carry or holds a value of another type, so that a
// typing error in a form table fails at once.
std::vector<PropertyEntry> ControlEntries(std::string_view className,
                                          std::span<const PropertyEntry> values);
// The same, encoded.
std::string ControlStream(std::string_view className, std::span<const PropertyEntry> values);

// What sets a window's stream apart from any other window's.
struct WindowLook {
  int64_t width = 0, height = 0;
  std::string title;
  bool resizeable = false;
};

// A window's stream entries, in the window stream's fixed order (22 entries);
// the others say: a document window with a close and a minimize button, no
// maximize or full-screen button, visible, white, with its menu bar.
std::vector<PropertyEntry> WindowEntries(const WindowLook& look);

}  // namespace tk
