// The warning label WarningsST shows every text the window writes into it
// whole: measured with the label's real font at its real width, word-wrapped
// as the label wraps it, against its height; both for the full list of texts
// and for the texts the window shows after a user's steps.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <limits>
#include <string>
#include <vector>

#include "calculator_window/tanzo_wi.h"
#include "calculator_window/warning_texts.h"
#include "solver/input_check.h"
#include "solver/resistor_search.h"
#include "tests/support/window_driver.h"
#include "toolkit/label_fit.h"

namespace tanzo {
namespace {

using test_support::Click;
using test_support::Type;

// The height the text needs in the label, wrapped at the label's width; a
// word wider than the label shows as a width above the label's.
QSize Needed(const tk::Label& label, const std::string& text) {
  const QLabel* widget = label.QtLabel();
  const QRect area = widget->contentsRect();
  return QFontMetrics(widget->font())
      .boundingRect(QRect(0, 0, area.width(), std::numeric_limits<int>::max() / 2),
                    Qt::TextWordWrap | widget->alignment(), QString::fromStdString(text))
      .size();
}

void ExpectReadsWhole(const tk::Label& label, const std::string& text) {
  const QSize area = label.QtLabel()->contentsRect().size();
  const QSize needed = Needed(label, text);
  EXPECT_LE(needed.height(), area.height())
      << '"' << text << "\" needs " << needed.height() << " pixels of " << area.height();
  EXPECT_LE(needed.width(), area.width()) << '"' << text << '"';
}

class WarningsLabelTest : public test_support::WindowTest<TanzoWI, TanzoWIInstance> {};

TEST_F(WarningsLabelTest, EveryWarningReadsWholeInTheLabelAsPlaced) {
  const tk::Label& label = w->WarningsST();
  // As the form places it: 526 x 39, wrapping, from the top.
  ASSERT_EQ(label.QtLabel()->geometry(), QRect(232, 520, 526, 39));
  ASSERT_TRUE(label.QtLabel()->wordWrap());
  ASSERT_EQ(label.QtLabel()->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);

  std::vector<std::string> texts = WarningTexts();
  // The list holds the texts the solver writes, the summary line at its
  // widest among them.
  for (const std::string_view text :
       {kInputCheckMessage, kFindNoSeriesMessage, kFindBadResolutionMessage,
        kFindBadImpedanceMessage, kFindSingleKeyAboveBottomMessage,
        kFindImpedanceTooSmallMessage}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(text)), texts.end()) << text;
  }
  texts.push_back(SummaryLine(64, 64));
  texts.push_back(SummaryLine(64, 0));
  texts.push_back(SummaryLine(0, 0));
  for (const std::string& text : texts) ExpectReadsWhole(label, text);

  // Still a font to read: the form's 11 points, at most narrowed or a little
  // smaller.
  EXPECT_GE(QFontInfo(label.QtLabel()->font()).pointSizeF(), 9.0);
}

TEST_F(WarningsLabelTest, WhatTheUserMeetsFirstReadsWhole) {
  // A fresh window: the first edit, with the A/D fields still empty.
  Type(w->ADAccEF(), "2");
  ASSERT_EQ(w->WarningsST().Text(), std::string(kInputCheckMessage));
  ExpectReadsWhole(w->WarningsST(), w->WarningsST().Text());
  // A refused find, then the summary of a full keypad.
  Type(w->ADResEF(), "10");
  Type(w->ADMaxImpEF(), "10k");
  w->SeriesPU().SetSelectedRowIndex(-1);
  Click(w->PushButton1());
  ASSERT_EQ(w->WarningsST().Text(), std::string(kFindNoSeriesMessage));
  ExpectReadsWhole(w->WarningsST(), w->WarningsST().Text());
  w->SeriesPU().SetSelectedRowIndex(5);
  Type(w->NumColEF(), "8");
  Type(w->NumRowEF(), "8");
  Click(w->PushButton1());
  ASSERT_NE(w->WarningsST().Text().find("good keys"), std::string::npos);
  ExpectReadsWhole(w->WarningsST(), w->WarningsST().Text());
}

// The fitting on a label of its own: a text that fits keeps the font; one
// that does not gets a narrower or smaller face that holds it; one that can
// never fit ends at the smallest size and is reported.
TEST(LabelFit, NarrowsOrShrinksTheFontOnlyAsFarAsTheTextsNeed) {
  tk::Label label;
  label.SetMultiLine(true);
  label.SetWidth(200);
  label.SetHeight(40);
  label.SetFontSize(11);
  const QFont formFont = label.QtLabel()->font();

  EXPECT_TRUE(tk::FitLabelFont(label, {"Short."}));
  EXPECT_EQ(label.QtLabel()->font(), formFont);

  const std::string longer =
      "A warning of some length that needs three lines in the regular face here.";
  ASSERT_GT(Needed(label, longer).height(), 40);
  EXPECT_TRUE(tk::FitLabelFont(label, {"Short.", longer}));
  ExpectReadsWhole(label, longer);
  ExpectReadsWhole(label, "Short.");
  const QFont fitted = label.QtLabel()->font();
  EXPECT_TRUE(fitted.stretch() < QFont::Unstretched ||
              QFontInfo(fitted).pointSizeF() < QFontInfo(formFont).pointSizeF());

  EXPECT_FALSE(tk::FitLabelFont(label, {std::string(2000, 'x')}, 8.0));
  EXPECT_GE(QFontInfo(label.QtLabel()->font()).pointSizeF(), 7.5);
}

}  // namespace
}  // namespace tanzo
