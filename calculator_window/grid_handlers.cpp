// The keypad grid and key readout: the window's Open handler, the grid that
// follows the Rows and Columns fields, single keys added and removed by a
// contextual click, the readout of a clicked position, and the reactions of
// the input fields.
//
// Key state is the picture a key canvas shows, compared by identity with the
// shared key pictures: anything but qqqqq is a present key.
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "calculator_window/design_fields.h"
#include "calculator_window/key_pictures.h"
#include "calculator_window/readout.h"
#include "calculator_window/tanzo_wi.h"
#include "solver/input_check.h"
#include "solver/key_band.h"
#include "solver/key_grid.h"
#include "solver/ladder_model.h"
#include "toolkit/boundary.h"
#include "toolkit/error.h"
#include "toolkit/text_number.h"

namespace tanzo {

namespace {

constexpr tk::Color kCountTooLarge = tk::Color::Rgb(0xFF, 0x00, 0x00);
constexpr tk::Color kCountInRange = tk::Color::Rgb(0x00, 0x00, 0x00);

bool IsPresentKey(const tk::Canvas& canvas) { return IsPresent(KeyStateOf(canvas)); }

// The body shared by the Rows and Columns handlers; `redrawDisabled` is the
// field's own flag, set by a key added outside the block the field lays out.
void ReshapeFromCounts(TanzoWI& window, tk::TextField& sender, bool& redrawDisabled) {
  if (!redrawDisabled) {
    // The highest count the grid has room for is its side.
    if (FieldCount(sender.Text()) > kGridSide) {
      sender.SetTextColor(kCountTooLarge);
    } else {
      sender.SetTextColor(kCountInRange);
      // Both counts afresh, whichever field changed.
      const int64_t rows = FieldCount(window.NumRowEF().Text());
      const int64_t columns = FieldCount(window.NumColEF().Text());
      for (int64_t i = 0; i < kKeyPositions; ++i) {
        const bool key = InKeyBlock(i, rows, columns);
        window.KeyCA(i).SetBackdrop(key ? KeySwitch() : qqqqq());
        window.KeyNameEF(i).SetVisible(key);
      }
    }
    window.RenumberDefaultKeyNames();
  }
  redrawDisabled = false;
  window.ClearResistors();
  window.CheckCalcRs();
  window.RecountKeyExtent();
}

constexpr const char* kReadoutWatcher = "ReadoutInputs";

// Empties the readout's figures whenever a value they were computed from is
// edited, so that they never stand beside figures of another design: a
// resistor changes the voltage and the band, the other design values the
// band alone (the reference voltage's handler writes the voltage anew).
void WatchReadoutInputs(TanzoWI& w) {
  // One watcher per window: opening again replaces it.
  delete w.findChild<QObject*>(kReadoutWatcher, Qt::FindDirectChildrenOnly);
  auto* watcher = new QObject(&w);
  watcher->setObjectName(kReadoutWatcher);
  const auto watch = [&w, watcher](tk::TextField& field, bool voltageToo) {
    QObject::connect(field.QtLineEdit(), &QLineEdit::textChanged, watcher, [&w, voltageToo] {
      tk::RunHandler("ClearReadout", [&w, voltageToo] { w.ClearReadout(voltageToo); });
    });
  };
  for (int64_t n = 0; n < kGridSide; ++n) watch(w.HiSideREF(n), true);
  for (int64_t n = 0; n < kGridSide - 1; ++n) watch(w.LoSideREF(n), true);
  for (tk::TextField* field : {&w.ContactREF(), &w.RPercent(), &w.RTempCoEF(), &w.TempMaxEF(),
                               &w.TempMinEF(), &w.ADResEF(), &w.ADAccEF(), &w.EVoltageEF()}) {
    watch(*field, false);
  }
}

}  // namespace

void TanzoWI::Event_Open() {
  for (int64_t i = 0; i < kKeyPositions; ++i) {
    tk::TextField& name = KeyNameEF(i);
    name.SetAllowFocusRing(true);
    name.Refresh(true);
    name.SetVisible(IsPresentKey(KeyCA(i)));
  }

  NumColEF().SetSelectionStart(0);
  NumColEF().SetSelectionLength(999);

  // Only plain keys are numbered here; a marked key is named like an empty
  // position, and every name field is written.
  int64_t n = 0;
  for (int64_t i : LadderOrder()) {
    if (KeyStateOf(KeyCA(i)) == KeyState::Key) {
      KeyNameEF(i).SetText(DefaultKeyName(n));
      ++n;
    } else {
      KeyNameEF(i).SetText(kUnnumberedKeyName);
    }
  }

  RecountKeyExtent();

  // The "#define" style for both groups of constants, as the options window
  // sets it for its first choice in each group.
  TanzoWIInstance().ConstantKeycodeKeyword = "  #define";
  TanzoWIInstance().KeycodeConstantLineDelimiter = "";
  TanzoWIInstance().ConstantAssignmentOperator = " ";
  TanzoWIInstance().ConstantKeyword = "  #define";
  TanzoWIInstance().ConstantLineDelimiter = "";
  TanzoWIInstance().ConstantAssignmentOperator = " ";

  WatchReadoutInputs(*this);
}

void TanzoWI::ClearReadout(bool voltageToo) {
  if (voltageToo) {
    ADOutputVoltageEF().SetText("");
  }
  ADCntMinEF().SetText("");
  ADCntMaxEF().SetText("");
  DeltaEF().SetText("");
  NoKeysPressed = true;
}

void TanzoWI::RecountKeyExtent() {
  MaxColumn = 0;
  MaxRow = 0;
  for (int64_t i : LadderOrder()) {
    if (IsPresentKey(KeyCA(i))) {
      MaxColumn = std::max(MaxColumn, ColumnOf(i));
      MaxRow = std::max(MaxRow, RowFromBottomOf(i));
    }
  }
}

void TanzoWI::RenumberDefaultKeyNames() {
  // Every present key takes its place in ladder order; only default names
  // are rewritten, so a name the user typed stays and still counts.
  int64_t n = 0;
  for (int64_t i : LadderOrder()) {
    if (!IsPresentKey(KeyCA(i))) {
      continue;
    }
    tk::TextField& name = KeyNameEF(i);
    if (IsDefaultKeyName(name.Text())) {
      name.SetText(DefaultKeyName(n));
    }
    ++n;
  }
}

void TanzoWI::NumRowEF_TextChange(tk::TextField& sender) {
  ReshapeFromCounts(*this, sender, DisableKeyRedrawRow);
}

void TanzoWI::NumColEF_TextChange(tk::TextField& sender) {
  ReshapeFromCounts(*this, sender, DisableKeyRedrawCol);
}

bool TanzoWI::KeyCA_MouseDown(tk::Canvas& sender, int64_t /*x*/, int64_t /*y*/) {
  const int64_t i = tk::CheckCast<TanzoWI_KeyCA>(sender).Index();

  if (tk::IsContextualClick()) {
    // Toggle the key. A key added outside the block that the Rows or Columns
    // field lays out survives that field's next edit.
    tk::Canvas& canvas = KeyCA(i);
    tk::TextField& name = KeyNameEF(i);
    if (IsPresentKey(canvas)) {
      canvas.SetBackdrop(qqqqq());
      name.SetVisible(false);
    } else {
      canvas.SetBackdrop(KeySwitch());
      name.SetVisible(true);
      // The rows and columns the block needs to hold this key.
      if (tk::Val(NumRowEF().Text()) < static_cast<double>(RowFromBottomOf(i) + 1)) {
        DisableKeyRedrawRow = true;
      }
      if (tk::Val(NumColEF().Text()) < static_cast<double>(ColumnOf(i) + 1)) {
        DisableKeyRedrawCol = true;
      }
    }
    WarningsST().SetText("");
    DeltaEF().SetText("");
    name.Refresh(true);
    canvas.Refresh(true);
    RecountKeyExtent();
    RenumberDefaultKeyNames();
    ClearResistors();
    return false;
  }

  // Readout of the position, key or not.
  if (!CheckCalcRs()) {
    DeltaEF().SetText("");
    return false;
  }

  const LadderValues ladder = ReadLadder(*this);
  const DesignParameters p = ReadDesignParameters(*this);
  // Numbers that give no meaningful band are refused as Check refuses them;
  // the readout shows nothing rather than an overflowed or collapsed band.
  if (auto refusal = DesignRefusal(ladder, p)) {
    WarningsST().SetText(*refusal);
    ClearReadout(true);
    return false;
  }
  const PositionBand position = BandAtPosition(ladder, p, i, kReadoutVoltages);
  PullDownSum = position.pullDownSum;
  ADOutputVoltageEF().SetText(VoltageText(
      NominalKeyVoltage(p.vref, ladder.hiSide[0], PullDownSum, kReadoutVoltages.undefined)));
  const int64_t high = position.band.band.high;
  const int64_t low = position.band.band.low;

  const bool hex = ADHexCB().Value();
  ADCntMinEF().SetText(CountText(low, hex));
  ADCntMaxEF().SetText(CountText(high, hex));

  const double gap =
      CountGap(static_cast<double>(low), static_cast<double>(high), LastLow, LastHigh);
  if (!NoKeysPressed) {
    DeltaEF().SetText(GapText(gap));
  }

  NoKeysPressed = false;
  LastLow = static_cast<double>(low);
  LastHigh = static_cast<double>(high);
  ADCountMax = high;
  ADCountMin = low;
  return false;
}

void TanzoWI::ADHexCB_Action(tk::CheckBox& /*sender*/) {
  // Shows the stored counts of the latest readout again, while they hold
  // (the count fields show them); nothing is recomputed.
  if (ADCntMinEF().Text().empty()) {
    return;
  }
  const bool hex = ADHexCB().Value();
  ADCntMinEF().SetText(CountText(ADCountMin, hex));
  ADCntMaxEF().SetText(CountText(ADCountMax, hex));
}

void TanzoWI::HiSideREF_Open(tk::TextField& sender) {
  tk::CheckCast<TanzoWI_HiSideREF>(sender);
  sender.SetText(" ");
}

void TanzoWI::ADResEF_TextChange(tk::TextField& /*sender*/) {
  ADCntMinEF().SetText("");
  ADCntMaxEF().SetText("");
}

void TanzoWI::ADAccEF_TextChange(tk::TextField& /*sender*/) {
  CheckCalcRs();
  ADCntMinEF().SetText("");
  ADCntMaxEF().SetText("");
}

void TanzoWI::ADMaxImpEF_TextChange(tk::TextField& /*sender*/) {
  ClearResistors();
  CheckCalcRs();
}

void TanzoWI::NumColEF_Open(tk::TextField& sender) {
  sender.SetSelectionStart(0);
  sender.SetSelectionLength(9);
}

void TanzoWI::ContactREF_Open(tk::TextField& sender) { NumColEF_Open(sender); }

void TanzoWI::EVoltageEF_TextChange(tk::TextField& sender) {
  const double typed = tk::Val(sender.Text());
  if (typed > kHighestVref || std::isnan(typed)) {
    // A voltage beyond any reference is refused by every action; no number
    // is shown for it.
    ADOutputVoltageEF().SetText("");
  } else if (typed > 0.0 && !ADOutputVoltageEF().Text().empty()) {
    // The nominal voltage of the key read out last, for the new reference
    // voltage and the pull-up as it stands now; an emptied readout stays
    // empty (the pull-down sum may be another key's since).
    const double r0 = Human2Double(HiSideREF(0).Text());
    const double vref = tk::Val(EVoltageEF().Text());
    ADOutputVoltageEF().SetText(
        VoltageText(NominalKeyVoltage(vref, r0, PullDownSum, kReadoutVoltages.undefined)));
  }
  CheckCalcRs();
}

}  // namespace tanzo
