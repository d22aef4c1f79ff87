// The calculator window's form data: the streams it encodes, the creation
// order, the hooks. Checked against the form as the window must show it.
#include "calculator_window/form_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/error.h"
#include "toolkit/property_stream.h"

namespace tanzo {
namespace {

using tk::PropertyEntry;
using tk::PropertyValue;

// Decodes a property stream, letting tk::DeclaredType supply each entry's type from its name. The
// truncation test in WindowStream relies on a short stream making this throw tk::Error.
std::vector<PropertyEntry> Decode(const std::string& stream) {
  return tk::DecodeProperties(stream, [](std::string_view name) { return tk::DeclaredType(name); });
}

// Keeps only the entry names, in stream order, so comparing against ClassRows checks both which
// entries a stream has and their order.
std::vector<std::string> NamesOf(const std::vector<PropertyEntry>& entries) {
  std::vector<std::string> names;
  for (const PropertyEntry& e : entries) names.push_back(e.name);
  return names;
}

// Splits a comma-separated list and strips leading blanks from each item, so "A, B" gives "A" and
// "B". Trailing blanks are kept. Two commas in a row would give an empty item.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> out;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    // If an item is all blanks, find_first_not_of returns npos and erase(0, npos) leaves the item
    // empty.
    item.erase(0, item.find_first_not_of(' '));
    out.push_back(item);
  }
  return out;
}

// The entry names of each class's stream, in stream order.
const std::map<FormClass, std::vector<std::string>>& ClassRows() {
  // TextField, HiSideREF, LoSideREF and KeyNameEF all carry this same 41-name list, so it is
  // written once and split once per class.
  static const std::string textField =
      "AllowAutoDeactivate, AllowFocusRing, AllowSpellChecking, AllowTabs, BackgroundColor, Bold, "
      "DataField, DataSource, Enabled, FontName, FontSize, FontUnit, Format, HasBorder, Height, "
      "Hint, "
      "Index, InitialParent, Italic, Left, LockBottom, LockLeft, LockRight, LockTop, "
      "MaximumCharactersAllowed, Name, Password, ReadOnly, TabIndex, TabPanelIndex, TabStop, Text, "
      "TextAlignment, TextColor, Tooltip, Top, Transparent, Underline, ValidationMask, Visible, "
      "Width";
  static const std::string canvas =
      "AllowAutoDeactivate, AllowFocus, AllowFocusRing, AllowTabs, DoubleBuffer, Enabled, Height, "
      "Index, "
      "InitialParent, Left, LockBottom, LockLeft, LockRight, LockTop, Name, TabIndex, "
      "TabPanelIndex, "
      "TabStop, Tooltip, Top, Transparent, Visible, Width";
  // Built on the first call and kept for the program's life. Every list is alphabetical except
  // Line's, which ends with TabIndex and TabStop; a later test checks exactly this.
  static const std::map<FormClass, std::vector<std::string>> rows = {
      {FormClass::Label,
       Split(
           "AllowAutoDeactivate, Bold, DataField, DataSource, Enabled, FontName, FontSize, "
           "FontUnit, "
           "Height, Index, InitialParent, Italic, Left, LockBottom, LockLeft, LockRight, LockTop, "
           "Multiline, Name, Selectable, TabIndex, TabPanelIndex, TabStop, Text, TextAlignment, "
           "TextColor, Tooltip, Top, Transparent, Underline, Visible, Width")},
      {FormClass::Line, Split("Index, InitialParent, LineColor, Name, TabPanelIndex, Thickness, "
                              "Transparent, Visible, X1, "
                              "X2, Y1, Y2, TabIndex, TabStop")},
      {FormClass::TextField, Split(textField)},
      {FormClass::HiSideREF, Split(textField)},
      {FormClass::LoSideREF, Split(textField)},
      {FormClass::KeyNameEF, Split(textField)},
      {FormClass::KeyCA, Split(canvas)},
      {FormClass::PushButton,
       Split(
           "AllowAutoDeactivate, Bold, Cancel, Caption, Default, Enabled, FontName, FontSize, "
           "FontUnit, Height, Index, InitialParent, Italic, Left, LockBottom, LockLeft, LockRight, "
           "LockTop, MacButtonStyle, Name, TabIndex, TabPanelIndex, TabStop, Tooltip, Top, "
           "Transparent, Underline, Visible, Width")},
      {FormClass::PopupMenu,
       Split("AllowAutoDeactivate, Bold, DataField, DataSource, Enabled, FontName, FontSize, "
             "FontUnit, "
             "Height, Index, InitialParent, InitialValue, Italic, Left, LockBottom, LockLeft, "
             "LockRight, "
             "LockTop, Name, SelectedRowIndex, TabIndex, TabPanelIndex, TabStop, Tooltip, Top, "
             "Transparent, Underline, Visible, Width")},
      {FormClass::GroupBox,
       Split(
           "AllowAutoDeactivate, Bold, Caption, Enabled, FontName, FontSize, FontUnit, Height, "
           "Index, "
           "InitialParent, Italic, Left, LockBottom, LockLeft, LockRight, LockTop, Name, TabIndex, "
           "TabPanelIndex, TabStop, Tooltip, Top, Transparent, Underline, Visible, Width")},
      {FormClass::RadioButton,
       Split(
           "AllowAutoDeactivate, Bold, Caption, Enabled, FontName, FontSize, FontUnit, Height, "
           "Index, "
           "InitialParent, Italic, Left, LockBottom, LockLeft, LockRight, LockTop, Name, TabIndex, "
           "TabPanelIndex, TabStop, Tooltip, Top, Transparent, Underline, Value, Visible, Width")},
      {FormClass::CheckBox,
       Split(
           "AllowAutoDeactivate, Bold, Caption, DataField, DataSource, Enabled, FontName, "
           "FontSize, "
           "FontUnit, Height, Index, InitialParent, Italic, Left, LockBottom, LockLeft, LockRight, "
           "LockTop, Name, TabIndex, TabPanelIndex, TabStop, Tooltip, Top, Transparent, Underline, "
           "Visible, VisualState, Width")},
  };
  return rows;
}

// Linear search on both name and index. The default kNoIndex finds a control that is not an array
// element, so an array element must be asked for by its index. A miss throws std::runtime_error,
// so the test using it fails as an exception rather than an assertion.
const ControlRow& Row(std::string_view name, int64_t index = tk::kNoIndex) {
  for (const ControlRow& row : FormRows()) {
    if (row.name == name && row.index == index) return row;
  }
  throw std::runtime_error("no row " + std::string(name));
}

// The decoded value of one entry of a control's stream.
PropertyValue Value(const ControlRow& row, std::string_view property) {
  // Decodes the whole stream on every call and returns the first entry with that name. Throws if
  // the class does not carry the property.
  for (const PropertyEntry& e : Decode(row.stream)) {
    if (e.name == property) return e.value;
  }
  throw std::runtime_error(row.name + " has no entry " + std::string(property));
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Narrows each int to a char, so the expected byte runs can hold zero bytes. A string literal
// would end at the first zero byte.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// --- the window's own stream -------------------------------------------------

TEST(WindowStream, HoldsItsTwentyTwoEntriesInOrderAndEndsAtTheLastByte) {
  // The comparison is of vectors, so both the values and the exact order of all 22 entries must
  // match.
  const std::vector<PropertyEntry> expected = {
      {"Width", int64_t{765}},
      {"Height", int64_t{569}},
      {"MinimumWidth", int64_t{64}},
      {"MinimumHeight", int64_t{64}},
      {"MaximumWidth", int64_t{32000}},
      {"MaximumHeight", int64_t{32000}},
      {"Type", int64_t{0}},
      {"Title", std::string("Tanzo Calculator")},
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
      {"BackgroundColor", tk::Color{0x00FFFFFF}},
      {"MenuBarVisible", true},
      {"LiveResize", true},
  };
  const std::string stream = WindowStream();
  EXPECT_EQ(Decode(stream), expected);
  // Decoding stops exactly at the end: one byte less cuts the last value short.
  EXPECT_THROW(Decode(stream.substr(0, stream.size() - 1)), tk::Error);
  // "Width " is 6 bytes, and the integer after it takes 8, so the first 14 bytes are this entry
  // alone. Integers are stored as eight bytes.
  EXPECT_EQ(stream.substr(0, 14), "Width " + Bytes({0xFD, 0x02, 0, 0, 0, 0, 0, 0}));
  // A colour is stored in four bytes after its name and a space.
  EXPECT_TRUE(Contains(stream, "BackgroundColor " + Bytes({0xFF, 0xFF, 0xFF, 0x00})));
}

// --- every control's stream --------------------------------------------------

TEST(ControlStreams, DecodeBackToTheirRowInTheirClassOrder) {
  // Runs through all 228 rows and checks each one against its class and against itself.
  for (const ControlRow& row : FormRows()) {
    SCOPED_TRACE(row.name + "(" + std::to_string(row.index) + ")");
    const std::vector<PropertyEntry> decoded = Decode(row.stream);
    // ExpandRow fills the row's own values out to its class's full entry list. The stream must
    // decode to exactly that list.
    EXPECT_EQ(decoded, ExpandRow(row));
    std::vector<std::string> expectedNames = ClassRows().at(row.cls);
    // ContactREF is the only control without an InitialParent entry, so its expected names drop
    // that one.
    if (row.name == "ContactREF") std::erase(expectedNames, "InitialParent");
    EXPECT_EQ(NamesOf(decoded), expectedNames);
    EXPECT_EQ(std::get<std::string>(Value(row, "Name")), row.name);
    EXPECT_EQ(std::get<int64_t>(Value(row, "Index")), row.index);
    EXPECT_EQ(std::get<int64_t>(Value(row, "TabPanelIndex")), 0);
    // Re-encoding what was decoded must give back the same bytes. This shows the decoder neither
    // drops nor reorders anything.
    EXPECT_EQ(tk::EncodeProperties(decoded), row.stream);
  }
}

// std::is_sorted compares names bytewise. For Line, the range stops two short of the end, because
// its tab entries come last.
TEST(ControlStreams, ControlEntriesAreAlphabeticalButALineEndsWithItsTabEntries) {
  for (const auto& [cls, names] : ClassRows()) {
    if (cls == FormClass::Line) {
      EXPECT_TRUE(std::is_sorted(names.begin(), names.end() - 2));
      EXPECT_EQ(names.back(), "TabStop");
      EXPECT_EQ(names[names.size() - 2], "TabIndex");
    } else {
      EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << ClassName(cls);
    }
  }
}

// Checks every row, not only ContactREF, so a second control losing its InitialParent would also
// fail here.
TEST(ControlStreams, ContactFieldAloneLacksAnInitialParent) {
  for (const ControlRow& row : FormRows()) {
    const std::vector<std::string> names = NamesOf(Decode(row.stream));
    const bool hasParent = std::find(names.begin(), names.end(), "InitialParent") != names.end();
    EXPECT_EQ(hasParent, row.name != "ContactREF") << row.name;
  }
  // 40 is the text field list's 41 names less InitialParent.
  EXPECT_EQ(Decode(Row("ContactREF").stream).size(), 40u);
}

// Each case is a run of bytes that must appear somewhere in the control's stream. A text is a
// four-byte length followed by its bytes, and the length counts bytes, not characters.
TEST(ControlStreams, EncodeTextsByByteCountAndNumbersLittleEndian) {
  struct Case {
    const char* control;
    int64_t index;
    std::string bytes;
  };
  // Some cases run on into the next entry's name. The empty ADResEF text, for example, has length
  // zero and is followed directly by "TextAlignment ", which shows entries sit back to back. The
  // SeriesPU list has six series joined by CR LF: 2+2 + 4×(3+2) + 4 = 28 bytes. "KeyCA$12" is 8
  // bytes.
  const Case cases[] = {
      // Two blanks before the plus-minus sign: 16 characters, 17 bytes.
      {"StaticText2", tk::kNoIndex, "Text " + Bytes({17, 0, 0, 0}) + "A/D accuracy  \xC2\xB1:"},
      {"Ohm1", tk::kNoIndex, "Text " + Bytes({2, 0, 0, 0, 0xCE, 0xA9})},
      {"StaticText21", tk::kNoIndex,
       "Text " + Bytes({3, 0, 0, 0}) +
           "\xC2\xB0"
           "C"},
      {"ADResEF", tk::kNoIndex, "Text " + Bytes({0, 0, 0, 0}) + "TextAlignment "},
      {"ADResEF", tk::kNoIndex, "Index " + Bytes({0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"KeyCA", 0, "Index " + Bytes({0, 0, 0, 0, 0, 0, 0, 0})},
      {"WarningsST", tk::kNoIndex, "TextColor " + Bytes({0, 0, 0xFF, 0})},
      {"WarningsST", tk::kNoIndex, "Multiline " + Bytes({1})},
      {"WarningsST", tk::kNoIndex, "FontSize " + Bytes({0, 0, 0x30, 0x41})},
      {"KeyNameEF", 3, "FontSize " + Bytes({0, 0, 0, 0x41})},
      {"KeyNameEF", 3, "BackgroundColor " + Bytes({0xF8, 0xFF, 0xFE, 0})},
      {"KeyNameEF", 12, "InitialParent " + Bytes({8, 0, 0, 0}) + "KeyCA$12"},
      {"Line19", tk::kNoIndex, "X1 " + Bytes({0, 0, 0, 0, 0, 0x20, 0x68, 0x40})},
      {"Line19", tk::kNoIndex, "LineColor " + Bytes({0x1E, 0x26, 0xBE, 0})},
      {"StaticText1", tk::kNoIndex, "FontName " + Bytes({6, 0, 0, 0}) + "System"},
      {"StaticText1", tk::kNoIndex, "FontUnit " + Bytes({0}) + "Height "},
      {"SeriesPU", tk::kNoIndex,
       "InitialValue " + Bytes({28, 0, 0, 0}) + "E6\r\nE12\r\nE24\r\nE48\r\nE96\r\nE192Italic "},
  };
  for (const Case& c : cases) {
    // The trace names the control and the entry, taking the expected bytes up to the first space.
    SCOPED_TRACE(std::string(c.control) + " " + c.bytes.substr(0, c.bytes.find(' ')));
    EXPECT_TRUE(Contains(Row(c.control, c.index).stream, c.bytes));
  }
}

TEST(ControlStreams, KeyGridStreamsHaveTheirFixedSizes) {
  for (int64_t i = 0; i < 64; ++i) {
    EXPECT_EQ(Row("KeyCA", i).stream.size(), 307u) << i;
    // A name field's stream holds its parent's name "KeyCA$" plus the index. A two-digit index
    // adds one byte, so "KeyCA$9" is 7 bytes and "KeyCA$10" is 8, giving 576 and 577.
    EXPECT_EQ(Row("KeyNameEF", i).stream.size(), i < 10 ? 576u : 577u) << i;
  }
}

// --- the controls ------------------------------------------------------------

TEST(FormRows, Hold228ControlsUnder89NamesByClass) {
  const std::vector<ControlRow>& rows = FormRows();
  // The class counts below add up to this total: 24+38+15+3+1+1+2+1+8+7+64+64 = 228.
  ASSERT_EQ(rows.size(), 228u);
  std::set<std::string> names;
  std::set<std::pair<std::string, int64_t>> keys;
  std::map<FormClass, int> perClass;
  for (const ControlRow& row : rows) {
    names.insert(row.name);
    keys.insert({row.name, row.index});
    ++perClass[row.cls];
    // A row has an index exactly when its class is an array element class.
    EXPECT_EQ(IsArrayElement(row.cls), row.index != tk::kNoIndex) << row.name;
  }
  // 85 controls from non-array classes each have their own name, and the four arrays add one name
  // each, giving 89.
  EXPECT_EQ(names.size(), 89u);
  // As many name-and-index keys as rows means no control appears twice.
  EXPECT_EQ(keys.size(), 228u);
  const std::map<FormClass, int> expected = {
      {FormClass::Label, 24},      {FormClass::Line, 38},      {FormClass::TextField, 15},
      {FormClass::PushButton, 3},  {FormClass::PopupMenu, 1},  {FormClass::GroupBox, 1},
      {FormClass::RadioButton, 2}, {FormClass::CheckBox, 1},   {FormClass::HiSideREF, 8},
      {FormClass::LoSideREF, 7},   {FormClass::KeyNameEF, 64}, {FormClass::KeyCA, 64},
  };
  EXPECT_EQ(perClass, expected);
}

TEST(FormRows, NamesFirstOccurInTheWindowsOrder) {
  const std::vector<std::string> expected = Split(
      "StaticText22, Line19, Line18, Line17, Line16, Line15, Line14, Line13, Line12, Line39, "
      "StaticText5, Ohm2, Line2, Line1, HiSideREF, KeyCA, KeyNameEF, ADResEF, StaticText1, "
      "ADAccEF, "
      "StaticText2, ADMaxImpEF, StaticText3, StaticText4, NumColEF, StaticText7, NumRowEF, "
      "StaticText8, "
      "RPercent, StaticText9, StaticText12, LoSideREF, EVoltageEF, StaticText13, "
      "ADOutputVoltageEF, "
      "StaticText14, StaticText15, PushButton1, SeriesPU, StaticText16, RTempCoEF, WarningsST, "
      "StaticText17, DeltaEF, StaticText19, TempMaxEF, TempMinEF, StaticText20, StaticText21, "
      "OptimizeGB, MinNumValRB, MaxDistRB, Line4, Line5, Line6, Line7, Line8, Line9, Line10, "
      "Line11, "
      "CheckPB, ADCntMaxEF, ADHexCB, StaticText23, Line20, Line22, Line21, WorstST, Line25, "
      "Line24, "
      "Line26, Line27, Line28, Line41, Line42, Line388, Line311, Line322, Line333, Line323, "
      "Line395, "
      "Line396, GenCodePB, Line40, ContactREF, ContactResistance, Ohm1, ADCntMinEF, Line23");
  // An array's name is recorded at its first element only, so the expected list names each array
  // once.
  std::vector<std::string> firstSeen;
  for (const ControlRow& row : FormRows()) {
    if (std::find(firstSeen.begin(), firstSeen.end(), row.name) == firstSeen.end()) {
      firstSeen.push_back(row.name);
    }
  }
  EXPECT_EQ(firstSeen, expected);
}

TEST(FormRows, ArraysRunInCreationOrder) {
  const std::vector<ControlRow>& rows = FormRows();
  // The top grid row comes with the resistor fields above it.
  for (int64_t c = 0; c < 8; ++c) {
    // Rows 14 to 37 are eight triples. For c = 2, for example, HiSideREF(2) is at row 20, with its
    // canvas at 21 and its name field at 22.
    EXPECT_EQ(rows[14 + 3 * c].name, "HiSideREF");
    EXPECT_EQ(rows[14 + 3 * c].index, c);
    EXPECT_EQ(rows[15 + 3 * c].name, "KeyCA");
    EXPECT_EQ(rows[16 + 3 * c].name, "KeyNameEF");
    EXPECT_EQ(rows[16 + 3 * c].index, c);
  }
  // Then each lower grid row, ending with its row resistor field.
  for (int64_t g = 1; g < 8; ++g) {
    // Each lower grid row takes 17 rows: 8 canvas and name pairs, then the row resistor. For g =
    // 7, the row starts at 52 + 17×6 = 154 and its resistor sits at 170.
    const size_t first = 52 + 17 * (g - 1);
    for (int64_t c = 0; c < 8; ++c) {
      EXPECT_EQ(rows[first + 2 * c].name, "KeyCA");
      EXPECT_EQ(rows[first + 2 * c].index, 8 * g + c);
      EXPECT_EQ(rows[first + 2 * c + 1].name, "KeyNameEF");
      EXPECT_EQ(rows[first + 2 * c + 1].index, 8 * g + c);
    }
    EXPECT_EQ(rows[first + 16].name, "LoSideREF");
    // Grid row g carries resistor field 7 − g, so LoSideREF is created from index 6 down to 0.
    EXPECT_EQ(rows[first + 16].index, 7 - g);
  }
  EXPECT_EQ(rows[170].name, "LoSideREF");
  EXPECT_EQ(rows[170].index, 0);
  EXPECT_EQ(rows[227].name, "Line23");
}

TEST(FormRows, CutIntoEightGroupsByCount) {
  size_t total = 0;
  for (int g = 0; g < kCreationGroups; ++g) {
    const auto group = CreationGroup(g);
    // Seven groups of 30 and a last group of 18 make 228.
    EXPECT_EQ(group.size(), g < 7 ? 30u : 18u);
    EXPECT_EQ(&group.front(), &FormRows()[total]);
    total += group.size();
  }
  EXPECT_EQ(total, 228u);
  // Group 0 ends at row 29, which is 14 + 3×5, that is HiSideREF(5). The next row, 30, is its
  // canvas KeyCA(5).
  EXPECT_EQ(CreationGroup(0).back().name, "HiSideREF");
  EXPECT_EQ(CreationGroup(0).back().index, 5);
  EXPECT_EQ(CreationGroup(1).front().name, "KeyCA");
  EXPECT_EQ(CreationGroup(1).front().index, 5);
  // Row 149 is 137 + 2×6 in grid row 6, so it is KeyCA(8×6 + 6) = KeyCA(54). Its name field opens
  // group 5.
  EXPECT_EQ(CreationGroup(4).back().name, "KeyCA");
  EXPECT_EQ(CreationGroup(4).back().index, 54);
  EXPECT_EQ(CreationGroup(5).front().name, "KeyNameEF");
  EXPECT_EQ(CreationGroup(5).front().index, 54);
  // Group numbers outside 0 to 7 throw tk::Error.
  EXPECT_THROW(CreationGroup(8), tk::Error);
  EXPECT_THROW(CreationGroup(-1), tk::Error);
}

TEST(FormRows, ContainersComeBeforeWhatTheyHold) {
  const std::vector<ControlRow>& rows = FormRows();
  int withParent = 0;
  for (size_t n = 0; n < rows.size(); ++n) {
    const ControlRow& row = rows[n];
    // ContactREF has no InitialParent entry, so Value would throw for it. Rows are skipped by this
    // flag instead.
    if (row.withoutInitialParent) continue;
    const std::string parent = std::get<std::string>(Value(row, "InitialParent"));
    if (parent.empty()) continue;
    ++withParent;
    ASSERT_GT(n, 0u);
    const ControlRow& before = rows[n - 1];
    // An array element is named as its parent by name, "$" and index, as in "KeyCA$12".
    const std::string beforeName = before.index == tk::kNoIndex
                                       ? before.name
                                       : before.name + "$" + std::to_string(before.index);
    // Radio buttons follow their group box, the second one the first.
    if (row.name == "MaxDistRB") {
      EXPECT_EQ(parent, "OptimizeGB");
      EXPECT_EQ(rows[n - 2].name, "OptimizeGB");
    } else {
      EXPECT_EQ(parent, beforeName) << row.name;
    }
  }
  // 64 key name fields, 2 radio buttons and Line22 have a parent. Any other control gaining one
  // changes this count.
  EXPECT_EQ(withParent, 64 + 2 + 1);
}

TEST(FormRows, InputsTakeTheKeyboardInDesignOrder) {
  const std::vector<std::pair<const char*, int64_t>> expected = {
      {"ContactREF", 0},   {"NumColEF", 1},  {"NumRowEF", 2},   {"EVoltageEF", 3},
      {"ADResEF", 4},      {"ADAccEF", 5},   {"ADMaxImpEF", 6}, {"SeriesPU", 7},
      {"RPercent", 8},     {"TempMaxEF", 9}, {"TempMinEF", 10}, {"RTempCoEF", 11},
      {"PushButton1", 12}, {"CheckPB", 133}, {"ADHexCB", 135},  {"GenCodePB", 997},
  };
  for (const auto& [name, tab] : expected) {
    EXPECT_EQ(std::get<int64_t>(Value(Row(name), "TabIndex")), tab) << name;
  }
  // Tab numbers need not be unique or follow the grid: KeyNameEF 1 and 8 share 70.
  EXPECT_EQ(std::get<int64_t>(Value(Row("KeyCA", 49), "TabIndex")), 800);
  EXPECT_EQ(std::get<int64_t>(Value(Row("KeyNameEF", 1), "TabIndex")), 70);
  EXPECT_EQ(std::get<int64_t>(Value(Row("KeyNameEF", 8), "TabIndex")), 70);
  EXPECT_EQ(std::get<int64_t>(Value(Row("KeyNameEF", 56), "TabIndex")), 13);
  EXPECT_EQ(std::get<int64_t>(Value(Row("KeyNameEF", 27), "TabIndex")), 48);
  for (int64_t c = 0; c < 8; ++c) {
    // HiSideREF(c) takes 29 + 2c, so the fields run 29, 31, … 43. KeyCA(0) has tab 30, between the
    // first two.
    EXPECT_EQ(std::get<int64_t>(Value(Row("HiSideREF", c), "TabIndex")), 29 + 2 * c);
  }
  const int64_t rowFieldTabs[] = {121, 112, 103, 94, 85, 76, 66};
  for (int64_t l = 0; l < 7; ++l) {
    EXPECT_EQ(std::get<int64_t>(Value(Row("LoSideREF", l), "TabIndex")), rowFieldTabs[l]);
  }
}

TEST(FormRows, KeyGridAndResistorFieldsStandOnTheirPitch) {
  for (int64_t i = 0; i < 64; ++i) {
    // Element i sits in grid row i / 8 and column i % 8. For i = 57, that is row 7 and column 1.
    const int64_t g = i / 8, c = i % 8;
    const ControlRow& canvas = Row("KeyCA", i);
    const ControlRow& name = Row("KeyNameEF", i);
    // Canvases step 68 across and 40 down, so KeyCA(57) is at Left 137 + 68 = 205 and Top 190 +
    // 280 = 470. At width 70, neighbouring canvases overlap by 2.
    EXPECT_EQ(std::get<int64_t>(Value(canvas, "Left")), 137 + 68 * c);
    EXPECT_EQ(std::get<int64_t>(Value(canvas, "Top")), 190 + 40 * g);
    EXPECT_EQ(std::get<int64_t>(Value(canvas, "Width")), 70);
    EXPECT_EQ(std::get<int64_t>(Value(canvas, "Height")), 40);
    EXPECT_EQ(std::get<int64_t>(Value(name, "Left")), 138 + 68 * c);
    EXPECT_EQ(std::get<int64_t>(Value(name, "Top")), 190 + 40 * g);
    // Only the name fields of keys 39 and 55 are wider.
    EXPECT_EQ(std::get<int64_t>(Value(name, "Width")), (i == 39 || i == 55) ? 55 : 51);
    EXPECT_EQ(std::get<int64_t>(Value(name, "Height")), 16);
    EXPECT_EQ(std::get<std::string>(Value(name, "InitialParent")), "KeyCA$" + std::to_string(i));
  }
  EXPECT_EQ(std::get<int64_t>(Value(Row("HiSideREF", 0), "Left")), 111);
  EXPECT_EQ(std::get<int64_t>(Value(Row("HiSideREF", 1), "Left")), 199);
  // From column 1 on, the fields step 68 like the grid: 199 + 6×68 = 607. Field 0 stands apart
  // from this pitch.
  EXPECT_EQ(std::get<int64_t>(Value(Row("HiSideREF", 7), "Left")), 607);
  // LoSideREF(l) sits at grid row 7 − l. Index 0 is at Top 470 with the bottom row, and index 6 is
  // at 230 with row 1.
  EXPECT_EQ(std::get<int64_t>(Value(Row("LoSideREF", 0), "Top")), 470);
  EXPECT_EQ(std::get<int64_t>(Value(Row("LoSideREF", 6), "Top")), 230);
  // Apart from their place, index and tab number, the elements of an array
  // carry the same stream.
  for (const char* array : {"HiSideREF", "LoSideREF", "KeyCA"}) {
    // KeyNameEF is left out of this check because its parent and two widths differ per element.
    std::vector<std::vector<PropertyEntry>> shapes;
    for (const ControlRow& row : FormRows()) {
      if (row.name != array) continue;
      std::vector<PropertyEntry> entries = Decode(row.stream);
      std::erase_if(entries, [](const PropertyEntry& e) {
        return e.name == "Index" || e.name == "Left" || e.name == "Top" || e.name == "TabIndex";
      });
      shapes.push_back(entries);
    }
    ASSERT_FALSE(shapes.empty());
    for (const auto& shape : shapes) EXPECT_EQ(shape, shapes.front()) << array;
  }
}

TEST(FormRows, SchematicLinesShareColourAndThickness) {
  int lines = 0;
  for (const ControlRow& row : FormRows()) {
    if (row.cls != FormClass::Line) continue;
    ++lines;
    // All 38 lines share one colour and thickness 1.0. Only Line22 has a parent, Line20.
    EXPECT_EQ(std::get<tk::Color>(Value(row, "LineColor")), (tk::Color{0x00BE261E})) << row.name;
    EXPECT_EQ(std::get<double>(Value(row, "Thickness")), 1.0);
    EXPECT_EQ(std::get<std::string>(Value(row, "InitialParent")),
              row.name == "Line22" ? "Line20" : "");
  }
  EXPECT_EQ(lines, 38);
  // Line22 and Line23 draw the same segment of the ground symbol.
  for (const char* c : {"X1", "Y1", "X2", "Y2"}) {
    // Value returns the variant, so this compares type as well as value.
    EXPECT_EQ(Value(Row("Line22"), c), Value(Row("Line23"), c));
  }
  EXPECT_EQ(std::get<double>(Value(Row("Line11"), "Y1")), 500.0);
  EXPECT_EQ(std::get<double>(Value(Row("Line396"), "Y2")), 515.0);
}

// --- starting pictures and hooks ---------------------------------------------

TEST(FormRows, DefaultKeypadIsTwoColumnsByThreeRowsAtTheBottomLeft) {
  std::vector<int64_t> keys;
  for (int64_t i = 0; i < 64; ++i) {
    // Scans only 0 to 63. The two calls after the loop check that out-of-range indices give false.
    if (StartsWithKey(i)) keys.push_back(i);
  }
  // These are rows 5 to 7 (40/8 to 57/8) and columns 0 and 1.
  EXPECT_EQ(keys, (std::vector<int64_t>{40, 41, 48, 49, 56, 57}));
  EXPECT_FALSE(StartsWithKey(-1));
  EXPECT_FALSE(StartsWithKey(64));
}

TEST(FormHooks, EightySevenHooksOnEightyFiveControls) {
  const std::vector<FormHook> hooks = FormHooks();
  // 64 canvas hooks and 8 resistor hooks make 72. The 13 single controls add 15 hooks, because
  // NumColEF and SeriesPU have two each: 72 + 15 = 87 hooks on 72 + 13 = 85 controls.
  ASSERT_EQ(hooks.size(), 87u);
  std::set<std::pair<std::string, int64_t>> controls;
  std::map<std::string, std::vector<std::pair<tk::Event, std::string>>> singles;
  int keyCanvasHooks = 0, resistorHooks = 0;
  for (const FormHook& h : hooks) {
    controls.insert({h.control, h.index});
    if (h.control == "KeyCA") {
      EXPECT_EQ(h.event, tk::Event::MouseDown);
      EXPECT_EQ(h.handler, "KeyCA_MouseDown");
      ++keyCanvasHooks;
    } else if (h.control == "HiSideREF") {
      EXPECT_EQ(h.event, tk::Event::Open);
      EXPECT_EQ(h.handler, "HiSideREF_Open");
      ++resistorHooks;
    } else {
      // Only the two arrays may hook their elements; every other hook is on a control that is not
      // an array.
      EXPECT_EQ(h.index, tk::kNoIndex);
      singles[h.control].push_back({h.event, h.handler});
    }
  }
  EXPECT_EQ(controls.size(), 85u);
  EXPECT_EQ(keyCanvasHooks, 64);
  EXPECT_EQ(resistorHooks, 8);
  using E = tk::Event;
  const std::map<std::string, std::vector<std::pair<tk::Event, std::string>>> expected = {
      {"ADResEF", {{E::TextChange, "ADResEF_TextChange"}}},
      {"ADAccEF", {{E::TextChange, "ADAccEF_TextChange"}}},
      {"ADMaxImpEF", {{E::TextChange, "ADMaxImpEF_TextChange"}}},
      {"NumColEF", {{E::TextChange, "NumColEF_TextChange"}, {E::Open, "NumColEF_Open"}}},
      {"NumRowEF", {{E::TextChange, "NumRowEF_TextChange"}}},
      {"EVoltageEF", {{E::TextChange, "EVoltageEF_TextChange"}}},
      {"PushButton1", {{E::Action, "PushButton1_Action"}}},
      {"SeriesPU", {{E::Change, "SeriesPU_Change"}, {E::Open, "SeriesPU_Open"}}},
      {"MaxDistRB", {{E::Action, "MaxDistRB_Action"}}},
      {"CheckPB", {{E::Action, "CheckPB_Action"}}},
      {"ADHexCB", {{E::Action, "ADHexCB_Action"}}},
      {"GenCodePB", {{E::Action, "GenCodePB_Action"}}},
      {"ContactREF", {{E::Open, "ContactREF_Open"}}},
  };
  EXPECT_EQ(singles, expected);
}

// --- the element classes' own streams ----------------------------------------

TEST(ElementClassStreams, AreTheFirstCreatedElementsStreams) {
  // Only the listed entries are compared. The full list of names is checked against ClassRows.
  struct Case {
    FormClass cls;
    std::map<std::string, PropertyValue> values;
  };
  // LoSideREF's values match index 6, which is created first since row resistors run from 6 down.
  // The other classes match index 0.
  const Case cases[] = {
      {FormClass::HiSideREF,
       {{"Index", int64_t{0}},
        {"Left", int64_t{111}},
        {"Top", int64_t{162}},
        {"TabIndex", int64_t{29}},
        {"Width", int64_t{56}},
        {"Height", int64_t{22}},
        {"HasBorder", true},
        {"FontSize", 0.0f},
        {"BackgroundColor", tk::Color{0x00FFFFFF}},
        {"TextAlignment", int64_t{0}},
        {"InitialParent", std::string()},
        {"Name", std::string("HiSideREF")}}},
      {FormClass::LoSideREF,
       {{"Index", int64_t{6}},
        {"Left", int64_t{78}},
        {"Top", int64_t{230}},
        {"TabIndex", int64_t{66}},
        {"Width", int64_t{56}},
        {"Height", int64_t{22}},
        {"Name", std::string("LoSideREF")}}},
      {FormClass::KeyNameEF,
       {{"Index", int64_t{0}},
        {"Left", int64_t{138}},
        {"Top", int64_t{190}},
        {"TabIndex", int64_t{69}},
        {"Width", int64_t{51}},
        {"Height", int64_t{16}},
        {"HasBorder", false},
        {"FontSize", 8.0f},
        {"BackgroundColor", tk::Color{0x00FEFFF8}},
        {"TextAlignment", int64_t{3}},
        {"InitialParent", std::string("KeyCA$0")},
        {"Name", std::string("KeyNameEF")}}},
      {FormClass::KeyCA,
       {{"Index", int64_t{0}},
        {"Left", int64_t{137}},
        {"Top", int64_t{190}},
        {"TabIndex", int64_t{30}},
        {"Width", int64_t{70}},
        {"Height", int64_t{40}},
        {"AllowFocus", false},
        {"Name", std::string("KeyCA")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ClassName(c.cls)));
    const std::vector<PropertyEntry> decoded = Decode(ElementClassStream(c.cls));
    EXPECT_EQ(NamesOf(decoded), ClassRows().at(c.cls));
    for (const auto& [name, value] : c.values) {
      const auto it =
          std::find_if(decoded.begin(), decoded.end(),
                       [&name = name](const PropertyEntry& e) { return e.name == name; });
      ASSERT_NE(it, decoded.end()) << name;
      EXPECT_EQ(it->value, value) << name;
    }
  }
  // Label has no element class stream, and asking for one throws.
  EXPECT_THROW(ElementClassStream(FormClass::Label), tk::Error);
}

TEST(ExpandRow, RejectsAPropertyItsClassDoesNotCarry) {
  ControlRow row{FormClass::Line, "LineX"};
  // An entry the class's list does not name is rejected.
  row.values = {{"Text", std::string("a line has no text")}};
  EXPECT_THROW(ExpandRow(row), tk::Error);
  // An entry of the right name but the wrong value type is rejected too.
  row.values = {{"X1", int64_t{3}}};  // X1 is a Double
  EXPECT_THROW(ExpandRow(row), tk::Error);
}

}  // namespace
}  // namespace tanzo
