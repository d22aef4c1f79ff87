#include "solver/design_check.h"

#include <algorithm>
#include <cmath>

#include "solver/saturating.h"

namespace tanzo {

namespace {

// The score a key earns for each overlapping comparison it takes part in.
constexpr int64_t kOverlapCost = 10000;

}  // namespace

KeyGrid DefaultKeyGrid() {
  KeyGrid keys{};
  keys.fill(KeyState::Empty);
  for (int64_t index : kDefaultKeys) {
    keys[static_cast<size_t>(index)] = KeyState::Key;
  }
  return keys;
}

CheckResult CheckDiff(const KeyGrid& keys, const LadderValues& ladder, const DesignParameters& p,
                      int64_t columns, int64_t rows) {
  const int64_t cols = std::clamp<int64_t>(columns, 0, 8);
  rows = std::clamp<int64_t>(rows, 0, 8);
  CheckResult result;
  result.keys = keys;

  const Corners pullUp = CornersOf(ladder.hiSide[0], p);

  // Old marks of the block are cleared; the comparisons set them anew.
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < cols; ++c) {
      KeyState& state = result.keys[static_cast<size_t>(KeyIndex(r, c))];
      if (state == KeyState::Marked) {
        state = KeyState::Key;
      }
    }
  }

  // Pull-down resistances and their corners, each sum cornered as one
  // resistance.
  std::array<double, 64> pullDown{};
  std::array<Corners, 64> corners{};
  auto present = [&](int64_t index) { return IsPresent(keys[static_cast<size_t>(index)]); };
  for (int64_t c = 0; c < cols; ++c) {
    for (int64_t r = 0; r < rows; ++r) {
      const int64_t k = KeyIndex(r, c);
      if (!present(k)) {
        continue;
      }
      pullDown[static_cast<size_t>(k)] = PullDownSum(ladder, c, r);
      corners[static_cast<size_t>(k)] = CornersOf(pullDown[static_cast<size_t>(k)], p);
      result.pullDownSum = pullDown[static_cast<size_t>(k)];
    }
  }

  std::array<int64_t, 64> scores{};
  // Compares the current key with a partner. `previousKey` marks the
  // comparison with the previous key, whose voltages divide before they
  // multiply when the current key is the higher one (the last bit of a
  // voltage can decide a touching pair).
  auto compare = [&](int64_t k, int64_t n, bool previousKey) {
    const size_t ks = static_cast<size_t>(k);
    const size_t ns = static_cast<size_t>(n);
    const bool currentHigher = pullDown[ks] > pullDown[ns];
    const Corners& lowerKey = currentHigher ? corners[ns] : corners[ks];
    const Corners& higherKey = currentHigher ? corners[ks] : corners[ns];
    const double highTop = lowerKey.hi + p.contact;
    const double highSum = highTop + pullUp.lo;
    const double lowSum = higherKey.lo + pullUp.hi;
    double vHigh = 0;
    double vLow = 0;
    if (previousKey && currentHigher) {
      vHigh = p.vref * IeeeDivide(highTop, highSum);
      vLow = p.vref * IeeeDivide(higherKey.lo, lowSum);
    } else {
      vHigh = IeeeDivide(p.vref * highTop, highSum);
      vLow = IeeeDivide(p.vref * higherKey.lo, lowSum);
    }
    const int64_t upper = ADof(vHigh, p.bits, p.accuracy, p.vref).upper;
    const int64_t lower = ADof(vLow, p.bits, p.accuracy, p.vref).lower;
    // A voltage that is not a number (a zero divisor) cannot be told from
    // its neighbour's.
    const bool unknown = std::isnan(vHigh) || std::isnan(vLow);
    if (!unknown && lower > upper) {
      return;
    }
    result.keys[ks] = KeyState::Marked;
    result.keys[ns] = KeyState::Marked;
    const int64_t depth = unknown ? 0 : upper - lower;
    const int64_t cost = SaturatingAdd(kOverlapCost, depth);
    scores[ns] = SaturatingAdd(scores[ns], cost);
    scores[ks] = SaturatingAdd(scores[ks], cost);
    result.overlaps.push_back(OverlapPair{k, n, upper, lower});
  };

  bool havePrevious = false;
  int64_t previous = 0;
  for (int64_t c = 0; c < cols; ++c) {
    for (int64_t r = 0; r < rows; ++r) {
      const int64_t k = KeyIndex(r, c);
      if (!present(k)) {
        continue;
      }
      // Two rows up in the same column.
      if (r <= rows - 3 && present(k - 16)) {
        compare(k, k - 16, false);
      }
      // The previous present key in ladder order, across columns.
      if (havePrevious) {
        compare(k, previous, true);
      }
      havePrevious = true;
      previous = k;
      // The right neighbour.
      if (c <= cols - 2 && present(k + 1)) {
        compare(k, k + 1, false);
      }
      // The top of the block in the previous column, from the three lowest
      // rows.
      if (c >= 1 && r < 3) {
        const int64_t top = KeyIndex(rows - 1, c - 1);
        if (present(top)) {
          compare(k, top, false);
        }
      }
    }
  }

  int64_t worstScore = 0;
  for (size_t i = 0; i < scores.size(); ++i) {
    result.score = SaturatingAdd(result.score, scores[i]);
    if (scores[i] > worstScore) {
      worstScore = scores[i];
      result.worstKeyIndex = static_cast<int64_t>(i);
    }
  }

  for (int64_t c = 0; c < cols; ++c) {
    for (int64_t r = 0; r < rows; ++r) {
      const int64_t k = KeyIndex(r, c);
      if (!present(k)) {
        continue;
      }
      const size_t ks = static_cast<size_t>(k);
      const Corners& kc = corners[ks];
      const double vMax = IeeeDivide(p.vref * (kc.hi + p.contact), kc.hi + p.contact + pullUp.lo);
      const double vMin = IeeeDivide(p.vref * kc.lo, kc.lo + pullUp.hi);
      result.bands.push_back(KeyBand{k, pullDown[ks], ADof(vMin, p.bits, p.accuracy, p.vref).lower,
                                     ADof(vMax, p.bits, p.accuracy, p.vref).upper});
    }
  }

  KeyCount(result.keys, result.good, result.overlapping);
  return result;
}

int64_t OverlapScore(const KeyGrid& keys, const LadderValues& ladder, const DesignParameters& p,
                     int64_t columns, int64_t rows) {
  return CheckDiff(keys, ladder, p, columns, rows).score;
}

void KeyCount(const KeyGrid& keys, int64_t& good, int64_t& overlapping) {
  good = 0;
  overlapping = 0;
  for (KeyState state : keys) {
    good += state == KeyState::Key ? 1 : 0;
    overlapping += state == KeyState::Marked ? 1 : 0;
  }
}

}  // namespace tanzo
