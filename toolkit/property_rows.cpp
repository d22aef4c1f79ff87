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

// The value of an entry in every class that carries it, unless the class
// says otherwise below.
const std::vector<PropertyEntry>& SharedDefaults() {
  static const std::vector<PropertyEntry> defaults = {
      B("AllowAutoComplete", false),
      B("AllowAutoDeactivate", true),
      B("AllowFocus", false),
      B("AllowFocusRing", true),
      B("AllowSpellChecking", false),
      B("AllowTabs", false),
      C("BackgroundColor", kWhite),
      B("Bold", false),
      B("Cancel", false),
      S("Caption", ""),
      S("DataField", ""),
      S("DataSource", ""),
      B("Default", false),
      B("DoubleBuffer", false),
      B("Enabled", true),
      S("FontName", "System"),
      F("FontSize", 0),
      U("FontUnit", 0),
      S("Format", ""),
      B("HasBorder", true),
      I("Height", 20),
      S("Hint", ""),
      I("Index", kNoIndex),
      S("InitialParent", ""),
      S("InitialValue", ""),
      B("Italic", false),
      I("Left", 0),
      C("LineColor", kBlack),
      B("LockBottom", false),
      B("LockLeft", false),
      B("LockRight", false),
      B("LockTop", false),
      I("MacButtonStyle", 0),
      I("MaximumCharactersAllowed", 0),
      B("Multiline", false),
      S("Name", ""),
      B("Password", false),
      B("ReadOnly", false),
      B("Selectable", false),
      I("SelectedRowIndex", 0),
      I("TabIndex", 0),
      I("TabPanelIndex", 0),
      B("TabStop", true),
      S("Text", ""),
      I("TextAlignment", 0),
      C("TextColor", kBlack),
      D("Thickness", 1.0),
      S("Tooltip", ""),
      I("Top", 0),
      B("Transparent", true),
      B("Underline", false),
      S("ValidationMask", ""),
      B("Value", false),
      B("Visible", true),
      I("VisualState", 0),
      I("Width", 0),
      D("X1", 0),
      D("X2", 0),
      D("Y1", 0),
      D("Y2", 0),
  };
  return defaults;
}

// A class's stream: its entry names in stream order, separated by blanks,
// and the defaults in which the class differs from the shared ones.
struct ClassRow {
  std::string_view names;
  std::vector<PropertyEntry> own = {};
};

std::vector<PropertyEntry> Entries(const ClassRow& row) {
  std::vector<PropertyEntry> entries;
  for (size_t start = 0; start < row.names.size();) {
    const size_t end = std::min(row.names.find(' ', start), row.names.size());
    const std::string_view name = row.names.substr(start, end - start);
    start = end + 1;
    const auto named = [&](const PropertyEntry& e) { return e.name == name; };
    const auto own = std::find_if(row.own.begin(), row.own.end(), named);
    const auto shared = std::find_if(SharedDefaults().begin(), SharedDefaults().end(), named);
    if (own == row.own.end() && shared == SharedDefaults().end()) {
      throw Error("No default for the stream entry " + std::string(name));
    }
    entries.push_back(own != row.own.end() ? *own : *shared);
  }
  return entries;
}

const std::map<std::string, ClassRow, std::less<>>& ClassRows() {
  static const std::map<std::string, ClassRow, std::less<>> rows = {
      {"Label",
       {"AllowAutoDeactivate Bold DataField DataSource Enabled FontName FontSize "
        "FontUnit Height Index InitialParent Italic Left LockBottom LockLeft LockRight "
        "LockTop Multiline Name Selectable TabIndex TabPanelIndex TabStop Text "
        "TextAlignment TextColor Tooltip Top Transparent Underline Visible Width",
        {B("Transparent", false)}}},
      {"Line",
       {"Index InitialParent LineColor Name TabPanelIndex Thickness Transparent Visible "
        "X1 X2 Y1 Y2 TabIndex TabStop"}},
      {"TextField",
       {"AllowAutoDeactivate AllowFocusRing AllowSpellChecking AllowTabs "
        "BackgroundColor Bold DataField DataSource Enabled FontName FontSize FontUnit "
        "Format HasBorder Height Hint Index InitialParent Italic Left LockBottom "
        "LockLeft LockRight LockTop MaximumCharactersAllowed Name Password ReadOnly "
        "TabIndex TabPanelIndex TabStop Text TextAlignment TextColor Tooltip Top "
        "Transparent Underline ValidationMask Visible Width",
        {I("Height", 22)}}},
      {"Canvas",
       {"AllowAutoDeactivate AllowFocus AllowFocusRing AllowTabs DoubleBuffer Enabled "
        "Height Index InitialParent Left LockBottom LockLeft LockRight LockTop Name "
        "TabIndex TabPanelIndex TabStop Tooltip Top Transparent Visible Width",
        {I("Height", 100), I("Width", 100)}}},
      {"PushButton",
       {"AllowAutoDeactivate Bold Cancel Caption Default Enabled FontName FontSize "
        "FontUnit Height Index InitialParent Italic Left LockBottom LockLeft LockRight "
        "LockTop MacButtonStyle Name TabIndex TabPanelIndex TabStop Tooltip Top "
        "Transparent Underline Visible Width"}},
      {"PopupMenu",
       {"AllowAutoDeactivate Bold DataField DataSource Enabled FontName FontSize "
        "FontUnit Height Index InitialParent InitialValue Italic Left LockBottom "
        "LockLeft LockRight LockTop Name SelectedRowIndex TabIndex TabPanelIndex "
        "TabStop Tooltip Top Transparent Underline Visible Width"}},
      {"ComboBox",
       {"AllowAutoComplete AllowAutoDeactivate AllowFocusRing Bold DataField DataSource "
        "Enabled FontName FontSize FontUnit Height Hint Index InitialValue Italic Left "
        "LockBottom LockLeft LockRight LockTop Name SelectedRowIndex TabIndex "
        "TabPanelIndex TabStop Tooltip Top Transparent Underline Visible Width"}},
      {"GroupBox",
       {"AllowAutoDeactivate Bold Caption Enabled FontName FontSize FontUnit Height "
        "Index InitialParent Italic Left LockBottom LockLeft LockRight LockTop Name "
        "TabIndex TabPanelIndex TabStop Tooltip Top Transparent Underline Visible Width",
        {I("Height", 0)}}},
      {"RadioButton",
       {"AllowAutoDeactivate Bold Caption Enabled FontName FontSize FontUnit Height "
        "Index InitialParent Italic Left LockBottom LockLeft LockRight LockTop Name "
        "TabIndex TabPanelIndex TabStop Tooltip Top Transparent Underline Value Visible "
        "Width"}},
      {"CheckBox",
       {"AllowAutoDeactivate Bold Caption DataField DataSource Enabled FontName "
        "FontSize FontUnit Height Index InitialParent Italic Left LockBottom LockLeft "
        "LockRight LockTop Name TabIndex TabPanelIndex TabStop Tooltip Top Transparent "
        "Underline Visible VisualState Width"}},
  };
  return rows;
}

}  // namespace

const std::vector<PropertyEntry>& ControlClassEntries(std::string_view className) {
  static const std::map<std::string, std::vector<PropertyEntry>, std::less<>> classes = [] {
    std::map<std::string, std::vector<PropertyEntry>, std::less<>> built;
    for (const auto& [name, row] : ClassRows()) built.emplace(name, Entries(row));
    return built;
  }();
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
