/*
 * Builds the About window from two property tables: the window's own entries, and one table
 * holding every control property with a value or a gap per control, which AboutTanzoControlEntries
 * filters into one control's stream. CreateControls adds each control, applies its stream, grows
 * labels whose text does not fit, and only then attaches the text field's change handler. Opening
 * the window puts the product address into the field, and the handler puts that address back after
 * any edit and selects it, so the field only ever offers the address for copying.
 */
#include "app/about_tanzo.h"

#include <QLabel>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "app/version_data.h"
#include "toolkit/error.h"

namespace tanzo {

namespace {

using tk::Color;
using tk::FontUnit;
using tk::PropertyEntry;
using tk::PropertyValue;

// White is the text field's background and the window's background entry; black is every control's
// text color.
constexpr Color kWhite = Color::Rgb(0xFF, 0xFF, 0xFF);
constexpr Color kBlack = Color::Rgb(0, 0, 0);

// Control numbers 0, 1 and 2 index kControlNames, each ControlPropertyRow's values and the makers
// in the same order, so a new control must be added at the same position in all of them.
constexpr int kControls = 3;  // StaticText1, StaticText2, TextField1
constexpr std::array<std::string_view, kControls> kControlNames = {"StaticText1", "StaticText2",
                                                                   "TextField1"};

// The selection length that covers every address shorter than 99 characters.
constexpr int64_t kSelectAll = 99;

// A function-local static is built on its first call and returned by reference, so the control
// table's Text row and any later caller share one string.
const std::string& PurposeText() {
  static const std::string text =
      "Tanzo aids in the design of small keyboards connected to a single A/D channel. For more "
      "information go to:";
  return text;
}

// Lines end in CR LF; the empty line between them keeps a blank line above the closing lines.
const std::string& DedicationText() {
  static const std::string text =
      "Tanzo is prayer ware. All I ask is for you to\r\n"
      "pray for those with any kind of muscular disfunction.\r\n"
      "\r\n"
      "God Bless,\r\n"
      "Ondrel";
  return text;
}

// One property of the three controls' streams; an empty value means that
// control's stream does not carry the property. Rows stand in stream
// (alphabetical) order.
struct ControlPropertyRow {
  // The property name as it is written into the stream.
  std::string_view name;
  // Indexed by control number; std::nullopt leaves the property out of that control's stream.
  std::array<std::optional<PropertyValue>, kControls> values;
};

// All(true) yields {true, true, true}: the same value for both labels and the text field.
std::array<std::optional<PropertyValue>, kControls> All(const PropertyValue& value) {
  return {value, value, value};
}

// Only index 2, the text field, gets the value.
std::array<std::optional<PropertyValue>, kControls> FieldOnly(const PropertyValue& value) {
  return {std::nullopt, std::nullopt, value};
}

// Only indexes 0 and 1, the two labels, get the value.
std::array<std::optional<PropertyValue>, kControls> LabelsOnly(const PropertyValue& value) {
  return {value, value, std::nullopt};
}

// One value per control in control order, taken by value and moved into the array.
std::array<std::optional<PropertyValue>, kControls> Each(PropertyValue a, PropertyValue b,
                                                         PropertyValue c) {
  return {std::move(a), std::move(b), std::move(c)};
}

// Built once, on the first call. AboutTanzoControlEntries emits rows in table order, so a new row
// must go in its alphabetical place or the stream order breaks.
const std::vector<ControlPropertyRow>& ControlTable() {
  static const std::vector<ControlPropertyRow> rows = {
      {"AllowAutoDeactivate", All(true)},
      {"AllowFocusRing", FieldOnly(true)},
      {"AllowSpellChecking", FieldOnly(false)},
      {"AllowTabs", FieldOnly(false)},
      {"BackgroundColor", FieldOnly(kWhite)},
      {"Bold", All(false)},
      {"DataField", All(std::string())},
      {"DataSource", All(std::string())},
      {"Enabled", All(true)},
      {"FontName", All(std::string("System"))},
      {"FontSize", Each(0.0f, 10.0f, 10.0f)},
      {"FontUnit", All(FontUnit{0})},
      {"Format", FieldOnly(std::string())},
      {"HasBorder", FieldOnly(true)},
      {"Height", Each(int64_t{54}, int64_t{70}, int64_t{18})},
      {"Hint", FieldOnly(std::string())},
      {"Index", All(tk::kNoIndex)},
      {"InitialParent", All(std::string())},
      {"Italic", All(false)},
      {"Left", Each(int64_t{27}, int64_t{45}, int64_t{20})},
      {"LockBottom", All(false)},
      {"LockLeft", All(false)},
      {"LockRight", All(false)},
      {"LockTop", All(false)},
      {"MaximumCharactersAllowed", FieldOnly(int64_t{0})},
      {"Multiline", LabelsOnly(true)},
      {"Name", Each(std::string(kControlNames[0]), std::string(kControlNames[1]),
                    std::string(kControlNames[2]))},
      {"Password", FieldOnly(false)},
      {"ReadOnly", FieldOnly(false)},
      {"Selectable", LabelsOnly(false)},
      {"TabIndex", Each(int64_t{0}, int64_t{1}, int64_t{2})},
      {"TabPanelIndex", All(int64_t{0})},
      {"TabStop", Each(true, true, false)},
      {"Text", Each(PurposeText(), DedicationText(), std::string("web link here"))},
      {"TextAlignment", All(int64_t{0})},
      {"TextColor", All(kBlack)},
      {"Tooltip", All(std::string())},
      {"Top", Each(int64_t{15}, int64_t{144}, int64_t{81})},
      {"Transparent", Each(false, false, true)},
      {"Underline", All(false)},
      {"ValidationMask", FieldOnly(std::string())},
      {"Visible", All(true)},
      {"Width", Each(int64_t{322}, int64_t{290}, int64_t{341})},
  };
  return rows;
}

// The dedication's five lines were laid out for a smaller font than most
// desktops use: a label whose text needs more room grows downwards, and the
// window with it, rather than cut off the signature.
void FitLabelHeight(tk::Window& window, tk::Label& label) {
  // Asks Qt how tall the label must be at its current width; the width is narrowed to int because
  // that is what QLabel takes.
  const int64_t needed = label.QtLabel()->heightForWidth(static_cast<int>(label.Width()));
  // A label whose text already fits keeps its height, so this never shrinks a label below its
  // designed size.
  if (needed <= label.Height()) {
    return;
  }
  label.SetHeight(needed);
  // The window only ever grows: for StaticText2 (top 144) needing 100 pixels, the height becomes
  // max(234, 244) = 244.
  window.SetHeight(std::max(window.Height(), label.Top() + needed));
}

}  // namespace

// The fixed 381 x 234 size and the entries that follow form the window's stream in this order: not
// resizeable, with a close and a minimize button but no maximize or full-screen button.
std::vector<PropertyEntry> AboutTanzoWindowEntries() {
  return {
      {"Width", int64_t{381}},
      {"Height", int64_t{234}},
      {"MinimumWidth", int64_t{64}},
      {"MinimumHeight", int64_t{64}},
      {"MaximumWidth", int64_t{32000}},
      {"MaximumHeight", int64_t{32000}},
      {"Type", int64_t{0}},
      {"Title", std::string("About Tanzo")},
      {"HasCloseButton", true},
      {"HasMaximizeButton", false},
      {"HasMinimizeButton", true},
      {"HasFullScreenButton", false},
      {"Resizeable", false},
      {"Composite", false},
      {"MacProcID", int64_t{0}},
      {"FullScreen", false},
      {"DefaultLocation", int64_t{0}},
      {"Visible", true},
      {"HasBackgroundColor", false},
      {"BackgroundColor", kWhite},
      {"MenuBarVisible", true},
      {"LiveResize", true},
  };
}

std::vector<PropertyEntry> AboutTanzoControlEntries(int control) {
  // Any number outside 0 to 2 throws before the table is read.
  if (control < 0 || control >= kControls) {
    throw tk::OutOfBoundsError("The About window has no control " + std::to_string(control));
  }
  std::vector<PropertyEntry> entries;
  // Keeps only the rows that have a value for this control, in table order: control 2 gets
  // AllowFocusRing and Password but neither Multiline nor Selectable.
  for (const ControlPropertyRow& row : ControlTable()) {
    if (const auto& value = row.values[static_cast<size_t>(control)]) {
      entries.push_back({std::string(row.name), *value});
    }
  }
  return entries;
}

// Each accessor looks a control up by the name _CreateControls0 gives it in AddControl.
tk::Label& AboutTanzo::StaticText1() const { return ControlAs<tk::Label>("StaticText1"); }
tk::Label& AboutTanzo::StaticText2() const { return ControlAs<tk::Label>("StaticText2"); }
tk::TextField& AboutTanzo::TextField1() const { return ControlAs<tk::TextField>("TextField1"); }

// The window's entries are encoded into a stream and applied to this window itself.
void AboutTanzo::Layout() {
  const std::vector<PropertyEntry> entries = AboutTanzoWindowEntries();
  tk::ApplyPropertyStream(*this, tk::EncodeProperties(entries));
}

void AboutTanzo::CreateControls() { _CreateControls0(); }

void AboutTanzo::_CreateControls0() {
  // Factories in control order: two labels, then the text field, matching the label-only and
  // field-only rows of the table.
  const std::array<std::unique_ptr<tk::Control> (*)(), kControls> makers = {
      [] { return std::unique_ptr<tk::Control>(new tk::Label()); },
      [] { return std::unique_ptr<tk::Control>(new tk::Label()); },
      [] { return std::unique_ptr<tk::Control>(new tk::TextField()); },
  };
  for (int i = 0; i < kControls; ++i) {
    const std::string name(kControlNames[static_cast<size_t>(i)]);
    // The control is added under its name first, because the stream is then applied to the control
    // that ControlByName finds under that name.
    AddControl(name, makers[static_cast<size_t>(i)]());
    const std::vector<PropertyEntry> entries = AboutTanzoControlEntries(i);
    tk::ApplyPropertyStream(ControlByName(name), tk::EncodeProperties(entries));
  }
  // Heights are fitted only after the streams have set each label's text, font size and width,
  // which heightForWidth depends on.
  FitLabelHeight(*this, StaticText1());
  FitLabelHeight(*this, StaticText2());
  // Attached after the stream, so the initial "web link here" runs no handler.
  TextField1().AddHandler(
      tk::Event::TextChange, "TextField1_TextChange",
      [this](tk::Control& sender) { TextField1_TextChange(tk::CheckCast<tk::TextField>(sender)); });
}

// Because the change handler is attached in _CreateControls0, this SetText raises
// TextField1_TextChange, which selects the address.
void AboutTanzo::EventOpen() { TextField1().SetText(kProductWebAddress); }

void AboutTanzo::TextField1_TextChange(tk::TextField& field) {
  // Setting the address raises this handler once more; the text is then
  // unchanged, so the inner run only repeats the selection.
  field.SetText(kProductWebAddress);
  // Start 0 with length kSelectAll selects the whole address, so one copy takes all of it.
  field.SetSelectionStart(0);
  field.SetSelectionLength(kSelectAll);
}

// Returns the toolkit's implicit AboutTanzo instance.
AboutTanzo& AboutTanzoInstance() { return tk::ImplicitWindow<AboutTanzo>(); }

}  // namespace tanzo
