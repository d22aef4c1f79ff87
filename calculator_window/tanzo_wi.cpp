#include "calculator_window/tanzo_wi.h"

#include <algorithm>
#include <map>
#include <string>

#include "app_model/menu_bar.h"
#include "calculator_window/form_tables.h"
#include "calculator_window/key_pictures.h"
#include "calculator_window/warning_texts.h"
#include "toolkit/error.h"
#include "toolkit/text_number.h"

namespace tanzo {
namespace {

HookObserver& Observer() {
  static HookObserver observer;
  return observer;
}

void Notify(std::string_view handler, tk::Control& sender) {
  if (Observer()) Observer()(handler, sender);
}

// Calls a handler of the window with the sender cast to the handler's class.
using Binder = void (*)(TanzoWI& window, tk::Control& sender);

template <class Sender, void (TanzoWI::*Method)(Sender&)>
void Call(TanzoWI& window, tk::Control& sender) {
  (window.*Method)(tk::CheckCast<Sender>(sender));
}

// The window's handlers by the names the form hooks them under (MouseDown,
// with its own shape, is bound apart).
const std::map<std::string, Binder, std::less<>>& Handlers() {
  static const std::map<std::string, Binder, std::less<>> handlers = {
      {"HiSideREF_Open", &Call<tk::TextField, &TanzoWI::HiSideREF_Open>},
      {"ADResEF_TextChange", &Call<tk::TextField, &TanzoWI::ADResEF_TextChange>},
      {"ADAccEF_TextChange", &Call<tk::TextField, &TanzoWI::ADAccEF_TextChange>},
      {"ADMaxImpEF_TextChange", &Call<tk::TextField, &TanzoWI::ADMaxImpEF_TextChange>},
      {"NumColEF_TextChange", &Call<tk::TextField, &TanzoWI::NumColEF_TextChange>},
      {"NumColEF_Open", &Call<tk::TextField, &TanzoWI::NumColEF_Open>},
      {"NumRowEF_TextChange", &Call<tk::TextField, &TanzoWI::NumRowEF_TextChange>},
      {"EVoltageEF_TextChange", &Call<tk::TextField, &TanzoWI::EVoltageEF_TextChange>},
      {"PushButton1_Action", &Call<tk::PushButton, &TanzoWI::PushButton1_Action>},
      {"SeriesPU_Change", &Call<tk::PopupMenu, &TanzoWI::SeriesPU_Change>},
      {"SeriesPU_Open", &Call<tk::PopupMenu, &TanzoWI::SeriesPU_Open>},
      {"MaxDistRB_Action", &Call<tk::RadioButton, &TanzoWI::MaxDistRB_Action>},
      {"CheckPB_Action", &Call<tk::PushButton, &TanzoWI::CheckPB_Action>},
      {"ADHexCB_Action", &Call<tk::CheckBox, &TanzoWI::ADHexCB_Action>},
      {"GenCodePB_Action", &Call<tk::PushButton, &TanzoWI::GenCodePB_Action>},
      {"ContactREF_Open", &Call<tk::TextField, &TanzoWI::ContactREF_Open>},
  };
  return handlers;
}

// Binds a control's event to the window's handler. The window owns the
// control, so the handler never outlives the window it calls.
void AttachHook(TanzoWI& window, tk::Control& control, const Hook& hook) {
  if (hook.event == HookEvent::MouseDown) {
    if (hook.handler != "KeyCA_MouseDown") {
      throw tk::Error("the window has no MouseDown handler " + hook.handler);
    }
    tk::CheckCast<tk::Canvas>(control).AddMouseDownHandler(
        hook.handler, [&window](tk::Canvas& sender, int64_t x, int64_t y) {
          Notify("KeyCA_MouseDown", sender);
          return window.KeyCA_MouseDown(sender, x, y);
        });
    return;
  }
  const auto found = Handlers().find(hook.handler);
  if (found == Handlers().end()) throw tk::Error("the window has no handler " + hook.handler);
  const Binder binder = found->second;
  control.AddHandler(ToolkitEvent(hook.event), hook.handler,
                     [&window, binder, name = hook.handler](tk::Control& sender) {
                       Notify(name, sender);
                       binder(window, sender);
                     });
}

std::unique_ptr<tk::Control> NewControl(FormClass cls, int64_t index) {
  switch (cls) {
    case FormClass::Label:
      return std::make_unique<tk::Label>();
    case FormClass::Line:
      return std::make_unique<tk::Line>();
    case FormClass::TextField:
      return std::make_unique<tk::TextField>();
    case FormClass::PushButton:
      return std::make_unique<tk::PushButton>();
    case FormClass::PopupMenu:
      return std::make_unique<tk::PopupMenu>();
    case FormClass::GroupBox:
      return std::make_unique<tk::GroupBox>();
    case FormClass::RadioButton:
      return std::make_unique<tk::RadioButton>();
    case FormClass::CheckBox:
      return std::make_unique<tk::CheckBox>();
    case FormClass::HiSideREF:
      return std::make_unique<TanzoWI_HiSideREF>(index);
    case FormClass::LoSideREF:
      return std::make_unique<TanzoWI_LoSideREF>(index);
    case FormClass::KeyNameEF:
      return std::make_unique<TanzoWI_KeyNameEF>(index);
    case FormClass::KeyCA:
      return std::make_unique<TanzoWI_KeyCA>(index);
  }
  throw tk::Error("unknown control class");
}

// One control of the form: registered under its name, its key picture (key
// canvases), its property stream, then its hooks, so that no handler sees the
// initial values being set.
void CreateControl(TanzoWI& window, const ControlRow& row) {
  window.AddControl(row.name, NewControl(row.cls, row.index));
  const auto lookup = [&]() -> tk::Control& {
    return row.index == tk::kNoIndex ? window.ControlByName(row.name)
                                     : window.ControlByNameIndex(row.name, row.index);
  };
  if (row.cls == FormClass::KeyCA) {
    tk::CheckCast<tk::Canvas>(lookup()).SetBackdrop(StartsWithKey(row.index) ? KeySwitch()
                                                                             : qqqqq());
  }
  tk::ApplyPropertyStream(lookup(), row.stream);
  for (const Hook& hook : row.hooks) AttachHook(window, lookup(), hook);
}

template <class T>
std::shared_ptr<T> MenuItemAs(const tk::Window& window, std::string_view name) {
  return tk::CheckCast<T>(window.MenuBarOrThrow().Lookup(name));
}

}  // namespace

tk::Event ToolkitEvent(HookEvent event) {
  switch (event) {
    case HookEvent::Open:
      return tk::Event::Open;
    case HookEvent::Action:
      return tk::Event::Action;
    case HookEvent::Change:
      return tk::Event::Change;
    case HookEvent::TextChange:
      return tk::Event::TextChange;
    case HookEvent::MouseDown:
      return tk::Event::MouseDown;
  }
  return tk::Event::Open;
}

void SetHookObserver(HookObserver observer) { Observer() = std::move(observer); }

TanzoWI::TanzoWI() = default;
TanzoWI::~TanzoWI() = default;

TanzoWI& TanzoWIInstance() { return tk::ImplicitWindow<TanzoWI>(); }

void TanzoWI::Layout() {
  SetMenuBar(MenuBar1Instance());
  tk::ApplyPropertyStream(*this, WindowStream());
}

void TanzoWI::CreateControls() {
  CreateControls0();
  CreateControls1();
  CreateControls2();
  CreateControls3();
  CreateControls4();
  CreateControls5();
  CreateControls6();
  CreateControls7();
  FitWarningsFont(WarningsST());
}

void TanzoWI::CreateGroup(int group) {
  for (const ControlRow& row : CreationGroup(group)) CreateControl(*this, row);
}

void TanzoWI::CreateControls0() { CreateGroup(0); }
void TanzoWI::CreateControls1() { CreateGroup(1); }
void TanzoWI::CreateControls2() { CreateGroup(2); }
void TanzoWI::CreateControls3() { CreateGroup(3); }
void TanzoWI::CreateControls4() { CreateGroup(4); }
void TanzoWI::CreateControls5() { CreateGroup(5); }
void TanzoWI::CreateControls6() { CreateGroup(6); }
void TanzoWI::CreateControls7() { CreateGroup(7); }

bool TanzoWI::IsEventImplemented(std::string_view eventName) const {
  return tk::EqualsIgnoringCase(eventName, "Layout") ||
         tk::EqualsIgnoringCase(eventName, "CreateControls") ||
         tk::EqualsIgnoringCase(eventName, "Open");
}

// --- control accessors -------------------------------------------------------

tk::Label& TanzoWI::StaticText22() const { return ControlAs<tk::Label>("StaticText22"); }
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
tk::TextField& TanzoWI::HiSideREF(int64_t index) const {
  return ControlAs<tk::TextField>("HiSideREF", index);
}
tk::Canvas& TanzoWI::KeyCA(int64_t index) const { return ControlAs<tk::Canvas>("KeyCA", index); }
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
TanzoWI_LoSideREF::TanzoWI_LoSideREF(int64_t index) { SetIndex(index); }
TanzoWI_KeyNameEF::TanzoWI_KeyNameEF(int64_t index) { SetIndex(index); }
TanzoWI_KeyCA::TanzoWI_KeyCA(int64_t index) { SetIndex(index); }

TanzoWI_HiSideREF& TanzoWI_HiSideREF::ConstructDefault(tk::Window& window) {
  auto element = std::make_unique<TanzoWI_HiSideREF>(0);
  tk::ApplyPropertyStream(*element, ElementClassStream(FormClass::HiSideREF));
  AttachHook(tk::CheckCast<TanzoWI>(window), *element, {HookEvent::Open, "HiSideREF_Open"});
  element->SetIndex(0);
  return static_cast<TanzoWI_HiSideREF&>(window.AddControl("HiSideREF", std::move(element)));
}

TanzoWI_LoSideREF& TanzoWI_LoSideREF::ConstructDefault(tk::Window& window) {
  auto element = std::make_unique<TanzoWI_LoSideREF>(0);
  tk::ApplyPropertyStream(*element, ElementClassStream(FormClass::LoSideREF));
  element->SetIndex(0);
  return static_cast<TanzoWI_LoSideREF&>(window.AddControl("LoSideREF", std::move(element)));
}

TanzoWI_KeyNameEF& TanzoWI_KeyNameEF::ConstructDefault(tk::Window& window) {
  auto element = std::make_unique<TanzoWI_KeyNameEF>(0);
  tk::ApplyPropertyStream(*element, ElementClassStream(FormClass::KeyNameEF));
  element->SetIndex(0);
  return static_cast<TanzoWI_KeyNameEF&>(window.AddControl("KeyNameEF", std::move(element)));
}

TanzoWI_KeyCA& TanzoWI_KeyCA::ConstructDefault(tk::Window& window) {
  auto element = std::make_unique<TanzoWI_KeyCA>(0);
  element->SetBackdrop(qqqqq());
  tk::ApplyPropertyStream(*element, ElementClassStream(FormClass::KeyCA));
  AttachHook(tk::CheckCast<TanzoWI>(window), *element, {HookEvent::MouseDown, "KeyCA_MouseDown"});
  element->SetIndex(0);
  return static_cast<TanzoWI_KeyCA&>(window.AddControl("KeyCA", std::move(element)));
}

}  // namespace tanzo
