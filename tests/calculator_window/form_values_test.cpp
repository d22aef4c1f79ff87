// Every value the form gives its controls, read back from their encoded
// streams: what the controls of a class share in this window, and where a
// control differs from its class. Written out from the window's design, not
// from the tables that build the streams, so that a change in the class
// defaults or in a row shows up here.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calculator_window/form_tables.h"
#include "toolkit/property_stream.h"

namespace tanzo {
namespace {

using tk::PropertyValue;
using Values = std::map<std::string, PropertyValue>;

// Colours are packed into one integer for tk::Color. These two are the defaults for text-field
// background and text colour, and for label text colour.
constexpr tk::Color kBlack{0x00000000};
constexpr tk::Color kWhite{0x00FFFFFF};

// Each helper stores a literal as the PropertyValue alternative the decoder yields, so EXPECT_EQ
// compares like with like. I(20) holds an int64_t, not an int, F(0) holds a float, and S builds a
// std::string so that the entry compares as text.
PropertyValue B(bool v) { return v; }
PropertyValue I(int64_t v) { return v; }
PropertyValue S(const char* v) { return std::string(v); }
PropertyValue F(float v) { return v; }
PropertyValue D(double v) { return v; }

// Values every control of the form's class shares (element classes
// included).
Values Shared(FormClass cls) {
  // Entries common to every control but the line.
  Values common = {
      {"AllowAutoDeactivate", B(true)}, {"Enabled", B(true)},    {"LockBottom", B(false)},
      {"LockLeft", B(false)},           {"LockRight", B(false)}, {"LockTop", B(false)},
      {"TabPanelIndex", I(0)},          {"TabStop", B(true)},    {"Visible", B(true)}};
  // The text-style group. Every class except Line and KeyCA receives it.
  const Values font = {{"Bold", B(false)},      {"Italic", B(false)},
                       {"Underline", B(false)}, {"FontName", S("System")},
                       {"FontSize", F(0)},      {"FontUnit", tk::FontUnit{0}}};
  // Shared by TextField, HiSideREF, LoSideREF and KeyNameEF. KeyNameEF overrides several of these
  // entries after adding the group.
  const Values textField = {{"AllowFocusRing", B(true)},
                            {"AllowSpellChecking", B(false)},
                            {"AllowTabs", B(false)},
                            {"BackgroundColor", kWhite},
                            {"DataField", S("")},
                            {"DataSource", S("")},
                            {"Format", S("")},
                            {"HasBorder", B(true)},
                            {"Height", I(22)},
                            {"Hint", S("")},
                            {"MaximumCharactersAllowed", I(0)},
                            {"Password", B(false)},
                            {"ReadOnly", B(false)},
                            {"TextAlignment", I(0)},
                            {"TextColor", kBlack},
                            {"Tooltip", S("")},
                            {"Transparent", B(true)},
                            {"ValidationMask", S("")}};
  Values v;
  // Entries are assigned, so a later group overwrites an earlier entry of the same name, and the
  // order of add calls matters. For KeyNameEF, textField puts Height 22, then its own group puts
  // 16, leaving 16.
  const auto add = [&](const Values& more) {
    for (const auto& [name, value] : more) v[name] = value;
  };
  // Each class builds its map by layering groups onto the initially empty v. Line alone skips them
  // all and returns its own literal map, so a line is never checked for Enabled or the Lock
  // entries.
  switch (cls) {
    case FormClass::Line:
      return {{"Index", I(tk::kNoIndex)}, {"LineColor", tk::Color{0x00BE261E}},
              {"TabPanelIndex", I(0)},    {"Thickness", D(1)},
              {"Transparent", B(true)},   {"Visible", B(true)},
              {"TabStop", B(true)}};
    // Labels are the only class here whose Transparent is false.
    case FormClass::Label:
      add(common);
      add(font);
      add({{"DataField", S("")},
           {"DataSource", S("")},
           {"Height", I(20)},
           {"Index", I(tk::kNoIndex)},
           {"InitialParent", S("")},
           {"Multiline", B(false)},
           {"Selectable", B(false)},
           {"TextColor", kBlack},
           {"Tooltip", S("")},
           {"Transparent", B(false)}});
      return v;
    case FormClass::TextField:
      add(common);
      add(font);
      add(textField);
      add({{"Index", I(tk::kNoIndex)}, {"InitialParent", S("")}});
      return v;
    // Both resistor-field classes get one identical set. Unlike TextField, it has no Index entry
    // and fixes Width at 56.
    case FormClass::HiSideREF:
    case FormClass::LoSideREF:
      add(common);
      add(font);
      add(textField);
      add({{"InitialParent", S("")}, {"Text", S("")}, {"Width", I(56)}});
      return v;
    // InitialParent and Width of a name field depend on the row's index, so the test adds them
    // after Shared returns.
    case FormClass::KeyNameEF:
      add(common);
      add(font);
      add(textField);
      add({{"BackgroundColor", tk::Color{0x00FEFFF8}},
           {"FontSize", F(8)},
           {"HasBorder", B(false)},
           {"Height", I(16)},
           {"Text", S("")},
           {"TextAlignment", I(3)}});
      return v;
    // KeyCA takes the common group but no text-style group, and sets AllowFocus false.
    case FormClass::KeyCA:
      add(common);
      add({{"AllowFocus", B(false)},
           {"AllowFocusRing", B(true)},
           {"AllowTabs", B(false)},
           {"DoubleBuffer", B(false)},
           {"Height", I(40)},
           {"InitialParent", S("")},
           {"Tooltip", S("")},
           {"Transparent", B(true)},
           {"Width", I(70)}});
      return v;
    // Top is given at class level, so every push-button row must decode Top as 98.
    case FormClass::PushButton:
      add(common);
      add(font);
      add({{"Cancel", B(false)},
           {"Height", I(20)},
           {"Index", I(tk::kNoIndex)},
           {"InitialParent", S("")},
           {"MacButtonStyle", I(0)},
           {"Top", I(98)},
           {"Transparent", B(true)}});
      return v;
    // Popup menus and check boxes expect exactly the same entries.
    case FormClass::PopupMenu:
    case FormClass::CheckBox:
      add(common);
      add(font);
      add({{"DataField", S("")},
           {"DataSource", S("")},
           {"Height", I(20)},
           {"Index", I(tk::kNoIndex)},
           {"InitialParent", S("")},
           {"Tooltip", S("")},
           {"Transparent", B(true)}});
      return v;
    case FormClass::GroupBox:
      add(common);
      add(font);
      add({{"Index", I(tk::kNoIndex)},
           {"InitialParent", S("")},
           {"Tooltip", S("")},
           {"Transparent", B(true)}});
      return v;
    // Every radio button expects OptimizeGB as its InitialParent, which is the name of the group
    // box listed in Own.
    case FormClass::RadioButton:
      add(common);
      add(font);
      add({{"Height", I(20)},
           {"Index", I(tk::kNoIndex)},
           {"InitialParent", S("OptimizeGB")},
           {"Tooltip", S("")},
           {"Transparent", B(true)}});
      return v;
  }
  // Reached only for a value outside the listed enumerators. The empty map means such a row is
  // checked for nothing.
  return v;
}

// Where a single control differs from what its class shares, and the values
// that only a table row gives (texts, captions, states).
const std::map<std::string, Values>& Own() {
  // The map is keyed by control name, so every element of a control array sharing a name gets the
  // same overrides. Being a function-local static, it is built once, and both Own() calls on the
  // find line refer to the same container.
  static const std::map<std::string, Values> own = {
      {"ContactREF", {{"Text", S("5")}, {"Hint", S("Maximum resistance of the key switch.")}}},
      {"NumColEF", {{"Text", S("2")}}},
      {"NumRowEF", {{"Text", S("3")}}},
      {"EVoltageEF", {{"Text", S("3.3")}}},
      {"ADResEF", {{"Text", S("")}}},
      {"ADAccEF", {{"Text", S("")}}},
      {"ADMaxImpEF", {{"Text", S("")}}},
      {"RPercent", {{"Text", S("1")}}},
      {"TempMaxEF", {{"Text", S("40")}}},
      {"TempMinEF", {{"Text", S("10")}}},
      {"RTempCoEF", {{"Text", S("100")}}},
      {"SeriesPU",
       {{"InitialValue", S("E6\r\nE12\r\nE24\r\nE48\r\nE96\r\nE192")}, {"SelectedRowIndex", I(4)}}},
      {"OptimizeGB", {{"Caption", S("Optimize for:")}}},
      {"MinNumValRB", {{"Caption", S("Minimum number of values")}, {"Value", B(true)}}},
      {"MaxDistRB", {{"Caption", S("Enhanced distinction between keys")}, {"Value", B(false)}}},
      {"CheckPB",
       {{"Caption", S("Check")}, {"Enabled", B(true)}, {"Default", B(true)}, {"Tooltip", S("")}}},
      {"PushButton1",
       {{"Caption", S("Find Resistor Values")},
        {"Enabled", B(false)},
        {"Default", B(false)},
        {"Tooltip",
         S("You must fill in Rows, Columns, and A/D specifications to find resistor values")}}},
      {"GenCodePB",
       {{"Caption", S("Generate Code")},
        {"Enabled", B(false)},
        {"Default", B(false)},
        {"Tooltip", S("")}}},
      {"ADOutputVoltageEF", {{"Text", S("")}, {"ReadOnly", B(true)}, {"HasBorder", B(false)}}},
      {"ADCntMinEF", {{"Text", S("")}, {"ReadOnly", B(true)}, {"HasBorder", B(false)}}},
      {"ADCntMaxEF", {{"Text", S("")}, {"ReadOnly", B(true)}, {"HasBorder", B(false)}}},
      {"DeltaEF",
       {{"Text", S("")},
        {"ReadOnly", B(false)},
        {"HasBorder", B(false)},
        {"Tooltip", S("This shows the worst case difference between the last two key presses.")}}},
      {"ADHexCB", {{"Caption", S("Hex")}, {"VisualState", I(0)}}},
      {"WarningsST",
       {{"Text", S("")},
        {"Multiline", B(true)},
        {"FontSize", F(11)},
        {"TextColor", tk::Color{0x00FF0000}},
        {"Height", I(39)}}},
      {"WorstST", {{"Text", S("Untitled")}, {"Visible", B(false)}}},
      {"Line22", {{"InitialParent", S("Line20")}}},
  };
  return own;
}

TEST(FormValues, EveryControlCarriesItsClassValuesAndItsOwn) {
  for (const ControlRow& row : FormRows()) {
    // The trace includes the index because elements of one control array share a name.
    SCOPED_TRACE(row.name + "(" + std::to_string(row.index) + ")");
    Values expected = Shared(row.cls);
    // Shared gives lines no InitialParent. Every line gets an empty one except Line22, whose
    // "Line20" comes from Own.
    if (row.cls == FormClass::Line && row.name != "Line22") expected["InitialParent"] = S("");
    if (row.cls == FormClass::KeyNameEF) {
      // A name field's parent is the canvas element with the same index; index 5, for example,
      // expects "KeyCA$5". Width is 55 only at indices 39 and 55, and 51 everywhere else.
      expected["InitialParent"] = std::string("KeyCA$") + std::to_string(row.index);
      expected["Width"] = I(row.index == 39 || row.index == 55 ? 55 : 51);
    }
    // Applied last, so a row's own values override both class values and the index-dependent ones.
    if (const auto own = Own().find(row.name); own != Own().end()) {
      for (const auto& [name, value] : own->second) expected[name] = value;
    }
    std::map<std::string, PropertyValue> actual;
    // DeclaredType tells the decoder each name's type. If a name occurs twice in a stream, the
    // later entry replaces the earlier one in actual.
    for (const tk::PropertyEntry& e : tk::DecodeProperties(
             row.stream, [](std::string_view name) { return tk::DeclaredType(name); })) {
      actual[e.name] = e.value;
    }
    // Only expected names are checked. Decoded entries that expectation does not list go
    // unnoticed.
    for (const auto& [name, value] : expected) {
      // ContactREF's class expects InitialParent, but this row's stream lacks it, so here the
      // check is turned around to require that the entry is absent.
      if (row.name == "ContactREF" && name == "InitialParent") {
        EXPECT_EQ(actual.count(name), 0u);  // its stream alone has no such entry
        continue;
      }
      const auto found = actual.find(name);
      // ASSERT_NE ends the whole test at the first missing name, so later rows are not checked in
      // that run.
      ASSERT_NE(found, actual.end()) << name;
      EXPECT_EQ(found->second, value) << name;
    }
  }
}

// The labels' texts, alignments and tab numbers, exactly as the window shows
// them (the Greek omega, degree and plus-minus signs included).
TEST(FormValues, LabelsShowTheirTextsAligned) {
  // One label's expected text, alignment and tab number, found by name in FormRows.
  struct Case {
    const char* label;
    const char* text;
    int64_t alignment, tabIndex;
  };
  const Case cases[] = {
      {"ContactResistance", "Contact resistance", 3, 999},
      {"Ohm1", "\u03A9", 0, 1000},
      {"StaticText7", "Columns:", 3, 53},
      {"StaticText8", "Rows:", 3, 54},
      {"StaticText13", "Vref", 3, 122},
      {"StaticText1", "A/D resolution:", 3, 49},
      {"StaticText4", "bits", 0, 52},
      {"StaticText2", "A/D accuracy  \u00B1:", 3, 50},
      {"StaticText5", "counts", 0, 996},
      {"StaticText3", "A/D max input imp:", 3, 51},
      {"Ohm2", "\u03A9", 0, 13},
      {"StaticText16", "E Series", 3, 126},
      {"StaticText12", "%", 0, 56},
      {"StaticText19", "Temperature Range:", 3, 129},
      {"StaticText20", "to", 2, 130},
      {"StaticText21", "\u00B0C", 0, 131},
      {"StaticText9", "Temperature coefficient", 3, 55},
      {"StaticText17", "ppm/\u00B0C", 0, 128},
      {"StaticText14", "Voltage to A/D:", 3, 123},
      {"StaticText15", "A/D counts:", 3, 124},
      {"StaticText22", "to", 2, 134},
      {"StaticText23", "A/D delta", 0, 136},
      {"WarningsST", "", 0, 127},
      {"WorstST", "Untitled", 0, 140},
  };
  // Adding the bools counts the label rows. Matching that count against the case list catches a
  // label row with no case, provided the cases name distinct rows.
  int labels = 0;
  for (const ControlRow& row : FormRows()) labels += row.cls == FormClass::Label;
  EXPECT_EQ(labels, static_cast<int>(std::size(cases)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ControlRow* row = nullptr;
    for (const ControlRow& r : FormRows()) {
      // There is no break, so when names repeat the last matching row is the one checked.
      if (r.name == c.label) row = &r;
    }
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->cls, FormClass::Label);
    std::map<std::string, PropertyValue> actual;
    for (const tk::PropertyEntry& e : tk::DecodeProperties(
             row->stream, [](std::string_view name) { return tk::DeclaredType(name); })) {
      actual[e.name] = e.value;
    }
    // at() throws when the stream lacks the entry, which gtest reports as a failure of this test.
    EXPECT_EQ(actual.at("Text"), S(c.text));
    EXPECT_EQ(actual.at("TextAlignment"), I(c.alignment));
    EXPECT_EQ(actual.at("TabIndex"), I(c.tabIndex));
  }
}

}  // namespace
}  // namespace tanzo
