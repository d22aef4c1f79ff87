// Every control of fixed size in the calculator window, the options window
// and the About window shows its whole text at the system fonts desktops
// give (9 to 12 points of DejaVu Sans, Liberation Sans and Noto Sans), and no
// text runs into a neighbouring control. Measured after the windows are
// built, with each control's real font (QFontMetrics of its widget's font),
// against the rectangle the style draws the text in, cut to what the
// control's parents show of it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "about_window/about_tanzo.h"
#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "options_window/code_generator_wi.h"
#include "toolkit/control.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

struct DesktopFont {
  const char* family;
  int points;
};

void PrintTo(const DesktopFont& font, std::ostream* out) {
  *out << font.family << ' ' << font.points << " pt";
}

std::string FontName(const ::testing::TestParamInfo<DesktopFont>& info) {
  std::string name = std::string(info.param.family) + "_" + std::to_string(info.param.points);
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

// A control's one line of text as drawn, in the window's content: the line
// aligned as QPainter aligns it, across its advance from the first letter's
// ink, up and down the ink of its glyphs on a whole-pixel baseline; and the
// rectangle it must stay in.
struct ShownText {
  std::string control;
  QWidget* widget = nullptr;
  QString text;
  QRectF drawn;
  QRectF allowed;
};

// What the widget's parents show of it, in the content's coordinates: each
// parent clips it, a group box at its frame's inner edge.
QRectF VisibleArea(QWidget* widget, QWidget* content) {
  QRect area(widget->mapTo(content, QPoint(0, 0)), widget->size());
  for (QWidget* parent = widget->parentWidget();
       parent != nullptr && parent != content->parentWidget(); parent = parent->parentWidget()) {
    QRect shown(parent->mapTo(content, QPoint(0, 0)), parent->size());
    if (auto* group = qobject_cast<QGroupBox*>(parent)) {
      const QRect inside = group->contentsRect();
      shown.setLeft(shown.left() + inside.left());
      shown.setRight(shown.left() + inside.width() - 1);
    }
    area &= shown;
  }
  return QRectF(area);
}

// The text laid out in `room` (widget coordinates) with the widget's font.
QRectF Drawn(const QWidget* widget, const QString& text, const QRect& room,
             Qt::Alignment alignment) {
  const QFontMetricsF metrics(widget->font());
  const QRectF line = metrics.boundingRect(QRectF(room), alignment, text);
  const QRectF ink = metrics.tightBoundingRect(text);
  const double baseline = std::round(line.top() + metrics.ascent());
  // The first letter's blank side bearing may pass the edge; on the right
  // the line ends with its advance (the ink's pixel bounds pass it by a
  // pixel's rounding where nothing is painted).
  const double left = line.left() + std::max(0.0, ink.left());
  return QRectF(left, baseline + ink.top(), line.right() - left, ink.height());
}

QStyleOptionButton ButtonOption(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.iconSize = button->iconSize();
  return option;
}

// The single-line text of a label, check box, radio button, push button or
// group box title; nothing for other controls, empty texts and labels that
// wrap (measured on their own).
std::optional<ShownText> SingleLineText(tk::Control& control, QWidget* content) {
  QWidget* widget = control.Widget();
  QString text;
  QRect room;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->wordWrap()) return std::nullopt;
    text = label->text();
    room = label->contentsRect();
    alignment = label->alignment();
  } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    const QStyleOptionButton option = ButtonOption(box);
    text = box->text();
    room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    const QStyleOptionButton option = ButtonOption(radio);
    text = radio->text();
    room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    QStyleOptionButton option = ButtonOption(button);
    if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    text = button->text();
    room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    alignment = Qt::AlignCenter;
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    text = group->title();
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    // The title may use the frame's width less the margin the style keeps.
    room = QRect(title.left(), title.top(), group->width() - 2 * title.left(),
                 group->height() - title.top());
    alignment = Qt::AlignLeft | Qt::AlignTop;
  } else {
    return std::nullopt;
  }
  if (text.isEmpty()) return std::nullopt;
  const QPointF origin(widget->mapTo(content, QPoint(0, 0)));
  return ShownText{control.Name(), widget, text,
                   Drawn(widget, text, room, alignment).translated(origin),
                   QRectF(room).translated(origin) & VisibleArea(widget, content)};
}

std::string Describe(const QRectF& r) {
  std::ostringstream out;
  out << r.left() << ".." << r.right() << " x " << r.top() << ".." << r.bottom();
  return out.str();
}

bool IsLine(tk::Control& control) { return dynamic_cast<tk::Line*>(&control) != nullptr; }

// Where a control paints something a text must keep clear of: a text
// control's text (and a check box's or radio button's indicator), a push
// button's face, any other control's whole rectangle. Lines cross the form
// and are left out; a group box's frame is checked on its own.
std::vector<QRectF> Marks(tk::Control& control, QWidget* content) {
  QWidget* widget = control.Widget();
  const QPointF origin(widget->mapTo(content, QPoint(0, 0)));
  std::vector<QRectF> marks;
  if (const std::optional<ShownText> shown = SingleLineText(control, content)) {
    marks.push_back(shown->drawn);
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget);
      button != nullptr && qobject_cast<QPushButton*>(widget) == nullptr) {
    const QStyleOptionButton option = ButtonOption(button);
    const auto element = qobject_cast<QRadioButton*>(widget) != nullptr
                             ? QStyle::SE_RadioButtonIndicator
                             : QStyle::SE_CheckBoxIndicator;
    marks.push_back(
        QRectF(button->style()->subElementRect(element, &option, button)).translated(origin));
  } else if (qobject_cast<QLabel*>(widget) == nullptr &&
             qobject_cast<QGroupBox*>(widget) == nullptr) {
    marks.push_back(QRectF(origin, QSizeF(widget->size())));
  }
  return marks;
}

bool Contains(const QWidget* outer, const QWidget* inner) {
  for (const QWidget* w = inner->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (w == outer) return true;
  }
  return false;
}

class FormTextFitTest : public ::testing::TestWithParam<DesktopFont> {
 protected:
  void SetUp() override {
    saved_ = QApplication::font();
    QFont font(GetParam().family);
    font.setPointSizeF(GetParam().points);
    QApplication::setFont(font);
    // The test means nothing with another face standing in.
    ASSERT_EQ(QFontInfo(QApplication::font()).family().toStdString(), GetParam().family)
        << "install the font (scripts/install-deps.sh)";
    LoadKeyPictures();
  }

  void TearDown() override {
    tk::CloseAllWindowsNow();
    QApplication::setFont(saved_);
  }

  // Checks one built window; `fitsAsLaidOut` when the form's own font must
  // be kept everywhere (the sizes the form was laid out for).
  void CheckWindow(tk::Window& window, bool fitsAsLaidOut) {
    SCOPED_TRACE(window.windowTitle().toStdString());
    QWidget* content = window.Content();
    std::vector<tk::Control*> shown;
    for (tk::Control* control : window.Controls()) {
      if (control->Widget()->isVisibleTo(&window) && !IsLine(*control)) shown.push_back(control);
    }
    std::vector<ShownText> texts;
    for (tk::Control* control : shown) {
      QWidget* widget = control->Widget();
      const QFontInfo info(widget->font());
      EXPECT_EQ(info.family().toStdString(), GetParam().family) << control->Name();
      EXPECT_GE(info.pointSizeF(), 7.0) << control->Name();
      if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->wordWrap()) {
        // A wrapping label: the text, wrapped at its width, within its height.
        const QRect area = label->contentsRect();
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(QRect(0, 0, area.width(), std::numeric_limits<int>::max() / 2),
                              Qt::TextWordWrap | label->alignment(), label->text());
        EXPECT_LE(needed.width(), area.width()) << control->Name();
        EXPECT_LE(needed.height(), area.height()) << control->Name();
        continue;
      }
      std::optional<ShownText> text = SingleLineText(*control, content);
      if (!text) continue;
      const QRectF& d = text->drawn;
      const QRectF& a = text->allowed;
      constexpr double kSlack = 0.01;  // rounding of the metrics
      EXPECT_TRUE(d.left() >= a.left() - kSlack && d.right() <= a.right() + kSlack &&
                  d.top() >= a.top() - kSlack && d.bottom() <= a.bottom() + kSlack)
          << text->control << " \"" << text->text.toStdString() << "\" drawn " << Describe(d)
          << " in " << Describe(a) << " with " << widget->font().toString().toStdString();
      if (fitsAsLaidOut) {
        EXPECT_EQ(widget->font(), QApplication::font())
            << text->control << " keeps the form's font; it has "
            << widget->font().toString().toStdString() << " for " << Describe(d) << " in "
            << Describe(a);
      }
      texts.push_back(*text);
    }
    // No text runs into another control's text, indicator or field.
    for (const ShownText& text : texts) {
      for (tk::Control* other : shown) {
        QWidget* widget = other->Widget();
        if (widget == text.widget) continue;
        // A container's whole rectangle holds its controls; a group box
        // marks only its title.
        if ((Contains(widget, text.widget) && qobject_cast<QGroupBox*>(widget) == nullptr) ||
            Contains(text.widget, widget)) {
          if (qobject_cast<QGroupBox*>(text.widget) == nullptr) continue;
        }
        for (const QRectF& mark : Marks(*other, content)) {
          EXPECT_FALSE(text.drawn.intersects(mark))
              << text.control << " \"" << text.text.toStdString() << "\" " << Describe(text.drawn)
              << " runs into " << other->Name() << ' ' << Describe(mark);
        }
      }
    }
    // The options of one group box read as one list: one font for all.
    for (tk::Control* control : shown) {
      auto* option = qobject_cast<QAbstractButton*>(control->Widget());
      if (option == nullptr || qobject_cast<QPushButton*>(option) != nullptr ||
          qobject_cast<QGroupBox*>(option->parentWidget()) == nullptr) {
        continue;
      }
      for (const QObject* child : option->parentWidget()->children()) {
        const auto* mate = qobject_cast<const QAbstractButton*>(child);
        if (mate == nullptr || mate == option || !mate->isVisibleTo(&window)) continue;
        EXPECT_EQ(mate->font(), option->font())
            << control->Name() << " and \"" << mate->text().toStdString()
            << "\" stand in one group in different fonts";
      }
    }
    // A group box's frame, drawn below its title, passes above the texts
    // inside it (found in the picture: the first painted row at the right
    // end of the frame, where no control inside paints).
    for (tk::Control* control : shown) {
      auto* group = qobject_cast<QGroupBox*>(control->Widget());
      if (group == nullptr) continue;
      const QImage picture = group->grab().toImage();
      const int x = group->width() - 12;
      int frameRow = -1;
      for (int y = 1; y < picture.height(); ++y) {
        if (picture.pixel(x, y) != picture.pixel(x, 0)) {
          frameRow = y;
          break;
        }
      }
      ASSERT_GE(frameRow, 0) << control->Name();
      const double frameTop = group->mapTo(content, QPoint(0, frameRow)).y();
      for (const ShownText& text : texts) {
        if (Contains(group, text.widget)) {
          EXPECT_LT(frameTop, text.drawn.top())
              << control->Name() << "'s frame crosses " << text.control << " \""
              << text.text.toStdString() << '"';
        }
      }
    }
  }

  QFont saved_;
};

TEST_P(FormTextFitTest, EveryTextReadsWholeAndClearOfItsNeighbours) {
  // The sizes the forms were laid out for keep the desktop's font as it is.
  const bool fitsAsLaidOut = GetParam().points <= 10;
  CheckWindow(TanzoWIInstance(), fitsAsLaidOut);
  CheckWindow(CodeGeneratorWIInstance(), fitsAsLaidOut);
  CheckWindow(AboutTanzoInstance(), fitsAsLaidOut);
}

// Measuring a text lays it out, which costs: a window that is built fits each
// control's text once, and afterwards only the texts whose text, place,
// visibility or font changed, each once.
class FormFitCountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = QApplication::font();
    QApplication::setFont(DesktopFont(9));
    Settle();
    LoadKeyPictures();
  }

  void TearDown() override {
    tk::CloseAllWindowsNow();
    QApplication::setFont(saved_);
    Settle();
  }

  // A size of a face every machine of the tests has; at 9 and 10 points
  // every text of the windows keeps the form's font.
  static QFont DesktopFont(int points) {
    QFont font("DejaVu Sans");
    font.setPointSizeF(points);
    return font;
  }

  // Runs what a new application font leaves queued, as the event loop does.
  static void Settle() {
    for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents();
  }

  // Whether the control shows one line of text: a label that does not wrap,
  // a button, check box or radio button, a group box's title.
  static bool HasLine(const tk::Control& control) {
    const QWidget* widget = control.Widget();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return !label->wordWrap();
    return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QGroupBox*>(widget) != nullptr;
  }

  static std::string Key(const tk::Control& control) {
    return control.Index() == tk::kNoIndex
               ? control.Name()
               : control.Name() + "(" + std::to_string(control.Index()) + ")";
  }

  // How often each control of the window has been fitted.
  static std::map<std::string, int64_t> Counts(const tk::Window& window) {
    std::map<std::string, int64_t> counts;
    for (const tk::Control* control : window.Controls())
      counts[Key(*control)] = control->FitCount();
    return counts;
  }

  // The controls fitted since `before`, with how often.
  static std::map<std::string, int64_t> FittedSince(const tk::Window& window,
                                                    const std::map<std::string, int64_t>& before) {
    std::map<std::string, int64_t> fitted;
    for (const auto& [key, count] : Counts(window)) {
      if (count != before.at(key)) fitted[key] = count - before.at(key);
    }
    return fitted;
  }

  QFont saved_;
};

TEST_F(FormFitCountTest, AWindowFitsEachTextOnceAsItIsBuilt) {
  TanzoWI& w = TanzoWIInstance();
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  AboutTanzo& a = AboutTanzoInstance();
  for (const tk::Window* window : std::initializer_list<const tk::Window*>{&w, &o, &a}) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    int64_t lines = 0;
    for (const tk::Control* control : window->Controls()) {
      EXPECT_EQ(control->FitCount(), HasLine(*control) ? 1 : 0) << Key(*control);
      if (HasLine(*control)) ++lines;
    }
    if (window != &a) EXPECT_GT(lines, 0);  // the About window's texts wrap
  }
}

TEST_F(FormFitCountTest, LaterOnlyWhatChangedIsFittedAgainOnce) {
  TanzoWI& w = TanzoWIInstance();
  using Fits = std::map<std::string, int64_t>;

  // A new text; the same text again fits nothing.
  Fits before = Counts(w);
  w.StaticText1().SetText(w.StaticText1().Text() + " ");
  EXPECT_EQ(FittedSince(w, before), (Fits{{"StaticText1", 1}}));
  before = Counts(w);
  w.StaticText1().SetText(w.StaticText1().Text());
  w.PushButton1().SetCaption(w.PushButton1().Caption());
  EXPECT_EQ(FittedSince(w, before), Fits{});

  // A new size, a new place; the same again fits nothing.
  before = Counts(w);
  w.PushButton1().SetWidth(w.PushButton1().Width() + 2);
  w.StaticText23().SetLeft(w.StaticText23().Left() - 1);
  w.CheckPB().SetHeight(w.CheckPB().Height());
  w.GenCodePB().SetTop(w.GenCodePB().Top());
  EXPECT_EQ(FittedSince(w, before), (Fits{{"PushButton1", 1}, {"StaticText23", 1}}));

  // A group box moved takes its options along: each fitted once.
  before = Counts(w);
  w.OptimizeGB().SetTop(w.OptimizeGB().Top() + 1);
  EXPECT_EQ(FittedSince(w, before),
            (Fits{{"OptimizeGB", 1}, {"MinNumValRB", 1}, {"MaxDistRB", 1}}));

  // One option's new caption fits the group, each option once.
  before = Counts(w);
  w.MaxDistRB().SetCaption(w.MaxDistRB().Caption() + " ");
  EXPECT_EQ(FittedSince(w, before), (Fits{{"MinNumValRB", 1}, {"MaxDistRB", 1}}));

  // Hidden, hidden again, shown.
  before = Counts(w);
  const bool shown = w.StaticText22().Visible();
  w.StaticText22().SetVisible(!shown);
  w.StaticText22().SetVisible(!shown);
  EXPECT_EQ(FittedSince(w, before), (Fits{{"StaticText22", 1}}));
  w.StaticText22().SetVisible(shown);
  EXPECT_EQ(FittedSince(w, before), (Fits{{"StaticText22", 2}}));
}

TEST_F(FormFitCountTest, ANewDesktopFontFitsEachTextOnce) {
  TanzoWI& w = TanzoWIInstance();
  CodeGeneratorWI& o = CodeGeneratorWIInstance();
  const std::map<std::string, int64_t> calculator = Counts(w);
  const std::map<std::string, int64_t> options = Counts(o);
  QApplication::setFont(DesktopFont(10));
  Settle();
  for (const auto& [window, before] :
       {std::pair<const tk::Window*, const std::map<std::string, int64_t>*>{&w, &calculator},
        {&o, &options}}) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    const std::map<std::string, int64_t> fitted = FittedSince(*window, *before);
    for (const tk::Control* control : window->Controls()) {
      const auto it = fitted.find(Key(*control));
      EXPECT_EQ(it == fitted.end() ? 0 : it->second, HasLine(*control) ? 1 : 0) << Key(*control);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    DesktopFonts, FormTextFitTest,
    ::testing::Values(DesktopFont{"DejaVu Sans", 9}, DesktopFont{"DejaVu Sans", 10},
                      DesktopFont{"DejaVu Sans", 11}, DesktopFont{"DejaVu Sans", 12},
                      DesktopFont{"Liberation Sans", 9}, DesktopFont{"Liberation Sans", 10},
                      DesktopFont{"Liberation Sans", 11}, DesktopFont{"Liberation Sans", 12},
                      DesktopFont{"Noto Sans", 9}, DesktopFont{"Noto Sans", 10},
                      DesktopFont{"Noto Sans", 11}, DesktopFont{"Noto Sans", 12}),
    FontName);

}  // namespace
}  // namespace tanzo
