// Control and window streams built from the values that set them apart.
#include "toolkit/property_rows.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/error.h"
#include "toolkit/property_stream.h"

namespace {

using tk::PropertyEntry;

// Keeps only the names, in entry order, so tests can check order and membership without comparing
// values.
std::vector<std::string> NamesOf(const std::vector<PropertyEntry>& entries) {
  std::vector<std::string> names;
  for (const PropertyEntry& e : entries) names.push_back(e.name);
  return names;
}

// Every class's default stream is taken whole by a control of that class: no
// name it lacks, no value of another type.
TEST(TkPropertyRowsTest, EachClassStreamAppliesToItsControl) {
  // Each class name selects a default stream, and its factory makes a fresh control of that class
  // for the stream to be applied to.
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<tk::Control>()>>> classes =
      {
          {"Label", [] { return std::make_unique<tk::Label>(); }},
          {"Line", [] { return std::make_unique<tk::Line>(); }},
          {"TextField", [] { return std::make_unique<tk::TextField>(); }},
          {"Canvas", [] { return std::make_unique<tk::Canvas>(); }},
          {"PushButton", [] { return std::make_unique<tk::PushButton>(); }},
          {"PopupMenu", [] { return std::make_unique<tk::PopupMenu>(); }},
          {"ComboBox", [] { return std::make_unique<tk::ComboBox>(); }},
          {"GroupBox", [] { return std::make_unique<tk::GroupBox>(); }},
          {"RadioButton", [] { return std::make_unique<tk::RadioButton>(); }},
          {"CheckBox", [] { return std::make_unique<tk::CheckBox>(); }},
      };
  for (const auto& [name, make] : classes) {
    SCOPED_TRACE(name);
    // Given no values, ControlEntries returns the class's default entries.
    const std::vector<PropertyEntry> entries = tk::ControlEntries(name, {});
    // Alphabetical, but a Line ends with its tab entries.
    const size_t sorted = std::string_view(name) == "Line" ? entries.size() - 2 : entries.size();
    // Each adjacent pair must compare strictly less, ignoring case, so a repeated name fails as
    // well as one out of order.
    for (size_t i = 1; i < sorted; ++i) {
      EXPECT_LT(QString::fromStdString(entries[i - 1].name)
                    .compare(QString::fromStdString(entries[i].name), Qt::CaseInsensitive),
                0)
          << entries[i].name;
    }
    // A list selects its first row, so it needs one.
    const std::string cls(name);
    std::vector<PropertyEntry> values;
    if (cls == "PopupMenu" || cls == "ComboBox") {
      // Two rows separated by CR LF, so the list has a first row to select.
      values.push_back({"InitialValue", std::string("E6\r\nE12")});
    }
    std::unique_ptr<tk::Control> control = make();
    // ControlStream encodes the class defaults with the given values, and applying it must not
    // throw for any class.
    EXPECT_NO_THROW(tk::ApplyPropertyStream(*control, tk::ControlStream(name, values)));
  }
  const std::vector<std::string> line = NamesOf(tk::ControlClassEntries("Line"));
  EXPECT_EQ(std::vector<std::string>(line.end() - 2, line.end()),
            (std::vector<std::string>{"TabIndex", "TabStop"}));
  const std::vector<std::string> combo = NamesOf(tk::ControlClassEntries("ComboBox"));
  // InitialParent is absent from a combo box's stream, which is why the rejection test below
  // refuses it for ComboBox.
  EXPECT_EQ(std::count(combo.begin(), combo.end(), "InitialParent"), 0);
  // A class name with no stream throws OutOfBoundsError.
  EXPECT_THROW(tk::ControlClassEntries("Slider"), tk::OutOfBoundsError);
}

TEST(TkPropertyRowsTest, ValuesReplaceDefaultsInPlaceAndTheLastOneCounts) {
  // Width appears twice: the later 45 wins. Each value takes its default entry's place and is not
  // appended, so the result is the defaults with two values swapped in.
  const std::vector<PropertyEntry> values = {
      {"Width", int64_t{56}}, {"Name", std::string("ADResEF")}, {"Width", int64_t{45}}};
  const std::vector<PropertyEntry> entries = tk::ControlEntries("TextField", values);
  std::vector<PropertyEntry> expected = tk::ControlClassEntries("TextField");
  for (PropertyEntry& e : expected) {
    if (e.name == "Width") e.value = int64_t{45};
    if (e.name == "Name") e.value = std::string("ADResEF");
  }
  EXPECT_EQ(entries, expected);
}

TEST(TkPropertyRowsTest, AValueTheClassDoesNotCarryIsRejected) {
  // Each case is one entry. It is refused for a name the class lacks, a value of the wrong
  // alternative, a name spelt in other case, or a name absent from that class.
  const std::vector<std::vector<PropertyEntry>> bad = {
      {{"Caption", std::string("a field has no caption")}},
      {{"Width", 45.0}},                   // Width is an Integer
      {{"width", int64_t{45}}},            // names are spelt as the stream spells them
      {{"InitialParent", std::string()}},  // not in a combo box's stream
  };
  for (const auto& values : bad) {
    SCOPED_TRACE(values.front().name);
    // The class is picked from the entry's name: ComboBox for InitialParent, TextField for every
    // other case.
    const char* cls = values.front().name == "InitialParent" ? "ComboBox" : "TextField";
    EXPECT_THROW(tk::ControlEntries(cls, values), tk::UnsupportedFormatError);
  }
}

TEST(TkPropertyRowsTest, WindowStreamHoldsTheLookInItsFixedOrder) {
  // The result has 22 entries in a fixed order: Width and Height first, Title at index 7,
  // Resizeable at 12 and LiveResize last. Encoding must not throw, so every entry's name and type
  // is declared.
  const std::vector<PropertyEntry> entries = tk::WindowEntries({381, 234, "About Tanzo", true});
  ASSERT_EQ(entries.size(), 22u);
  EXPECT_EQ(entries[0], (PropertyEntry{"Width", int64_t{381}}));
  EXPECT_EQ(entries[1], (PropertyEntry{"Height", int64_t{234}}));
  EXPECT_EQ(entries[7], (PropertyEntry{"Title", std::string("About Tanzo")}));
  EXPECT_EQ(entries[12], (PropertyEntry{"Resizeable", true}));
  EXPECT_EQ(entries[21], (PropertyEntry{"LiveResize", true}));
  EXPECT_NO_THROW(tk::EncodeProperties(entries));
}

}  // namespace
