// Controls inside a real window: placement, keyboard order, events as the
// user and the program cause them, lookups.
#include "toolkit/control.h"

#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "stream_builder.h"
#include "toolkit/boundary.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace {

using tktest::Stream;

// Each test gets a fresh window of 765 x 569 made from a property stream in SetUp and deleted in
// TearDown, so controls added in one test never reach another.
class TkControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = new tk::Window;
    tk::ApplyPropertyStream(*window_, Stream().Int("Width", 765).Int("Height", 569).Bytes());
  }
  void TearDown() override { delete window_; }

  // Creates, registers and initialises a control as the form does.
  template <class T>
  T& Add(const std::string& name, const std::string& stream, int64_t index = tk::kNoIndex) {
    // The index is set before the control joins the window, so the window registers it under name
    // and index together; after the move `control` is empty, and the added control is fetched
    // again from the window by name and index.
    auto control = std::make_unique<T>();
    control->SetIndex(index);
    window_->AddControl(name, std::move(control));
    T& added = window_->ControlAs<T>(name, index);
    // The stream is applied only after the control joined the window, so an InitialParent in it
    // must name a control added earlier; the tests therefore add each container before what goes
    // inside it.
    tk::ApplyPropertyStream(added, stream);
    return added;
  }

  // Where a control's widget stands in the window's content area.
  QPoint InWindow(const tk::Control& control) const {
    // Mapping to the content widget rather than the parent gives window coordinates even for a
    // widget nested in a group box or canvas.
    return control.Widget()->mapTo(window_->Content(), QPoint(0, 0));
  }

  tk::Window* window_ = nullptr;
};

// Boxes in a stream are window coordinates even when InitialParent puts the control inside another
// one; the container only changes the widget's parent.
TEST_F(TkControlTest, PositionsAreWindowCoordinatesInsideContainers) {
  auto& group =
      Add<tk::GroupBox>("OptimizeGB", Stream().Box(20, 14, 368, 150).Text("Caption", "Optimize"));
  auto& radio = Add<tk::RadioButton>(
      "MinNumValRB", Stream().Text("InitialParent", "OptimizeGB").Box(31, 37, 246, 20));
  auto& canvas = Add<tk::Canvas>("KeyCA", Stream().Box(137, 190, 70, 40), 3);
  // "KeyCA$3" names the canvas added with index 3 just above, by name and index.
  auto& name = Add<tk::TextField>(
      "KeyNameEF", Stream().Text("InitialParent", "KeyCA$3").Box(138, 190, 51, 16), 3);
  auto& line20 = Add<tk::Line>(
      "Line20", Stream().Set("X1", 10.0).Set("X2", 10.0).Set("Y1", 5.0).Set("Y2", 50.0));
  auto& line22 = Add<tk::Line>("Line22", Stream()
                                             .Text("InitialParent", "Line20")
                                             .Set("X1", 10.0)
                                             .Set("X2", 40.0)
                                             .Set("Y1", 50.0)
                                             .Set("Y2", 50.0));

  EXPECT_EQ(radio.Container(), &group);
  EXPECT_EQ(radio.Widget()->parentWidget(), group.Widget());
  // The group box stands at (20, 14), so the radio's widget sits at (11, 23) inside it, yet its
  // box and Left still read as the window's (31, 37).
  EXPECT_EQ(InWindow(radio), QPoint(31, 37));
  EXPECT_EQ(radio.Left(), 31);

  EXPECT_EQ(name.Container(), &canvas);
  EXPECT_EQ(name.Widget()->parentWidget(), canvas.Widget());
  EXPECT_EQ(InWindow(name), QPoint(138, 190));
  EXPECT_EQ(name.Widget()->size(), QSize(51, 16));

  // A line cannot hold widgets: the inner line stands beside it, still drawn
  // where its own window coordinates say.
  EXPECT_EQ(line22.Container(), &line20);
  EXPECT_EQ(line22.Widget()->parentWidget(), window_->Content());
  EXPECT_LE(line22.Left(), 10);
  // The line's widget is placed at the line's own Left and Top in window coordinates, whatever its
  // container; Left is at most 10 because the line runs from x 10 to 40.
  EXPECT_EQ(InWindow(line22),
            QPoint(static_cast<int>(line22.Left()), static_cast<int>(line22.Top())));
  // Line widgets let mouse events through, so a line never swallows a click meant for a control
  // below it.
  EXPECT_TRUE(line22.Widget()->testAttribute(Qt::WA_TransparentForMouseEvents));

  // Moving the container moves what it contains.
  group.SetLeft(40);
  // Moving the group box from 20 to 40 moves the radio by the same 20, from 31 to 51, in both its
  // Left and its widget's place.
  EXPECT_EQ(radio.Left(), 51);
  EXPECT_EQ(InWindow(radio), QPoint(51, 37));
}

TEST_F(TkControlTest, MissingContainerIsANilObject) {
  auto field = std::make_unique<tk::TextField>();
  field->SetInitialParent("NoSuchGB");  // kept until the control joins a window
  // The unknown container is only looked up when the control joins a window, and only then does it
  // throw.
  EXPECT_THROW(window_->AddControl("Orphan", std::move(field)), tk::NilObjectError);
  // The control stays registered, as the form relies on.
  EXPECT_EQ(window_->ControlByName("Orphan").Name(), "Orphan");
  // Once the control stands in a window, SetInitialParent looks the name up at once and throws
  // when no such control exists.
  EXPECT_THROW(window_->ControlByName("Orphan").SetInitialParent("KeyCA$x"), tk::NilObjectError);
}

TEST_F(TkControlTest, ControlsShowOnlyOnceTheyStandInAWindow) {
  // A stream applied before the control joins a window (the parameterless
  // element constructor does that) must not open a window of its own.
  auto field = std::make_unique<tk::TextField>();
  tk::ApplyPropertyStream(*field, Stream().Bool("Visible", true).Box(78, 230, 56, 22).Bytes());
  // Visible from the stream is held back while the control has no window, so the widget stays
  // hidden rather than showing as a top-level window.
  EXPECT_TRUE(field->Widget()->isHidden());
  auto& added = window_->AddControl("LoSideREF", std::move(field));
  EXPECT_FALSE(added.Widget()->isHidden());
  // After joining, the widget shows as a child of the window, not as a window of its own, and
  // stands at the box from the stream.
  EXPECT_FALSE(added.Widget()->isWindow());
  EXPECT_EQ(InWindow(added), QPoint(78, 230));
  added.SetVisible(false);
  EXPECT_TRUE(added.Widget()->isHidden());
}

TEST_F(TkControlTest, LookupsByNameAndIndex) {
  for (int64_t i = 0; i < 3; ++i) {
    Add<tk::TextField>("HiSideREF", Stream().Int("Index", i), i);
  }
  Add<tk::PushButton>("CheckPB", Stream().Text("Caption", "Check"));

  // Three HiSideREF fields share one name and differ by index; with CheckPB that makes four
  // controls, listed in the order added.
  EXPECT_EQ(window_->ControlByNameIndex("HiSideREF", 2).Index(), 2);
  // Name lookups ignore letter case: both spellings return the same control.
  EXPECT_EQ(&window_->ControlByNameIndex("hisideref", 1),
            &window_->ControlByNameIndex("HiSideREF", 1));
  EXPECT_EQ(window_->ControlByName("CheckPB").Index(), tk::kNoIndex);
  EXPECT_EQ(window_->Controls().size(), 4u);
  EXPECT_EQ(window_->Controls().back()->Name(), "CheckPB");

  // Each failed lookup raises its own error: an index beyond those registered, an unknown name, a
  // control of another type, and a null control.
  EXPECT_THROW(window_->ControlByNameIndex("HiSideREF", 3), tk::OutOfBoundsError);
  EXPECT_THROW(window_->ControlByNameIndex("LoSideREF", 0), tk::NilObjectError);
  EXPECT_THROW(window_->ControlByName("NoSuchPB"), tk::NilObjectError);
  EXPECT_THROW(window_->ControlAs<tk::Canvas>("CheckPB"), tk::TypeMismatchError);
  EXPECT_THROW(window_->AddControl("Nothing", nullptr), tk::NilObjectError);

  // An element whose index arrives with its stream, after it was added.
  auto late = std::make_unique<tk::TextField>();
  window_->AddControl("LoSideREF", std::move(late));
  tk::ApplyPropertyStream(window_->ControlByName("LoSideREF"), Stream().Int("Index", 5).Bytes());
  // The index that arrives with a stream after adding re-registers the control: it is found under
  // 5 and no longer under kNoIndex.
  EXPECT_EQ(window_->ControlByNameIndex("LoSideREF", 5).Index(), 5);
  EXPECT_THROW(window_->ControlByNameIndex("LoSideREF", tk::kNoIndex), tk::OutOfBoundsError);

  tk::Control& button = window_->ControlByName("CheckPB");
  EXPECT_EQ(&tk::CheckCast<tk::PushButton>(button), &button);
  EXPECT_THROW(tk::CheckCast<tk::TextField>(button), tk::TypeMismatchError);
  EXPECT_EQ(button.Window(), window_);
}

// Keyboard order follows TabIndex among siblings, and a container's children take their place in
// it ordered by their own TabIndex.
TEST_F(TkControlTest, TabOrderFollowsTabIndexAndContainers) {
  // Created in another order than the keyboard order, as the form does.
  Add<tk::TextField>("NumRowEF", Stream().Int("TabIndex", 2));
  Add<tk::Label>("StaticText7", Stream().Int("TabIndex", 0));  // never takes focus
  Add<tk::TextField>("ContactREF", Stream().Int("TabIndex", 0));
  Add<tk::GroupBox>("OptimizeGB", Stream().Int("TabIndex", 3));
  Add<tk::RadioButton>("MaxDistRB",
                       Stream().Text("InitialParent", "OptimizeGB").Int("TabIndex", 1));
  Add<tk::RadioButton>("MinNumValRB",
                       Stream().Text("InitialParent", "OptimizeGB").Int("TabIndex", 0));
  Add<tk::TextField>("NumColEF", Stream().Int("TabIndex", 1));
  Add<tk::TextField>("Skipped", Stream().Int("TabIndex", 4).Bool("TabStop", false));
  Add<tk::PushButton>("PushButton1", Stream().Int("TabIndex", 12));

  // Constructing the window lays out the keyboard order.
  window_->Construct();

  std::vector<std::string> order;
  QWidget* first = window_->ControlByName("ContactREF").Widget();
  QWidget* w = first;
  // Walks the focus chain from ContactREF and keeps only controls whose widget takes Tab focus;
  // the cap of 20 names ends the loop if the chain never returns to its start.
  do {
    for (tk::Control* c : window_->Controls()) {
      if (c->Widget() == w && (w->focusPolicy() & Qt::TabFocus)) {
        order.push_back(c->Name());
      }
    }
    w = w->nextInFocusChain();
  } while (w != first && order.size() < 20);
  // ContactREF, NumColEF and NumRowEF follow TabIndex 0, 1, 2; the group box (3) adds no stop of
  // its own but brings its radios in their order 0, 1; PushButton1 (12) comes last.
  const std::vector<std::string> expected = {"ContactREF",  "NumColEF",  "NumRowEF",
                                             "MinNumValRB", "MaxDistRB", "PushButton1"};
  EXPECT_EQ(order, expected);
  // TabStop false still leaves the field clickable; a label never takes focus at all.
  EXPECT_EQ(window_->ControlByName("Skipped").Widget()->focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(window_->ControlByName("StaticText7").Widget()->focusPolicy(), Qt::NoFocus);
}

TEST_F(TkControlTest, StreamValuesRaiseNothingButLaterChangesDo) {
  auto& field = Add<tk::TextField>("NumRowEF", Stream().Text("Text", "3"));
  int changes = 0;
  std::vector<std::string> seen;
  field.AddHandler(tk::Event::TextChange, "NumRowEF_TextChange", [&](tk::Control& sender) {
    ++changes;
    seen.push_back(tk::CheckCast<tk::TextField>(sender).Text());
  });
  EXPECT_EQ(changes, 0);

  // TextChange is raised only when the text really changes, so writing the text already there
  // raises nothing.
  field.SetText("3");  // the same text: no change
  EXPECT_EQ(changes, 0);
  field.SetText("4");  // code writing another text raises TextChange
  EXPECT_EQ(changes, 1);
  // After SetText the cursor is at the end, so typing "2" after "4" gives "42", and the user's
  // keystroke raises TextChange like code does.
  QTest::keyClicks(field.QtLineEdit(), "2");  // so does the user typing
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(seen.back(), "42");
}

// AttachedHandlers lists event and handler name in attach order, but each handler runs only when
// its own event is raised: Open is raised first here, so it is recorded before the change.
TEST_F(TkControlTest, HandlersRunInTheOrderAttachedOnTheirOwnEvents) {
  auto& field = Add<tk::TextField>("NumColEF", Stream());
  std::vector<std::string> calls;
  field.AddHandler(tk::Event::TextChange, "NumColEF_TextChange",
                   [&](tk::Control&) { calls.push_back("change"); });
  field.AddHandler(tk::Event::Open, "NumColEF_Open",
                   [&](tk::Control&) { calls.push_back("open"); });
  const std::vector<std::pair<tk::Event, std::string>> expected = {
      {tk::Event::TextChange, "NumColEF_TextChange"}, {tk::Event::Open, "NumColEF_Open"}};
  EXPECT_EQ(field.AttachedHandlers(), expected);

  field.RaiseEvent(tk::Event::Open);
  field.SetText("2");
  EXPECT_EQ(calls, (std::vector<std::string>{"open", "change"}));

  // An event the class does not have cannot be hooked.
  EXPECT_THROW(field.AddHandler(tk::Event::Action, "NumColEF_Action", [](tk::Control&) {}),
               tk::Error);
  auto& label = Add<tk::Label>("StaticText1", Stream());
  EXPECT_THROW(label.AddHandler(tk::Event::TextChange, "x", [](tk::Control&) {}), tk::Error);
}

TEST_F(TkControlTest, ButtonsRaiseActionOnClicksOnly) {
  auto& button =
      Add<tk::PushButton>("PushButton1", Stream().Text("Caption", "Find Resistor Values"));
  auto& group = Add<tk::GroupBox>("OptimizeGB", Stream().Box(10, 10, 300, 100));
  auto& minRB = Add<tk::RadioButton>("MinNumValRB", Stream()
                                                        .Text("Caption", "Min")
                                                        .Text("InitialParent", "OptimizeGB")
                                                        .Box(20, 30, 200, 20)
                                                        .Bool("Value", true));
  auto& maxRB = Add<tk::RadioButton>(
      "MaxDistRB",
      Stream().Text("Caption", "Max").Text("InitialParent", "OptimizeGB").Box(20, 60, 200, 20));
  auto& hex = Add<tk::CheckBox>("ADHexCB", Stream().Text("Caption", "Hex"));
  (void)group;
  int pushes = 0, maxActions = 0, minActions = 0, hexActions = 0;
  button.AddHandler(tk::Event::Action, "PushButton1_Action", [&](tk::Control&) { ++pushes; });
  maxRB.AddHandler(tk::Event::Action, "MaxDistRB_Action", [&](tk::Control&) { ++maxActions; });
  minRB.AddHandler(tk::Event::Action, "MinNumValRB_Action", [&](tk::Control&) { ++minActions; });
  hex.AddHandler(tk::Event::Action, "ADHexCB_Action", [&](tk::Control&) { ++hexActions; });

  QTest::mouseClick(button.QtPushButton(), Qt::LeftButton);
  EXPECT_EQ(pushes, 1);
  button.SetEnabled(false);
  // A disabled button ignores both Push from code and a click, so the count stays at 1.
  button.Push();
  QTest::mouseClick(button.QtPushButton(), Qt::LeftButton);
  EXPECT_EQ(pushes, 1);

  // The user turning a radio button on runs its Action; the other one turned
  // off runs nothing. Code setting Value runs nothing.
  const QPoint onIndicator(8, 10);
  QTest::mouseClick(maxRB.QtRadioButton(), Qt::LeftButton, {}, onIndicator);
  EXPECT_TRUE(maxRB.Value());
  EXPECT_FALSE(minRB.Value());
  EXPECT_EQ(maxActions, 1);
  EXPECT_EQ(minActions, 0);
  minRB.SetValue(true);
  EXPECT_FALSE(maxRB.Value());
  EXPECT_EQ(minActions, 0);
  // After this both radios are off, which a click could not produce.
  minRB.SetValue(false);  // an exclusive button can still be turned off by code
  EXPECT_FALSE(minRB.Value());
  // Clicking a button that is on already turns nothing on: it stays on.
  QTest::mouseClick(maxRB.QtRadioButton(), Qt::LeftButton, {}, onIndicator);
  QTest::mouseClick(maxRB.QtRadioButton(), Qt::LeftButton, {}, onIndicator);
  EXPECT_TRUE(maxRB.Value());
  // The first of the two clicks turns maxRB on from off (2), the second finds it on and it stays
  // on, yet Action runs again (3): every user click raises Action.
  EXPECT_EQ(maxActions, 3);

  QTest::mouseClick(hex.QtCheckBox(), Qt::LeftButton, {}, onIndicator);
  EXPECT_TRUE(hex.Value());
  EXPECT_EQ(hexActions, 1);
  hex.SetValue(false);
  EXPECT_EQ(hexActions, 1);
  hex.SetVisualState(tk::CheckBox::kIndeterminate);
  EXPECT_EQ(hex.VisualState(), tk::CheckBox::kIndeterminate);
  // An indeterminate check box reads as Value false.
  EXPECT_FALSE(hex.Value());
}

TEST_F(TkControlTest, PopupMenuRowsSelectionAndChange) {
  auto& popup = Add<tk::PopupMenu>(
      "SeriesPU", Stream()
                      .Text("InitialValue", "E6\r\nE12\r\nE24\r\nE48\r\nE96\r\nE192")
                      .Int("SelectedRowIndex", 4));
  // InitialValue is split at CR LF into six rows; row 4 is E96, and row 6 is past the end.
  EXPECT_EQ(popup.RowCount(), 6);
  EXPECT_EQ(popup.RowText(5), "E192");
  EXPECT_EQ(popup.SelectedRowIndex(), 4);
  EXPECT_EQ(popup.SelectedRowText(), "E96");
  EXPECT_THROW(popup.RowText(6), tk::OutOfBoundsError);
  EXPECT_THROW(popup.SetSelectedRowIndex(6), tk::OutOfBoundsError);

  std::vector<int64_t> changes;
  popup.AddHandler(tk::Event::Change, "SeriesPU_Change", [&](tk::Control& sender) {
    changes.push_back(tk::CheckCast<tk::PopupMenu>(sender).SelectedRowIndex());
  });
  popup.SetSelectedRowIndex(1);
  popup.SetSelectedRowIndex(1);            // no change
  popup.QtComboBox()->setCurrentIndex(0);  // as a user's pick arrives
  // Change is raised only when the selected row really changes: 1, then nothing for 1 again, then
  // 0 from the Qt side as a user's pick arrives.
  EXPECT_EQ(changes, (std::vector<int64_t>{1, 0}));

  // Adding rows selects nothing by itself.
  tk::PopupMenu& empty = Add<tk::PopupMenu>("EmptyPU", Stream());
  empty.AddRow("a");
  empty.AddRow("b");
  // Rows added one by one leave the selection at -1, whose text is empty.
  EXPECT_EQ(empty.SelectedRowIndex(), -1);
  EXPECT_EQ(empty.SelectedRowText(), "");
}

TEST_F(TkControlTest, ComboBoxReportsEveryTextChange) {
  auto& combo = Add<tk::ComboBox>(
      "ADTypeCB",
      Stream()
          .Bool("AllowAutoComplete", false)
          .Text("InitialValue",
                "char\r\nunsigned char\r\nint\r\nunsigned int\r\nuint8\r\nuint16\r\nuint24")
          .Int("SelectedRowIndex", 0));
  EXPECT_EQ(combo.RowCount(), 7);
  EXPECT_EQ(combo.Text(), "char");
  std::vector<std::string> texts;
  combo.AddHandler(tk::Event::Change, "ADTypeCB_Change", [&](tk::Control& sender) {
    texts.push_back(tk::CheckCast<tk::ComboBox>(sender).Text());
  });
  combo.SetSelectedRowIndex(1);
  EXPECT_EQ(texts.back(), "unsigned char");
  combo.QtComboBox()->lineEdit()->clear();
  // The combo box raises Change for every text change, including clearing it and each typed
  // character.
  EXPECT_EQ(texts.back(), "");
  QTest::keyClicks(combo.QtComboBox()->lineEdit(), "u");
  // No completion: the typed text is the text.
  EXPECT_EQ(texts.back(), "u");
  EXPECT_EQ(combo.Text(), "u");
}

TEST_F(TkControlTest, PickingTheRowAlreadyShownIsAChoiceOnce) {
  auto& combo = Add<tk::ComboBox>("ADTypeCB", Stream()
                                                  .Bool("AllowAutoComplete", false)
                                                  .Text("InitialValue", "char\r\nint")
                                                  .Int("SelectedRowIndex", 0));
  std::vector<std::string> texts;
  combo.AddHandler(tk::Event::Change, "ADTypeCB_Change", [&](tk::Control& sender) {
    texts.push_back(tk::CheckCast<tk::ComboBox>(sender).Text());
  });
  emit combo.QtComboBox()->activated(0);  // the user picks "char", already shown
  // Activating the row already shown reports its text once, though the index did not change.
  EXPECT_EQ(texts, std::vector<std::string>{"char"});
  emit combo.QtComboBox()->activated(0);  // and again: nothing new
  EXPECT_EQ(texts.size(), 1u);
  combo.SetSelectedRowIndex(1);  // a real change reports once, not twice
  emit combo.QtComboBox()->activated(1);
  // SetSelectedRowIndex(1) reports "int" once; the activation of the same row that follows adds
  // nothing, so the list holds two texts, not three.
  EXPECT_EQ(texts, (std::vector<std::string>{"char", "int"}));
}

TEST_F(TkControlTest, CanvasMouseDownKnowsContextualClicks) {
  auto& canvas = Add<tk::Canvas>("KeyCA", Stream().Box(137, 190, 70, 40), 17);
  struct Press {
    int64_t index, x, y;
    bool contextual;
  };
  std::vector<Press> presses;
  // The handler receives the canvas and the press position in the canvas's own coordinates, and
  // reads the canvas's index from it.
  canvas.AddMouseDownHandler("KeyCA_MouseDown", [&](tk::Canvas& sender, int64_t x, int64_t y) {
    presses.push_back({sender.Index(), x, y, tk::IsContextualClick()});
    return false;
  });
  QTest::mouseClick(canvas.Widget(), Qt::LeftButton, {}, QPoint(5, 6));
  QTest::mouseClick(canvas.Widget(), Qt::RightButton, {}, QPoint(60, 30));
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].index, 17);
  EXPECT_EQ(presses[0].x, 5);
  EXPECT_EQ(presses[0].y, 6);
  EXPECT_FALSE(presses[0].contextual);
  EXPECT_TRUE(presses[1].contextual);
  // IsContextualClick is true only while a right-button press is being handled, and false again
  // afterwards.
  EXPECT_FALSE(tk::IsContextualClick());  // only while the press is handled
  EXPECT_EQ(canvas.AttachedHandlers().front().first, tk::Event::MouseDown);
}

TEST_F(TkControlTest, TextFieldSettings) {
  auto& field = Add<tk::TextField>("TextField1", Stream()
                                                     .Int("MaximumCharactersAllowed", 0)
                                                     .Text("Hint", "type here")
                                                     .Int("TextAlignment", tk::kAlignRight)
                                                     .Bool("HasBorder", false)
                                                     .Set("TextColor", tk::Color{0x00999999})
                                                     .Set("BackgroundColor", tk::Color{0x00FEFFF8})
                                                     .Text("Text", "web link here"));
  // A maximum of 0 is no limit: the text is all there.
  EXPECT_EQ(field.Text(), "web link here");
  EXPECT_EQ(field.QtLineEdit()->placeholderText(), "type here");
  EXPECT_TRUE(field.QtLineEdit()->alignment() & Qt::AlignRight);
  EXPECT_FALSE(field.QtLineEdit()->hasFrame());
  EXPECT_EQ(field.QtLineEdit()->palette().color(QPalette::Active, QPalette::Text),
            QColor(0x99, 0x99, 0x99));
  EXPECT_EQ(field.QtLineEdit()->palette().color(QPalette::Active, QPalette::Base),
            QColor(0xFE, 0xFF, 0xF8));
  EXPECT_EQ(field.TextColor().value, 0x00999999u);

  field.SetSelectionStart(0);
  // The length is clamped to the text: "web link here" has 13 characters, so asking for 99 selects
  // all 13.
  field.SetSelectionLength(99);  // more than the text: all of it
  EXPECT_EQ(field.SelectedText(), "web link here");
  EXPECT_EQ(field.SelectionLength(), 13);
  field.SetSelectionStart(4);
  // Moving the selection start collapses the selection to an empty one there.
  EXPECT_EQ(field.SelectionLength(), 0);
  EXPECT_EQ(field.SelectionStart(), 4);

  field.SetMaximumCharactersAllowed(3);
  EXPECT_EQ(field.QtLineEdit()->maxLength(), 3);
}

// An Alt or Meta chord types nothing into a text field or an editable combo
// box: with the cursor inside "100", Alt+H must not make it "10h0" (read as
// 10). AltGr characters still type: X11 reports AltGr as a group switch,
// Windows as Ctrl+Alt.
TEST_F(TkControlTest, AltAndMetaChordsTypeNothingButAltGrCharactersDo) {
  auto& field = Add<tk::TextField>("ContactREF", Stream().Text("Text", "100"));
  auto& combo = Add<tk::ComboBox>("ADTypeCB", Stream().Text("InitialValue", "int"));
  // Each case sends one key with its text and modifiers to "100" with the cursor at 2, before the
  // last 0; `result` is the expected text.
  struct Case {
    const char* what;
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers modifiers;
    const char* result;  // of "100" with the cursor before the last 0
  } cases[] = {
      {"Alt+H", Qt::Key_H, "h", Qt::AltModifier, "100"},
      {"Alt+Shift+H", Qt::Key_H, "H", Qt::AltModifier | Qt::ShiftModifier, "100"},
      {"Meta+H", Qt::Key_H, "h", Qt::MetaModifier, "100"},
      {"Alt+1", Qt::Key_1, "1", Qt::AltModifier, "100"},
      {"AltGr+Q on X11", Qt::Key_Q, "@", Qt::GroupSwitchModifier, "10@0"},
      {"AltGr+E on X11", Qt::Key_E, "\u20AC", Qt::GroupSwitchModifier, "10\u20AC0"},
      {"AltGr+Q on Windows", Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier, "10@0"},
      // A chord without a printable character is left to the field's own
      // key bindings (Alt+Backspace is Undo on Windows), and types nothing.
      {"Alt+Backspace", Qt::Key_Backspace, "\b", Qt::AltModifier, "100"},
      {"H", Qt::Key_H, "h", {}, "10h0"},
      {"Shift+H", Qt::Key_H, "H", Qt::ShiftModifier, "10H0"},
  };
  // The combo box's line edit takes keys sent to it, and those the platform
  // gives the combo box, which has the focus for it.
  QLineEdit* comboEdit = combo.QtComboBox()->lineEdit();
  // Each case goes three ways: to the field, to the combo box's line edit directly, and to the
  // combo box itself, which hands the key on to its line edit.
  const std::pair<QWidget*, QLineEdit*> targets[] = {{field.QtLineEdit(), field.QtLineEdit()},
                                                     {comboEdit, comboEdit},
                                                     {combo.QtComboBox(), comboEdit}};
  for (const auto& [target, edit] : targets) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " to " + target->metaObject()->className());
      // Each case starts again from "100" with the cursor at 2, so no case sees an earlier case's
      // result.
      edit->setText("100");
      edit->setCursorPosition(2);
      QTest::sendKeyEvent(QTest::Click, target, c.key, QString::fromUtf8(c.text), c.modifiers);
      EXPECT_EQ(edit->text(), QString::fromUtf8(c.result));
    }
  }
  // The last case, Shift+H, leaves "10H0" in both controls.
  EXPECT_EQ(field.Text(), "10H0");
  EXPECT_EQ(combo.Text(), "10H0");
}

TEST_F(TkControlTest, TextChangeHandlerCanKeepAFieldReadOnlyInEffect) {
  const std::string address = "https://example.org/tanzo";
  auto& field = Add<tk::TextField>("TextField1",
                                   Stream().Text("Text", "web link here").Bool("TabStop", false));
  // The handler writes the address back and selects all of it on every change; its own SetText
  // finds the same text already there after the first round, so it raises no further change and
  // cannot recurse.
  field.AddHandler(tk::Event::TextChange, "TextField1_TextChange", [&](tk::Control& sender) {
    auto& self = tk::CheckCast<tk::TextField>(sender);
    self.SetText(address);
    self.SetSelectionStart(0);
    self.SetSelectionLength(99);
  });
  field.SetText(address);
  field.SetFocus();
  QTest::keyClicks(field.QtLineEdit(), "xy");
  QTest::keyClick(field.QtLineEdit(), Qt::Key_Backspace);
  // Each of the three keystrokes is undone at once, so the field ends with the address, fully
  // selected.
  EXPECT_EQ(field.Text(), address);
  EXPECT_EQ(field.SelectedText(), address);
  // TabStop false gives click focus only, so Tab never lands in the field.
  EXPECT_EQ(field.Widget()->focusPolicy(), Qt::ClickFocus);
}

TEST_F(TkControlTest, LinesAndBackdropsAreDrawnWhereTheyBelong) {
  window_->Content()->setAutoFillBackground(true);
  window_->Content()->setPalette(QPalette(Qt::white));
  Add<tk::Line>("Line1", Stream()
                             .Set("LineColor", tk::Color{0x00FF0000})
                             .Set("Thickness", 1.0)
                             .Set("X1", 100.0)
                             .Set("X2", 100.0)
                             .Set("Y1", 20.0)
                             .Set("Y2", 80.0));
  // A 70 x 40 image filled blue serves as the canvas backdrop.
  QImage image(70, 40, QImage::Format_RGB32);
  image.fill(QColor(0, 0, 255));
  auto& canvas = Add<tk::Canvas>("KeyCA", Stream().Box(200, 100, 70, 40), 0);
  canvas.SetBackdrop(std::make_shared<const tk::Picture>(image));

  const QImage shot = window_->Content()->grab().toImage();
  // The red line is 1 pixel thick at x 100 from y 20 to 80: (100, 50) is on it, (103, 50) beside
  // it and (100, 90) below its end, both on the white content.
  EXPECT_EQ(shot.pixelColor(100, 50), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(103, 50), QColor(255, 255, 255));
  EXPECT_EQ(shot.pixelColor(100, 90), QColor(255, 255, 255));
  // The canvas covers x 200 .. 269, y 100 .. 139: (210, 110) shows the blue backdrop, (195, 110)
  // left of it is white.
  EXPECT_EQ(shot.pixelColor(210, 110), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(195, 110), QColor(255, 255, 255));
}

TEST_F(TkControlTest, FontSystemAtSizeZeroLeavesThePlatformFont) {
  auto& plain = Add<tk::Label>(
      "StaticText1",
      Stream().Text("FontName", "System").Set("FontSize", 0.0f).Set("FontUnit", tk::FontUnit{0}));
  auto& small =
      Add<tk::TextField>("KeyNameEF", Stream().Text("FontName", "System").Set("FontSize", 8.0f), 0);
  auto& bold = Add<tk::Label>("StaticText2", Stream().Bool("Bold", true));
  // "System" at size 0 sets no font on the widget, which therefore keeps the platform's font for
  // its class.
  EXPECT_FALSE(plain.Widget()->testAttribute(Qt::WA_SetFont));
  EXPECT_EQ(plain.Widget()->font(), QApplication::font(plain.Widget()));
  EXPECT_DOUBLE_EQ(small.Widget()->font().pointSizeF(), 8.0);
  // "System" at size 8 changes the size to 8 points only; the family stays the platform's.
  EXPECT_EQ(small.Widget()->font().family(), QApplication::font(small.Widget()).family());
  EXPECT_TRUE(bold.Widget()->font().bold());
}

TEST_F(TkControlTest, LabelShowsPlainTextWithLineBreaks) {
  auto& label = Add<tk::Label>(
      "StaticText2", Stream().Bool("Multiline", true).Text("Text", "<b>God Bless,</b>\r\nOndrel"));
  EXPECT_EQ(label.Text(), "<b>God Bless,</b>\r\nOndrel");
  EXPECT_EQ(label.QtLabel()->textFormat(), Qt::PlainText);
  // The label shows its text as plain text, so the markup appears literally, and CR LF becomes a
  // single line break.
  EXPECT_EQ(label.QtLabel()->text(), "<b>God Bless,</b>\nOndrel");
  // Multiline turns on word wrap.
  EXPECT_TRUE(label.QtLabel()->wordWrap());
  label.SetTooltip("a < b");
  EXPECT_EQ(label.Tooltip(), "a < b");
}

TEST_F(TkControlTest, FailingHandlerIsReportedAndTheRestGoesOn) {
  std::vector<std::string> messages;
  tk::ScopedMessageBoxHandler capture([&](const std::string& text) { messages.push_back(text); });
  auto& button = Add<tk::PushButton>("PushButton1", Stream());
  int secondRan = 0;
  button.AddHandler(tk::Event::Action, "PushButton1_Action", [](tk::Control& sender) {
    // The busy cursor is set before the throw, so the report below also checks that it is taken
    // away again.
    sender.SetMouseCursor(tk::Cursor::Busy);
    throw tk::OutOfBoundsError("index 8 is out of bounds");
  });
  button.AddHandler(tk::Event::Action, "Second_Action", [&](tk::Control&) { ++secondRan; });

  QTest::mouseClick(button.QtPushButton(), Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1u);
  // A failing handler is reported by one message naming the handler and the error text, and the
  // handlers attached after it still run.
  EXPECT_EQ(messages[0], "An error occurred in PushButton1_Action: index 8 is out of bounds");
  EXPECT_EQ(secondRan, 1);
  // The busy cursor of the failed handler is not left on the button.
  EXPECT_EQ(button.MouseCursor(), tk::Cursor::Standard);
  EXPECT_FALSE(button.Widget()->testAttribute(Qt::WA_SetCursor));

  // The window keeps working.
  QTest::mouseClick(button.QtPushButton(), Qt::LeftButton);
  // A second click fails and reports the same way, and the second handler runs again.
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(secondRan, 2);
}

TEST(TkBoundaryTest, ReportsAnyExceptionAndLeavesNoOverrideCursor) {
  std::vector<std::string> messages;
  tk::ScopedMessageBoxHandler capture([&](const std::string& text) { messages.push_back(text); });
  // RunHandler returns true when the handler ends normally and false when it threw.
  EXPECT_TRUE(tk::RunHandler("Fine", [] {}));
  EXPECT_FALSE(tk::RunHandler("Event_Open", [] {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    throw 42;
  }));
  // A handler that set an override cursor and threw leaves no override cursor behind; an exception
  // that is no std::exception is reported as "unknown exception".
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "An error occurred in Event_Open: unknown exception");

  // A reporter that fails in turn does not let the exception out either.
  tk::ScopedMessageBoxHandler failing([](const std::string&) { throw std::runtime_error("no"); });
  // Even when the reporter throws as well, RunHandler returns false and lets neither exception
  // out.
  EXPECT_FALSE(tk::RunHandler("Twice", [] { throw std::runtime_error("first"); }));
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Whether this processor tells which parts of its register state are in use
// (xgetbv with ecx 1) and has 256-bit integer instructions to fill them.
bool CanSeeUpperVectorHalves() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  // CPUID leaf 0xD, subleaf 1, EAX bit 2 reports that xgetbv accepts ecx 1, which returns the
  // state components in use rather than those enabled.
  return __builtin_cpu_supports("avx2") && __get_cpuid_count(0xD, 1, &a, &b, &c, &d) &&
         (a & 4u) != 0;
}

// Bit 2 of the state in use: the upper halves of ymm0..ymm15 hold something.
bool UpperVectorHalvesInUse() {
  unsigned lo = 0, hi = 0;
  // xgetbv with ecx 1 gives the in-use bitmap in edx:eax; only the low word is needed for bit 2.
  asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
  return (lo & 4u) != 0;
}

// Leaves the upper halves in use, as 256-bit code that returns without
// vzeroupper does.
__attribute__((noinline)) void FillUpperVectorHalves() {
  // Comparing ymm15 with itself sets all its bits, so its upper half holds something; the clobber
  // tells the compiler the register changed, and noinline keeps this a real call that returns
  // without vzeroupper.
  asm volatile("vpcmpeqd %%ymm15, %%ymm15, %%ymm15" ::: "xmm15");
}

// Skipped unless the processor can show its in-use state and run the 256-bit instruction used to
// fill it.
TEST(TkBoundaryTest, AHandlerStartsWithTheUpperVectorHalvesCleared) {
  if (!CanSeeUpperVectorHalves()) GTEST_SKIP() << "the processor does not show its AVX state";
  bool inUse = true;
  // The handler only records whether the upper halves are in use at the moment it runs inside
  // RunHandler.
  const std::function<void()> handler = [&] { inUse = UpperVectorHalvesInUse(); };
  FillUpperVectorHalves();
  // Confirms the precondition: the upper halves are in use just before the handler is run.
  ASSERT_TRUE(UpperVectorHalvesInUse());
  EXPECT_TRUE(tk::RunHandler("Probe", handler));
  EXPECT_FALSE(inUse) << "SSE2 arithmetic in the handler would wait on the upper halves";
}
#endif

}  // namespace
