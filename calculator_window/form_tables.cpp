/*
 * Describes the calculator window's form as a table of ControlRow entries for the toolkit.
 * SingleControls lists the 85 one-off controls by hand, while HiSideRow, LoSideRow, KeyCanvasRow
 * and KeyNameRow compute the elements of the four control arrays from the grid geometry and tab
 * tables. BuildFormRows merges both into one fixed creation order, checks the total against
 * kControlCount, and encodes each row's property stream through ExpandRow, which adds the
 * ClassValues of the row's class. FormRows builds that table once and keeps it; CreationGroup,
 * FormHooks and the element-class functions read from it, and ControlClassOf maps each FormClass
 * to the toolkit class and factory that create it.
 */
#include "calculator_window/form_tables.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "solver/design_check.h"
#include "solver/key_grid.h"
#include "toolkit/error.h"
#include "toolkit/property_rows.h"

namespace tanzo {
namespace {

using tk::Color;
using tk::PropertyEntry;

// Each maker fixes the value's type in the entry, so F("FontSize", 8) stores a float rather than
// an integer, and C wraps the uint32_t in tk::Color.
PropertyEntry B(const char* name, bool v) { return {name, v}; }
PropertyEntry I(const char* name, int64_t v) { return {name, v}; }
PropertyEntry D(const char* name, double v) { return {name, v}; }
PropertyEntry F(const char* name, float v) { return {name, v}; }
PropertyEntry C(const char* name, uint32_t v) { return {name, Color{v}}; }
PropertyEntry S(const char* name, std::string v) { return {name, std::move(v)}; }

constexpr uint32_t kRed = 0x00FF0000;
constexpr uint32_t kWireColor = 0x00BE261E;
constexpr uint32_t kKeyNameBackground = 0x00FEFFF8;

constexpr int64_t kLeft = 0;    // TextAlignment: the default (left)
constexpr int64_t kCenter = 2;  // centred
constexpr int64_t kRight = 3;   // right

// ---------------------------------------------------------------------------
// What the form's controls of a class share beyond the toolkit's defaults for
// their class.

std::vector<PropertyEntry> ClassValues(FormClass cls) {
  // Classes not named here, such as labels, text fields and buttons, add no entries, so their
  // streams hold only the row's own values.
  switch (cls) {
    case FormClass::Line:
      return {C("LineColor", kWireColor)};
    // Resistor fields: 56 x 22, otherwise the plain text field.
    case FormClass::HiSideREF:
    case FormClass::LoSideREF:
      return {I("Width", 56)};
    // The key name fields differ from the other text fields in their colour,
    // font size, frame, alignment and size.
    case FormClass::KeyNameEF:
      return {C("BackgroundColor", kKeyNameBackground),
              F("FontSize", 8),
              B("HasBorder", false),
              I("Height", 16),
              I("TextAlignment", kRight),
              I("Width", 51)};
    // At 70 wide on the 68-pixel kColumnPitch, neighbouring key canvases overlap by 2 pixels; at
    // 40 high they fill the 40-pixel kRowPitch exactly.
    case FormClass::KeyCA:
      return {I("Height", 40), I("Width", 70)};
    default:
      return {};
  }
}

// ---------------------------------------------------------------------------
// Row makers: one call per control keeps each table line short.

using Box = tk::FormBox;

// Takes the row's own entries by value and appends the caller's extras behind them, so a maker's
// base entries always come first: MakeLabel gives Text, then TextAlignment, then whatever extra
// holds.
std::vector<PropertyEntry> Joined(std::vector<PropertyEntry> first,
                                  const std::vector<PropertyEntry>& extra) {
  first.insert(first.end(), extra.begin(), extra.end());
  return first;
}

ControlRow MakeLabel(const char* name, Box box, std::string text, int64_t alignment,
                     int64_t tabIndex, const std::vector<PropertyEntry>& extra = {}) {
  // Labels go through tk::PlacedRow, which takes the box and tab index; only the text and
  // alignment are set here.
  return tk::PlacedRow(FormClass::Label, name, box, tabIndex,
                       Joined({S("Text", std::move(text)), I("TextAlignment", alignment)}, extra));
}

// End points x1,y1 to x2,y2, written into a line's X1, Y1, X2 and Y2 entries.
struct Segment {
  double x1, y1, x2, y2;
};

ControlRow MakeLine(const char* name, Segment s, int64_t tabIndex,
                    const std::vector<PropertyEntry>& extra = {}) {
  // A line has no box, so it skips PlacedRow: its row carries tk::kNoIndex and writes the end
  // points and TabIndex straight into its values.
  return ControlRow{
      FormClass::Line, name, tk::kNoIndex,
      Joined({D("X1", s.x1), D("Y1", s.y1), D("X2", s.x2), D("Y2", s.y2), I("TabIndex", tabIndex)},
             extra)};
}

ControlRow MakeField(const char* name, Box box, std::string text, int64_t tabIndex,
                     const std::vector<PropertyEntry>& extra = {}) {
  return tk::PlacedRow(FormClass::TextField, name, box, tabIndex,
                       Joined({S("Text", std::move(text))}, extra));
}

ControlRow MakeControl(FormClass cls, const char* name, Box box, const char* caption,
                       int64_t tabIndex, const std::vector<PropertyEntry>& extra = {}) {
  // For buttons, group boxes, radio buttons and check boxes the visible text goes in Caption, not
  // in Text as for labels and fields.
  return tk::PlacedRow(cls, name, box, tabIndex, Joined({S("Caption", caption)}, extra));
}

ControlRow WithHooks(ControlRow row, std::vector<tk::FormHook> hooks) {
  // Replaces any hooks the row already had; each hook pairs an event with the name of the handler
  // it calls.
  row.hooks = std::move(hooks);
  return row;
}

// The 85 single controls, grouped as the window shows them.
std::vector<ControlRow> SingleControls() {
  using FC = FormClass;
  using E = tk::Event;
  // Shorthand for the many fields that report each edit to a handler named after them.
  const auto TextChange = [](const char* handler) { return tk::FormHook{E::TextChange, handler}; };
  std::vector<ControlRow> rows = {
      // Design inputs and their labels.
      WithHooks(MakeField("ContactREF", {139, 16, 37, 22}, "5", 0,
                          {S("Hint", "Maximum resistance of the key switch.")}),
                {{E::Open, "ContactREF_Open"}}),
      WithHooks(MakeField("NumColEF", {139, 42, 25, 22}, "2", 1),
                {TextChange("NumColEF_TextChange"), {E::Open, "NumColEF_Open"}}),
      WithHooks(MakeField("NumRowEF", {140, 69, 25, 22}, "3", 2),
                {TextChange("NumRowEF_TextChange")}),
      WithHooks(MakeField("EVoltageEF", {49, 162, 38, 22}, "3.3", 3),
                {TextChange("EVoltageEF_TextChange")}),
      WithHooks(MakeField("ADResEF", {317, 17, 45, 22}, "", 4), {TextChange("ADResEF_TextChange")}),
      WithHooks(MakeField("ADAccEF", {317, 44, 45, 22}, "", 5), {TextChange("ADAccEF_TextChange")}),
      WithHooks(MakeField("ADMaxImpEF", {317, 71, 80, 22}, "", 6),
                {TextChange("ADMaxImpEF_TextChange")}),
      MakeField("RPercent", {619, 17, 36, 22}, "1", 8),
      MakeField("TempMaxEF", {570, 44, 45, 22}, "40", 9),
      MakeField("TempMinEF", {644, 43, 45, 22}, "10", 10),
      MakeField("RTempCoEF", {614, 71, 39, 22}, "100", 11),
      WithHooks(ControlRow{FC::PopupMenu,
                           "SeriesPU",
                           tk::kNoIndex,
                           {I("Left", 520), I("Top", 18), I("Width", 80), I("Height", 20),
                            S("InitialValue", "E6\r\nE12\r\nE24\r\nE48\r\nE96\r\nE192"),
                            I("SelectedRowIndex", 4), I("TabIndex", 7)}},
                {{E::Change, "SeriesPU_Change"}, {E::Open, "SeriesPU_Open"}}),
      MakeControl(FC::GroupBox, "OptimizeGB", {466, 94, 281, 60}, "Optimize for:", 132),
      MakeControl(FC::RadioButton, "MinNumValRB", {469, 112, 266, 20}, "Minimum number of values",
                  0, {S("InitialParent", "OptimizeGB"), B("Value", true)}),
      WithHooks(MakeControl(FC::RadioButton, "MaxDistRB", {469, 131, 283, 20},
                            "Enhanced distinction between keys", 1,
                            {S("InitialParent", "OptimizeGB"), B("Value", false)}),
                {{E::Action, "MaxDistRB_Action"}}),
      MakeLabel("ContactResistance", {6, 17, 130, 20}, "Contact resistance", kRight, 999),
      MakeLabel("Ohm1", {179, 18, 19, 20}, "\u03A9", kLeft, 1000),
      MakeLabel("StaticText7", {59, 43, 77, 20}, "Columns:", kRight, 53),
      MakeLabel("StaticText8", {82, 70, 48, 20}, "Rows:", kRight, 54),
      MakeLabel("StaticText13", {12, 163, 36, 20}, "Vref", kRight, 122),
      MakeLabel("StaticText1", {200, 18, 114, 20}, "A/D resolution:", kRight, 49),
      MakeLabel("StaticText4", {365, 18, 38, 20}, "bits", kLeft, 52),
      MakeLabel("StaticText2", {200, 45, 114, 20}, "A/D accuracy  \u00B1:", kRight, 50),
      MakeLabel("StaticText5", {365, 45, 51, 20}, "counts", kLeft, 996),
      MakeLabel("StaticText3", {180, 72, 134, 20}, "A/D max input imp:", kRight, 51),
      MakeLabel("Ohm2", {400, 72, 19, 20}, "\u03A9", kLeft, 13),
      MakeLabel("StaticText16", {463, 19, 52, 20}, "E Series", kRight, 126),
      MakeLabel("StaticText12", {658, 18, 21, 20}, "%", kLeft, 56),
      MakeLabel("StaticText19", {431, 45, 137, 20}, "Temperature Range:", kRight, 129),
      MakeLabel("StaticText20", {617, 46, 27, 20}, "to", kCenter, 130),
      MakeLabel("StaticText21", {691, 45, 38, 20}, "\u00B0C", kLeft, 131),
      MakeLabel("StaticText9", {450, 71, 162, 20}, "Temperature coefficient", kRight, 55),
      MakeLabel("StaticText17", {654, 72, 60, 20}, "ppm/\u00B0C", kLeft, 128),

      // Buttons, the key readout and the warning line.
      WithHooks(MakeControl(FC::PushButton, "CheckPB", {38, 98, 80, 20}, "Check", 133,
                            {B("Default", true)}),
                {{E::Action, "CheckPB_Action"}}),
      WithHooks(
          MakeControl(FC::PushButton, "PushButton1", {140, 98, 179, 20}, "Find Resistor Values", 12,
                      {B("Enabled", false),
                       S("Tooltip",
                         "You must fill in Rows, Columns, and A/D specifications to find resistor "
                         "values")}),
          {{E::Action, "PushButton1_Action"}}),
      WithHooks(MakeControl(FC::PushButton, "GenCodePB", {341, 98, 114, 20}, "Generate Code", 997,
                            {B("Enabled", false)}),
                {{E::Action, "GenCodePB_Action"}}),
      MakeField("ADOutputVoltageEF", {107, 130, 73, 22}, "", 990,
                {B("ReadOnly", true), B("HasBorder", false)}),
      MakeField("ADCntMinEF", {272, 130, 58, 22}, "", 991,
                {B("ReadOnly", true), B("HasBorder", false)}),
      MakeField("ADCntMaxEF", {349, 130, 59, 22}, "", 992,
                {B("ReadOnly", true), B("HasBorder", false)}),
      MakeField(
          "DeltaEF", {135, 529, 85, 22}, "", 994,
          {B("HasBorder", false),
           S("Tooltip", "This shows the worst case difference between the last two key presses.")}),
      WithHooks(MakeControl(FC::CheckBox, "ADHexCB", {412, 131, 50, 20}, "Hex", 135,
                            {I("VisualState", 0)}),
                {{E::Action, "ADHexCB_Action"}}),
      MakeLabel("StaticText14", {0, 131, 105, 20}, "Voltage to A/D:", kRight, 123),
      MakeLabel("StaticText15", {186, 131, 83, 20}, "A/D counts:", kRight, 124),
      MakeLabel("StaticText22", {327, 131, 27, 20}, "to", kCenter, 134),
      MakeLabel("StaticText23", {71, 530, 66, 20}, "A/D delta", kLeft, 136),
      MakeLabel("WarningsST", {232, 520, 526, 39}, "", kLeft, 127,
                {B("Multiline", true), F("FontSize", 11), C("TextColor", kRed)}),
      MakeLabel("WorstST", {23, 304, 36, 20}, "Untitled", kLeft, 140, {B("Visible", false)}),

      // The ladder schematic: top wire, A/D tap, column drops, row stubs,
      // trunk and ground symbol.
      MakeLine("Line41", {87, 175, 111, 175}, 145),
      MakeLine("Line42", {167, 175, 199, 175}, 146),
      MakeLine("Line39", {255, 175, 267, 175}, 9),
      MakeLine("Line28", {323, 175, 335, 175}, 144),
      MakeLine("Line27", {391, 175, 403, 175}, 143),
      MakeLine("Line26", {459, 175, 471, 175}, 142),
      MakeLine("Line24", {527, 175, 539, 175}, 141),
      MakeLine("Line25", {595, 175, 607, 175}, 140),
      MakeLine("Line1", {663, 175, 669, 175}, 13),
      MakeLine("Line40", {173, 152, 173, 175}, 155),
      MakeLine("Line19", {193, 175, 193, 189}, 1),
      MakeLine("Line18", {261, 175, 261, 189}, 2),
      MakeLine("Line17", {329, 175, 329, 189}, 3),
      MakeLine("Line16", {397, 175, 397, 189}, 4),
      MakeLine("Line15", {465, 175, 465, 189}, 5),
      MakeLine("Line14", {533, 175, 533, 189}, 6),
      MakeLine("Line13", {601, 175, 601, 189}, 7),
      MakeLine("Line12", {669, 175, 669, 189}, 8),
      MakeLine("Line4", {104, 220, 136, 220}, 125),
      MakeLine("Line5", {104, 260, 136, 260}, 126),
      MakeLine("Line6", {104, 300, 136, 300}, 127),
      MakeLine("Line7", {104, 340, 136, 340}, 128),
      MakeLine("Line8", {104, 380, 136, 380}, 129),
      MakeLine("Line9", {104, 420, 136, 420}, 130),
      MakeLine("Line10", {104, 460, 136, 460}, 131),
      MakeLine("Line11", {104, 500, 136, 500}, 132),
      MakeLine("Line2", {104, 220, 104, 230}, 12),
      MakeLine("Line388", {104, 252, 104, 270}, 147),
      MakeLine("Line311", {104, 292, 104, 310}, 148),
      MakeLine("Line322", {104, 332, 104, 350}, 149),
      MakeLine("Line333", {104, 372, 104, 390}, 150),
      MakeLine("Line323", {104, 412, 104, 430}, 151),
      MakeLine("Line395", {104, 452, 104, 470}, 152),
      MakeLine("Line396", {104, 492, 104, 515}, 153),
      MakeLine("Line20", {97, 515, 111, 515}, 137),
      MakeLine("Line21", {97, 515, 104, 524}, 138),
      // The stream names the ground bar as this line's parent; the window
      // keeps every line on itself (a line contains nothing).
      MakeLine("Line22", {104, 524, 111, 515}, 0, {S("InitialParent", "Line20")}),
      MakeLine("Line23", {104, 524, 111, 515}, 160),
  };
  // Relies on ContactREF being the first row of the list above: moving it from the head would set
  // this flag on whichever control took its place.
  rows[0].withoutInitialParent = true;  // ContactREF
  return rows;
}

// ---------------------------------------------------------------------------
// The control arrays.

// Tab-order numbers of the key grid by grid row (top first) and column.
constexpr std::array<std::array<int64_t, 8>, 8> kKeyCanvasTab = {{
    {30, 32, 34, 36, 38, 40, 42, 44},
    {57, 58, 59, 60, 61, 63, 64, 65},
    {67, 68, 69, 71, 72, 73, 74, 75},
    {77, 78, 79, 80, 81, 82, 83, 84},
    {86, 87, 88, 89, 90, 91, 92, 93},
    {95, 96, 97, 98, 99, 100, 101, 102},
    {104, 800, 106, 107, 108, 109, 110, 111},
    {113, 114, 115, 116, 117, 118, 119, 120},
}};
// Indexed by grid row then column like kKeyCanvasTab; KeyNameRow looks entries up through
// DisplayRowOf and ColumnOf of the key index.
constexpr std::array<std::array<int64_t, 8>, 8> kKeyNameTab = {{
    {69, 70, 71, 72, 73, 74, 75, 76},
    {70, 195, 191, 187, 183, 179, 175, 171},
    {62, 196, 192, 188, 184, 180, 176, 172},
    {45, 46, 47, 48, 185, 181, 177, 173},
    {37, 38, 39, 40, 41, 42, 43, 44},
    {29, 30, 31, 32, 33, 34, 35, 36},
    {21, 22, 23, 24, 25, 26, 27, 28},
    {13, 14, 15, 16, 17, 18, 19, 20},
}};
// Row resistor fields LoSideREF(0) (bottom) to LoSideREF(6) (top).
constexpr std::array<int64_t, 7> kRowResistorTab = {121, 112, 103, 94, 85, 76, 66};

// Origin and spacing of the key grid; key canvases and name fields are placed from these, while
// the resistor fields use their own fixed offsets with the same pitches.
constexpr int64_t kGridLeft = 137;
constexpr int64_t kGridTop = 190;
constexpr int64_t kColumnPitch = 68;
constexpr int64_t kRowPitch = 40;

ControlRow HiSideRow(int64_t c) {
  ControlRow row{FormClass::HiSideREF, "HiSideREF", c};
  // The first column resistor sits further left than the pattern would put it: c = 0 gives 111, c
  // = 1 gives 131 + 68 = 199, and c = 7 gives 607.
  const int64_t left = c == 0 ? 111 : 131 + kColumnPitch * c;
  // Tab numbers 29, 31, ... 43 fall between the top key row's 30, 32, ... 44 in kKeyCanvasTab, so
  // tabbing alternates between column resistor and top-row key.
  row.values = {I("Left", left), I("Top", 162), I("TabIndex", 29 + 2 * c)};
  row.hooks = {{tk::Event::Open, "HiSideREF_Open"}};
  return row;
}

ControlRow LoSideRow(int64_t l) {
  ControlRow row{FormClass::LoSideREF, "LoSideREF", l};
  // Rows climb from the bottom: LoSideREF(0) is at Top 470 and LoSideREF(6) at 470 - 40 * 6 = 230;
  // l must stay in 0..6 to index kRowResistorTab.
  row.values = {I("Left", 78), I("Top", 470 - kRowPitch * l), I("TabIndex", kRowResistorTab[l])};
  return row;
}

ControlRow KeyCanvasRow(int64_t i) {
  const int64_t g = DisplayRowOf(i), c = ColumnOf(i);
  ControlRow row{FormClass::KeyCA, "KeyCA", i};
  // For a key shown in grid row 3, column 2, this gives Left 137 + 136 = 273 and Top 190 + 120 =
  // 310.
  row.values = {I("Left", kGridLeft + kColumnPitch * c), I("Top", kGridTop + kRowPitch * g),
                I("TabIndex", kKeyCanvasTab[g][c])};
  row.hooks = {{tk::Event::MouseDown, "KeyCA_MouseDown"}};
  return row;
}

ControlRow KeyNameRow(int64_t i) {
  const int64_t g = DisplayRowOf(i), c = ColumnOf(i);
  ControlRow row{FormClass::KeyNameEF, "KeyNameEF", i};
  // The name field sits one pixel right of its canvas at the same top, and names the canvas of the
  // same key index, KeyCA$i, as its initial parent.
  row.values = {I("Left", kGridLeft + 1 + kColumnPitch * c), I("Top", kGridTop + kRowPitch * g),
                I("TabIndex", kKeyNameTab[g][c]), S("InitialParent", "KeyCA$" + std::to_string(i))};
  // The two name fields of column 7 in grid rows 4 and 6 are wider.
  if (i == 39 || i == 55) row.values.push_back(I("Width", 55));
  return row;
}

// A key canvas shows its starting picture before its stream is applied.
std::unique_ptr<tk::Control> MakeKeyCanvas(int64_t index) {
  auto canvas = std::make_unique<TanzoWI_KeyCA>(index);
  // Keys listed in kDefaultKeys start with the KeySwitch picture and every other position with
  // qqqqq(), so each canvas has a backdrop before its stream is applied.
  canvas->SetBackdrop(StartsWithKey(index) ? KeySwitch() : qqqqq());
  return canvas;
}

std::vector<ControlRow> BuildFormRows() {
  std::vector<ControlRow> singles = SingleControls();
  std::vector<ControlRow> rows;
  // Room for every control up front; the count is checked against kControlCount at the end.
  rows.reserve(kControlCount);
  // Copies each named row out of singles in the order given; a name missing from SingleControls
  // throws std::logic_error as soon as the table is built.
  const auto single = [&](std::initializer_list<const char*> names) {
    for (const char* name : names) {
      auto it = std::find_if(singles.begin(), singles.end(),
                             [&](const ControlRow& r) { return r.name == name; });
      if (it == singles.end())
        throw std::logic_error(std::string("form table has no control ") + name);
      rows.push_back(*it);
    }
  };

  // The pushes below fix the creation order; CreationGroup cuts the table into consecutive slices
  // of this order, so moving a name can move its control into another group.
  single({"StaticText22", "Line19", "Line18", "Line17", "Line16", "Line15", "Line14", "Line13",
          "Line12", "Line39", "StaticText5", "Ohm2", "Line2", "Line1"});
  // Grid row 0 comes first, with each column's resistor, key canvas and key name together, for
  // indices 0 to 7.
  for (int64_t c = 0; c < 8; ++c) {
    rows.push_back(HiSideRow(c));
    rows.push_back(KeyCanvasRow(c));
    rows.push_back(KeyNameRow(c));
  }
  single({"ADResEF", "StaticText1", "ADAccEF", "StaticText2", "ADMaxImpEF", "StaticText3",
          "StaticText4", "NumColEF", "StaticText7", "NumRowEF", "StaticText8", "RPercent",
          "StaticText9", "StaticText12"});
  // Each later grid row g brings its 16 canvas and name rows, then LoSideRow(7 - g): g = 1 adds
  // the top field LoSideREF(6), and g = 7 adds the bottom one, LoSideREF(0).
  for (int64_t g = 1; g < 8; ++g) {
    for (int64_t c = 0; c < 8; ++c) {
      rows.push_back(KeyCanvasRow(8 * g + c));
      rows.push_back(KeyNameRow(8 * g + c));
    }
    rows.push_back(LoSideRow(7 - g));
  }
  single({"EVoltageEF", "StaticText13", "ADOutputVoltageEF", "StaticText14", "StaticText15",
          "PushButton1", "SeriesPU", "StaticText16", "RTempCoEF"});
  single({"WarningsST",   "StaticText17", "DeltaEF",    "StaticText19", "TempMaxEF",    "TempMinEF",
          "StaticText20", "StaticText21", "OptimizeGB", "MinNumValRB",  "MaxDistRB",    "Line4",
          "Line5",        "Line6",        "Line7",      "Line8",        "Line9",        "Line10",
          "Line11",       "CheckPB",      "ADCntMaxEF", "ADHexCB",      "StaticText23", "Line20",
          "Line22",       "Line21",       "WorstST",    "Line25",       "Line24",       "Line26"});
  single({"Line27", "Line28", "Line41", "Line42", "Line388", "Line311", "Line322", "Line333",
          "Line323", "Line395", "Line396", "GenCodePB", "Line40", "ContactREF", "ContactResistance",
          "Ohm1", "ADCntMinEF", "Line23"});
  // The 85 single controls plus 8 column resistors, 64 key canvases, 64 name fields and 7 row
  // resistors make 228.
  if (rows.size() != kControlCount || singles.size() != 85) {
    throw std::logic_error("form table does not hold 228 controls");
  }
  // Streams are encoded only once the order is final, each through ExpandRow so that the class
  // values are included.
  for (ControlRow& row : rows) row.stream = ControlStream(row);
  return rows;
}

}  // namespace

std::string ControlStream(const ControlRow& row) {
  // Shared by BuildFormRows and ElementClassRow, so a sample element's stream is made the same way
  // as the table's.
  const std::vector<PropertyEntry> entries = ExpandRow(row);
  return tk::EncodeProperties(entries);
}

const tk::ControlClass& ControlClassOf(FormClass cls) {
  // In the order of FormClass.
  static constexpr tk::ControlClass classes[] = {
      tk::kLabelClass,
      tk::kLineClass,
      tk::kTextFieldClass,
      tk::kPushButtonClass,
      tk::kPopupMenuClass,
      tk::kGroupBoxClass,
      tk::kRadioButtonClass,
      tk::kCheckBoxClass,
      {TanzoWI_HiSideREF::kClassName, "TextField", &tk::MakeElementControl<TanzoWI_HiSideREF>},
      {TanzoWI_LoSideREF::kClassName, "TextField", &tk::MakeElementControl<TanzoWI_LoSideREF>},
      {TanzoWI_KeyNameEF::kClassName, "TextField", &tk::MakeElementControl<TanzoWI_KeyNameEF>},
      {TanzoWI_KeyCA::kClassName, "Canvas", &MakeKeyCanvas},
  };
  // The table is indexed by the enumerator's value, and this check ties its length to KeyCA being
  // the last FormClass: adding an enumerator before KeyCA without a matching entry here stops the
  // build.
  static_assert(std::size(classes) == static_cast<size_t>(FormClass::KeyCA) + 1);
  return classes[static_cast<size_t>(cls)];
}

std::string_view ClassName(FormClass cls) { return ControlClassOf(cls).name; }

// For the four element classes this is "TextField" or "Canvas"; for the toolkit's own classes it
// is whatever their constants hold.
std::string_view BaseClassName(FormClass cls) { return ControlClassOf(cls).streamClass; }

// These are the same four classes that have index-bearing rows, element factories in
// ControlClassOf and a case in ElementClassRow.
bool IsArrayElement(FormClass cls) {
  return cls == FormClass::HiSideREF || cls == FormClass::LoSideREF ||
         cls == FormClass::KeyNameEF || cls == FormClass::KeyCA;
}

const std::vector<ControlRow>& FormRows() {
  // Built on the first call and kept for the program's life; if BuildFormRows throws, the static
  // stays unbuilt and the next call tries again, as C++ does for local statics.
  static const std::vector<ControlRow> rows = BuildFormRows();
  return rows;
}

std::span<const ControlRow> CreationGroup(int group) {
  if (group < 0 || group >= kCreationGroups)
    throw tk::OutOfBoundsError("no creation group " + std::to_string(group));
  const std::vector<ControlRow>& rows = FormRows();
  // Groups are kControlsPerGroup rows wide from the front of the table; the last one holds
  // whatever remains, so it may be shorter.
  const size_t first = static_cast<size_t>(group) * kControlsPerGroup;
  const size_t count = std::min<size_t>(kControlsPerGroup, rows.size() - first);
  return std::span<const ControlRow>(rows).subspan(first, count);
}

std::vector<tk::PropertyEntry> ExpandRow(const ControlRow& row) {
  return tk::FormRowEntries(row, ClassValues(row.cls));
}

std::vector<tk::PropertyEntry> WindowEntries() {
  return tk::WindowEntries({765, 569, "Tanzo Calculator", false});
}

std::string WindowStream() {
  const std::vector<PropertyEntry> entries = WindowEntries();
  return tk::EncodeProperties(entries);
}

ControlRow ElementClassRow(FormClass cls) {
  // Each element class is represented by one sample element: HiSideREF(0), the top row field
  // LoSideREF(6), and key 0 for names and canvases; its stream is encoded like any form row's.
  ControlRow row = [cls] {
    switch (cls) {
      case FormClass::HiSideREF:
        return HiSideRow(0);
      case FormClass::LoSideREF:
        return LoSideRow(6);
      case FormClass::KeyNameEF:
        return KeyNameRow(0);
      case FormClass::KeyCA:
        return KeyCanvasRow(0);
      default:
        // Only the four classes IsArrayElement accepts get past this switch; any other class is
        // reported by its name from ClassName.
        throw tk::Error(std::string(ClassName(cls)) + " is no element class");
    }
  }();
  row.stream = ControlStream(row);
  return row;
}

std::string ElementClassStream(FormClass cls) { return ElementClassRow(cls).stream; }

bool StartsWithKey(int64_t keyIndex) {
  // A linear search of kDefaultKeys; MakeKeyCanvas uses it to choose each canvas's first picture.
  return std::find(std::begin(kDefaultKeys), std::end(kDefaultKeys), keyIndex) !=
         std::end(kDefaultKeys);
}

std::vector<FormHook> FormHooks() {
  std::vector<FormHook> hooks;
  // Flattens every row's hooks in table order, tagging each with the control's name and array
  // index, so elements of one array share a handler name but keep distinct indices.
  for (const ControlRow& row : FormRows()) {
    for (const tk::FormHook& hook : row.hooks)
      hooks.push_back({row.name, row.index, hook.event, hook.handler});
  }
  return hooks;
}

}  // namespace tanzo
