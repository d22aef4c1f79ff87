// The design check and the resistor search on arbitrary small designs: any
// key grid, any resistor values and design parameters (zero, negative, huge,
// NaN), any block size. Both end, with no undefined behaviour, and what they
// give is consistent: marks only inside the block and only on keys, counts
// that add up, bands within the converter's range, and a found ladder made
// only of value texts that read back as positive resistances.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_values.h"
#include "solver/design_check.h"
#include "solver/resistor_search.h"
#include "solver/value_text.h"
#include "tests/support/window_defaults.h"

using tanzo::fuzz::Fail;
using tanzo::fuzz::PickDouble;

namespace {

// Half the time this returns the default grid. Otherwise position i takes bit i of three 64-bit
// words drawn from the input.
tanzo::KeyGrid PickGrid(FuzzedDataProvider& in) {
  tanzo::KeyGrid keys = tanzo::DefaultKeyGrid();
  if (in.ConsumeBool()) return keys;
  // One bit per position, and a few positions showing another picture.
  const uint64_t present = in.ConsumeIntegral<uint64_t>();
  const uint64_t marked = in.ConsumeIntegral<uint64_t>();
  // When the third word is not drawn it is 0, so no position shows another picture.
  const uint64_t other = in.ConsumeBool() ? in.ConsumeIntegral<uint64_t>() : 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const uint64_t bit = uint64_t{1} << i;
    // The order of the tests sets the precedence: absent, then Other, then Marked, then Key. For
    // example, with the present bit on, the other bit off and the marked bit on, the position is
    // Marked.
    keys[i] = !(present & bit) ? tanzo::KeyState::Empty
              : (other & bit)  ? tanzo::KeyState::Other
              : (marked & bit) ? tanzo::KeyState::Marked
                               : tanzo::KeyState::Key;
  }
  return keys;
}

// Starts from the window defaults and overrides three independent groups with values that may be
// NaN, infinite or negative. bits is usually in -2..70 but may be any int64.
tanzo::DesignParameters PickParameters(FuzzedDataProvider& in) {
  tanzo::DesignParameters p = tanzo::testing::WindowDefaultParameters(10);
  if (in.ConsumeBool()) {
    p.tolerance = PickDouble(in);
    p.tempCoefficient = PickDouble(in);
    p.tMax = PickDouble(in);
    p.tMin = PickDouble(in);
  }
  if (in.ConsumeBool()) p.contact = PickDouble(in);
  if (in.ConsumeBool()) {
    p.accuracy = PickDouble(in);
    p.vref = PickDouble(in);
    p.bits = tanzo::fuzz::PickCount(in, -2, 70);
  }
  return p;
}

void Check(FuzzedDataProvider& in) {
  const tanzo::KeyGrid keys = PickGrid(in);
  tanzo::LadderValues ladder;
  for (double& v : ladder.hiSide) v = in.ConsumeBool() ? PickDouble(in) : 0.0;
  for (double& v : ladder.loSide) v = in.ConsumeBool() ? PickDouble(in) : 0.0;
  const tanzo::DesignParameters p = PickParameters(in);
  // The checks below take the block as columns and rows clamped to 0..8. For example, 9 or 10^12
  // becomes 8 and -5 becomes 0.
  const int64_t columns = tanzo::fuzz::PickCount(in, 0, 9);
  const int64_t rows = tanzo::fuzz::PickCount(in, 0, 9);

  const tanzo::CheckResult r = tanzo::CheckDiff(keys, ladder, p, columns, rows);
  if (r.score < 0) Fail("a negative overlap score");
  const int64_t cols = std::clamp<int64_t>(columns, 0, 8);
  const int64_t rws = std::clamp<int64_t>(rows, 0, 8);
  int64_t present = 0;
  int64_t others = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const bool inBlock = tanzo::InKeyBlock(static_cast<int64_t>(i), rws, cols);
    // A check may never add or remove a key anywhere. Outside the block the state must stay
    // exactly the same. Inside it, a key showing another picture may only stay Other or become
    // Marked.
    if (tanzo::IsPresent(keys[i]) != tanzo::IsPresent(r.keys[i])) Fail("a key came or went");
    if (!inBlock && keys[i] != r.keys[i]) Fail("a mark changed outside the block");
    if (inBlock && keys[i] == tanzo::KeyState::Other && r.keys[i] != tanzo::KeyState::Other &&
        r.keys[i] != tanzo::KeyState::Marked) {
      Fail("another picture turned into a plain key");
    }
    present += tanzo::IsPresent(keys[i]) ? 1 : 0;
    // present counts the input and others counts the result. This is sound because the presence
    // check above has already proved that both cover the same positions.
    others += r.keys[i] == tanzo::KeyState::Other ? 1 : 0;
  }
  // Every present key is good, overlapping or shows another picture.
  if (r.good + r.overlapping + others != present) Fail("key counts that do not add up");
  // Every band must lie in 0..LargestCount(p.bits), the converter's range for the bit count drawn.
  const int64_t largest = tanzo::LargestCount(p.bits);
  for (const tanzo::KeyBand& band : r.bands) {
    if (band.low < 0 || band.low > largest || band.high < 0 || band.high > largest) {
      Fail("a key band outside the converter's range");
    }
  }
  // A score of zero must come with an empty overlap list, and a nonzero score with a non-empty
  // one.
  if ((r.score == 0) != r.overlaps.empty()) Fail("a score without an overlap, or the reverse");
  // After a check no two plain keys of the block overlap, whatever their
  // places in the ladder.
  for (const tanzo::MeetingBands& m : r.meetingBands) {
    if (r.keys[static_cast<size_t>(m.first)] != tanzo::KeyState::Marked ||
        r.keys[static_cast<size_t>(m.second)] != tanzo::KeyState::Marked) {
      Fail("an overlapping pair left unmarked");
    }
  }
  // For each pair of bands whose keys are both plain in the result, both must be known and
  // disjoint. For example, [100,120] and [118,140] meet, because 100 ≤ 140 and 118 ≤ 120.
  for (size_t a = 0; a < r.bands.size(); ++a) {
    for (size_t b = a + 1; b < r.bands.size(); ++b) {
      const tanzo::KeyBand& x = r.bands[a];
      const tanzo::KeyBand& y = r.bands[b];
      const bool plain = r.keys[static_cast<size_t>(x.index)] == tanzo::KeyState::Key &&
                         r.keys[static_cast<size_t>(y.index)] == tanzo::KeyState::Key;
      if (plain && (!x.known || !y.known || (x.low <= y.high && y.low <= x.high))) {
        Fail("two plain keys whose bands meet");
      }
    }
  }
  // OverlapScore on the same inputs must equal the check's own score.
  if (tanzo::OverlapScore(keys, ladder, p, columns, rows) != r.score) Fail("the score varies");
}

void Find(FuzzedDataProvider& in) {
  tanzo::FindInputs f;
  // The series is usually a standard count, but may be any int64. Digits follow the usual 2 or 3
  // for that series unless another int64 is drawn.
  static constexpr int64_t kSeries[] = {6, 12, 24, 48, 96, 192};
  f.series = in.ConsumeBool()
                 ? kSeries[in.ConsumeIntegralInRange<size_t>(0, std::size(kSeries) - 1)]
                 : in.ConsumeIntegral<int64_t>();
  f.digits = in.ConsumeBool() ? (f.series <= 24 ? 2 : 3) : in.ConsumeIntegral<int64_t>();
  f.maxRow = tanzo::fuzz::PickCount(in, 0, 7);
  f.maxColumn = tanzo::fuzz::PickCount(in, 0, 7);
  f.maxImpedance = in.ConsumeBool() ? 10000.0 : PickDouble(in);
  f.enhanced = in.ConsumeBool();
  f.keys = PickGrid(in);
  f.parameters = PickParameters(in);

  const tanzo::FindResult r = tanzo::FindResistorValues(f);
  // A failed find must say why. Its other fields are then not checked.
  if (!r.ok) {
    if (r.message.empty()) Fail("a failed find without a message");
    return;
  }
  // Rows and columns are the clamped maxima plus one, so each lies in 1..8.
  const int64_t rows = std::clamp<int64_t>(f.maxRow, 0, 7) + 1;
  const int64_t cols = std::clamp<int64_t>(f.maxColumn, 0, 7) + 1;
  // Each written value must read back through Human2Double as a finite, positive resistance. The
  // failure message carries the inputs needed to reproduce it.
  auto expectValue = [&](const std::string& text) {
    const double v = tanzo::Human2Double(text);
    if (!(std::isfinite(v) && v > 0)) {
      Fail(
          "the find wrote \"%s\", no resistance (series %lld, rows %lld, columns %lld, "
          "impedance %.17g, contact %.17g, search %d)",
          text.c_str(), static_cast<long long>(f.series), static_cast<long long>(rows),
          static_cast<long long>(cols), f.maxImpedance, f.parameters.contact, f.enhanced);
    }
  };
  expectValue(r.hiSide[0]);
  for (int64_t i = 1; i < 8; ++i) {
    const std::string& text = r.hiSide[static_cast<size_t>(i)];
    // With rows 3 and columns 4, hiSide[1..3] must hold values and hiSide[4..7] must be empty, and
    // loSide[0..1] must hold values and loSide[2..6] must be empty. A single key (1 by 1) leaves
    // every column text after hiSide[0] empty.
    if (i < cols && !(rows == 1 && cols == 1)) {
      expectValue(text);
    } else if (!text.empty()) {
      Fail("a column resistor written outside the keys' extent");
    }
  }
  for (int64_t j = 0; j < 7; ++j) {
    const std::string& text = r.loSide[static_cast<size_t>(j)];
    if (j < rows - 1) {
      expectValue(text);
    } else if (!text.empty()) {
      Fail("a row resistor written outside the keys' extent");
    }
  }
  if (r.allowance < 1.5 || r.allowance > 6.5) Fail("an absent-key allowance out of range");
  // The search scores either no candidates or all 15 × 21 = 315 of them, never some in between.
  if (r.candidatesScored != 0 && r.candidatesScored != 15 * 21) Fail("a partial search");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // The first input bit chooses the target, and the rest of the input feeds it.
  if (in.ConsumeBool()) {
    Check(in);
  } else {
    Find(in);
  }
  return 0;
}
