// Drives windows on the offscreen platform as a user does: typing into
// fields, clicking buttons, radio buttons, check boxes and canvases, with the
// message box answered by a recorder. Modal dialogs would wait forever there,
// so every window test replaces them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace test_support {

// Replaces the field's whole text by typing it, as a user who selected the
// text first; the empty text is typed as a Backspace over the selection.
inline void Type(tk::TextField& field, const std::string& text) {
  QLineEdit* edit = field.QtLineEdit();
  edit->selectAll();
  if (text.empty()) {
    QTest::keyClick(edit, Qt::Key_Backspace);
  } else {
    QTest::keyClicks(edit, QString::fromStdString(text));
  }
  ASSERT_EQ(field.Text(), text);
}

// Whether the field paints any pixel in a selection colour of the palette
// (active or inactive): a field whose selection is hidden, or that has none,
// shows none.
inline bool ShowsSelection(const tk::TextField& field) {
  QLineEdit* edit = field.QtLineEdit();
  const QImage image = edit->grab().toImage();
  const QPalette standard = QApplication::palette(edit);
  const QRgb active = standard.color(QPalette::Active, QPalette::Highlight).rgb();
  const QRgb inactive = standard.color(QPalette::Inactive, QPalette::Highlight).rgb();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
      if (pixel == (active | 0xFF000000u) || pixel == (inactive | 0xFF000000u)) return true;
    }
  }
  return false;
}

inline void Click(tk::PushButton& button) {
  QTest::mouseClick(button.QtPushButton(), Qt::LeftButton);
}

// Radio buttons and check boxes are clicked on their indicator, at the left
// end of the control.
inline void Click(tk::RadioButton& radio) {
  QRadioButton* button = radio.QtRadioButton();
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}
inline void Click(tk::CheckBox& check) {
  QCheckBox* box = check.QtCheckBox();
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// A click on the middle of any control (a key canvas) with either button.
inline void MouseClick(tk::Control& control, Qt::MouseButton button) {
  QTest::mouseClick(control.Widget(), button);
}

// A test on the window that `Open` gives (its one open instance, as the
// program opens it), with every message box recorded in `messages` instead of
// shown, and every window closed after the test. Unless a test sets
// `messagesExpected`, a message box counts as a failure: a handler that raised
// reports itself through one. A question is recorded in `questions` and
// answered with `answer` (Yes unless the test says otherwise).
template <class W, W& (*Open)()>
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { w = &Open(); }

  void TearDown() override {
    tk::CloseAllWindowsNow();
    if (!messagesExpected) {
      EXPECT_TRUE(messages.empty()) << messages.front();
    }
  }

  W* w = nullptr;
  bool messagesExpected = false;
  std::vector<std::string> messages;
  tk::ScopedMessageBoxHandler box{[this](const std::string& text) { messages.push_back(text); }};
  std::vector<std::string> questions;
  bool answer = true;
  tk::ScopedQuestionBoxHandler question{[this](const std::string& text) {
    questions.push_back(text);
    return answer;
  }};
};

}  // namespace test_support
