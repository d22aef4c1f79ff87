/*
 * Implements the calculator window's creation, its named control and menu lookups, and its element
 * classes. Layout sets the menu bar and applies the window's own property stream. CreateControls
 * then builds the 228 form rows in eight creation groups, and each row's hooks are bound to
 * handlers through the name table kHandlers. Every accessor looks its control up by name on each
 * call, plus an index for the four arrays, so it works only once that control's group has been
 * created. ConstructDefault builds a lone array element from the design of its array's first
 * created element and registers it under the array's name at Index 0.
 */
#include "calculator_window/tanzo_wi.h"

#include <memory>
#include <string>

#include "app_model/menu_bar.h"
#include "calculator_window/form_tables.h"
#include "calculator_window/key_pictures.h"
#include "calculator_window/warning_texts.h"
#include "toolkit/error.h"
#include "toolkit/text_number.h"

namespace tanzo {
namespace {

// The window's handlers by the names the form hooks them under.
constexpr tk::FormHandler<TanzoWI> kHandlers[] = {
    tk::Handler<&TanzoWI::HiSideREF_Open>("HiSideREF_Open"),
    tk::Handler<&TanzoWI::KeyCA_MouseDown>("KeyCA_MouseDown"),
    tk::Handler<&TanzoWI::ADResEF_TextChange>("ADResEF_TextChange"),
    tk::Handler<&TanzoWI::ADAccEF_TextChange>("ADAccEF_TextChange"),
    tk::Handler<&TanzoWI::ADMaxImpEF_TextChange>("ADMaxImpEF_TextChange"),
    tk::Handler<&TanzoWI::NumColEF_TextChange>("NumColEF_TextChange"),
    tk::Handler<&TanzoWI::NumColEF_Open>("NumColEF_Open"),
    tk::Handler<&TanzoWI::NumRowEF_TextChange>("NumRowEF_TextChange"),
    tk::Handler<&TanzoWI::EVoltageEF_TextChange>("EVoltageEF_TextChange"),
    tk::Handler<&TanzoWI::PushButton1_Action>("PushButton1_Action"),
    tk::Handler<&TanzoWI::SeriesPU_Change>("SeriesPU_Change"),
    tk::Handler<&TanzoWI::SeriesPU_Open>("SeriesPU_Open"),
    tk::Handler<&TanzoWI::MaxDistRB_Action>("MaxDistRB_Action"),
    tk::Handler<&TanzoWI::CheckPB_Action>("CheckPB_Action"),
    tk::Handler<&TanzoWI::ADHexCB_Action>("ADHexCB_Action"),
    tk::Handler<&TanzoWI::GenCodePB_Action>("GenCodePB_Action"),
    tk::Handler<&TanzoWI::ContactREF_Open>("ContactREF_Open"),
};

// The events the window answers as implemented through IsEventImplemented; any other event name
// answers false, whatever handlers the form hooks to controls.
constexpr std::string_view kHandledEvents[] = {"Layout", "CreateControls", "Open"};

// An element built on its own: the design of its array's first created
// element, registered under the array's name with Index 0.
template <class Element>
Element& ConstructElement(tk::Window& window, FormClass cls) {
  // The design is the row of the array's first created element, so a lone element starts with that
  // element's properties and the same handlers as the array.
  const ControlRow row = ElementClassRow(cls);
  // The element is made and fully configured here, with its stream applied and its hooks attached,
  // before the window owns it; only AddControl below registers it.
  std::unique_ptr<tk::Control> element = ControlClassOf(cls).make(0);
  tk::ApplyPropertyStream(*element, row.stream);
  for (const tk::FormHook& hook : row.hooks) {
    // Each hook's handler is resolved by name in kHandlers, the same table CreateGroup uses, so a
    // lone element reacts exactly as the array's elements do; the window is cast to TanzoWI with a
    // checked cast.
    tk::AttachFormHook<TanzoWI>(tk::CheckCast<TanzoWI>(window), *element, hook, kHandlers);
  }
  // Index 0 is set after the stream has been applied, so the element is registered at Index 0
  // whatever the stream carried.
  element->SetIndex(0);
  // The static cast holds only because ControlClassOf(cls) makes a control of the Element class; a
  // FormClass passed with a mismatched Element template argument would break it.
  return static_cast<Element&>(window.AddControl(row.name, std::move(element)));
}

// Menu items are found in the window's menu bar, which Layout sets, so these accessors rely on
// Layout having run first; the returned item is cast to T with a checked cast.
template <class T>
std::shared_ptr<T> MenuItemAs(const tk::Window& window, std::string_view name) {
  return tk::CheckCast<T>(window.MenuBarOrThrow().Lookup(name));
}

}  // namespace

TanzoWI::TanzoWI() = default;
TanzoWI::~TanzoWI() = default;

// The window's implicit instance, the single TanzoWI that handlers such as Event_Open reach to set
// the constant-style settings.
TanzoWI& TanzoWIInstance() { return tk::ImplicitWindow<TanzoWI>(); }

// The menu bar is set first, then the window's 22 stream entries are applied in their fixed order.
void TanzoWI::Layout() {
  SetMenuBar(MenuBar1Instance());
  tk::ApplyPropertyStream(*this, WindowStream());
}

// The eight groups run in order 0 to 7, so controls are created in FormRows order: groups 0 to 6
// hold 30 rows each and group 7 the last 18, 7 × 30 + 18 = 228.
void TanzoWI::CreateControls() {
  CreateControls0();
  CreateControls1();
  CreateControls2();
  CreateControls3();
  CreateControls4();
  CreateControls5();
  CreateControls6();
  CreateControls7();
  // This runs only after every group has been created, so that the WarningsST label exists when
  // its font is fitted.
  FitWarningsFont(WarningsST());
}

// CreationGroup(group) gives rows 30 × group to 30 × group + 29, clipped at the end; for example,
// group 2 is rows 60 to 89. Each row is created with its stream and its hooks resolved through
// kHandlers.
void TanzoWI::CreateGroup(int group) {
  tk::CreateFormControls<TanzoWI, FormClass>(*this, CreationGroup(group), kHandlers);
}

void TanzoWI::CreateControls0() { CreateGroup(0); }
void TanzoWI::CreateControls1() { CreateGroup(1); }
void TanzoWI::CreateControls2() { CreateGroup(2); }
void TanzoWI::CreateControls3() { CreateGroup(3); }
void TanzoWI::CreateControls4() { CreateGroup(4); }
void TanzoWI::CreateControls5() { CreateGroup(5); }
void TanzoWI::CreateControls6() { CreateGroup(6); }
void TanzoWI::CreateControls7() { CreateGroup(7); }

// The answer comes only from kHandledEvents; handlers bound to control events are not consulted
// here.
bool TanzoWI::IsEventImplemented(std::string_view eventName) const {
  return tk::IsEventIn(kHandledEvents, eventName);
}

// --- control accessors -------------------------------------------------------

tk::Label& TanzoWI::StaticText22() const { return ControlAs<tk::Label>("StaticText22"); }
// Each accessor returns a reference typed by ControlAs for the control registered under its name;
// none is cached, so every call repeats the lookup.
tk::Line& TanzoWI::Line19() const { return ControlAs<tk::Line>("Line19"); }
tk::Line& TanzoWI::Line18() const { return ControlAs<tk::Line>("Line18"); }
tk::Line& TanzoWI::Line17() const { return ControlAs<tk::Line>("Line17"); }
tk::Line& TanzoWI::Line16() const { return ControlAs<tk::Line>("Line16"); }
tk::Line& TanzoWI::Line15() const { return ControlAs<tk::Line>("Line15"); }
tk::Line& TanzoWI::Line14() const { return ControlAs<tk::Line>("Line14"); }
tk::Line& TanzoWI::Line13() const { return ControlAs<tk::Line>("Line13"); }
tk::Line& TanzoWI::Line12() const { return ControlAs<tk::Line>("Line12"); }
tk::Line& TanzoWI::Line39() const { return ControlAs<tk::Line>("Line39"); }
tk::Label& TanzoWI::StaticText5() const { return ControlAs<tk::Label>("StaticText5"); }
tk::Label& TanzoWI::Ohm2() const { return ControlAs<tk::Label>("Ohm2"); }
tk::Line& TanzoWI::Line2() const { return ControlAs<tk::Line>("Line2"); }
tk::Line& TanzoWI::Line1() const { return ControlAs<tk::Line>("Line1"); }
// Column resistor fields: the handlers use indexes 0 to 7, and index 0 is the pull-up whose text
// enters the nominal key voltage.
tk::TextField& TanzoWI::HiSideREF(int64_t index) const {
  return ControlAs<tk::TextField>("HiSideREF", index);
}
// Each element is a TanzoWI_KeyCA, which KeyCA_MouseDown casts back to in order to read the
// element's Index; the key state is the picture the canvas shows.
tk::Canvas& TanzoWI::KeyCA(int64_t index) const { return ControlAs<tk::Canvas>("KeyCA", index); }
// Key-name fields that share their index with the canvas at the same grid position; they are shown
// only where a key is present.
tk::TextField& TanzoWI::KeyNameEF(int64_t index) const {
  return ControlAs<tk::TextField>("KeyNameEF", index);
}
tk::TextField& TanzoWI::ADResEF() const { return ControlAs<tk::TextField>("ADResEF"); }
tk::Label& TanzoWI::StaticText1() const { return ControlAs<tk::Label>("StaticText1"); }
tk::TextField& TanzoWI::ADAccEF() const { return ControlAs<tk::TextField>("ADAccEF"); }
tk::Label& TanzoWI::StaticText2() const { return ControlAs<tk::Label>("StaticText2"); }
tk::TextField& TanzoWI::ADMaxImpEF() const { return ControlAs<tk::TextField>("ADMaxImpEF"); }
tk::Label& TanzoWI::StaticText3() const { return ControlAs<tk::Label>("StaticText3"); }
tk::Label& TanzoWI::StaticText4() const { return ControlAs<tk::Label>("StaticText4"); }
tk::TextField& TanzoWI::NumColEF() const { return ControlAs<tk::TextField>("NumColEF"); }
tk::Label& TanzoWI::StaticText7() const { return ControlAs<tk::Label>("StaticText7"); }
tk::TextField& TanzoWI::NumRowEF() const { return ControlAs<tk::TextField>("NumRowEF"); }
tk::Label& TanzoWI::StaticText8() const { return ControlAs<tk::Label>("StaticText8"); }
tk::TextField& TanzoWI::RPercent() const { return ControlAs<tk::TextField>("RPercent"); }
tk::Label& TanzoWI::StaticText9() const { return ControlAs<tk::Label>("StaticText9"); }
tk::Label& TanzoWI::StaticText12() const { return ControlAs<tk::Label>("StaticText12"); }
// Row resistor fields, indexes 0 to 6; the handlers walk them from 6 down to 0.
tk::TextField& TanzoWI::LoSideREF(int64_t index) const {
  return ControlAs<tk::TextField>("LoSideREF", index);
}
tk::TextField& TanzoWI::EVoltageEF() const { return ControlAs<tk::TextField>("EVoltageEF"); }
tk::Label& TanzoWI::StaticText13() const { return ControlAs<tk::Label>("StaticText13"); }
tk::TextField& TanzoWI::ADOutputVoltageEF() const {
  return ControlAs<tk::TextField>("ADOutputVoltageEF");
}
tk::Label& TanzoWI::StaticText14() const { return ControlAs<tk::Label>("StaticText14"); }
tk::Label& TanzoWI::StaticText15() const { return ControlAs<tk::Label>("StaticText15"); }
tk::PushButton& TanzoWI::PushButton1() const { return ControlAs<tk::PushButton>("PushButton1"); }
tk::PopupMenu& TanzoWI::SeriesPU() const { return ControlAs<tk::PopupMenu>("SeriesPU"); }
tk::Label& TanzoWI::StaticText16() const { return ControlAs<tk::Label>("StaticText16"); }
tk::TextField& TanzoWI::RTempCoEF() const { return ControlAs<tk::TextField>("RTempCoEF"); }
// Shared message line: the input check, design refusals, the find and the key summary all write to
// it, and each later write replaces the earlier text.
tk::Label& TanzoWI::WarningsST() const { return ControlAs<tk::Label>("WarningsST"); }
tk::Label& TanzoWI::StaticText17() const { return ControlAs<tk::Label>("StaticText17"); }
tk::TextField& TanzoWI::DeltaEF() const { return ControlAs<tk::TextField>("DeltaEF"); }
tk::Label& TanzoWI::StaticText19() const { return ControlAs<tk::Label>("StaticText19"); }
tk::TextField& TanzoWI::TempMaxEF() const { return ControlAs<tk::TextField>("TempMaxEF"); }
tk::TextField& TanzoWI::TempMinEF() const { return ControlAs<tk::TextField>("TempMinEF"); }
tk::Label& TanzoWI::StaticText20() const { return ControlAs<tk::Label>("StaticText20"); }
tk::Label& TanzoWI::StaticText21() const { return ControlAs<tk::Label>("StaticText21"); }
tk::GroupBox& TanzoWI::OptimizeGB() const { return ControlAs<tk::GroupBox>("OptimizeGB"); }
tk::RadioButton& TanzoWI::MinNumValRB() const { return ControlAs<tk::RadioButton>("MinNumValRB"); }
tk::RadioButton& TanzoWI::MaxDistRB() const { return ControlAs<tk::RadioButton>("MaxDistRB"); }
tk::Line& TanzoWI::Line4() const { return ControlAs<tk::Line>("Line4"); }
tk::Line& TanzoWI::Line5() const { return ControlAs<tk::Line>("Line5"); }
tk::Line& TanzoWI::Line6() const { return ControlAs<tk::Line>("Line6"); }
tk::Line& TanzoWI::Line7() const { return ControlAs<tk::Line>("Line7"); }
tk::Line& TanzoWI::Line8() const { return ControlAs<tk::Line>("Line8"); }
tk::Line& TanzoWI::Line9() const { return ControlAs<tk::Line>("Line9"); }
tk::Line& TanzoWI::Line10() const { return ControlAs<tk::Line>("Line10"); }
tk::Line& TanzoWI::Line11() const { return ControlAs<tk::Line>("Line11"); }
tk::PushButton& TanzoWI::CheckPB() const { return ControlAs<tk::PushButton>("CheckPB"); }
// The count fields also act as a flag: ADHexCB_Action redraws the stored counts only while
// ADCntMinEF is not empty.
tk::TextField& TanzoWI::ADCntMaxEF() const { return ControlAs<tk::TextField>("ADCntMaxEF"); }
tk::CheckBox& TanzoWI::ADHexCB() const { return ControlAs<tk::CheckBox>("ADHexCB"); }
tk::Label& TanzoWI::StaticText23() const { return ControlAs<tk::Label>("StaticText23"); }
tk::Line& TanzoWI::Line20() const { return ControlAs<tk::Line>("Line20"); }
tk::Line& TanzoWI::Line22() const { return ControlAs<tk::Line>("Line22"); }
tk::Line& TanzoWI::Line21() const { return ControlAs<tk::Line>("Line21"); }
tk::Label& TanzoWI::WorstST() const { return ControlAs<tk::Label>("WorstST"); }
tk::Line& TanzoWI::Line25() const { return ControlAs<tk::Line>("Line25"); }
tk::Line& TanzoWI::Line24() const { return ControlAs<tk::Line>("Line24"); }
tk::Line& TanzoWI::Line26() const { return ControlAs<tk::Line>("Line26"); }
tk::Line& TanzoWI::Line27() const { return ControlAs<tk::Line>("Line27"); }
tk::Line& TanzoWI::Line28() const { return ControlAs<tk::Line>("Line28"); }
tk::Line& TanzoWI::Line41() const { return ControlAs<tk::Line>("Line41"); }
tk::Line& TanzoWI::Line42() const { return ControlAs<tk::Line>("Line42"); }
tk::Line& TanzoWI::Line388() const { return ControlAs<tk::Line>("Line388"); }
tk::Line& TanzoWI::Line311() const { return ControlAs<tk::Line>("Line311"); }
tk::Line& TanzoWI::Line322() const { return ControlAs<tk::Line>("Line322"); }
tk::Line& TanzoWI::Line333() const { return ControlAs<tk::Line>("Line333"); }
tk::Line& TanzoWI::Line323() const { return ControlAs<tk::Line>("Line323"); }
tk::Line& TanzoWI::Line395() const { return ControlAs<tk::Line>("Line395"); }
tk::Line& TanzoWI::Line396() const { return ControlAs<tk::Line>("Line396"); }
tk::PushButton& TanzoWI::GenCodePB() const { return ControlAs<tk::PushButton>("GenCodePB"); }
tk::Line& TanzoWI::Line40() const { return ControlAs<tk::Line>("Line40"); }
tk::TextField& TanzoWI::ContactREF() const { return ControlAs<tk::TextField>("ContactREF"); }
tk::Label& TanzoWI::ContactResistance() const { return ControlAs<tk::Label>("ContactResistance"); }
tk::Label& TanzoWI::Ohm1() const { return ControlAs<tk::Label>("Ohm1"); }
tk::TextField& TanzoWI::ADCntMinEF() const { return ControlAs<tk::TextField>("ADCntMinEF"); }
tk::Line& TanzoWI::Line23() const { return ControlAs<tk::Line>("Line23"); }

// --- menu item accessors -----------------------------------------------------

std::shared_ptr<tk::MenuItem> TanzoWI::HelpMenu() const {
  // The menu accessors return shared ownership of the item found in the menu bar rather than a
  // reference.
  return MenuItemAs<tk::MenuItem>(*this, "HelpMenu");
}
std::shared_ptr<tk::AppleMenuItem> TanzoWI::HelpAboutTanzo() const {
  return MenuItemAs<tk::AppleMenuItem>(*this, "HelpAboutTanzo");
}
std::shared_ptr<tk::MenuItem> TanzoWI::EditMenu() const {
  return MenuItemAs<tk::MenuItem>(*this, "EditMenu");
}
std::shared_ptr<tk::MenuItem> TanzoWI::EditSelectAll() const {
  return MenuItemAs<tk::MenuItem>(*this, "EditSelectAll");
}
std::shared_ptr<tk::MenuItem> TanzoWI::UntitledMenu0() const {
  return MenuItemAs<tk::MenuItem>(*this, "UntitledMenu0");
}
std::shared_ptr<tk::MenuItem> TanzoWI::EditClear() const {
  return MenuItemAs<tk::MenuItem>(*this, "EditClear");
}
std::shared_ptr<tk::MenuItem> TanzoWI::EditPaste() const {
  return MenuItemAs<tk::MenuItem>(*this, "EditPaste");
}
std::shared_ptr<tk::MenuItem> TanzoWI::EditCopy() const {
  return MenuItemAs<tk::MenuItem>(*this, "EditCopy");
}
std::shared_ptr<tk::MenuItem> TanzoWI::EditCut() const {
  return MenuItemAs<tk::MenuItem>(*this, "EditCut");
}
std::shared_ptr<tk::MenuItem> TanzoWI::UntitledMenu1() const {
  return MenuItemAs<tk::MenuItem>(*this, "UntitledMenu1");
}
std::shared_ptr<tk::MenuItem> TanzoWI::EditUndo() const {
  return MenuItemAs<tk::MenuItem>(*this, "EditUndo");
}
std::shared_ptr<tk::MenuItem> TanzoWI::FileMenu() const {
  return MenuItemAs<tk::MenuItem>(*this, "FileMenu");
}
std::shared_ptr<tk::QuitMenuItem> TanzoWI::FileQuit() const {
  return MenuItemAs<tk::QuitMenuItem>(*this, "FileQuit");
}
std::shared_ptr<tk::MenuItem> TanzoWI::FilePreferences() const {
  return MenuItemAs<tk::MenuItem>(*this, "FilePreferences");
}

// --- element classes ---------------------------------------------------------

TanzoWI_HiSideREF::TanzoWI_HiSideREF(int64_t index) { SetIndex(index); }
// The indexed constructors record each element's position in its array at construction.
TanzoWI_LoSideREF::TanzoWI_LoSideREF(int64_t index) { SetIndex(index); }
TanzoWI_KeyNameEF::TanzoWI_KeyNameEF(int64_t index) { SetIndex(index); }
TanzoWI_KeyCA::TanzoWI_KeyCA(int64_t index) { SetIndex(index); }

// Builds a lone element with the design of HiSideREF(0) and registers it at Index 0.
TanzoWI_HiSideREF& TanzoWI_HiSideREF::ConstructDefault(tk::Window& window) {
  return ConstructElement<TanzoWI_HiSideREF>(window, FormClass::HiSideREF);
}

// The design here is LoSideREF(6), the first LoSideREF element created, not element 0; the lone
// element still takes Index 0.
TanzoWI_LoSideREF& TanzoWI_LoSideREF::ConstructDefault(tk::Window& window) {
  return ConstructElement<TanzoWI_LoSideREF>(window, FormClass::LoSideREF);
}

// Uses the design of KeyNameEF(0); the lone field is registered at Index 0.
TanzoWI_KeyNameEF& TanzoWI_KeyNameEF::ConstructDefault(tk::Window& window) {
  return ConstructElement<TanzoWI_KeyNameEF>(window, FormClass::KeyNameEF);
}

// Uses the design of KeyCA(0), including its starting picture and its MouseDown hook.
TanzoWI_KeyCA& TanzoWI_KeyCA::ConstructDefault(tk::Window& window) {
  return ConstructElement<TanzoWI_KeyCA>(window, FormClass::KeyCA);
}

}  // namespace tanzo
