// The calculator window's form as data: every control the window creates, in
// creation order, with the initial properties that set it apart from the other
// controls of its class, the picture each key canvas starts with and the
// events hooked to the window's handlers. The window's creation code walks
// these rows; nothing sets a control up by hand.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/property_stream.h"

namespace tanzo {

// The class a control is created as. The last four are the element classes of
// the control arrays (text fields, and the key canvases).
enum class FormClass {
  Label,
  Line,
  TextField,
  PushButton,
  PopupMenu,
  GroupBox,
  RadioButton,
  CheckBox,
  HiSideREF,
  LoSideREF,
  KeyNameEF,
  KeyCA,
};

// How the controls of a class are made and which stream they carry.
const tk::ControlClass& ControlClassOf(FormClass cls);
// "Label", "TextField", ..., "TanzoWI.HiSideREF", "TanzoWI.KeyCA".
std::string_view ClassName(FormClass cls);
// The toolkit class a control of `cls` is: the element classes answer with
// their base ("TextField", "Canvas").
std::string_view BaseClassName(FormClass cls);
bool IsArrayElement(FormClass cls);

// One control of the form. ContactREF's stream alone carries no InitialParent
// entry; the stream is filled in by FormRows.
using ControlRow = tk::FormRow<FormClass>;

inline constexpr int kControlCount = 228;
inline constexpr int kControlsPerGroup = 30;
inline constexpr int kCreationGroups = 8;

// The 228 controls in creation order.
const std::vector<ControlRow>& FormRows();
// Creation group 0 .. 7: rows 30k to 30k + 29 (group 7 holds the last 18).
std::span<const ControlRow> CreationGroup(int group);

// The entries of a control's stream, in the stream order of its class:
// alphabetical, but a Line ends with TabIndex and TabStop; what the form
// gives every control of the row's class comes before the row's own values.
// Throws tk::Error when the row names a property its class's stream does not
// carry.
std::vector<tk::PropertyEntry> ExpandRow(const ControlRow& row);
std::string ControlStream(const ControlRow& row);

// The calculator window's own stream: 22 entries in the window's fixed order.
std::vector<tk::PropertyEntry> WindowEntries();
std::string WindowStream();

// The design of an element class, the one its parameterless constructor
// applies: the row of the array's first created element (HiSideREF(0),
// LoSideREF(6), KeyNameEF(0), KeyCA(0)), with its stream and hooks.
ControlRow ElementClassRow(FormClass cls);
std::string ElementClassStream(FormClass cls);

// Whether a key canvas starts with the key picture: one of the default keypad's
// keys (kDefaultKeys, two columns by three rows at the bottom left). All
// others start with the empty position.
bool StartsWithKey(int64_t keyIndex);

// Every hook of the form, in creation order of its control.
struct FormHook {
  std::string control;
  int64_t index;
  tk::Event event;
  std::string handler;
};
std::vector<FormHook> FormHooks();

}  // namespace tanzo
