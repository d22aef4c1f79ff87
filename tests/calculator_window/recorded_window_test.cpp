// The check, the key readout and the generated text through the real window,
// against the results recorded in tests/calculator_window/golden: for typed
// designs and hostile field texts, Check's marks and summary, the readout of
// every position and the C text (or its refusal) stay exactly as they are when
// the code behind them is rearranged.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "codegen/c_text.h"
#include "tests/support/recorded_designs.h"
#include "tests/support/window_driver.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

using test_support::Click;
using test_support::MouseClick;
using testing::Digest;
using testing::Exact;

// Fixture whose Line turns one design into one recorded text line; each call closes every window
// and drives a fresh TanzoWIInstance, so one design's state never reaches the next.
class RecordedWindowTest : public test_support::WindowTest<TanzoWI, TanzoWIInstance> {
 protected:
  // Field texts of a design: its resistor texts as typed, its numbers exact.
  struct FieldTexts {
    std::string name;
    testing::RecordedDesign design;
    std::string contact, tolerance, coefficient, tMax, tMin, accuracy, vref, bits;
  };

  // The number fields get Exact texts and the resolution gets its integer text; the resistor texts
  // travel unchanged inside the copied design.
  static FieldTexts TextsOf(const testing::RecordedDesign& d) {
    const DesignParameters& p = d.parameters;
    return {d.name,
            d,
            Exact(p.contact),
            Exact(p.tolerance),
            Exact(p.tempCoefficient),
            Exact(p.tMax),
            Exact(p.tMin),
            Exact(p.accuracy),
            Exact(p.vref),
            std::to_string(p.bits)};
  }

  // Each of the 64 keys gets a backdrop from its recorded state: Empty shows qqqqq, Marked shows
  // the highlighted switch, and any other state shows the plain switch.
  void Enter(const FieldTexts& f) {
    for (size_t i = 0; i < 64; ++i) {
      const KeyState s = f.design.keys[i];
      w->KeyCA(static_cast<int64_t>(i))
          .SetBackdrop(s == KeyState::Empty    ? qqqqq()
                       : s == KeyState::Marked ? KeySwitchHiLite()
                                               : KeySwitch());
    }
    // The key extent and default names are recomputed only once all 64 backdrops are in place.
    w->RecountKeyExtent();
    w->RenumberDefaultKeyNames();
    for (int64_t i = 0; i < 8; ++i)
      w->HiSideREF(i).SetText(f.design.hiTexts[static_cast<size_t>(i)]);
    // The design carries 8 column texts but only 7 row texts.
    for (int64_t i = 0; i < 7; ++i)
      w->LoSideREF(i).SetText(f.design.loTexts[static_cast<size_t>(i)]);
    w->ContactREF().SetText(f.contact);
    w->RPercent().SetText(f.tolerance);
    w->RTempCoEF().SetText(f.coefficient);
    w->TempMaxEF().SetText(f.tMax);
    w->TempMinEF().SetText(f.tMin);
    w->ADAccEF().SetText(f.accuracy);
    w->EVoltageEF().SetText(f.vref);
    w->ADResEF().SetText(f.bits);
    // The impedance field is always "10k", whatever the design holds.
    w->ADMaxImpEF().SetText("10k");
  }

  // One character per key in index order: '.' empty, 'K' switch, 'M' highlighted, 'O' any other
  // picture, so the result is always 64 characters.
  std::string Pictures() const {
    std::string text;
    for (int64_t i = 0; i < 64; ++i) {
      const tk::PictureRef p = w->KeyCA(i).Backdrop();
      text += p == qqqqq() ? '.' : p == KeySwitch() ? 'K' : p == KeySwitchHiLite() ? 'M' : 'O';
    }
    return text;
  }

  // The line holds Check's pictures and summary, then a digest of every key's readout, then the
  // generated code's digest or the refusal message's digest.
  std::string Line(const FieldTexts& f) {
    tk::CloseAllWindowsNow();
    w = &TanzoWIInstance();
    Enter(f);
    Click(w->CheckPB());
    std::string line = f.name + " check: " + Pictures() + " " + w->WarningsST().Text() +
                       " sum=" + Exact(w->PullDownSum) +
                       " worst=" + std::to_string(w->WorstKeyIndex);
    Digest readout;
    // Left-clicking each key in index order fills the four readout fields; their texts and
    // PullDownSum after each click all go into one digest.
    for (int64_t i = 0; i < 64; ++i) {
      MouseClick(w->KeyCA(i), Qt::LeftButton);
      for (const tk::TextField* field :
           {&w->ADOutputVoltageEF(), &w->ADCntMinEF(), &w->ADCntMaxEF(), &w->DeltaEF()}) {
        readout.Add(field->Text());
      }
      readout.Add(w->PullDownSum);
      // Key 57 is also written out in plain text, so a change to the digest shows at least one
      // readout in the clear.
      if (i == 57) {
        line += " readout57: " + w->ADOutputVoltageEF().Text() + " " + w->ADCntMinEF().Text() +
                ".." + w->ADCntMaxEF().Text() + " " + w->DeltaEF().Text();
      }
    }
    line += " readout=" + readout.Hex();
    Digest code;
    try {
      code.Add(w->GenCCode());
      line += " code=" + code.Hex();
    } catch (const CodeGenerationError& refused) {
      code.Add(std::string(refused.what()));
      line += " refused=" + code.Hex();
    }
    // These values reflect the window after the last key click and the code attempt.
    line += " volts=" + w->ADOutputVoltageEF().Text() + " sum=" + Exact(w->PullDownSum);
    return line;
  }
};

TEST_F(RecordedWindowTest, CheckReadoutAndCodeAreTheRecordedOnes) {
  std::vector<FieldTexts> designs;
  for (const testing::RecordedDesign& d : testing::TypedDesigns(24)) designs.push_back(TextsOf(d));
  // Hostile field texts on a few of them.
  const std::vector<testing::RecordedDesign> base = testing::TypedDesigns(6, 5);
  struct Spoil {
    const char* name;
    void (*apply)(FieldTexts&);
  };
  const Spoil spoils[] = {
      {"empty-pull-up", [](FieldTexts& f) { f.design.hiTexts[0] = ""; }},
      {"empty-pull-up-zero-contact",
       [](FieldTexts& f) {
         f.design.hiTexts[0] = "";
         f.contact = "0";
       }},
      {"zero-column", [](FieldTexts& f) { f.design.hiTexts[1] = "0"; }},
      {"negative-row", [](FieldTexts& f) { f.design.loTexts[0] = "-1k"; }},
      {"huge-column", [](FieldTexts& f) { f.design.hiTexts[1] = "1e300"; }},
      {"words", [](FieldTexts& f) { f.design.loTexts[1] = "ten k"; }},
      {"negative-tolerance", [](FieldTexts& f) { f.tolerance = "-5"; }},
      {"63-bits", [](FieldTexts& f) { f.bits = "63"; }},
      {"no-bits", [](FieldTexts& f) { f.bits = ""; }},
      {"negative-accuracy", [](FieldTexts& f) { f.accuracy = "-3"; }},
      {"huge-vref", [](FieldTexts& f) { f.vref = "1e308"; }},
  };
  // Spoil s uses base s % 6, so the 11 spoils reuse bases 0 to 5 and then 0 to 4.
  for (size_t s = 0; s < std::size(spoils); ++s) {
    FieldTexts f = TextsOf(base[s % base.size()]);
    // The spoil name is prefixed to keep each line's name distinct from the untouched design's.
    f.name = std::string(spoils[s].name) + "-" + f.name;
    spoils[s].apply(f);
    designs.push_back(f);
  }
  std::vector<std::string> lines;
  // 24 typed and 11 spoiled designs give 35 lines, compared in order with the recorded file.
  for (const FieldTexts& f : designs) lines.push_back(Line(f));
  testing::ExpectRecordedLines(std::string(TANZO_WINDOW_GOLDEN_DIR) + "/check_readout_code.txt",
                               lines);
}

}  // namespace
}  // namespace tanzo
