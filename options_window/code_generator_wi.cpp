/*
 * Builds the options window for generated code from one fixed table of 14 controls and ties its
 * radio buttons and type lists to the code-generation options of the calculator window. The rows
 * are built and encoded once. They then serve as the property entries of each control and as the
 * list from which the window creates its controls. After creating the controls, the window shows
 * the options already in force, without running any handler. Each radio handler looks up its
 * button's keyword, line delimiter and assignment text in a table and writes them to the
 * calculator window. Each type-list handler writes the list's text there. If no calculator window
 * is open, ChoicesWindow first creates one and copies into it every choice this window shows.
 */
#include "options_window/code_generator_wi.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

#include "calculator_window/tanzo_wi.h"
#include "toolkit/error.h"
#include "toolkit/form.h"
#include "toolkit/property_rows.h"
#include "toolkit/text_number.h"

namespace tanzo {

namespace {

using tk::PropertyEntry;
using Row = tk::FormRow<const tk::ControlClass*>;

// The rows of both combo boxes, one text with CR LF between rows.
constexpr std::string_view kTypeRows =
    "char\r\nunsigned char\r\nint\r\nunsigned int\r\nuint8\r\nuint16\r\nuint24";

// Every control of the window is locked to its left and top edges.
Row Control(const tk::ControlClass& cls, const char* name, tk::FormBox box, int64_t tabIndex,
            std::vector<PropertyEntry> own, std::vector<tk::FormHook> hooks = {}) {
  // These two entries go after the caller's own entries, so every control ends with both locks
  // set.
  own.push_back({"LockLeft", true});
  own.push_back({"LockTop", true});
  return tk::PlacedRow(&cls, name, box, tabIndex, std::move(own), std::move(hooks));
}

Row Group(const char* name, tk::FormBox box, const char* caption, int64_t tabIndex) {
  return Control(tk::kGroupBoxClass, name, box, tabIndex, {{"Caption", std::string(caption)}});
}

// Value sets whether the button starts on, and InitialParent names the group box it belongs to.
// The hook name "<name>_Action" must match a name in kHandlers, or the button has no handler.
Row Radio(const char* name, tk::FormBox box, const char* caption, bool on, const char* group,
          int64_t tabIndex) {
  return Control(
      tk::kRadioButtonClass, name, box, tabIndex,
      {{"Value", on}, {"Caption", std::string(caption)}, {"InitialParent", std::string(group)}},
      {{tk::Event::Action, std::string(name) + "_Action"}});
}

Row Text(const char* name, tk::FormBox box, const char* text, int64_t tabIndex) {
  return Control(tk::kLabelClass, name, box, tabIndex,
                 {{"Text", std::string(text)}, {"TextAlignment", tk::kAlignRight}});
}

// InitialValue holds every row as one CR LF text. The hook name "<name>_Change" must match a name
// in kHandlers.
Row TypeList(const char* name, tk::FormBox box, int64_t tabIndex) {
  return Control(tk::kComboBoxClass, name, box, tabIndex,
                 {{"InitialValue", std::string(kTypeRows)}},
                 {{tk::Event::Change, std::string(name) + "_Change"}});
}

// Rows are listed in creation order, and that order is the control index used by
// CodeGeneratorWIControlEntries. Tab indices restart at 0 inside each group box.
std::vector<Row> BuildRows() {
  std::vector<Row> rows = {
      Group("ConstantsGB", {20, 14, 368, 150}, "Constant options for AD values", 3),
      Radio("ConstantUint8RB", {31, 101, 287, 20}, "Use static const uint8... for constants", false,
            "ConstantsGB", 0),
      Radio("ConstantInt", {31, 69, 298, 20}, "Use const unsigned int... for constants", false,
            "ConstantsGB", 1),
      Radio("DefineRB", {31, 37, 246, 20}, "Use #define... for constants", true, "ConstantsGB", 2),
      Radio("ConstantUint8RB2", {31, 133, 287, 20}, "Use static const uint16... for constants",
            false, "ConstantsGB", 3),
      Text("StaticText1", {31, 323, 148, 20}, "Data type from A/D", 4),
      TypeList("ADTypeCB", {184, 322, 188, 20}, 5),
      TypeList("KeyCodeReturnTypeCB", {184, 354, 188, 20}, 7),
      Text("StaticText2", {35, 354, 144, 20}, "Key code return type", 8),
      Group("ConstantsKeyCodeG1", {20, 176, 368, 118}, "Constant options for key codes", 9),
      Radio("DefineRB1", {31, 196, 246, 20}, "Use #define... for constants", true,
            "ConstantsKeyCodeG1", 0),
      Radio("ConstantInt1", {31, 228, 265, 20}, "Use static const char... for constants", false,
            "ConstantsKeyCodeG1", 1),
      Radio("ConstantUint8RB1", {31, 260, 287, 20}, "Use static const uint8... for constants",
            false, "ConstantsKeyCodeG1", 2),
      Control(tk::kPushButtonClass, "PushButton1", {500, 360, 80, 20}, 10,
              {{"Caption", std::string("OK")}}, {{tk::Event::Action, "PushButton1_Action"}}),
  };
  // Adding or removing a row means changing kCodeGeneratorWIControls too. Otherwise the first use
  // of Rows() throws.
  if (rows.size() != kCodeGeneratorWIControls) {
    throw std::logic_error("the options window's form does not hold its 14 controls");
  }
  tk::EncodeFormRows<const tk::ControlClass*>(rows);
  return rows;
}

// The controls in creation order.
const std::vector<Row>& Rows() {
  // This static local is built on the first call. If BuildRows throws, C++ tries the
  // initialisation again on the next call.
  static const std::vector<Row> rows = BuildRows();
  return rows;
}

// Each name must equal a hook string made above. There are ten hooks: seven radio buttons, two
// type lists and the OK button.
constexpr tk::FormHandler<CodeGeneratorWI> kHandlers[] = {
    tk::Handler<&CodeGeneratorWI::ConstantUint8RB_Action>("ConstantUint8RB_Action"),
    tk::Handler<&CodeGeneratorWI::ConstantInt_Action>("ConstantInt_Action"),
    tk::Handler<&CodeGeneratorWI::DefineRB_Action>("DefineRB_Action"),
    tk::Handler<&CodeGeneratorWI::ConstantUint8RB2_Action>("ConstantUint8RB2_Action"),
    tk::Handler<&CodeGeneratorWI::ADTypeCB_Change>("ADTypeCB_Change"),
    tk::Handler<&CodeGeneratorWI::KeyCodeReturnTypeCB_Change>("KeyCodeReturnTypeCB_Change"),
    tk::Handler<&CodeGeneratorWI::DefineRB1_Action>("DefineRB1_Action"),
    tk::Handler<&CodeGeneratorWI::ConstantInt1_Action>("ConstantInt1_Action"),
    tk::Handler<&CodeGeneratorWI::ConstantUint8RB1_Action>("ConstantUint8RB1_Action"),
    tk::Handler<&CodeGeneratorWI::PushButton1_Action>("PushButton1_Action"),
};

// IsEventImplemented reports only these two events. No other event name counts as implemented.
constexpr std::string_view kHandledEvents[] = {"Layout", "CreateControls"};

// A radio button's declaration choice: the keyword and line delimiter of its
// group, and the assignment operator the groups share.
struct KeywordButton {
  const char* button;
  std::string_view keyword;
  std::string_view delimiter;
  std::string_view assignment;
};

// Each keyword keeps two leading blanks. #define has no line delimiter and a single blank as its
// assignment. The constant forms end in ";" and use " = ".
constexpr KeywordButton kLimitButtons[] = {
    {"DefineRB", "  #define", "", " "},
    {"ConstantInt", "  const unsigned int", ";", " = "},
    {"ConstantUint8RB", "  static const uint8", ";", " = "},
    {"ConstantUint8RB2", "  static const uint16", ";", " = "},
};
constexpr KeywordButton kKeyCodeButtons[] = {
    {"DefineRB1", "  #define", "", " "},
    {"ConstantInt1", "  static const char", ";", " = "},
    {"ConstantUint8RB1", "  static const uint8", ";", " = "},
};

// One group of radio buttons and the calculator window's options it sets.
struct ButtonGroup {
  // Pointers to members of TanzoWI let one WriteButton serve both groups, each with its own
  // keyword and delimiter fields.
  std::string TanzoWI::*keyword;
  std::string TanzoWI::*delimiter;
  std::span<const KeywordButton> buttons;
};

constexpr ButtonGroup kLimitGroup{&TanzoWI::ConstantKeyword, &TanzoWI::ConstantLineDelimiter,
                                  kLimitButtons};
constexpr ButtonGroup kKeyCodeGroup{&TanzoWI::ConstantKeycodeKeyword,
                                    &TanzoWI::KeycodeConstantLineDelimiter, kKeyCodeButtons};

void WriteButton(TanzoWI& w, const ButtonGroup& group, const KeywordButton& b) {
  w.*group.keyword = std::string(b.keyword);
  w.*group.delimiter = std::string(b.delimiter);
  // Both groups share the assignment operator. Whichever button was chosen last, in either group,
  // sets it for both. For example, choosing DefineRB1 sets " " even when the limit group uses a
  // const form.
  w.ConstantAssignmentOperator = std::string(b.assignment);
}

// Throws logic_error when the group has no button by that name, for example a handler that names a
// button of the other group.
const KeywordButton& ButtonNamed(const ButtonGroup& group, std::string_view name) {
  for (const KeywordButton& b : group.buttons) {
    if (b.button == name) return b;
  }
  throw std::logic_error("the options window has no button " + std::string(name));
}

// The calculator window the choices go to. With none open, the choice builds
// one, which first takes every choice the options window shows: the next
// Generate Code writes what that window shows, not a new window's first
// options. (A group with no button on leaves the new window's own choice.)
TanzoWI& ChoicesWindow(const CodeGeneratorWI& options) {
  // A window that is already open is returned as it is, and nothing is copied into it.
  if (TanzoWI* open = tk::FindImplicitWindow<TanzoWI>()) return *open;
  TanzoWI& fresh = TanzoWIInstance();
  // Every button that is on gets written. If several in one group were on, the last one in the
  // table would win.
  for (const ButtonGroup* group : {&kLimitGroup, &kKeyCodeGroup}) {
    for (const KeywordButton& b : group->buttons) {
      if (options.ControlAs<tk::RadioButton>(b.button).Value()) WriteButton(fresh, *group, b);
    }
  }
  // The type lists' texts are copied too, so the new window matches everything this window shows.
  fresh.DataTypeFromAD = options.ADTypeCB().Text();
  fresh.KeyCodeReturnType = options.KeyCodeReturnTypeCB().Text();
  return fresh;
}

// Writes the choice of the group's radio button named `button`.
void Choose(const CodeGeneratorWI& options, const ButtonGroup& group, std::string_view button) {
  WriteButton(ChoicesWindow(options), group, ButtonNamed(group, button));
}

// Turns on the button whose keyword is in force (leading blanks aside), and
// no button when none writes it.
void ShowKeyword(const CodeGeneratorWI& window, const ButtonGroup& group,
                 std::string_view keyword) {
  // Both sides are trimmed, so "  #define" in a table matches "#define" in force. A keyword no
  // button writes leaves the whole group off.
  const std::string inForce = tk::Trim(keyword);
  for (const KeywordButton& b : group.buttons) {
    window.ControlAs<tk::RadioButton>(b.button).SetValue(tk::Trim(b.keyword) == inForce);
  }
}

// Shows the type in force: its row when the list holds it, else as typed.
// Nothing is reported: the type shown is the one in force already.
void ShowType(tk::ComboBox& list, const std::string& type) {
  // The blocker silences the list's signals for this scope. Without it, selecting a row would run
  // the Change handler, which writes back through ChoicesWindow and could create a calculator
  // window.
  const QSignalBlocker quiet(list.QtComboBox());
  for (int64_t row = 0; row < list.RowCount(); ++row) {
    if (list.RowText(row) == type) {
      list.SetSelectedRowIndex(row);
      return;
    }
  }
  // The selection is cleared first, so the text shown is the type as typed and not a row of the
  // list.
  list.SetSelectedRowIndex(-1);
  list.SetText(type);
}

}  // namespace

std::vector<PropertyEntry> CodeGeneratorWIWindowEntries() {
  return tk::WindowEntries({600, 400, "Code Generator Options", true});
}

std::vector<PropertyEntry> CodeGeneratorWIControlEntries(int control) {
  // Valid indices run from 0 to kCodeGeneratorWIControls − 1. Anything else throws
  // OutOfBoundsError rather than indexing past Rows().
  if (control < 0 || control >= kCodeGeneratorWIControls) {
    throw tk::OutOfBoundsError("The options window has no control " + std::to_string(control));
  }
  return tk::FormRowEntries(Rows()[static_cast<size_t>(control)]);
}

std::vector<std::string> CodeGeneratorWIControlNames() {
  std::vector<std::string> names;
  for (const Row& row : Rows()) names.push_back(row.name);
  return names;
}

// --- accessors -------------------------------------------------------------------

tk::GroupBox& CodeGeneratorWI::ConstantsGB() const {
  return ControlAs<tk::GroupBox>("ConstantsGB");
}
tk::RadioButton& CodeGeneratorWI::ConstantUint8RB() const {
  return ControlAs<tk::RadioButton>("ConstantUint8RB");
}
tk::RadioButton& CodeGeneratorWI::ConstantInt() const {
  return ControlAs<tk::RadioButton>("ConstantInt");
}
tk::RadioButton& CodeGeneratorWI::DefineRB() const {
  return ControlAs<tk::RadioButton>("DefineRB");
}
tk::RadioButton& CodeGeneratorWI::ConstantUint8RB2() const {
  return ControlAs<tk::RadioButton>("ConstantUint8RB2");
}
tk::Label& CodeGeneratorWI::StaticText1() const { return ControlAs<tk::Label>("StaticText1"); }
tk::ComboBox& CodeGeneratorWI::ADTypeCB() const { return ControlAs<tk::ComboBox>("ADTypeCB"); }
tk::ComboBox& CodeGeneratorWI::KeyCodeReturnTypeCB() const {
  return ControlAs<tk::ComboBox>("KeyCodeReturnTypeCB");
}
tk::Label& CodeGeneratorWI::StaticText2() const { return ControlAs<tk::Label>("StaticText2"); }
tk::GroupBox& CodeGeneratorWI::ConstantsKeyCodeG1() const {
  return ControlAs<tk::GroupBox>("ConstantsKeyCodeG1");
}
tk::RadioButton& CodeGeneratorWI::DefineRB1() const {
  return ControlAs<tk::RadioButton>("DefineRB1");
}
tk::RadioButton& CodeGeneratorWI::ConstantInt1() const {
  return ControlAs<tk::RadioButton>("ConstantInt1");
}
tk::RadioButton& CodeGeneratorWI::ConstantUint8RB1() const {
  return ControlAs<tk::RadioButton>("ConstantUint8RB1");
}
tk::PushButton& CodeGeneratorWI::PushButton1() const {
  return ControlAs<tk::PushButton>("PushButton1");
}

// --- construction ------------------------------------------------------------------

void CodeGeneratorWI::Layout() {
  // The window's entries are encoded into a property stream and applied to this window.
  const std::vector<PropertyEntry> entries = CodeGeneratorWIWindowEntries();
  tk::ApplyPropertyStream(*this, tk::EncodeProperties(entries));
}

void CodeGeneratorWI::CreateControls() { CreateControls0(); }

// Each control's handler is attached after its stream, so the initial
// selections run none.
void CodeGeneratorWI::CreateControls0() {
  // The controls must exist before ShowOptionsInForce, because it looks them up by name.
  tk::CreateFormControls<CodeGeneratorWI, const tk::ControlClass*>(*this, Rows(), kHandlers);
  ShowOptionsInForce();
}

// The options the calculator window generates with; with no calculator
// window open, those a new one starts with (the next choice builds one).
// Showing them runs no handler.
void CodeGeneratorWI::ShowOptionsInForce() {
  const TanzoWI* open = tk::FindImplicitWindow<TanzoWI>();
  // With no calculator window open, a temporary TanzoWI owned by the unique_ptr supplies the
  // starting options and is destroyed when this method returns. It is not the window
  // TanzoWIInstance gives.
  const std::unique_ptr<TanzoWI> fresh = open != nullptr ? nullptr : std::make_unique<TanzoWI>();
  const TanzoWI& w = open != nullptr ? *open : *fresh;
  ShowKeyword(*this, kLimitGroup, w.ConstantKeyword);
  ShowKeyword(*this, kKeyCodeGroup, w.ConstantKeycodeKeyword);
  ShowType(ADTypeCB(), w.DataTypeFromAD);
  ShowType(KeyCodeReturnTypeCB(), w.KeyCodeReturnType);
}

bool CodeGeneratorWI::IsEventImplemented(std::string_view eventName) {
  return tk::IsEventIn(kHandledEvents, eventName);
}

// --- handlers --------------------------------------------------------------------------

void CodeGeneratorWI::ConstantUint8RB_Action(tk::RadioButton& /*sender*/) {
  Choose(*this, kLimitGroup, "ConstantUint8RB");
}

void CodeGeneratorWI::ConstantInt_Action(tk::RadioButton& /*sender*/) {
  Choose(*this, kLimitGroup, "ConstantInt");
}

void CodeGeneratorWI::DefineRB_Action(tk::RadioButton& /*sender*/) {
  Choose(*this, kLimitGroup, "DefineRB");
}

void CodeGeneratorWI::ConstantUint8RB2_Action(tk::RadioButton& /*sender*/) {
  Choose(*this, kLimitGroup, "ConstantUint8RB2");
}

void CodeGeneratorWI::ADTypeCB_Change(tk::ComboBox& sender) {
  // The text is written on every change, whether a row was picked or typed.
  ChoicesWindow(*this).DataTypeFromAD = sender.Text();
}

void CodeGeneratorWI::KeyCodeReturnTypeCB_Change(tk::ComboBox& sender) {
  ChoicesWindow(*this).KeyCodeReturnType = sender.Text();
}

void CodeGeneratorWI::DefineRB1_Action(tk::RadioButton& /*sender*/) {
  Choose(*this, kKeyCodeGroup, "DefineRB1");
}

void CodeGeneratorWI::ConstantInt1_Action(tk::RadioButton& /*sender*/) {
  Choose(*this, kKeyCodeGroup, "ConstantInt1");
}

void CodeGeneratorWI::ConstantUint8RB1_Action(tk::RadioButton& /*sender*/) {
  Choose(*this, kKeyCodeGroup, "ConstantUint8RB1");
}

void CodeGeneratorWI::PushButton1_Action(tk::PushButton& /*sender*/) {
  // Closes the window through CodeGeneratorWIInstance(). The calculator window keeps the choices
  // already written to it.
  CodeGeneratorWIInstance().Close();
}

CodeGeneratorWI& CodeGeneratorWIInstance() { return tk::ImplicitWindow<CodeGeneratorWI>(); }

}  // namespace tanzo
