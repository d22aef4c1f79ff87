#include "toolkit/property_rows.h"

#include <algorithm>
#include <map>

#include "toolkit/error.h"

namespace tk {
namespace {

PropertyEntry B(const char* name, bool v) { return {name, v}; }
PropertyEntry I(const char* name, int64_t v) { return {name, v}; }
PropertyEntry D(const char* name, double v) { return {name, v}; }
PropertyEntry F(const char* name, float v) { return {name, v}; }
PropertyEntry U(const char* name, uint8_t v) { return {name, FontUnit{v}}; }
PropertyEntry C(const char* name, uint32_t v) { return {name, Color{v}}; }
PropertyEntry S(const char* name, std::string v) { return {name, std::move(v)}; }

constexpr uint32_t kBlack = 0x00000000;
constexpr uint32_t kWhite = 0x00FFFFFF;

std::vector<PropertyEntry> LabelEntries() {
  return {B("AllowAutoDeactivate", true),
          B("Bold", false),
          S("DataField", ""),
          S("DataSource", ""),
          B("Enabled", true),
          S("FontName", "System"),
          F("FontSize", 0),
          U("FontUnit", 0),
          I("Height", 20),
          I("Index", kNoIndex),
          S("InitialParent", ""),
          B("Italic", false),
          I("Left", 0),
          B("LockBottom", false),
          B("LockLeft", false),
          B("LockRight", false),
          B("LockTop", false),
          B("Multiline", false),
          S("Name", ""),
          B("Selectable", false),
          I("TabIndex", 0),
          I("TabPanelIndex", 0),
          B("TabStop", true),
          S("Text", ""),
          I("TextAlignment", 0),
          C("TextColor", kBlack),
          S("Tooltip", ""),
          I("Top", 0),
          B("Transparent", false),
          B("Underline", false),
          B("Visible", true),
          I("Width", 0)};
}

std::vector<PropertyEntry> LineEntries() {
  return {I("Index", kNoIndex),
          S("InitialParent", ""),
          C("LineColor", kBlack),
          S("Name", ""),
          I("TabPanelIndex", 0),
          D("Thickness", 1.0),
          B("Transparent", true),
          B("Visible", true),
          D("X1", 0),
          D("X2", 0),
          D("Y1", 0),
          D("Y2", 0),
          I("TabIndex", 0),
          B("TabStop", true)};
}

std::vector<PropertyEntry> TextFieldEntries() {
  return {B("AllowAutoDeactivate", true),
          B("AllowFocusRing", true),
          B("AllowSpellChecking", false),
          B("AllowTabs", false),
          C("BackgroundColor", kWhite),
          B("Bold", false),
          S("DataField", ""),
          S("DataSource", ""),
          B("Enabled", true),
          S("FontName", "System"),
          F("FontSize", 0),
          U("FontUnit", 0),
          S("Format", ""),
          B("HasBorder", true),
          I("Height", 22),
          S("Hint", ""),
          I("Index", kNoIndex),
          S("InitialParent", ""),
          B("Italic", false),
          I("Left", 0),
          B("LockBottom", false),
          B("LockLeft", false),
          B("LockRight", false),
          B("LockTop", false),
          I("MaximumCharactersAllowed", 0),
          S("Name", ""),
          B("Password", false),
          B("ReadOnly", false),
          I("TabIndex", 0),
          I("TabPanelIndex", 0),
          B("TabStop", true),
          S("Text", ""),
          I("TextAlignment", 0),
          C("TextColor", kBlack),
          S("Tooltip", ""),
          I("Top", 0),
          B("Transparent", true),
          B("Underline", false),
          S("ValidationMask", ""),
          B("Visible", true),
          I("Width", 0)};
}

std::vector<PropertyEntry> CanvasEntries() {
  return {B("AllowAutoDeactivate", true),
          B("AllowFocus", false),
          B("AllowFocusRing", true),
          B("AllowTabs", false),
          B("DoubleBuffer", false),
          B("Enabled", true),
          I("Height", 100),
          I("Index", kNoIndex),
          S("InitialParent", ""),
          I("Left", 0),
          B("LockBottom", false),
          B("LockLeft", false),
          B("LockRight", false),
          B("LockTop", false),
          S("Name", ""),
          I("TabIndex", 0),
          I("TabPanelIndex", 0),
          B("TabStop", true),
          S("Tooltip", ""),
          I("Top", 0),
          B("Transparent", true),
          B("Visible", true),
          I("Width", 100)};
}

std::vector<PropertyEntry> PushButtonEntries() {
  return {B("AllowAutoDeactivate", true),
          B("Bold", false),
          B("Cancel", false),
          S("Caption", ""),
          B("Default", false),
          B("Enabled", true),
          S("FontName", "System"),
          F("FontSize", 0),
          U("FontUnit", 0),
          I("Height", 20),
          I("Index", kNoIndex),
          S("InitialParent", ""),
          B("Italic", false),
          I("Left", 0),
          B("LockBottom", false),
          B("LockLeft", false),
          B("LockRight", false),
          B("LockTop", false),
          I("MacButtonStyle", 0),
          S("Name", ""),
          I("TabIndex", 0),
          I("TabPanelIndex", 0),
          B("TabStop", true),
          S("Tooltip", ""),
          I("Top", 0),
          B("Transparent", true),
          B("Underline", false),
          B("Visible", true),
          I("Width", 0)};
}

std::vector<PropertyEntry> PopupMenuEntries() {
  return {B("AllowAutoDeactivate", true),
          B("Bold", false),
          S("DataField", ""),
          S("DataSource", ""),
          B("Enabled", true),
          S("FontName", "System"),
          F("FontSize", 0),
          U("FontUnit", 0),
          I("Height", 20),
          I("Index", kNoIndex),
          S("InitialParent", ""),
          S("InitialValue", ""),
          B("Italic", false),
          I("Left", 0),
          B("LockBottom", false),
          B("LockLeft", false),
          B("LockRight", false),
          B("LockTop", false),
          S("Name", ""),
          I("SelectedRowIndex", 0),
          I("TabIndex", 0),
          I("TabPanelIndex", 0),
          B("TabStop", true),
          S("Tooltip", ""),
          I("Top", 0),
          B("Transparent", true),
          B("Underline", false),
          B("Visible", true),
          I("Width", 0)};
}

std::vector<PropertyEntry> ComboBoxEntries() {
  return {B("AllowAutoComplete", false),
          B("AllowAutoDeactivate", true),
          B("AllowFocusRing", true),
          B("Bold", false),
          S("DataField", ""),
          S("DataSource", ""),
          B("Enabled", true),
          S("FontName", "System"),
          F("FontSize", 0),
          U("FontUnit", 0),
          I("Height", 20),
          S("Hint", ""),
          I("Index", kNoIndex),
          S("InitialValue", ""),
          B("Italic", false),
          I("Left", 0),
          B("LockBottom", false),
          B("LockLeft", false),
          B("LockRight", false),
          B("LockTop", false),
          S("Name", ""),
          I("SelectedRowIndex", 0),
          I("TabIndex", 0),
          I("TabPanelIndex", 0),
          B("TabStop", true),
          S("Tooltip", ""),
          I("Top", 0),
          B("Transparent", true),
          B("Underline", false),
          B("Visible", true),
          I("Width", 0)};
}

std::vector<PropertyEntry> GroupBoxEntries() {
  return {B("AllowAutoDeactivate", true),
          B("Bold", false),
          S("Caption", ""),
          B("Enabled", true),
          S("FontName", "System"),
          F("FontSize", 0),
          U("FontUnit", 0),
          I("Height", 0),
          I("Index", kNoIndex),
          S("InitialParent", ""),
          B("Italic", false),
          I("Left", 0),
          B("LockBottom", false),
          B("LockLeft", false),
          B("LockRight", false),
          B("LockTop", false),
          S("Name", ""),
          I("TabIndex", 0),
          I("TabPanelIndex", 0),
          B("TabStop", true),
          S("Tooltip", ""),
          I("Top", 0),
          B("Transparent", true),
          B("Underline", false),
          B("Visible", true),
          I("Width", 0)};
}

std::vector<PropertyEntry> RadioButtonEntries() {
  return {B("AllowAutoDeactivate", true),
          B("Bold", false),
          S("Caption", ""),
          B("Enabled", true),
          S("FontName", "System"),
          F("FontSize", 0),
          U("FontUnit", 0),
          I("Height", 20),
          I("Index", kNoIndex),
          S("InitialParent", ""),
          B("Italic", false),
          I("Left", 0),
          B("LockBottom", false),
          B("LockLeft", false),
          B("LockRight", false),
          B("LockTop", false),
          S("Name", ""),
          I("TabIndex", 0),
          I("TabPanelIndex", 0),
          B("TabStop", true),
          S("Tooltip", ""),
          I("Top", 0),
          B("Transparent", true),
          B("Underline", false),
          B("Value", false),
          B("Visible", true),
          I("Width", 0)};
}

std::vector<PropertyEntry> CheckBoxEntries() {
  return {B("AllowAutoDeactivate", true),
          B("Bold", false),
          S("Caption", ""),
          S("DataField", ""),
          S("DataSource", ""),
          B("Enabled", true),
          S("FontName", "System"),
          F("FontSize", 0),
          U("FontUnit", 0),
          I("Height", 20),
          I("Index", kNoIndex),
          S("InitialParent", ""),
          B("Italic", false),
          I("Left", 0),
          B("LockBottom", false),
          B("LockLeft", false),
          B("LockRight", false),
          B("LockTop", false),
          S("Name", ""),
          I("TabIndex", 0),
          I("TabPanelIndex", 0),
          B("TabStop", true),
          S("Tooltip", ""),
          I("Top", 0),
          B("Transparent", true),
          B("Underline", false),
          B("Visible", true),
          I("VisualState", 0),
          I("Width", 0)};
}

}  // namespace

const std::vector<PropertyEntry>& ControlClassEntries(std::string_view className) {
  static const std::map<std::string, std::vector<PropertyEntry>, std::less<>> classes = {
      {"Label", LabelEntries()},
      {"Line", LineEntries()},
      {"TextField", TextFieldEntries()},
      {"Canvas", CanvasEntries()},
      {"PushButton", PushButtonEntries()},
      {"PopupMenu", PopupMenuEntries()},
      {"ComboBox", ComboBoxEntries()},
      {"GroupBox", GroupBoxEntries()},
      {"RadioButton", RadioButtonEntries()},
      {"CheckBox", CheckBoxEntries()},
  };
  const auto found = classes.find(className);
  if (found == classes.end()) {
    throw OutOfBoundsError("No control class " + std::string(className) + " has a property stream");
  }
  return found->second;
}

std::vector<PropertyEntry> ControlEntries(std::string_view className,
                                          std::span<const PropertyEntry> values) {
  std::vector<PropertyEntry> entries = ControlClassEntries(className);
  for (const PropertyEntry& value : values) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const PropertyEntry& e) { return e.name == value.name; });
    if (it == entries.end() || it->value.index() != value.value.index()) {
      std::string control;
      for (const PropertyEntry& v : values) {
        if (v.name == "Name" && std::holds_alternative<std::string>(v.value)) {
          control = " " + std::get<std::string>(v.value);
        }
      }
      throw UnsupportedFormatError(std::string(className) + control + " has no property " +
                                   value.name + " of that type");
    }
    it->value = value.value;
  }
  return entries;
}

std::string ControlStream(std::string_view className, std::span<const PropertyEntry> values) {
  const std::vector<PropertyEntry> entries = ControlEntries(className, values);
  return EncodeProperties(entries);
}

std::vector<PropertyEntry> WindowEntries(const WindowLook& look) {
  return {I("Width", look.width),
          I("Height", look.height),
          I("MinimumWidth", 64),
          I("MinimumHeight", 64),
          I("MaximumWidth", 32000),
          I("MaximumHeight", 32000),
          I("Type", 0),
          S("Title", look.title),
          B("HasCloseButton", true),
          B("HasMaximizeButton", false),
          B("HasMinimizeButton", true),
          B("HasFullScreenButton", false),
          B("Resizeable", look.resizeable),
          B("Composite", false),
          I("MacProcID", 0),
          B("FullScreen", false),
          I("DefaultLocation", 0),
          B("Visible", true),
          B("HasBackgroundColor", false),
          C("BackgroundColor", kWhite),
          B("MenuBarVisible", true),
          B("LiveResize", true)};
}

}  // namespace tk
