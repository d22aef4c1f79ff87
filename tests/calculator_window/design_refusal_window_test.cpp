// A design whose numbers give no meaningful band, through the real window:
// Check, a plain click on a key, Generate Code and Find refuse it with the
// message that names the field, and change nothing they would otherwise
// write. Absurd drifts, resolutions beyond 32 bits, values near the double's
// limits; Find's contact resistance taken by size.
#include <gtest/gtest.h>

#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "solver/input_check.h"
#include "solver/resistor_search.h"
#include "tests/support/window_driver.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

using test_support::Click;
using test_support::MouseClick;
using test_support::Type;

class DesignRefusalWindowTest : public test_support::WindowTest<TanzoWI, TanzoWIInstance> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    messagesExpected = true;
  }

  // The default keypad, 10 bits, accuracy 2, 10k: Find's design, checked.
  void OpenWorkingDesign() {
    tk::CloseAllWindowsNow();
    w = &TanzoWIInstance();
    Type(w->ADResEF(), "10");
    Type(w->ADAccEF(), "2");
    Type(w->ADMaxImpEF(), "10k");
    Click(w->PushButton1());
    ASSERT_EQ(w->HiSideREF(1).Text(), "6.65k");
    Click(w->CheckPB());
    ASSERT_EQ(w->WarningsST().Text(), "6 good keys and 0 keys with overlapping A/D ranges.");
  }

  // What a refused action must leave as it was.
  struct Shown {
    std::vector<std::string> resistors;
    std::string pictures;
    bool operator==(const Shown&) const = default;
  };
  Shown Now() const {
    Shown s;
    for (int64_t i = 0; i < 8; ++i) s.resistors.push_back(w->HiSideREF(i).Text());
    for (int64_t i = 0; i < 7; ++i) s.resistors.push_back(w->LoSideREF(i).Text());
    for (int64_t i = 0; i < 64; ++i) {
      const tk::PictureRef p = w->KeyCA(i).Backdrop();
      s.pictures += p == qqqqq() ? '.' : p == KeySwitch() ? 'K' : 'M';
    }
    return s;
  }

  // Generate Code; whether the save dialog was asked for.
  bool Generate() {
    bool asked = false;
    tk::ScopedSaveFileDialogHandler dialog([&](const std::string&, const std::string&) {
      asked = true;
      return std::optional<std::filesystem::path>();
    });
    Click(w->GenCodePB());
    return asked;
  }

  // Check, a plain click on a key and Generate Code each refuse the design
  // with `message`; the fields and marks stay, the readout shows nothing.
  void ExpectRefusedEverywhere(const std::string& message) {
    const Shown before = Now();
    Click(w->CheckPB());
    EXPECT_EQ(w->WarningsST().Text(), message) << "Check";
    EXPECT_EQ(Now(), before);

    w->WarningsST().SetText("");
    MouseClick(w->KeyCA(57), Qt::LeftButton);
    EXPECT_EQ(w->WarningsST().Text(), message) << "readout";
    for (const tk::TextField* field :
         {&w->ADOutputVoltageEF(), &w->ADCntMinEF(), &w->ADCntMaxEF(), &w->DeltaEF()}) {
      EXPECT_EQ(field->Text(), "") << "readout";
    }
    // Hex brings back no counts of the readout before.
    for (int flip = 0; flip < 2; ++flip) {
      Click(w->ADHexCB());
      EXPECT_EQ(w->ADCntMinEF().Text(), "") << "Hex";
      EXPECT_EQ(w->ADCntMaxEF().Text(), "") << "Hex";
    }

    messages.clear();
    EXPECT_FALSE(Generate()) << "a file asked for";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front(), message) << "Generate Code";
    messages.clear();
    EXPECT_EQ(Now(), before);
  }
};

TEST_F(DesignRefusalWindowTest, UnusableNumbersAreRefusedByEveryActionNamingTheField) {
  struct Case {
    const char* what;
    tk::TextField& (*field)(TanzoWI&);
    const char* text;
    std::string message;
    bool findRefuses;  // Find reads the field (resistor fields it writes)
  };
  const std::string drift(kDriftMessage);
  const Case cases[] = {
      {"a coefficient of 1e6 ppm/°C", [](TanzoWI& w) -> tk::TextField& { return w.RTempCoEF(); },
       "1e6", drift, true},
      {"a tolerance of 100 %", [](TanzoWI& w) -> tk::TextField& { return w.RPercent(); }, "100",
       drift, true},
      {"a temperature of 1e300 °C", [](TanzoWI& w) -> tk::TextField& { return w.TempMaxEF(); },
       "1e300", drift, true},
      {"33 bits", [](TanzoWI& w) -> tk::TextField& { return w.ADResEF(); }, "33",
       std::string(kResolutionMessage), true},
      {"64 bits", [](TanzoWI& w) -> tk::TextField& { return w.ADResEF(); }, "64",
       std::string(kResolutionMessage), true},
      {"Vref 1e308", [](TanzoWI& w) -> tk::TextField& { return w.EVoltageEF(); }, "1e308",
       std::string(kVrefMessage), true},
      {"a contact resistance of -1e308",
       [](TanzoWI& w) -> tk::TextField& { return w.ContactREF(); }, "-1e308",
       std::string(kContactMessage), true},
      {"a column resistor of 1e308", [](TanzoWI& w) -> tk::TextField& { return w.HiSideREF(1); },
       "1e308", ResistorValueMessage(true, 1), false},
      {"a pull-up of -1.7e308", [](TanzoWI& w) -> tk::TextField& { return w.HiSideREF(0); },
       "-1.7e308", ResistorValueMessage(true, 0), false},
      {"a row resistor of 1e31", [](TanzoWI& w) -> tk::TextField& { return w.LoSideREF(1); },
       "1e31", ResistorValueMessage(false, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenWorkingDesign();
    MouseClick(w->KeyCA(57), Qt::LeftButton);  // a readout to be emptied
    const std::string volts = w->ADOutputVoltageEF().Text();
    ASSERT_EQ(volts, "1.3180");
    tk::TextField& field = c.field(*w);
    const std::string good = field.Text();
    Type(field, c.text);
    ExpectRefusedEverywhere(c.message);

    const Shown before = Now();
    Click(w->PushButton1());
    if (c.findRefuses) {
      EXPECT_EQ(w->WarningsST().Text(), c.message) << "Find";
      EXPECT_EQ(Now(), before);
    } else {
      // Find writes every resistor field anew: the design works again.
      EXPECT_EQ(w->WarningsST().Text(), "6 good keys and 0 keys with overlapping A/D ranges.");
    }

    // The value corrected, every action works again.
    if (c.findRefuses) Type(field, good);
    Click(w->CheckPB());
    EXPECT_EQ(w->WarningsST().Text(), "6 good keys and 0 keys with overlapping A/D ranges.");
    MouseClick(w->KeyCA(57), Qt::LeftButton);
    EXPECT_EQ(w->ADOutputVoltageEF().Text(), volts);
    EXPECT_TRUE(Generate());
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(DesignRefusalWindowTest, TheLargestNumbersTakenStillGiveNumbers) {
  OpenWorkingDesign();
  MouseClick(w->KeyCA(57), Qt::LeftButton);
  const std::string low = w->ADCntMinEF().Text();
  const std::string high = w->ADCntMaxEF().Text();
  // Vref at its bound: the voltage field shows it whole, the counts are the
  // same fractions of full scale.
  Type(w->EVoltageEF(), "1000");
  Click(w->CheckPB());
  EXPECT_EQ(w->WarningsST().Text(), "6 good keys and 0 keys with overlapping A/D ranges.");
  MouseClick(w->KeyCA(57), Qt::LeftButton);
  EXPECT_EQ(w->ADOutputVoltageEF().Text(), "399.3994");
  EXPECT_EQ(w->ADCntMinEF().Text(), low);
  EXPECT_EQ(w->ADCntMaxEF().Text(), high);
  // Just above it, typing the voltage shows no number for it.
  Type(w->EVoltageEF(), "1000.1");
  EXPECT_EQ(w->ADOutputVoltageEF().Text(), "");
  Type(w->EVoltageEF(), "3.3");

  // A resistor at the bound is a resistance like any other: an unused column
  // field of 1e30 changes nothing.
  Type(w->HiSideREF(7), "1e30");
  Click(w->CheckPB());
  EXPECT_EQ(w->WarningsST().Text(), "6 good keys and 0 keys with overlapping A/D ranges.");
  MouseClick(w->KeyCA(57), Qt::LeftButton);
  EXPECT_EQ(w->ADOutputVoltageEF().Text(), "1.3180");
  EXPECT_TRUE(Generate());
  EXPECT_TRUE(messages.empty());
}

TEST_F(DesignRefusalWindowTest, AnImpedanceBeyondAnyResistorIsRefusedByFind) {
  OpenWorkingDesign();
  MouseClick(w->KeyCA(57), Qt::LeftButton);
  const Shown before = Now();
  for (const char* impedance : {"1e308", "1.1e27"}) {
    SCOPED_TRACE(impedance);
    Type(w->ADMaxImpEF(), impedance);
    Click(w->PushButton1());
    EXPECT_EQ(w->WarningsST().Text(), std::string(kFindBadImpedanceMessage));
    EXPECT_EQ(Now().resistors, before.resistors);
  }
  // The largest impedance taken: a ladder in proportion, whose voltages are
  // numbers, not an overflow's 0.0000 V.
  Type(w->ADMaxImpEF(), "1e27");
  Click(w->PushButton1());
  EXPECT_EQ(w->WarningsST().Text(), "6 good keys and 0 keys with overlapping A/D ranges.");
  MouseClick(w->KeyCA(57), Qt::LeftButton);
  const double volts = std::stod(w->ADOutputVoltageEF().Text());
  EXPECT_GT(volts, 0.5);
  EXPECT_LT(volts, 3.3);
  EXPECT_TRUE(Generate());
  EXPECT_TRUE(messages.empty());
}

TEST_F(DesignRefusalWindowTest, FindTakesTheContactResistanceBySize) {
  for (bool enhanced : {false, true}) {
    for (const char* contact : {"1k", "5"}) {
      SCOPED_TRACE(::testing::Message() << contact << (enhanced ? ", enhanced" : ""));
      std::vector<std::string> found[2];
      for (int sign = 0; sign < 2; ++sign) {
        OpenWorkingDesign();
        if (enhanced) Click(w->MaxDistRB());
        Type(w->ContactREF(), std::string(sign == 0 ? "" : "-") + contact);
        Click(w->PushButton1());
        found[sign] = Now().resistors;
      }
      EXPECT_EQ(found[0], found[1]);
    }
  }
  // The window's own 5 ohm keeps the ladder it always gave.
  OpenWorkingDesign();
  EXPECT_EQ(Now().resistors, (std::vector<std::string>{"10.0k", "6.65k", "", "", "", "", "", "",
                                                       "2.21k", "2.21k", "", "", "", "", ""}));
  // Beyond any resistor it is refused, and no field is written.
  OpenWorkingDesign();
  const Shown before = Now();
  Type(w->ContactREF(), "-1e308");
  Click(w->PushButton1());
  EXPECT_EQ(w->WarningsST().Text(), std::string(kContactMessage));
  EXPECT_EQ(Now(), before);
}

}  // namespace
}  // namespace tanzo
