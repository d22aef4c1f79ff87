#include "options_window/code_generator_wi.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "calculator_window/tanzo_wi.h"
#include "toolkit/error.h"
#include "toolkit/property_rows.h"
#include "toolkit/text_number.h"

namespace tanzo {

namespace {

using tk::PropertyEntry;

enum class Kind { GroupBox, RadioButton, Label, ComboBox, PushButton };

// One control of the window: where it stands, what it shows and says.
struct ControlSpec {
  Kind kind;
  std::string_view name;
  int64_t left, top, width, height;
  std::string_view text;  // caption or label text
  bool on;                // a radio button's initial value
  std::string_view parent;
  int64_t tabIndex;
};

constexpr std::array<ControlSpec, kCodeGeneratorWIControls> kControls = {{
    {Kind::GroupBox, "ConstantsGB", 20, 14, 368, 150, "Constant options for AD values", false, "",
     3},
    {Kind::RadioButton, "ConstantUint8RB", 31, 101, 287, 20,
     "Use static const uint8... for constants", false, "ConstantsGB", 0},
    {Kind::RadioButton, "ConstantInt", 31, 69, 298, 20, "Use const unsigned int... for constants",
     false, "ConstantsGB", 1},
    {Kind::RadioButton, "DefineRB", 31, 37, 246, 20, "Use #define... for constants", true,
     "ConstantsGB", 2},
    {Kind::RadioButton, "ConstantUint8RB2", 31, 133, 287, 20,
     "Use static const uint16... for constants", false, "ConstantsGB", 3},
    {Kind::Label, "StaticText1", 31, 323, 148, 20, "Data type from A/D", false, "", 4},
    {Kind::ComboBox, "ADTypeCB", 184, 322, 188, 20, "", false, "", 5},
    {Kind::ComboBox, "KeyCodeReturnTypeCB", 184, 354, 188, 20, "", false, "", 7},
    {Kind::Label, "StaticText2", 35, 354, 144, 20, "Key code return type", false, "", 8},
    {Kind::GroupBox, "ConstantsKeyCodeG1", 20, 176, 368, 118, "Constant options for key codes",
     false, "", 9},
    {Kind::RadioButton, "DefineRB1", 31, 196, 246, 20, "Use #define... for constants", true,
     "ConstantsKeyCodeG1", 0},
    {Kind::RadioButton, "ConstantInt1", 31, 228, 265, 20, "Use static const char... for constants",
     false, "ConstantsKeyCodeG1", 1},
    {Kind::RadioButton, "ConstantUint8RB1", 31, 260, 287, 20,
     "Use static const uint8... for constants", false, "ConstantsKeyCodeG1", 2},
    {Kind::PushButton, "PushButton1", 500, 360, 80, 20, "OK", false, "", 10},
}};

// The rows of both combo boxes, one text with CR LF between rows.
constexpr std::string_view kTypeRows =
    "char\r\nunsigned char\r\nint\r\nunsigned int\r\nuint8\r\nuint16\r\nuint24";

constexpr int64_t kAlignRight = 3;

std::string_view ClassName(Kind kind) {
  switch (kind) {
    case Kind::GroupBox:
      return "GroupBox";
    case Kind::RadioButton:
      return "RadioButton";
    case Kind::Label:
      return "Label";
    case Kind::ComboBox:
      return "ComboBox";
    case Kind::PushButton:
      return "PushButton";
  }
  throw tk::Error("Unknown control kind");
}

// The stream of a control: what ControlSpec says, and the left and top locks
// every control of the window has.
std::vector<PropertyEntry> Entries(const ControlSpec& c) {
  std::vector<PropertyEntry> values = {
      {"Name", std::string(c.name)},
      {"Left", c.left},
      {"Top", c.top},
      {"Width", c.width},
      {"Height", c.height},
      {"TabIndex", c.tabIndex},
      {"LockLeft", true},
      {"LockTop", true},
  };
  switch (c.kind) {
    case Kind::Label:
      values.push_back({"Text", std::string(c.text)});
      values.push_back({"TextAlignment", kAlignRight});
      break;
    case Kind::ComboBox:
      values.push_back({"InitialValue", std::string(kTypeRows)});
      break;
    case Kind::RadioButton:
      values.push_back({"Value", c.on});
      [[fallthrough]];
    case Kind::GroupBox:
    case Kind::PushButton:
      values.push_back({"Caption", std::string(c.text)});
      break;
  }
  // A combo box's stream carries no InitialParent.
  if (c.kind != Kind::ComboBox) {
    values.push_back({"InitialParent", std::string(c.parent)});
  }
  return tk::ControlEntries(ClassName(c.kind), values);
}

std::unique_ptr<tk::Control> MakeControl(Kind kind) {
  switch (kind) {
    case Kind::GroupBox:
      return std::make_unique<tk::GroupBox>();
    case Kind::RadioButton:
      return std::make_unique<tk::RadioButton>();
    case Kind::Label:
      return std::make_unique<tk::Label>();
    case Kind::ComboBox:
      return std::make_unique<tk::ComboBox>();
    case Kind::PushButton:
      return std::make_unique<tk::PushButton>();
  }
  throw tk::Error("Unknown control kind");
}

// The three writes of a declaration choice: the group's keyword, its line
// delimiter and the shared assignment operator, each on the calculator window
// as TanzoWIInstance gives it at that moment.
void WriteChoice(std::string TanzoWI::*keyword, std::string TanzoWI::*delimiter,
                 std::string_view keywordText, std::string_view delimiterText,
                 std::string_view operatorText) {
  TanzoWIInstance().*keyword = std::string(keywordText);
  TanzoWIInstance().*delimiter = std::string(delimiterText);
  TanzoWIInstance().ConstantAssignmentOperator = std::string(operatorText);
}

void WriteLimitChoice(std::string_view keyword, std::string_view delimiter, std::string_view op) {
  WriteChoice(&TanzoWI::ConstantKeyword, &TanzoWI::ConstantLineDelimiter, keyword, delimiter, op);
}

void WriteKeyCodeChoice(std::string_view keyword, std::string_view delimiter, std::string_view op) {
  WriteChoice(&TanzoWI::ConstantKeycodeKeyword, &TanzoWI::KeycodeConstantLineDelimiter, keyword,
              delimiter, op);
}

}  // namespace

std::vector<PropertyEntry> CodeGeneratorWIWindowEntries() {
  return tk::WindowEntries({600, 400, "Code Generator Options", true});
}

std::vector<PropertyEntry> CodeGeneratorWIControlEntries(int control) {
  if (control < 0 || control >= kCodeGeneratorWIControls) {
    throw tk::OutOfBoundsError("The options window has no control " + std::to_string(control));
  }
  return Entries(kControls[static_cast<size_t>(control)]);
}

std::vector<std::string> CodeGeneratorWIControlNames() {
  std::vector<std::string> names;
  for (const ControlSpec& c : kControls) names.emplace_back(c.name);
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
  const std::vector<PropertyEntry> entries = CodeGeneratorWIWindowEntries();
  tk::ApplyPropertyStream(*this, tk::EncodeProperties(entries));
}

void CodeGeneratorWI::CreateControls() { CreateControls0(); }

void CodeGeneratorWI::CreateControls0() {
  for (int i = 0; i < kCodeGeneratorWIControls; ++i) {
    const ControlSpec& row = kControls[static_cast<size_t>(i)];
    const std::string name(row.name);
    AddControl(name, MakeControl(row.kind));
    const std::vector<PropertyEntry> entries = Entries(row);
    tk::ApplyPropertyStream(ControlByName(name), tk::EncodeProperties(entries));
  }
  // Handlers come after every stream, so the initial selections run none.
  const auto radio = [this](std::string_view name,
                            void (CodeGeneratorWI::*handler)(tk::RadioButton&),
                            std::string handlerName) {
    ControlByName(name).AddHandler(tk::Event::Action, std::move(handlerName),
                                   [this, handler](tk::Control& sender) {
                                     (this->*handler)(tk::CheckCast<tk::RadioButton>(sender));
                                   });
  };
  const auto combo = [this](std::string_view name, void (CodeGeneratorWI::*handler)(tk::ComboBox&),
                            std::string handlerName) {
    ControlByName(name).AddHandler(tk::Event::Change, std::move(handlerName),
                                   [this, handler](tk::Control& sender) {
                                     (this->*handler)(tk::CheckCast<tk::ComboBox>(sender));
                                   });
  };
  radio("ConstantUint8RB", &CodeGeneratorWI::ConstantUint8RB_Action, "ConstantUint8RB_Action");
  radio("ConstantInt", &CodeGeneratorWI::ConstantInt_Action, "ConstantInt_Action");
  radio("DefineRB", &CodeGeneratorWI::DefineRB_Action, "DefineRB_Action");
  radio("ConstantUint8RB2", &CodeGeneratorWI::ConstantUint8RB2_Action, "ConstantUint8RB2_Action");
  combo("ADTypeCB", &CodeGeneratorWI::ADTypeCB_Change, "ADTypeCB_Change");
  combo("KeyCodeReturnTypeCB", &CodeGeneratorWI::KeyCodeReturnTypeCB_Change,
        "KeyCodeReturnTypeCB_Change");
  radio("DefineRB1", &CodeGeneratorWI::DefineRB1_Action, "DefineRB1_Action");
  radio("ConstantInt1", &CodeGeneratorWI::ConstantInt1_Action, "ConstantInt1_Action");
  radio("ConstantUint8RB1", &CodeGeneratorWI::ConstantUint8RB1_Action, "ConstantUint8RB1_Action");
  ControlByName("PushButton1")
      .AddHandler(tk::Event::Action, "PushButton1_Action", [this](tk::Control& sender) {
        PushButton1_Action(tk::CheckCast<tk::PushButton>(sender));
      });
}

bool CodeGeneratorWI::IsEventImplemented(std::string_view eventName) {
  return tk::EqualsIgnoringCase(eventName, "Layout") ||
         tk::EqualsIgnoringCase(eventName, "CreateControls");
}

// --- handlers --------------------------------------------------------------------------

void CodeGeneratorWI::ConstantUint8RB_Action(tk::RadioButton& /*sender*/) {
  WriteLimitChoice("  static const uint8", ";", " = ");
}

void CodeGeneratorWI::ConstantInt_Action(tk::RadioButton& /*sender*/) {
  WriteLimitChoice("  const unsigned int", ";", " = ");
}

void CodeGeneratorWI::DefineRB_Action(tk::RadioButton& /*sender*/) {
  WriteLimitChoice("  #define", "", " ");
}

void CodeGeneratorWI::ConstantUint8RB2_Action(tk::RadioButton& /*sender*/) {
  WriteLimitChoice("  static const uint16", ";", " = ");
}

void CodeGeneratorWI::ADTypeCB_Change(tk::ComboBox& sender) {
  TanzoWIInstance().DataTypeFromAD = sender.Text();
}

void CodeGeneratorWI::KeyCodeReturnTypeCB_Change(tk::ComboBox& sender) {
  TanzoWIInstance().KeyCodeReturnType = sender.Text();
}

void CodeGeneratorWI::DefineRB1_Action(tk::RadioButton& /*sender*/) {
  WriteKeyCodeChoice("  #define", "", " ");
}

void CodeGeneratorWI::ConstantInt1_Action(tk::RadioButton& /*sender*/) {
  WriteKeyCodeChoice("  static const char", ";", " = ");
}

void CodeGeneratorWI::ConstantUint8RB1_Action(tk::RadioButton& /*sender*/) {
  WriteKeyCodeChoice("  static const uint8", ";", " = ");
}

void CodeGeneratorWI::PushButton1_Action(tk::PushButton& /*sender*/) {
  CodeGeneratorWIInstance().Close();
}

CodeGeneratorWI& CodeGeneratorWIInstance() { return tk::ImplicitWindow<CodeGeneratorWI>(); }

}  // namespace tanzo
