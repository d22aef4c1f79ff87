// The keypad ladder solver's handlers and methods of the calculator window.
// They read the fields, call the pure solver (solver/) and write the fields:
// the window's texts are the design's only storage, and every result is
// computed from the resistor values as the fields show them.
#include "calculator_window/design_fields.h"
#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "solver/design_check.h"
#include "solver/e_series.h"
#include "solver/input_check.h"
#include "solver/key_grid.h"
#include "solver/ladder_model.h"
#include "solver/resistor_search.h"
#include "solver/value_text.h"
#include "toolkit/text_number.h"

namespace tanzo {

namespace {

constexpr tk::Color kBlack = tk::Color::Rgb(0, 0, 0);
constexpr tk::Color kStale{kStaleColour};

void SetResistorColour(TanzoWI& w, tk::Color colour) {
  for (int64_t n = 7; n >= 1; --n) {
    w.HiSideREF(n).SetTextColor(colour);
  }
  for (int64_t n = 6; n >= 0; --n) {
    w.LoSideREF(n).SetTextColor(colour);
  }
}

void WriteSummary(TanzoWI& w) {
  int64_t good = 0;
  int64_t overlapping = 0;
  w.KeyCount(good, overlapping);
  w.WarningsST().SetText(SummaryLine(good, overlapping));
}

// The busy cursor on the Find button while the tapered search runs, put back
// on every way out of the handler.
class BusyCursor {
 public:
  BusyCursor(tk::Control& control, bool on) : control_(control), on_(on) {
    if (on_) {
      control_.SetMouseCursor(tk::Cursor::Busy);
    }
  }
  ~BusyCursor() {
    if (on_) {
      try {
        control_.SetMouseCursor(tk::Cursor::Standard);
      } catch (...) {
        // A cursor that cannot be set back must not hide the first failure.
      }
    }
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  tk::Control& control_;
  bool on_;
};

// What the find works on, as the window shows it.
FindInputs ReadFindInputs(const TanzoWI& w) {
  FindInputs in;
  SeriesChoice series;
  if (SeriesOfRow(w.SeriesPU().SelectedRowIndex(), &series)) {
    in.series = series.series;
    in.digits = series.digits;
  } else {
    in.series = 0;  // no row chosen: the find reports it
  }
  in.maxRow = w.MaxRow;
  in.maxColumn = w.MaxColumn;
  in.maxImpedance = Human2Double(w.ADMaxImpEF().Text());
  in.enhanced = w.MaxDistRB().Value();
  in.keys = ReadKeyGrid(w);
  in.parameters = ReadDesignParameters(w);
  return in;
}

// The texts a find chose into the resistor fields: the column resistors from
// the last, the row resistors from the top, the pull-up last.
void WriteLadderTexts(TanzoWI& w, const FindResult& found) {
  for (int64_t n = 7; n >= 1; --n) {
    w.HiSideREF(n).SetText(found.hiSide[static_cast<size_t>(n)]);
  }
  for (int64_t n = 6; n >= 0; --n) {
    w.LoSideREF(n).SetText(found.loSide[static_cast<size_t>(n)]);
  }
  w.HiSideREF(0).SetText(found.hiSide[0]);
}

}  // namespace

void TanzoWI::PushButton1_Action(tk::PushButton& sender) {
  DecadeDelta = StandardDecadeDelta();
  SuffixTxt = StandardSuffixTxt();

  const FindInputs in = ReadFindInputs(*this);

  // The whole search runs here, without processing events: no other handler
  // can run inside it.
  FindResult found;
  {
    BusyCursor busy(sender, in.enhanced);
    found = FindResistorValues(in);
  }
  if (!found.ok) {
    // Nothing is written that could be mistaken for a design: the fields keep
    // their texts (and their stale colour) and "Generate Code" stays as it is.
    WarningsST().SetText(found.message);
    return;
  }

  WriteLadderTexts(*this, found);

  // The marks and the summary come from the texts as the fields now show them.
  CheckDiff(ExtentOf(MaxColumn), ExtentOf(MaxRow));
  SetResistorColour(*this, kBlack);
  WriteSummary(*this);
  DeltaEF().SetText("");
  NoKeysPressed = true;
  WorstST().SetText(tk::Str(WorstKeyIndex));
  GenCodePB().SetEnabled(true);
}

void TanzoWI::SeriesPU_Change(tk::PopupMenu& sender) {
  SeriesChoice series;
  if (SeriesOfRow(sender.SelectedRowIndex(), &series)) {
    RPercent().SetText(series.tolerance);
  }
  EseriesPercent = tk::Val(RPercent().Text());
}

void TanzoWI::SeriesPU_Open(tk::PopupMenu& sender) { SeriesPU_Change(sender); }

void TanzoWI::MaxDistRB_Action(tk::RadioButton& /*sender*/) { ClearResistors(); }

void TanzoWI::CheckPB_Action(tk::PushButton& /*sender*/) {
  // A design whose numbers give no meaningful band is refused: the marks and
  // the resistor fields stay as they are.
  if (auto refusal = DesignRefusal(ReadLadder(*this), ReadDesignParameters(*this))) {
    WarningsST().SetText(*refusal);
    return;
  }
  CheckDiff(ExtentOf(MaxColumn), ExtentOf(MaxRow));
  SetResistorColour(*this, kBlack);
  WriteSummary(*this);
}

void TanzoWI::ClearResistors() { SetResistorColour(*this, kStale); }

bool TanzoWI::CheckCalcRs() {
  const bool valid = InputsValid(tk::Val(NumRowEF().Text()), tk::Val(NumColEF().Text()),
                                 tk::Val(ADMaxImpEF().Text()), tk::Val(EVoltageEF().Text()));
  PushButton1().SetEnabled(valid);
  WarningsST().SetText(valid ? std::string() : std::string(kInputCheckMessage));
  return valid;
}

int64_t TanzoWI::CheckDiff(int64_t columns, int64_t rows) {
  const KeyGrid before = ReadKeyGrid(*this);
  const CheckResult result =
      tanzo::CheckDiff(before, ReadLadder(*this), ReadDesignParameters(*this), columns, rows);
  for (size_t i = 0; i < before.size(); ++i) {
    if (result.keys[i] == before[i]) {
      continue;
    }
    // Only marks change: a cleared mark shows the plain key again.
    KeyCA(static_cast<int64_t>(i))
        .SetBackdrop(result.keys[i] == KeyState::Marked ? KeySwitchHiLite() : KeySwitch());
  }
  if (result.pullDownSum) {
    PullDownSum = *result.pullDownSum;
  }
  // The check's pull-down sum is another key's than the read-out key's: the
  // readout is read afresh after it.
  ClearReadout(true);
  if (result.worstKeyIndex) {
    WorstKeyIndex = *result.worstKeyIndex;
  }
  return result.score;
}

void TanzoWI::KeyCount(int64_t& good, int64_t& overlapping) {
  tanzo::KeyCount(ReadKeyGrid(*this), good, overlapping);
}

void TanzoWI::ScanForMinDelta() {}

double TanzoWI::Evalue(double value, int64_t series, int64_t mode) {
  return tanzo::Evalue(value, series, mode);
}

std::string TanzoWI::Double2HumanValue(double value, int64_t digits) {
  return tanzo::Double2HumanValue(value, digits,
                                  ValueTextTables{DecadeDelta, SuffixTxt, Zeros, UnitsSuffix});
}

double TanzoWI::Human2Double(const std::string& text) { return tanzo::Human2Double(text); }

int64_t TanzoWI::ValueTempCof(double& high, double& low, double resistance, double toleranceUp,
                              double toleranceDown, float referenceTemperature,
                              double coefficientUp, double coefficientDown,
                              double highestTemperature, double lowestTemperature, double term1,
                              double term2) {
  const Corners corners = tanzo::ValueTempCof(resistance, toleranceUp, toleranceDown,
                                              referenceTemperature, coefficientUp, coefficientDown,
                                              highestTemperature, lowestTemperature, term1, term2);
  high = corners.hi;
  low = corners.lo;
  return 0;
}

int64_t TanzoWI::ADof(int64_t& upper, int64_t& lower, double voltage, int64_t bits, double accuracy,
                      double reference) {
  const ADBand band = tanzo::ADof(voltage, bits, accuracy, reference);
  upper = band.upper;
  lower = band.lower;
  return band.nominal;
}

}  // namespace tanzo
