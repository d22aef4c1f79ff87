// The calculator window as built from its form, on the offscreen platform:
// the single instance, its controls and where they stand, the starting key
// pictures, the hooks (observed through the hook observer, so that these
// tests hold whatever the handlers do), the accessors and the element
// classes.
#include "calculator_window/tanzo_wi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app_model/menu_bar.h"
#include "calculator_window/form_tables.h"
#include "calculator_window/key_pictures.h"
#include "tests/support/window_driver.h"
#include "toolkit/dialogs.h"
#include "toolkit/error.h"
#include "toolkit/form.h"

namespace tanzo {
namespace {

// Records every hooked event that reaches the window.
class Recorder {
 public:
  // One observed hook call: the handler's name and the control that raised it. The defaulted
  // equality compares the sender by address, so an expectation matches only the very same control
  // object, not just one of the same name.
  struct Call {
    std::string handler;
    tk::Control* sender;
    friend bool operator==(const Call&, const Call&) = default;
  };
  // Installing the observer replaces whatever observer was set before. The lambda captures this,
  // so the Recorder must outlive every event it is meant to record.
  Recorder() {
    tk::SetFormHookObserver([this](std::string_view handler, tk::Control& sender) {
      calls.push_back({std::string(handler), &sender});
    });
  }
  // Clears the observer rather than restoring an earlier one, so after any Recorder dies no
  // observer is left. This also drops an observer that a test installed by hand while the Recorder
  // lived.
  ~Recorder() { tk::SetFormHookObserver(nullptr); }
  std::vector<Call> calls;
};

// Lets GoogleTest print a Call in failure messages, for example "KeyCA_MouseDown on KeyCA(17)", or
// "ADResEF_TextChange on ADResEF" for a control without an index. A null sender prints "nothing".
std::ostream& operator<<(std::ostream& out, const Recorder::Call& call) {
  out << call.handler << " on " << (call.sender ? call.sender->Name() : "nothing");
  if (call.sender && call.sender->Index() != tk::kNoIndex)
    out << "(" << call.sender->Index() << ")";
  return out;
}

// Every test starts and ends with no window open and no hook observer. So the first
// TanzoWIInstance() in a test builds a fresh window instead of returning one left over from an
// earlier test.
class CalculatorWindowTest : public ::testing::Test {
 protected:
  // Closing windows before clearing the observer means nothing a previous test left behind can
  // still reach a recorder.
  void SetUp() override {
    tk::CloseAllWindowsNow();
    tk::SetFormHookObserver(nullptr);
  }
  // The same steps as SetUp, so a test that fails halfway does not leak its window or observer
  // into the next test.
  void TearDown() override {
    tk::SetFormHookObserver(nullptr);
    tk::CloseAllWindowsNow();
  }

  // Receives, through messageBox_, the text of each message box the window code raises. The
  // accessor-failure test reads it to see how a handler's error was reported.
  std::vector<std::string> messages_;
  tk::ScopedMessageBoxHandler messageBox_{
      [this](const std::string& text) { messages_.push_back(text); }};
  // Answers every save-file dialog with an empty optional, that is, with no chosen path.
  tk::ScopedSaveFileDialogHandler saveDialog_{[](const std::string&, const std::string&) {
    return std::optional<std::filesystem::path>();
  }};
};

// Counts only visible top-level widgets that are calculator windows. A closed or hidden window, or
// a window of another class, does not add to the count.
int OpenCalculatorWindows() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (dynamic_cast<TanzoWI*>(widget) != nullptr && widget->isVisible()) ++count;
  }
  return count;
}

// Expands a form row into its property entries and returns the first one with the given name, read
// as int64. std::get throws if that entry holds another type. An absent name throws a
// runtime_error naming both the row and the property.
int64_t IntEntry(const ControlRow& row, std::string_view name) {
  for (const tk::PropertyEntry& e : ExpandRow(row)) {
    if (e.name == name) return std::get<int64_t>(e.value);
  }
  throw std::runtime_error(row.name + " has no " + std::string(name));
}

// Rows with kNoIndex describe single controls and are looked up by name. Every other row is an
// array element, found by name and index.
tk::Control& Lookup(const TanzoWI& window, const ControlRow& row) {
  return row.index == tk::kNoIndex ? window.ControlByName(row.name)
                                   : window.ControlByNameIndex(row.name, row.index);
}

// --- the single instance -----------------------------------------------------

TEST_F(CalculatorWindowTest, FirstCallOpensOneWindowAndLaterCallsReturnIt) {
  // Holds only because SetUp closed all windows; otherwise TanzoWIInstance() would return a window
  // from before.
  ASSERT_EQ(tk::FindImplicitWindow<TanzoWI>(), nullptr);
  TanzoWI& window = TanzoWIInstance();
  // The second call returns the same object, not a new window.
  EXPECT_EQ(&TanzoWIInstance(), &window);
  // Exactly one visible calculator window exists after both calls.
  EXPECT_EQ(OpenCalculatorWindows(), 1);
  EXPECT_TRUE(window.isVisible());
  // Measured on the content widget, so 765 by 569 is the client area alone, without the menu bar
  // or frame.
  EXPECT_EQ(window.Content()->size(), QSize(765, 569));
  EXPECT_EQ(window.windowTitle(), QString("Tanzo Calculator"));
  // Fixed size: close and minimize buttons are offered, maximize is not.
  EXPECT_FALSE(window.Resizeable());
  EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  // 228 is the number of form rows: 85 single controls plus arrays of 8, 7, 64 and 64 elements (85
  // + 143 = 228).
  EXPECT_EQ(window.Controls().size(), 228u);
  // The shared menu bar, shown above the content.
  EXPECT_EQ(window.MenuBar().get(), MenuBar1Instance().get());
  QStringList menus;
  // Top-level menu titles in bar order, with their & mnemonic markers kept.
  for (QAction* action : window.menuBar()->actions()) menus << action->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "Help"}));
}

TEST_F(CalculatorWindowTest, ClosingLetsTheNextCallOpenAFreshWindow) {
  TanzoWI& first = TanzoWIInstance();
  // Taken before closing, to compare with the picture the next window shows.
  const tk::PictureRef keyPicture = first.KeyCA(40).Backdrop();
  // Both properties are moved off their defaults, so the second window can prove it starts from
  // fresh values.
  first.KeyCodeReturnType = "long";
  first.NoKeysPressed = false;
  // QPointer turns null once the QObject is destroyed, which reveals when the closed window is
  // really deleted.
  QPointer<TanzoWI> watch(&first);
  // Closing forgets the implicit instance at once, as the next check shows. The object itself is
  // deleted only later.
  first.Close();
  EXPECT_EQ(tk::FindImplicitWindow<TanzoWI>(), nullptr);
  // Delivers pending deferred-delete events so the closed window is actually destroyed. Without
  // this, watch would still point at a live object.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());

  // The second window comes back with "char" and true, not the "long" and false set on the first.
  TanzoWI& second = TanzoWIInstance();
  EXPECT_EQ(OpenCalculatorWindows(), 1);
  EXPECT_EQ(second.KeyCodeReturnType, "char");
  EXPECT_TRUE(second.NoKeysPressed);
  // The key pictures are the same objects for the whole run.
  EXPECT_EQ(second.KeyCA(40).Backdrop(), keyPicture);
}

// A window constructed directly, never built from the form, so it has only member defaults.
TEST_F(CalculatorWindowTest, PropertiesStartAtTheirDefaults) {
  // A window object before it is built: nothing but the defaults.
  TanzoWI window;
  // 51 zero entries, matching the 51 empty strings of SuffixTxt.
  EXPECT_EQ(window.DecadeDelta, std::vector<int64_t>(51, 0));
  EXPECT_EQ(window.SuffixTxt, std::vector<std::string>(51));
  // "0." followed by 23 zeros, 25 characters in all.
  EXPECT_EQ(window.Zeros, "0." + std::string(23, '0'));
  EXPECT_EQ(window.UnitsSuffix, "");
  EXPECT_EQ(window.PullDownSum, 0.0);
  EXPECT_EQ(window.LastHigh, 0.0);
  EXPECT_EQ(window.LastLow, 0.0);
  EXPECT_EQ(window.EseriesPercent, 0.0);
  EXPECT_FALSE(window.DisableKeyRedrawRow);
  EXPECT_FALSE(window.DisableKeyRedrawCol);
  EXPECT_EQ(window.ADCountMin, 0);
  EXPECT_EQ(window.ADCountMax, 0);
  EXPECT_EQ(window.WorstKeyIndex, 0);
  EXPECT_TRUE(window.NoKeysPressed);
  EXPECT_EQ(window.d, 0);
  // 65 rows of four int64 values, each row value-initialized to zeros, paired with 65 empty key
  // names.
  ASSERT_EQ(window.KeysInAssendingADValue.size(), 65u);
  for (const auto& key : window.KeysInAssendingADValue) EXPECT_EQ(key, (std::array<int64_t, 4>{}));
  EXPECT_EQ(window.KeyNamesInAssendingADValue, std::vector<std::string>(65));
  EXPECT_EQ(window.MaxRow, 0);
  EXPECT_EQ(window.MaxColumn, 0);
  EXPECT_EQ(window.ConstantKeyword, "#define");
  EXPECT_EQ(window.ConstantLineDelimiter, "");
  EXPECT_EQ(window.ConstantKeycodeKeyword, "#define");
  EXPECT_EQ(window.KeycodeConstantLineDelimiter, "");
  EXPECT_EQ(window.KeyCodeReturnTypeCB, "");
  EXPECT_EQ(window.KeyCodeReturnType, "char");
  EXPECT_EQ(window.DataTypeFromAD, "int");
  // The value includes its quote characters: 10 letters plus 2 quotes gives the size 12 checked
  // next.
  EXPECT_EQ(window.ConstantAssignmentOperator, "\"unassigned\"");
  EXPECT_EQ(window.ConstantAssignmentOperator.size(), 12u);
  EXPECT_EQ(window.DebugFlag, 0);
  // Every window has arrays of its own.
  TanzoWI other;
  // Writing into another window's arrays leaves the first window's arrays untouched, which shows
  // the arrays are per instance.
  other.DecadeDelta[3] = 7;
  other.KeyNamesInAssendingADValue[0] = "KeyPad_0";
  EXPECT_EQ(window.DecadeDelta[3], 0);
  EXPECT_EQ(window.KeyNamesInAssendingADValue[0], "");
}

TEST_F(CalculatorWindowTest, HandlesTheThreeWindowEvents) {
  TanzoWI window;
  // Open, Layout and CreateControls are handled, and "open" shows the match ignores case. "Opened"
  // shows it is not a prefix match, and the empty name is not handled.
  const std::pair<const char*, bool> cases[] = {
      {"Open", true},   {"open", true},   {"Layout", true}, {"CreateControls", true},
      {"Close", false}, {"Paint", false}, {"", false},      {"Opened", false},
  };
  // The event name is streamed so a failure reports which case broke.
  for (const auto& [event, handled] : cases)
    EXPECT_EQ(window.IsEventImplemented(event), handled) << event;
}

// --- controls ----------------------------------------------------------------

TEST_F(CalculatorWindowTest, EveryControlIsRegisteredUnderItsNameAndIndex) {
  TanzoWI& window = TanzoWIInstance();
  // Controls() is expected to list controls in the same order as FormRows(), which the index n
  // relies on.
  const std::vector<tk::Control*> controls = window.Controls();
  ASSERT_EQ(controls.size(), FormRows().size());
  for (size_t n = 0; n < FormRows().size(); ++n) {
    const ControlRow& row = FormRows()[n];
    SCOPED_TRACE(row.name + "(" + std::to_string(row.index) + ")");
    tk::Control& control = Lookup(window, row);
    // Each lookup by name and index must yield the control at the same position as its row, with
    // the same name, index, class name and owning window.
    EXPECT_EQ(&control, controls[n]);  // created in the form's order
    EXPECT_EQ(control.Name(), row.name);
    EXPECT_EQ(control.Index(), row.index);
    EXPECT_EQ(control.ClassName(), ClassName(row.cls));
    EXPECT_EQ(control.Window(), &window);
  }
}

TEST_F(CalculatorWindowTest, ControlsStandAtTheirPlacesInWindowCoordinates) {
  TanzoWI& window = TanzoWIInstance();
  // Positions are compared in content coordinates, so nested widgets such as name fields inside
  // canvases are mapped through their parents first.
  QWidget* content = window.Content();
  for (const ControlRow& row : FormRows()) {
    SCOPED_TRACE(row.name + "(" + std::to_string(row.index) + ")");
    QWidget* widget = Lookup(window, row).Widget();
    // mapTo(content) gives the widget's origin in window coordinates whatever its parent, and the
    // widget's own size completes the rectangle.
    const QRect placed(widget->mapTo(content, QPoint(0, 0)), widget->size());
    // A line's widget is only a box around the segment, so no exact rectangle is expected. The box
    // just has to sit on the content and contain both end points.
    if (row.cls == FormClass::Line) {
      // Every line stands on the window itself and covers both its ends.
      EXPECT_EQ(widget->parentWidget(), content);
      tk::Line& line = tk::CheckCast<tk::Line>(Lookup(window, row));
      // The endpoints are truncated to int for QPoint, so a fractional endpoint is checked at its
      // truncated pixel.
      EXPECT_TRUE(placed.contains(QPoint(int(line.X1()), int(line.Y1()))));
      EXPECT_TRUE(placed.contains(QPoint(int(line.X2()), int(line.Y2()))));
      continue;
    }
    // Every other control must occupy exactly the Left, Top, Width and Height of its form row.
    EXPECT_EQ(placed, QRect(int(IntEntry(row, "Left")), int(IntEntry(row, "Top")),
                            int(IntEntry(row, "Width")), int(IntEntry(row, "Height"))));
  }
  // Name fields sit inside their key canvases, radio buttons in their group.
  for (int64_t i = 0; i < 64; ++i) {
    // Each of the 64 name fields is a child of the canvas with the same index.
    EXPECT_EQ(window.KeyNameEF(i).Widget()->parentWidget(), window.KeyCA(i).Widget());
  }
  // Both option buttons belong to the group box, which lets Qt keep them mutually exclusive.
  EXPECT_EQ(window.MinNumValRB().Widget()->parentWidget(), window.OptimizeGB().Widget());
  EXPECT_EQ(window.MaxDistRB().Widget()->parentWidget(), window.OptimizeGB().Widget());
}

TEST_F(CalculatorWindowTest, TheGroundSymbolKeepsAllItsLinesDespiteTheLineNamedAsParent) {
  TanzoWI& window = TanzoWIInstance();
  // Line22's stream names Line20 as its parent; a line holds nothing, so it
  // stays on the window, drawn and unclipped, like Line23 on the same segment.
  EXPECT_EQ(window.Line22().InitialParent(), "Line20");
  // The named parent is ignored: the widget's parent is the content, not Line20.
  EXPECT_EQ(window.Line22().Widget()->parentWidget(), window.Content());
  EXPECT_FALSE(window.Line22().Widget()->isHidden());
  // Line22 and Line23 are expected to cover the same rectangle.
  EXPECT_EQ(window.Line22().Widget()->geometry(), window.Line23().Widget()->geometry());
}

TEST_F(CalculatorWindowTest, ControlsShowTheDefaultDesign) {
  TanzoWI& window = TanzoWIInstance();
  // Each lambda calls its accessor only when evaluated inside the loop. The empty expectations are
  // the A/D fields, which the user has to fill.
  const std::pair<std::function<tk::TextField&()>, const char*> texts[] = {
      {[&]() -> tk::TextField& { return window.ContactREF(); }, "5"},
      {[&]() -> tk::TextField& { return window.NumColEF(); }, "2"},
      {[&]() -> tk::TextField& { return window.NumRowEF(); }, "3"},
      {[&]() -> tk::TextField& { return window.EVoltageEF(); }, "3.3"},
      {[&]() -> tk::TextField& { return window.ADResEF(); }, ""},
      {[&]() -> tk::TextField& { return window.ADAccEF(); }, ""},
      {[&]() -> tk::TextField& { return window.ADMaxImpEF(); }, ""},
      {[&]() -> tk::TextField& { return window.RPercent(); }, "1"},
      {[&]() -> tk::TextField& { return window.TempMaxEF(); }, "40"},
      {[&]() -> tk::TextField& { return window.TempMinEF(); }, "10"},
      {[&]() -> tk::TextField& { return window.RTempCoEF(); }, "100"},
  };
  for (const auto& [field, text] : texts) {
    // Reads the Qt line edit, that is, the text actually displayed.
    EXPECT_EQ(field().QtLineEdit()->text().toStdString(), text) << field().Name();
  }
  EXPECT_EQ(window.ContactREF().QtLineEdit()->placeholderText(),
            QString("Maximum resistance of the key switch."));

  // The series pop-up holds six entries from E6 at index 0 to E192 at index 5, with E96 selected
  // at start.
  QComboBox* series = window.SeriesPU().QtComboBox();
  ASSERT_EQ(series->count(), 6);
  EXPECT_EQ(series->itemText(0), QString("E6"));
  EXPECT_EQ(series->itemText(5), QString("E192"));
  EXPECT_EQ(series->currentText(), QString("E96"));
  // MinNumValRB is the option chosen at start, MaxDistRB is not.
  EXPECT_TRUE(window.MinNumValRB().QtRadioButton()->isChecked());
  EXPECT_FALSE(window.MaxDistRB().QtRadioButton()->isChecked());
  EXPECT_FALSE(window.ADHexCB().QtCheckBox()->isChecked());

  // CheckPB is enabled and is the default button, while PushButton1 and GenCodePB start disabled.
  // PushButton1's tooltip says which inputs must be filled first.
  EXPECT_TRUE(window.CheckPB().QtPushButton()->isEnabled());
  EXPECT_TRUE(window.CheckPB().Default());
  EXPECT_FALSE(window.PushButton1().QtPushButton()->isEnabled());
  EXPECT_EQ(
      window.PushButton1().Widget()->toolTip(),
      QString("You must fill in Rows, Columns, and A/D specifications to find resistor values"));
  EXPECT_FALSE(window.GenCodePB().QtPushButton()->isEnabled());

  // The three readouts are read-only and frameless.
  for (tk::TextField* readout :
       {&window.ADOutputVoltageEF(), &window.ADCntMinEF(), &window.ADCntMaxEF()}) {
    EXPECT_TRUE(readout->QtLineEdit()->isReadOnly()) << readout->Name();
    EXPECT_FALSE(readout->QtLineEdit()->hasFrame()) << readout->Name();
  }
  // DeltaEF stays editable, unlike the readouts.
  EXPECT_FALSE(window.DeltaEF().QtLineEdit()->isReadOnly());
  EXPECT_EQ(window.DeltaEF().Widget()->toolTip(),
            QString("This shows the worst case difference between the last two key presses."));

  EXPECT_EQ(window.StaticText2().QtLabel()->text(), QString::fromUtf8("A/D accuracy  \u00B1:"));
  EXPECT_EQ(window.Ohm1().QtLabel()->text(), QString::fromUtf8("\u03A9"));
  EXPECT_TRUE(window.WarningsST().QtLabel()->wordWrap());
  // The text colour is compared as a tk::Color built from the packed integer.
  EXPECT_EQ(window.WarningsST().TextColor(), (tk::Color{0x00FF0000}));
  // WorstST exists but starts hidden, still holding its default text.
  EXPECT_TRUE(window.WorstST().Widget()->isHidden());
  EXPECT_EQ(window.WorstST().Text(), "Untitled");
}

// --- key pictures ------------------------------------------------------------

TEST_F(CalculatorWindowTest, KeyCanvasesStartWithTheDefaultKeypad) {
  TanzoWI& window = TanzoWIInstance();
  // Each of the 64 canvases has a backdrop. Which picture it gets depends on StartsWithKey(i), and
  // no canvas starts with the highlighted picture.
  for (int64_t i = 0; i < 64; ++i) {
    const tk::PictureRef shown = window.KeyCA(i).Backdrop();
    ASSERT_NE(shown, nullptr) << i;
    // PictureRef comparison is by identity, so the canvases share the loaded picture objects
    // rather than holding copies.
    EXPECT_EQ(shown, StartsWithKey(i) ? KeySwitch() : qqqqq()) << i;
    EXPECT_NE(shown, KeySwitchHiLite()) << i;
  }
}

// Runs without the fixture. Loading must succeed, and repeated accessor calls return the same
// reference each time.
TEST(KeyPictures, AreThreeDistinctSharedPicturesOfAKeyCanvasSize) {
  ASSERT_NO_THROW(LoadKeyPictures());
  EXPECT_EQ(qqqqq(), qqqqq());
  EXPECT_EQ(KeySwitch(), KeySwitch());
  EXPECT_EQ(KeySwitchHiLite(), KeySwitchHiLite());
  EXPECT_NE(qqqqq(), KeySwitch());
  EXPECT_NE(KeySwitch(), KeySwitchHiLite());
  EXPECT_NE(qqqqq(), KeySwitchHiLite());
  // All three pictures measure 70 by 40, the same size as a key canvas.
  for (const tk::PictureRef& picture : {qqqqq(), KeySwitch(), KeySwitchHiLite()}) {
    EXPECT_EQ(picture->Width(), 70);
    EXPECT_EQ(picture->Height(), 40);
  }
  // The three pictures differ where a key sits, right of the name field.
  EXPECT_NE(qqqqq()->Image().pixel(60, 25), KeySwitch()->Image().pixel(60, 25));
  EXPECT_NE(KeySwitch()->Image().pixel(60, 25), KeySwitchHiLite()->Image().pixel(60, 25));
}

TEST(KeyPictures, AMissingPictureIsAClearFailure) {
  try {
    // Loading an unknown picture name throws NilObjectError and does not return. FAIL() catches
    // the case where it returns.
    LoadKeyPicture("KeySwitchMissing.bmp");
    FAIL() << "a missing picture loaded";
  } catch (const tk::NilObjectError& e) {
    // The message must name the file that could not be loaded.
    EXPECT_NE(std::string(e.what()).find("KeySwitchMissing.bmp"), std::string::npos) << e.what();
  }
}

// --- hooks -------------------------------------------------------------------

TEST_F(CalculatorWindowTest, EachControlCarriesExactlyTheHooksOfItsRow) {
  // Counts every hook across all rows so the total can be pinned.
  TanzoWI& window = TanzoWIInstance();
  int hooks = 0;
  for (const ControlRow& row : FormRows()) {
    std::vector<std::pair<tk::Event, std::string>> expected;
    for (const tk::FormHook& hook : row.hooks) expected.emplace_back(hook.event, hook.handler);
    // Both event and handler name must match, in the row's order, with no extra or absent handler
    // on the control.
    EXPECT_EQ(Lookup(window, row).AttachedHandlers(), expected)
        << row.name << "(" << row.index << ")";
    hooks += static_cast<int>(expected.size());
  }
  // 87 hooks across the 228 rows; a changed form row alters this total.
  EXPECT_EQ(hooks, 87);
}

TEST_F(CalculatorWindowTest, OpenHandlersRunOnceEachInCreationOrderWhileTheWindowOpens) {
  // Created before the window is built, so it sees the Open handlers raised while the window
  // opens.
  Recorder recorder;
  TanzoWI& window = TanzoWIInstance();
  std::vector<Recorder::Call> expected;
  // The eight HiSideREF elements are created first, in index order, so their Open calls come
  // first, followed by NumColEF, SeriesPU and ContactREF.
  for (int64_t c = 0; c < 8; ++c) expected.push_back({"HiSideREF_Open", &window.HiSideREF(c)});
  expected.push_back({"NumColEF_Open", &window.NumColEF()});
  expected.push_back({"SeriesPU_Open", &window.SeriesPU()});
  expected.push_back({"ContactREF_Open", &window.ContactREF()});
  // Applying the streams raised nothing: the hooks came after the values.
  EXPECT_EQ(recorder.calls, expected);
}

TEST_F(CalculatorWindowTest, UserInputReachesTheHandlerOfItsControlWithThatControl) {
  TanzoWI& window = TanzoWIInstance();
  // Typing "7" changes the text, which is enough to raise a text-change hook.
  const auto type = [](tk::TextField& field) { QTest::keyClicks(field.QtLineEdit(), "7"); };
  const auto click = [](tk::Control& control, Qt::MouseButton button = Qt::LeftButton) {
    // Clicks at (5, 5), which lies inside each target widget.
    QTest::mouseClick(control.Widget(), button, Qt::NoModifier, QPoint(5, 5));
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* handler;
    std::function<tk::Control&()> sender;
  };
  // The right click on KeyCA(63) also reaches KeyCA_MouseDown, and setting the pop-up's index from
  // code raises SeriesPU_Change just as a user choice would.
  const Case cases[] = {
      {"type in ADResEF", [&] { type(window.ADResEF()); }, "ADResEF_TextChange",
       [&]() -> tk::Control& { return window.ADResEF(); }},
      {"type in ADAccEF", [&] { type(window.ADAccEF()); }, "ADAccEF_TextChange",
       [&]() -> tk::Control& { return window.ADAccEF(); }},
      {"type in ADMaxImpEF", [&] { type(window.ADMaxImpEF()); }, "ADMaxImpEF_TextChange",
       [&]() -> tk::Control& { return window.ADMaxImpEF(); }},
      {"type in EVoltageEF", [&] { type(window.EVoltageEF()); }, "EVoltageEF_TextChange",
       [&]() -> tk::Control& { return window.EVoltageEF(); }},
      {"type in NumRowEF", [&] { type(window.NumRowEF()); }, "NumRowEF_TextChange",
       [&]() -> tk::Control& { return window.NumRowEF(); }},
      {"type in NumColEF", [&] { type(window.NumColEF()); }, "NumColEF_TextChange",
       [&]() -> tk::Control& { return window.NumColEF(); }},
      {"click KeyCA(17)", [&] { click(window.KeyCA(17)); }, "KeyCA_MouseDown",
       [&]() -> tk::Control& { return window.KeyCA(17); }},
      {"right-click KeyCA(63)", [&] { click(window.KeyCA(63), Qt::RightButton); },
       "KeyCA_MouseDown", [&]() -> tk::Control& { return window.KeyCA(63); }},
      {"turn MaxDistRB on", [&] { click(window.MaxDistRB()); }, "MaxDistRB_Action",
       [&]() -> tk::Control& { return window.MaxDistRB(); }},
      {"tick ADHexCB", [&] { click(window.ADHexCB()); }, "ADHexCB_Action",
       [&]() -> tk::Control& { return window.ADHexCB(); }},
      {"press Check", [&] { click(window.CheckPB()); }, "CheckPB_Action",
       [&]() -> tk::Control& { return window.CheckPB(); }},
      {"choose E12", [&] { window.SeriesPU().QtComboBox()->setCurrentIndex(1); }, "SeriesPU_Change",
       [&]() -> tk::Control& { return window.SeriesPU(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh Recorder per case, so only calls from this action are seen.
    Recorder recorder;
    c.act();
    // ASSERT stops the case before front() is read on an empty vector.
    ASSERT_FALSE(recorder.calls.empty());
    // Only the first call is checked, since a handler may raise further hooked events. The sender
    // lambda is called here to get the expected control's address.
    EXPECT_EQ(recorder.calls.front(), (Recorder::Call{c.handler, &c.sender()}));
  }
}

TEST_F(CalculatorWindowTest, ButtonsReachTheirHandlersOnlyWhileEnabled) {
  TanzoWI& window = TanzoWIInstance();
  // Both buttons start disabled, as the design sets them.
  for (tk::PushButton* button : {&window.PushButton1(), &window.GenCodePB()}) {
    SCOPED_TRACE(button->Name());
    Recorder recorder;
    // A click on a disabled button reaches no handler.
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    EXPECT_TRUE(recorder.calls.empty());
    button->SetEnabled(true);
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    ASSERT_FALSE(recorder.calls.empty());
    // Once enabled, the click reaches the handler named after the button with "_Action" appended,
    // and the button itself is the sender.
    EXPECT_EQ(recorder.calls.front(), (Recorder::Call{button->Name() + "_Action", button}));
  }
}

TEST_F(CalculatorWindowTest, FieldsAndChoicesWithoutHooksRunNoHandler) {
  TanzoWI& window = TanzoWIInstance();
  // Turning MaxDistRB on first means the later click on MinNumValRB actually changes the
  // selection.
  window.MaxDistRB().SetValue(true);  // so that clicking MinNumValRB turns it on
  Recorder recorder;
  for (tk::TextField* field :
       {&window.LoSideREF(0), &window.LoSideREF(6), &window.KeyNameEF(56), &window.KeyNameEF(3),
        &window.RPercent(), &window.RTempCoEF(), &window.TempMaxEF(), &window.TempMinEF(),
        &window.ContactREF(), &window.DeltaEF()}) {
    // The keys are appended to any opening text, so only the last three characters are compared.
    QTest::keyClicks(field->QtLineEdit(), "12k");
    EXPECT_EQ(field->QtLineEdit()->text().right(3), QString("12k")) << field->Name();
  }
  QTest::mouseClick(window.MinNumValRB().Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // Clicking MinNumValRB turns it on, and the exclusive group turns MaxDistRB off.
  EXPECT_TRUE(window.MinNumValRB().Value());
  EXPECT_FALSE(window.MaxDistRB().Value());
  // GoogleTest evaluates the streamed message only on failure, so front() is read only when calls
  // is not empty.
  EXPECT_TRUE(recorder.calls.empty()) << recorder.calls.front();
}

TEST_F(CalculatorWindowTest, OpensWithTheFocusInContactResistanceReadyToBeTypedOver) {
  TanzoWI& window = TanzoWIInstance();
  // On the offscreen platform, focus is only meaningful once the window is active, so this waits
  // for that first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  tk::TextField& contact = window.ContactREF();
  ASSERT_EQ(QApplication::focusWidget(), contact.Widget());
  // Opening puts the focus in ContactREF with its whole text "5" selected.
  EXPECT_EQ(contact.SelectedText(), "5");
  EXPECT_TRUE(test_support::ShowsSelection(contact));
  // No other field shows a selection; the Columns count keeps the one that
  // opening made, unseen until the user tabs into it.
  for (tk::Control* control : window.Controls()) {
    if (auto* field = dynamic_cast<tk::TextField*>(control); field && field != &contact) {
      EXPECT_FALSE(test_support::ShowsSelection(*field)) << field->Name() << " " << field->Index();
    }
  }
  // NumColEF still holds a selection made while opening, though it is not drawn.
  EXPECT_EQ(window.NumColEF().SelectedText(), "2");

  // Typing replaces the opening text; Tab then walks the tab order.
  QTest::keyClicks(QApplication::focusWidget(), "12");
  // The typed "12" replaced the selected "5" instead of appending to it.
  EXPECT_EQ(contact.Text(), "12");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), window.NumColEF().Widget());
  // Tab moves into NumColEF, where the kept selection of "2" now shows, while ContactREF stops
  // showing its selection.
  EXPECT_EQ(window.NumColEF().SelectedText(), "2");
  EXPECT_TRUE(test_support::ShowsSelection(window.NumColEF()));
  EXPECT_FALSE(test_support::ShowsSelection(contact));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window.NumRowEF().Widget());
  // The next Tab reaches NumRowEF with its "3" selected.
  EXPECT_EQ(window.NumRowEF().SelectedText(), "3");
}

TEST_F(CalculatorWindowTest, TabVisitsTheDesignInputsInTheirOrder) {
  TanzoWI& window = TanzoWIInstance();
  // Activates the window by hand, without waiting, before giving ContactREF the focus.
  QApplication::setActiveWindow(&window);
  window.ContactREF().Widget()->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), window.ContactREF().Widget());
  // The eleven design inputs in the order Tab is expected to reach them, starting after
  // ContactREF.
  const std::vector<tk::Control*> order = {
      &window.NumColEF(),  &window.NumRowEF(),   &window.EVoltageEF(), &window.ADResEF(),
      &window.ADAccEF(),   &window.ADMaxImpEF(), &window.SeriesPU(),   &window.RPercent(),
      &window.TempMaxEF(), &window.TempMinEF(),  &window.RTempCoEF(),
  };
  for (tk::Control* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next->Widget()) << "expected " << next->Name();
  }
  // "Find Resistor Values" follows only while it is enabled.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // With PushButton1 disabled, Tab from RTempCoEF passes it by.
  EXPECT_NE(QApplication::focusWidget(), window.PushButton1().Widget());
  window.PushButton1().SetEnabled(true);
  // Focus is put back on RTempCoEF so the next Tab starts from the same place, now with the button
  // enabled.
  window.RTempCoEF().Widget()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window.PushButton1().Widget());
}

// --- accessors ---------------------------------------------------------------

#define SINGLE(name)                                                 \
  {                                                                  \
#name, [](const TanzoWI& w) -> tk::Control& { return w.name(); } \
  }

// Each SINGLE entry pairs an accessor's name with a lambda calling that accessor. The accessor
// must return the same control ControlByName finds under that name.
TEST_F(CalculatorWindowTest, EachAccessorReturnsTheControlOfItsName) {
  TanzoWI& window = TanzoWIInstance();
  const std::pair<const char*, std::function<tk::Control&(const TanzoWI&)>> singles[] = {
      SINGLE(StaticText22),
      SINGLE(Line19),
      SINGLE(Line18),
      SINGLE(Line17),
      SINGLE(Line16),
      SINGLE(Line15),
      SINGLE(Line14),
      SINGLE(Line13),
      SINGLE(Line12),
      SINGLE(Line39),
      SINGLE(StaticText5),
      SINGLE(Ohm2),
      SINGLE(Line2),
      SINGLE(Line1),
      SINGLE(ADResEF),
      SINGLE(StaticText1),
      SINGLE(ADAccEF),
      SINGLE(StaticText2),
      SINGLE(ADMaxImpEF),
      SINGLE(StaticText3),
      SINGLE(StaticText4),
      SINGLE(NumColEF),
      SINGLE(StaticText7),
      SINGLE(NumRowEF),
      SINGLE(StaticText8),
      SINGLE(RPercent),
      SINGLE(StaticText9),
      SINGLE(StaticText12),
      SINGLE(EVoltageEF),
      SINGLE(StaticText13),
      SINGLE(ADOutputVoltageEF),
      SINGLE(StaticText14),
      SINGLE(StaticText15),
      SINGLE(PushButton1),
      SINGLE(SeriesPU),
      SINGLE(StaticText16),
      SINGLE(RTempCoEF),
      SINGLE(WarningsST),
      SINGLE(StaticText17),
      SINGLE(DeltaEF),
      SINGLE(StaticText19),
      SINGLE(TempMaxEF),
      SINGLE(TempMinEF),
      SINGLE(StaticText20),
      SINGLE(StaticText21),
      SINGLE(OptimizeGB),
      SINGLE(MinNumValRB),
      SINGLE(MaxDistRB),
      SINGLE(Line4),
      SINGLE(Line5),
      SINGLE(Line6),
      SINGLE(Line7),
      SINGLE(Line8),
      SINGLE(Line9),
      SINGLE(Line10),
      SINGLE(Line11),
      SINGLE(CheckPB),
      SINGLE(ADCntMaxEF),
      SINGLE(ADHexCB),
      SINGLE(StaticText23),
      SINGLE(Line20),
      SINGLE(Line22),
      SINGLE(Line21),
      SINGLE(WorstST),
      SINGLE(Line25),
      SINGLE(Line24),
      SINGLE(Line26),
      SINGLE(Line27),
      SINGLE(Line28),
      SINGLE(Line41),
      SINGLE(Line42),
      SINGLE(Line388),
      SINGLE(Line311),
      SINGLE(Line322),
      SINGLE(Line333),
      SINGLE(Line323),
      SINGLE(Line395),
      SINGLE(Line396),
      SINGLE(GenCodePB),
      SINGLE(Line40),
      SINGLE(ContactREF),
      SINGLE(ContactResistance),
      SINGLE(Ohm1),
      SINGLE(ADCntMinEF),
      SINGLE(Line23),
  };
  // 85 single controls; with the 143 array elements checked below they make up all 228 controls.
  ASSERT_EQ(std::size(singles), 85u);
  for (const auto& [name, accessor] : singles) {
    EXPECT_EQ(&accessor(window), &window.ControlByName(name)) << name;
  }
  struct Array {
    const char* name;
    int64_t count;
    std::function<tk::Control&(int64_t)> accessor;
    std::function<bool(tk::Control&)> isElement;
  };
  // For each array: how many elements it has, how to reach element i, and a dynamic_cast check for
  // the array's own element class.
  const Array arrays[] = {
      {"HiSideREF", 8, [&](int64_t i) -> tk::Control& { return window.HiSideREF(i); },
       [](tk::Control& c) { return dynamic_cast<TanzoWI_HiSideREF*>(&c) != nullptr; }},
      {"LoSideREF", 7, [&](int64_t i) -> tk::Control& { return window.LoSideREF(i); },
       [](tk::Control& c) { return dynamic_cast<TanzoWI_LoSideREF*>(&c) != nullptr; }},
      {"KeyCA", 64, [&](int64_t i) -> tk::Control& { return window.KeyCA(i); },
       [](tk::Control& c) { return dynamic_cast<TanzoWI_KeyCA*>(&c) != nullptr; }},
      {"KeyNameEF", 64, [&](int64_t i) -> tk::Control& { return window.KeyNameEF(i); },
       [](tk::Control& c) { return dynamic_cast<TanzoWI_KeyNameEF*>(&c) != nullptr; }},
  };
  for (const Array& array : arrays) {
    for (int64_t i = 0; i < array.count; ++i) {
      tk::Control& element = array.accessor(i);
      // Element i is the control registered under the array name with index i, and carries i as
      // its Index.
      EXPECT_EQ(&element, &window.ControlByNameIndex(array.name, i)) << array.name << i;
      EXPECT_EQ(element.Index(), i);
      EXPECT_TRUE(array.isElement(element)) << array.name << i;
    }
  }
  // KeyCA(0) is the top-left canvas, KeyCA(63) the bottom-right one;
  // LoSideREF(0) is the bottom row field.
  EXPECT_EQ(window.KeyCA(0).Left(), 137);
  EXPECT_EQ(window.KeyCA(0).Top(), 190);
  EXPECT_EQ(window.KeyCA(63).Left(), 613);
  EXPECT_EQ(window.KeyCA(63).Top(), 470);
  EXPECT_EQ(window.LoSideREF(0).Top(), 470);
  // Two calls give the same label.
  window.WarningsST().SetText("checked");
  EXPECT_EQ(window.WarningsST().Text(), "checked");
}

#undef SINGLE

TEST_F(CalculatorWindowTest, ArrayAccessorsRaiseForIndexesTheArrayDoesNotHold) {
  TanzoWI& window = TanzoWIInstance();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  // Valid indexes run from 0 to count-1. So 8 is one past HiSideREF's last element, 7 past
  // LoSideREF's, and 64 past both 64-element arrays. -1, the int64 extremes and kNoIndex are also
  // refused.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"HiSideREF(8)", [&] { window.HiSideREF(8); }},
      {"HiSideREF(-1)", [&] { window.HiSideREF(-1); }},
      {"LoSideREF(7)", [&] { window.LoSideREF(7); }},
      {"KeyCA(64)", [&] { window.KeyCA(64); }},
      {"KeyCA(min)", [&] { window.KeyCA(kMin); }},
      {"KeyNameEF(max)", [&] { window.KeyNameEF(kMax); }},
      {"KeyNameEF(no index)", [&] { window.KeyNameEF(tk::kNoIndex); }},
  };
  // Every out-of-range index throws OutOfBoundsError, not a null reference or a crash.
  for (const auto& [what, call] : cases) EXPECT_THROW(call(), tk::OutOfBoundsError) << what;
}

TEST_F(CalculatorWindowTest, AccessorsOfAWindowWithoutControlsRaise) {
  TanzoWI bare;  // never built: no controls, no menu bar
  // With no controls built, accessors throw NilObjectError, for single controls and array elements
  // alike.
  EXPECT_THROW(bare.WarningsST(), tk::NilObjectError);
  EXPECT_THROW(bare.KeyCA(0), tk::NilObjectError);
  EXPECT_THROW(bare.Line23(), tk::NilObjectError);
  // Menu item accessors throw NilObjectError too, since an unbuilt window has no menu bar.
  EXPECT_THROW(bare.FileMenu(), tk::NilObjectError);
  EXPECT_THROW(bare.HelpAboutTanzo(), tk::NilObjectError);
}

TEST_F(CalculatorWindowTest, AnAccessorFailureEndsOnlyTheHandlerItArisesIn) {
  TanzoWI& window = TanzoWIInstance();
  Recorder recorder;
  // Replaces the Recorder's observer, still recording into its vector, but adds a throwing lookup.
  // The Recorder's destructor later clears this observer as well.
  tk::SetFormHookObserver([&](std::string_view handler, tk::Control& sender) {
    recorder.calls.push_back({std::string(handler), &sender});
    // LoSideREF has 7 elements, indexes 0 to 6, so index 7 throws OutOfBoundsError inside the
    // handler's dispatch.
    if (handler == "ADResEF_TextChange") window.LoSideREF(7);  // no such element
  });
  QTest::keyClicks(window.ADResEF().QtLineEdit(), "1");
  // The error comes back as exactly one message box text, which names the handler it arose in.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("ADResEF_TextChange"), std::string::npos) << messages_[0];
  // The window goes on: the next event reaches its handler.
  QTest::keyClicks(window.ADAccEF().QtLineEdit(), "1");
  // A later event on another field still reaches its handler, so only the failing handler ended.
  EXPECT_EQ(recorder.calls.back(), (Recorder::Call{"ADAccEF_TextChange", &window.ADAccEF()}));
}

// --- menu item accessors -----------------------------------------------------

TEST_F(CalculatorWindowTest, MenuItemAccessorsFindTheItemsOfTheSharedBar) {
  TanzoWI& window = TanzoWIInstance();
  struct Case {
    // Each case gives an accessor, the item's name, its text with & mnemonics, and its class name.
    std::function<std::shared_ptr<tk::MenuItem>()> accessor;
    const char* name;
    const char* text;
    const char* className;
  };
  const Case cases[] = {
      {[&] { return window.HelpMenu(); }, "HelpMenu", "Help", "MenuItem"},
      {[&] { return window.HelpAboutTanzo(); }, "HelpAboutTanzo", "About Tanzo", "AppleMenuItem"},
      {[&] { return window.EditMenu(); }, "EditMenu", "&Edit", "MenuItem"},
      {[&] { return window.EditSelectAll(); }, "EditSelectAll", "Select &All", "MenuItem"},
      {[&] { return window.UntitledMenu0(); }, "UntitledMenu0", "-", "MenuItem"},
      {[&] { return window.EditClear(); }, "EditClear", "&Delete", "MenuItem"},
      {[&] { return window.EditPaste(); }, "EditPaste", "&Paste", "MenuItem"},
      {[&] { return window.EditCopy(); }, "EditCopy", "&Copy", "MenuItem"},
      {[&] { return window.EditCut(); }, "EditCut", "Cu&t", "MenuItem"},
      {[&] { return window.UntitledMenu1(); }, "UntitledMenu1", "-", "MenuItem"},
      {[&] { return window.EditUndo(); }, "EditUndo", "&Undo", "MenuItem"},
      {[&] { return window.FileMenu(); }, "FileMenu", "&File", "MenuItem"},
      {[&] { return window.FileQuit(); }, "FileQuit", "E&xit", "QuitMenuItem"},
      {[&] { return window.FilePreferences(); }, "FilePreferences", "Preferences...", "MenuItem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The accessor returns the same shared item that looking the name up on MenuBar1Instance()
    // yields.
    const std::shared_ptr<tk::MenuItem> item = c.accessor();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), c.name);
    EXPECT_EQ(item->Text(), c.text);
    EXPECT_EQ(item->ClassName(), c.className);
    EXPECT_EQ(item, MenuBar1Instance()->Lookup(c.name));
  }
  // The upper separator of the Edit menu is UntitledMenu1; EditCopy lies in
  // the Edit menu although the accessor asks the bar.
  const auto& edit = window.EditMenu()->Children();
  // Positions within the Edit menu's children: the separator UntitledMenu1 at 1, EditCopy at 3,
  // and UntitledMenu0 at 6.
  EXPECT_EQ(edit.at(1), window.UntitledMenu1());
  EXPECT_EQ(edit.at(6), window.UntitledMenu0());
  EXPECT_EQ(edit.at(3), window.EditCopy());
}

// --- element classes ---------------------------------------------------------

TEST(ElementClasses, ConstructedWithAnIndexTheyCarryThatIndexAndNothingElse) {
  constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
  // Any int64 index is accepted, negative and maximal included, because an element built this way
  // is not yet placed in any array.
  for (int64_t index : {int64_t{0}, int64_t{17}, int64_t{-5}, kHuge}) {
    TanzoWI_KeyCA canvas(index);
    EXPECT_EQ(canvas.Index(), index);
    // Built alone, an element has no backdrop, no handlers, no window and, for text fields, empty
    // text.
    EXPECT_EQ(canvas.Backdrop(), nullptr);
    EXPECT_TRUE(canvas.AttachedHandlers().empty());
    EXPECT_EQ(canvas.Window(), nullptr);
    TanzoWI_HiSideREF high(index);
    TanzoWI_LoSideREF low(index);
    TanzoWI_KeyNameEF name(index);
    for (tk::TextField* field :
         {static_cast<tk::TextField*>(&high), static_cast<tk::TextField*>(&low),
          static_cast<tk::TextField*>(&name)}) {
      EXPECT_EQ(field->Index(), index);
      EXPECT_TRUE(field->AttachedHandlers().empty());
      EXPECT_EQ(field->Window(), nullptr);
      EXPECT_EQ(field->Text(), "");
    }
  }
  // Class names are the window's name and the array name joined by a dot.
  EXPECT_EQ(TanzoWI_KeyCA(1).ClassName(), "TanzoWI.KeyCA");
  EXPECT_EQ(TanzoWI_HiSideREF(1).ClassName(), "TanzoWI.HiSideREF");
  EXPECT_EQ(TanzoWI_LoSideREF(1).ClassName(), "TanzoWI.LoSideREF");
  EXPECT_EQ(TanzoWI_KeyNameEF(1).ClassName(), "TanzoWI.KeyNameEF");
}

TEST_F(CalculatorWindowTest, ElementsBuiltOnTheirOwnTakeTheirArraysDesign) {
  TanzoWI& window = TanzoWIInstance();
  // Kept so it can later be shown that adding another element does not change what LoSideREF(0)
  // finds.
  tk::Control& firstRowField = window.LoSideREF(0);

  TanzoWI_LoSideREF& low = TanzoWI_LoSideREF::ConstructDefault(window);
  // Index 0 although the stream names 6; the position 78, 230, 56 by 22 differs from the window's
  // own LoSideREF(0), which stands at Top 470.
  EXPECT_EQ(low.Index(), 0);  // although its stream names 6
  EXPECT_EQ(low.Window(), &window);
  EXPECT_EQ(low.Left(), 78);
  EXPECT_EQ(low.Top(), 230);
  EXPECT_EQ(low.Width(), 56);
  EXPECT_EQ(low.Height(), 22);
  EXPECT_TRUE(low.AttachedHandlers().empty());
  // The new element registers under index 0 too, yet the lookup still returns the element
  // registered first.
  EXPECT_EQ(&window.LoSideREF(0), &firstRowField);  // the window's own element is still found

  TanzoWI_KeyNameEF& name = TanzoWI_KeyNameEF::ConstructDefault(window);
  EXPECT_EQ(name.Index(), 0);
  // The parent is recorded only as the name "KeyCA$0".
  EXPECT_EQ(name.InitialParent(), "KeyCA$0");
  EXPECT_EQ(name.FontSize(), 8.0f);
  EXPECT_FALSE(name.HasBorder());
  EXPECT_EQ(name.BackgroundColor(), (tk::Color{0x00FEFFF8}));
  EXPECT_EQ(name.TextAlignment(), 3);
  EXPECT_TRUE(name.AttachedHandlers().empty());

  TanzoWI_HiSideREF& high = TanzoWI_HiSideREF::ConstructDefault(window);
  EXPECT_EQ(high.Left(), 111);
  // Only HiSideREF among these carries a hook, its Open handler, as in its form row.
  EXPECT_EQ(high.AttachedHandlers(),
            (std::vector<std::pair<tk::Event, std::string>>{{tk::Event::Open, "HiSideREF_Open"}}));

  TanzoWI_KeyCA& canvas = TanzoWI_KeyCA::ConstructDefault(window);
  // A default canvas shows the shared qqqqq picture, at the position and 70 by 40 size of
  // KeyCA(0).
  EXPECT_EQ(canvas.Backdrop(), qqqqq());
  EXPECT_EQ(canvas.Left(), 137);
  EXPECT_EQ(canvas.Top(), 190);
  EXPECT_EQ(canvas.Width(), 70);
  EXPECT_EQ(canvas.Height(), 40);
  Recorder recorder;
  // Raising a mouse-down directly produces exactly one KeyCA_MouseDown call, with this canvas as
  // the sender.
  canvas.RaiseMouseDown(3, 4, false);
  EXPECT_EQ(recorder.calls, (std::vector<Recorder::Call>{{"KeyCA_MouseDown", &canvas}}));
}

TEST_F(CalculatorWindowTest, ElementsWithAHookNeedACalculatorWindow) {
  tk::Window other;
  // An element with a hook throws TypeMismatchError when its window is not a calculator window.
  EXPECT_THROW(TanzoWI_HiSideREF::ConstructDefault(other), tk::TypeMismatchError);
  EXPECT_THROW(TanzoWI_KeyCA::ConstructDefault(other), tk::TypeMismatchError);
  // A failed construction leaves no control behind in the window.
  EXPECT_TRUE(other.Controls().empty());
  // The elements without a hook go into any window.
  TanzoWI_LoSideREF& low = TanzoWI_LoSideREF::ConstructDefault(other);
  // LoSideREF has no hook, so it goes into a plain window and is found there under its array name
  // with index 0.
  EXPECT_EQ(&other.ControlByNameIndex("LoSideREF", 0), &low);
}

}  // namespace
}  // namespace tanzo
