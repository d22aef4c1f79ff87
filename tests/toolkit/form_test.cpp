// Forms: rows to streams, controls made from rows on a real window, and hooks
// bound to a window's member handlers through its handler table.
#include "toolkit/form.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/property_rows.h"

namespace {

using tk::Event;
using tk::FormHook;
using tk::PropertyEntry;
using Row = tk::FormRow<const tk::ControlClass*>;

// An element class of the test's own, constructed with its index.
class Cell : public tk::Canvas {
 public:
  static constexpr std::string_view kClassName = "Probe.Cell";
  explicit Cell(int64_t index) { SetIndex(index); }
  std::string ClassName() const override { return std::string(kClassName); }
};
constexpr tk::ControlClass kCellClass{Cell::kClassName, "Canvas", &tk::MakeElementControl<Cell>};

// A window whose handlers log what reaches them.
class FormWindow : public tk::Window {
 public:
  std::vector<std::string> log;

  void NameEF_TextChange(tk::TextField& sender) { log.push_back("text " + sender.Text()); }
  void OkPB_Action(tk::PushButton& sender) { log.push_back("action " + sender.Caption()); }
  void Cell_Open(tk::Canvas& sender) { log.push_back("open " + std::to_string(sender.Index())); }
  bool Cell_MouseDown(tk::Canvas& sender, int64_t x, int64_t y) {
    log.push_back("down " + std::to_string(sender.Index()) + " at " + std::to_string(x) + "," +
                  std::to_string(y));
    return true;
  }
};

constexpr tk::FormHandler<FormWindow> kHandlers[] = {
    tk::Handler<&FormWindow::NameEF_TextChange>("NameEF_TextChange"),
    tk::Handler<&FormWindow::OkPB_Action>("OkPB_Action"),
    tk::Handler<&FormWindow::Cell_Open>("Cell_Open"),
    tk::Handler<&FormWindow::Cell_MouseDown>("Cell_MouseDown"),
};

std::vector<Row> SmallForm() {
  std::vector<Row> rows = {
      tk::PlacedRow(&tk::kTextFieldClass, "NameEF", {10, 10, 100, 22}, 0,
                    {{"Text", std::string("start")}}, {{Event::TextChange, "NameEF_TextChange"}}),
      tk::PlacedRow(&tk::kPushButtonClass, "OkPB", {10, 40, 80, 20}, 1,
                    {{"Caption", std::string("OK")}}, {{Event::Action, "OkPB_Action"}}),
      Row{&kCellClass,
          "Cell",
          3,
          tk::Placed({10, 70, 40, 40}),
          false,
          {{Event::MouseDown, "Cell_MouseDown"}}},
      Row{&kCellClass,
          "Cell",
          4,
          tk::Placed({60, 70, 40, 40}),
          false,
          {{Event::MouseDown, "Cell_MouseDown"}}},
  };
  tk::EncodeFormRows<const tk::ControlClass*>(rows);
  return rows;
}

const PropertyEntry* Find(const std::vector<PropertyEntry>& entries, std::string_view name) {
  for (const PropertyEntry& e : entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

class FormTest : public ::testing::Test {
 protected:
  // Clears the observer after each test, because the one set in a test captures that test's window
  // and log by reference and must not outlive them.
  void TearDown() override { tk::SetFormHookObserver(nullptr); }
  FormWindow window_;
};

// The row's own Width of 3 beats the shared Width of 56. Left comes from the row's placement {1,
// 2, 3, 4}, and TabIndex comes from its fourth argument, 7.
TEST(FormEntries, ClassDefaultsThenSharedThenNameIndexThenTheRowsOwnValues) {
  const std::vector<PropertyEntry> shared = {{"Width", int64_t{56}}, {"Height", int64_t{30}}};
  Row row = tk::PlacedRow(&tk::kTextFieldClass, "Field", {1, 2, 3, 4}, 7);
  const std::vector<PropertyEntry> entries = tk::FormRowEntries(row, shared);
  // Every entry of the class, in its stream order.
  const std::vector<PropertyEntry>& defaults = tk::ControlClassEntries("TextField");
  // The result holds one entry per class default, with the same names in the same order, whatever
  // the shared entries add.
  ASSERT_EQ(entries.size(), defaults.size());
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].name, defaults[i].name);
  // The row wins over what is shared; the class default stands elsewhere.
  EXPECT_EQ(Find(entries, "Width")->value, tk::PropertyValue(int64_t{3}));
  EXPECT_EQ(Find(entries, "Left")->value, tk::PropertyValue(int64_t{1}));
  EXPECT_EQ(Find(entries, "TabIndex")->value, tk::PropertyValue(int64_t{7}));
  EXPECT_EQ(Find(entries, "Name")->value, tk::PropertyValue(std::string("Field")));
  // A placed row has no element index, so its Index stays kNoIndex.
  EXPECT_EQ(Find(entries, "Index")->value, tk::PropertyValue(tk::kNoIndex));
  EXPECT_EQ(*Find(entries, "ReadOnly"), *Find(defaults, "ReadOnly"));
  ASSERT_NE(Find(entries, "InitialParent"), nullptr);

  // This flag drops exactly the InitialParent entry and nothing else, so the count falls by one.
  row.withoutInitialParent = true;
  const std::vector<PropertyEntry> without = tk::FormRowEntries(row);
  EXPECT_EQ(without.size(), defaults.size() - 1);
  EXPECT_EQ(Find(without, "InitialParent"), nullptr);
}

TEST(FormEntries, ATypingErrorInARowFailsAtOnce) {
  // Each case is checked against the label class's entries, so a misspelt name, a value of the
  // wrong type, or another class's property all throw at once.
  const auto entries = [](std::vector<PropertyEntry> own) {
    return tk::FormRowEntries(tk::PlacedRow(&tk::kLabelClass, "L", {0, 0, 1, 1}, 0, own));
  };
  EXPECT_THROW(entries({{"Captoin", std::string("x")}}), tk::UnsupportedFormatError);
  EXPECT_THROW(entries({{"Text", int64_t{1}}}), tk::UnsupportedFormatError);           // wrong type
  EXPECT_THROW(entries({{"Caption", std::string("x")}}), tk::UnsupportedFormatError);  // a button's
  // A null class pointer is rejected with NilObjectError rather than treated as an unknown format.
  EXPECT_THROW(tk::ControlClassOf(static_cast<const tk::ControlClass*>(nullptr)),
               tk::NilObjectError);
}

TEST_F(FormTest, ControlsAreMadeOfTheirClassWithTheirStreamAndHooks) {
  const std::vector<Row> rows = SmallForm();
  // Builds one control per row on window_ and binds each row's hooks by name through kHandlers.
  tk::CreateFormControls<FormWindow, const tk::ControlClass*>(window_, rows, kHandlers);

  ASSERT_EQ(window_.Controls().size(), 4u);
  tk::TextField& name = window_.ControlAs<tk::TextField>("NameEF");
  EXPECT_EQ(name.ClassName(), "TextField");
  EXPECT_EQ(name.Text(), "start");
  EXPECT_EQ(name.Left(), 10);
  // Both cells are named "Cell", so the index picks one: index 4 is the cell placed at Left 60,
  // and index 3 is the one at Left 10.
  Cell& cell = window_.ControlAs<Cell>("Cell", 4);
  EXPECT_EQ(cell.ClassName(), "Probe.Cell");
  EXPECT_EQ(cell.Left(), 60);
  EXPECT_EQ(cell.Index(), 4);
  EXPECT_EQ(window_.ControlByNameIndex("Cell", 3).Left(), 10);
  // Each control carries exactly its row's hooks.
  for (const Row& row : rows) {
    std::vector<std::pair<Event, std::string>> expected;
    for (const FormHook& hook : row.hooks) expected.emplace_back(hook.event, hook.handler);
    // AttachedHandlers lists (event, handler name) pairs, and these must match the row's hooks in
    // order, with nothing added.
    EXPECT_EQ(tk::FormControl(window_, row.name, row.index).AttachedHandlers(), expected)
        << row.name;
  }
  // The stream's initial text ran no handler: the hook came after it.
  EXPECT_TRUE(window_.log.empty());
}

TEST_F(FormTest, EventsReachTheWindowsHandlerWithTheSender) {
  tk::CreateFormControls<FormWindow, const tk::ControlClass*>(window_, SmallForm(), kHandlers);
  std::vector<std::pair<std::string, tk::Control*>> seen;
  // The observer gets the handler's name and the sender before the handler runs, so the log
  // alternates "observed" with the handler's own line.
  tk::SetFormHookObserver([&](std::string_view handler, tk::Control& sender) {
    seen.emplace_back(std::string(handler), &sender);
    window_.log.push_back("observed");  // before the handler runs
  });

  tk::TextField& name = window_.ControlAs<tk::TextField>("NameEF");
  // Typing "!" after "start" raises one TextChange, and the handler logs "text start!".
  QTest::keyClicks(name.QtLineEdit(), "!");
  window_.ControlAs<tk::PushButton>("OkPB").Push();
  tk::Canvas& cell = window_.ControlAs<tk::Canvas>("Cell", 3);
  // The MouseDown handler's return value comes back from RaiseMouseDown: cell 3 logs "down 3 at
  // 5,6" and returns true.
  EXPECT_TRUE(cell.RaiseMouseDown(5, 6, false));

  EXPECT_EQ(window_.log, (std::vector<std::string>{"observed", "text start!", "observed",
                                                   "action OK", "observed", "down 3 at 5,6"}));
  const std::vector<std::pair<std::string, tk::Control*>> expected = {
      {"NameEF_TextChange", &name},
      {"OkPB_Action", &window_.ControlByName("OkPB")},
      {"Cell_MouseDown", &cell}};
  EXPECT_EQ(seen, expected);
}

TEST_F(FormTest, AHookThatCannotBeBoundFailsWhenItIsAttached) {
  tk::TextField field;
  tk::Canvas canvas;
  // Views the same handler table that the form used, so each lookup below searches the four named
  // handlers.
  const std::span<const tk::FormHandler<FormWindow>> handlers = kHandlers;
  // No handler of that name.
  EXPECT_THROW(tk::AttachFormHook(window_, field, {Event::TextChange, "NameEF_Change"}, handlers),
               tk::Error);
  // The handler takes a push button, the control is a text field.
  EXPECT_THROW(tk::AttachFormHook(window_, field, {Event::Action, "OkPB_Action"}, handlers),
               tk::TypeMismatchError);
  // The control has no such event.
  EXPECT_THROW(tk::AttachFormHook(window_, field, {Event::Action, "NameEF_TextChange"}, handlers),
               tk::Error);
  // A MouseDown handler on another event, and a plain handler on MouseDown.
  EXPECT_THROW(tk::AttachFormHook(window_, canvas, {Event::Open, "Cell_MouseDown"}, handlers),
               tk::Error);
  // Cell_MouseDown takes coordinates and returns bool, while Cell_Open does not, so neither fits
  // the other's event.
  EXPECT_THROW(tk::AttachFormHook(window_, canvas, {Event::MouseDown, "Cell_Open"}, handlers),
               tk::Error);
  // A binding that fails leaves nothing attached, so the controls keep empty handler lists.
  EXPECT_TRUE(field.AttachedHandlers().empty());
  EXPECT_TRUE(canvas.AttachedHandlers().empty());
}

TEST(FormEvents, AClassAnswersForItsEventsWhateverTheLetterCase) {
  constexpr std::string_view handled[] = {"Layout", "Open"};
  // The lookup ignores letter case but needs the whole name: "open" and "LAYOUT" match, while
  // "Opened" does not.
  EXPECT_TRUE(tk::IsEventIn(handled, "open"));
  EXPECT_TRUE(tk::IsEventIn(handled, "LAYOUT"));
  EXPECT_FALSE(tk::IsEventIn(handled, "Opened"));
  EXPECT_FALSE(tk::IsEventIn(handled, ""));
  // An empty name, or an empty list of events, never matches.
  EXPECT_FALSE(tk::IsEventIn({}, "Open"));
}

}  // namespace
