// CodeGeneratorWI: the code generator's options window. It chooses how the
// generated decoder declares its constants (one choice for the A/D limits,
// one for the key codes) and which C types it takes and returns. It keeps no
// choice of its own: every click or selection is written at once into the
// calculator window's code-generation options, and "OK" only closes it. It
// opens showing the options in force. When the calculator window closes, it
// goes on showing the choices made, and the next choice carries all of them
// into the new calculator window it builds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/property_stream.h"
#include "toolkit/window.h"

namespace tanzo {

class CodeGeneratorWI : public tk::Window {
 public:
  // The name the window class is known by.
  static constexpr std::string_view kClassName = "CodeGeneratorWI.CodeGeneratorWI";

  CodeGeneratorWI() = default;

  // Set before construction and read by nothing; the handlers write the
  // calculator window's property of the same name.
  std::string ConstantAssignmentOperator = "\"unassigned\"";

  // --- control accessors, in creation order ----------------------------------
  tk::GroupBox& ConstantsGB() const;
  tk::RadioButton& ConstantUint8RB() const;
  tk::RadioButton& ConstantInt() const;
  tk::RadioButton& DefineRB() const;
  tk::RadioButton& ConstantUint8RB2() const;
  tk::Label& StaticText1() const;
  tk::ComboBox& ADTypeCB() const;
  tk::ComboBox& KeyCodeReturnTypeCB() const;
  tk::Label& StaticText2() const;
  tk::GroupBox& ConstantsKeyCodeG1() const;
  tk::RadioButton& DefineRB1() const;
  tk::RadioButton& ConstantInt1() const;
  tk::RadioButton& ConstantUint8RB1() const;
  tk::PushButton& PushButton1() const;

  // --- handlers -----------------------------------------------------------------
  // Constants of the A/D limits.
  void ConstantUint8RB_Action(tk::RadioButton& sender);
  void ConstantInt_Action(tk::RadioButton& sender);
  void DefineRB_Action(tk::RadioButton& sender);
  void ConstantUint8RB2_Action(tk::RadioButton& sender);
  // The two C types, copied as the combo boxes show them.
  void ADTypeCB_Change(tk::ComboBox& sender);
  void KeyCodeReturnTypeCB_Change(tk::ComboBox& sender);
  // Constants of the key codes.
  void DefineRB1_Action(tk::RadioButton& sender);
  void ConstantInt1_Action(tk::RadioButton& sender);
  void ConstantUint8RB1_Action(tk::RadioButton& sender);
  // "OK": closes the window.
  void PushButton1_Action(tk::PushButton& sender);

  // Whether the class handles the window event of that name: only its two
  // construction hooks, "Layout" and "CreateControls".
  static bool IsEventImplemented(std::string_view eventName);

 protected:
  void Layout() override;
  void CreateControls() override;

 private:
  void CreateControls0();
  void ShowOptionsInForce();
};

// The open options window, or a new one, which shows itself.
CodeGeneratorWI& CodeGeneratorWIInstance();

// The window's initial properties, in the window stream's order.
std::vector<tk::PropertyEntry> CodeGeneratorWIWindowEntries();
// The number of controls, and the initial properties of control `control`
// (0 .. 13, creation order) in the stream order of its class.
inline constexpr int kCodeGeneratorWIControls = 14;
std::vector<tk::PropertyEntry> CodeGeneratorWIControlEntries(int control);
// The names of the controls, in creation order.
std::vector<std::string> CodeGeneratorWIControlNames();

}  // namespace tanzo
