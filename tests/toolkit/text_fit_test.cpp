// Controls of fixed size keep their text whole: a text that fits keeps the
// font the control inherits; one that would be cut, or run into a
// neighbouring control, gets a narrower or smaller face of the same family,
// and gets the inherited font back once it fits again (a shorter text, a
// smaller desktop font). Sizes are taken from the machine's own font, so the
// cases hold whatever face stands behind "Sans Serif".
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>

#include "stream_builder.h"
#include "toolkit/control.h"
#include "toolkit/window.h"

namespace {

using tktest::Stream;

constexpr const char* kLongText = "Temperature coefficient";

double Advance(const QFont& font, const QString& text) {
  return QFontMetricsF(font).horizontalAdvance(text);
}

class TkTextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = QApplication::font();
    window_ = new tk::Window;
    tk::ApplyPropertyStream(*window_, Stream().Int("Width", 765).Int("Height", 569).Bytes());
  }
  void TearDown() override {
    delete window_;
    QApplication::setFont(saved_);
  }

  template <class T>
  T& Add(const std::string& name, const std::string& stream) {
    window_->AddControl(name, std::make_unique<T>());
    T& added = window_->ControlAs<T>(name);
    tk::ApplyPropertyStream(added, stream);
    return added;
  }

  // Runs what a new application font leaves queued, as the event loop does:
  // the font reaches the widgets through posted events, and the refit they
  // cause is posted in turn.
  static void Settle() {
    for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents();
  }

  // Whether the widget shows the font it inherits (none of its own).
  static bool Inherits(const tk::Control& control) {
    return !control.Widget()->testAttribute(Qt::WA_SetFont);
  }

  QFont saved_;
  tk::Window* window_ = nullptr;
};

TEST_F(TkTextFitTest, ALabelNarrowsOrShrinksOnlyWhileItsTextDoesNotFit) {
  const QFont inherited = QApplication::font();
  const int needed = static_cast<int>(Advance(inherited, kLongText)) + 1;
  auto& label = Add<tk::Label>("StaticText9", Stream()
                                                  .Box(100, 50, needed - 20, 20)
                                                  .Text("Text", "Short")
                                                  .Int("TextAlignment", tk::kAlignRight));
  EXPECT_TRUE(Inherits(label));

  label.SetText(kLongText);
  const QFont fitted = label.Widget()->font();
  EXPECT_FALSE(Inherits(label));
  EXPECT_EQ(QFontInfo(fitted).family(), QFontInfo(inherited).family());
  EXPECT_TRUE(fitted.stretch() < QFont::Unstretched ||
              QFontInfo(fitted).pointSizeF() < QFontInfo(inherited).pointSizeF());
  EXPECT_LE(Advance(fitted, kLongText), label.Widget()->width() + 0.01);
  // The properties keep the form's values.
  EXPECT_EQ(label.FontName(), "System");
  EXPECT_EQ(label.FontSize(), 0.0f);

  // Room enough again, then a text that fits: the inherited font comes back.
  label.SetWidth(needed + 5);
  EXPECT_TRUE(Inherits(label));
  label.SetWidth(needed - 20);
  EXPECT_FALSE(Inherits(label));
  label.SetText("Short");
  EXPECT_TRUE(Inherits(label));
}

TEST_F(TkTextFitTest, ALabelKeepsOutOfTheFieldBesideIt) {
  const QFont inherited = QApplication::font();
  const int needed = static_cast<int>(Advance(inherited, "A/D delta")) + 1;
  // The label's rectangle reaches 6 pixels into the field's; its text would
  // too at the inherited font.
  auto& label = Add<tk::Label>("StaticText23",
                               Stream().Box(71, 530, needed + 2, 20).Text("Text", "A/D delta"));
  EXPECT_TRUE(Inherits(label));
  auto& field = Add<tk::TextField>("DeltaEF", Stream().Box(71 + needed - 4, 529, 85, 22));
  window_->Construct();  // the window fits each text once all neighbours are there
  EXPECT_FALSE(Inherits(label));
  EXPECT_LE(71 + Advance(label.Widget()->font(), "A/D delta"), field.Left() + 0.01);
}

TEST_F(TkTextFitTest, AGroupBoxTitleFitsAboveItsControlsAndLeavesThemTheirFont) {
  // Text inside a group box starts right below its title's line.
  auto& group = Add<tk::GroupBox>("OptimizeGB",
                                  Stream().Box(466, 94, 281, 60).Text("Caption", "Optimize for:"));
  auto& radio = Add<tk::RadioButton>("MinNumValRB", Stream()
                                                        .Text("InitialParent", "OptimizeGB")
                                                        .Box(469, 112, 266, 20)
                                                        .Text("Caption", "Minimum number"));
  QFont large = QApplication::font();
  large.setPointSizeF(QFontInfo(large).pointSizeF() * 1.6);
  QApplication::setFont(large);
  window_->Construct();
  Settle();

  // The title's line is taller than the 18 pixels above the radio button.
  EXPECT_FALSE(Inherits(group));
  EXPECT_LT(QFontInfo(group.Widget()->font()).pointSizeF(), QFontInfo(large).pointSizeF());
  const std::optional<QRectF> title = group.ShownTextRect();
  ASSERT_TRUE(title.has_value());
  EXPECT_LE(title->bottom(), radio.Widget()->mapTo(window_->Content(), QPoint(0, 0)).y());
  // The radio button shows the application font, not the title's.
  EXPECT_EQ(radio.Widget()->font(), QApplication::font());

  // Back at the usual size the title fits: the controls inherit again.
  QApplication::setFont(saved_);
  Settle();
  EXPECT_TRUE(Inherits(group));
  EXPECT_TRUE(Inherits(radio));
}

TEST_F(TkTextFitTest, ANewDesktopFontIsFittedAnewAndHiddenControlsWhenShown) {
  const QFont inherited = QApplication::font();
  const int needed = static_cast<int>(Advance(inherited, "Find Resistor Values")) + 1;
  auto& button = Add<tk::PushButton>(
      "PushButton1",
      Stream().Box(140, 98, needed + 30, 20).Text("Caption", "Find Resistor Values"));
  auto& hidden = Add<tk::Label>("WorstST", Stream()
                                               .Box(23, 304, needed - 20, 20)
                                               .Bool("Visible", false)
                                               .Text("Text", "Find Resistor Values"));
  window_->Construct();
  EXPECT_TRUE(Inherits(button));
  EXPECT_TRUE(Inherits(hidden));  // nothing to fit while nobody sees it

  hidden.SetVisible(true);
  EXPECT_FALSE(Inherits(hidden));

  QFont large = inherited;
  large.setPointSizeF(QFontInfo(inherited).pointSizeF() * 1.6);
  QApplication::setFont(large);
  Settle();
  EXPECT_FALSE(Inherits(button));
  const std::optional<QRectF> shown = button.ShownTextRect();
  ASSERT_TRUE(shown.has_value());
  EXPECT_GE(shown->left(), button.Widget()->x());
  EXPECT_LE(shown->right(), button.Widget()->geometry().right() + 1);

  QApplication::setFont(inherited);
  Settle();
  EXPECT_TRUE(Inherits(button));
}

TEST_F(TkTextFitTest, MeasuredCoversAreForgottenWhenTheMachinesFontsChange) {
  const tk::TextPlace place{"Temperature coefficient", QRect(0, 0, 120, 20)};
  const QFont font = QApplication::font();
  const QRectF measured = tk::TextCover(font, place);
  EXPECT_EQ(tk::TextCover(font, place), measured);  // kept
  const uint64_t before = tk::FontGeneration();
  EXPECT_EQ(tk::FontGeneration(), before);
  // A font added while the program runs may stand in for a family asked for.
  const int added =
      QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_GE(added, 0) << "install the font (scripts/install-deps.sh)";
  EXPECT_NE(tk::FontGeneration(), before);
  QFontDatabase::removeApplicationFont(added);
  EXPECT_EQ(tk::TextCover(font, place), measured);
}

}  // namespace
