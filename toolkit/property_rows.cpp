/*
 * Builds property entry lists for property streams. Defaults for ten control classes are built
 * once from their streamed bindings and cached by class name. ControlEntries copies a class's
 * defaults and overwrites them with a form's values, and ControlStream encodes the result. Window
 * entries come from a fixed list in which only width, height, title and resizeable vary.
 */
#include "toolkit/property_rows.h"

#include <algorithm>
#include <map>

#include "toolkit/control.h"
#include "toolkit/controls/property_binding.h"
#include "toolkit/error.h"

namespace tk {
namespace {

// Shorthands that wrap a value in the matching PropertyEntry alternative; C stores its value as a
// Color.
PropertyEntry B(const char* name, bool v) { return {name, v}; }
PropertyEntry I(const char* name, int64_t v) { return {name, v}; }
PropertyEntry C(const char* name, uint32_t v) { return {name, Color{v}}; }
PropertyEntry S(const char* name, std::string v) { return {name, std::move(v)}; }

// The default BackgroundColor of every window stream.
constexpr uint32_t kWhite = 0x00FFFFFF;

// A class's stream entries: its streamed bindings with their defaults.
std::vector<PropertyEntry> StreamEntries(const ControlClass& cls) {
  std::vector<PropertyEntry> entries;
  // Only streamed bindings are kept, in the class's binding order, which fixes the stream order.
  for (const PropertyBinding& binding : cls.properties) {
    if (binding.streamed) entries.push_back({std::string(binding.name), binding.DefaultValue()});
  }
  return entries;
}

}  // namespace

const std::vector<PropertyEntry>& ControlClassEntries(std::string_view className) {
  // The map is built once, on the first call; std::less<> lets find take a string_view without
  // building a string.
  static const std::map<std::string, std::vector<PropertyEntry>, std::less<>> classes = [] {
    std::map<std::string, std::vector<PropertyEntry>, std::less<>> built;
    for (const ControlClass* cls :
         {&Label::Class(), &Line::Class(), &TextField::Class(), &Canvas::Class(),
          &PushButton::Class(), &PopupMenu::Class(), &ComboBox::Class(), &GroupBox::Class(),
          &RadioButton::Class(), &CheckBox::Class()}) {
      // Should two classes share a name, emplace keeps the first.
      built.emplace(cls->name, StreamEntries(*cls));
    }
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
  // A copy, so the cached class defaults stay untouched.
  std::vector<PropertyEntry> entries = ControlClassEntries(className);
  for (const PropertyEntry& value : values) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const PropertyEntry& e) { return e.name == value.name; });
    // Comparing variant indexes catches a value of the wrong type, for example a bool given for an
    // integer entry.
    if (it == entries.end() || it->value.index() != value.value.index()) {
      std::string control;
      // The control's name goes into the message when values has a string "Name", giving "Label
      // Total has no property ...".
      for (const PropertyEntry& v : values) {
        if (v.name == "Name" && std::holds_alternative<std::string>(v.value)) {
          control = " " + std::get<std::string>(v.value);
        }
      }
      throw UnsupportedFormatError(std::string(className) + control + " has no property " +
                                   value.name + " of that type");
    }
    // A later value of the same name overwrites an earlier one, so the last wins.
    it->value = value.value;
  }
  return entries;
}

std::string ControlStream(std::string_view className, std::span<const PropertyEntry> values) {
  const std::vector<PropertyEntry> entries = ControlEntries(className, values);
  return EncodeProperties(entries);
}

std::vector<PropertyEntry> WindowEntries(const WindowLook& look) {
  // The entries keep this fixed order; only four come from look.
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
