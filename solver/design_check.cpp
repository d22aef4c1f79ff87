#include "solver/design_check.h"

#include <algorithm>
#include <cmath>

#include "solver/saturating.h"

namespace tanzo {

namespace {

// The score a key earns for each overlapping comparison it takes part in.
constexpr int64_t kOverlapCost = 10000;

// The working data of one check: the block, its present keys in ladder order
// and each one's pull-down resistance and corners (each sum cornered as one
// resistance), indexed by grid position.
struct Block {
  int64_t columns = 0;
  int64_t rows = 0;
  LadderPositions positions;  // every position of the block, in ladder order
  LadderPositions keys;       // the present keys among them
  Corners pullUp;
  std::array<double, kKeyPositions> pullDown{};
  std::array<Corners, kKeyPositions> corners{};
};

Block ReadBlock(const KeyGrid& keys, const LadderValues& ladder, const DesignParameters& p,
                int64_t columns, int64_t rows) {
  Block block;
  block.columns = std::clamp<int64_t>(columns, 0, kGridSide);
  block.rows = std::clamp<int64_t>(rows, 0, kGridSide);
  block.positions = LadderOrderOfBlock(block.columns, block.rows);
  block.pullUp = CornersOf(ladder.hiSide[0], p);
  for (int64_t k : block.positions) {
    const size_t ks = static_cast<size_t>(k);
    if (!IsPresent(keys[ks])) {
      continue;
    }
    block.keys.push_back(k);
    block.pullDown[ks] = PullDownSum(ladder, ColumnOf(k), RowFromBottomOf(k));
    block.corners[ks] = CornersOf(block.pullDown[ks], p);
  }
  return block;
}

// Old marks of the block are cleared; the comparisons set them anew.
void ClearMarks(const Block& block, KeyGrid& keys) {
  for (int64_t k : block.positions) {
    KeyState& state = keys[static_cast<size_t>(k)];
    if (state == KeyState::Marked) {
      state = KeyState::Key;
    }
  }
}

// What the neighbour comparisons find: each key's score, and the comparisons
// that overlapped, in the order made.
struct NeighbourFindings {
  std::array<int64_t, kKeyPositions> scores{};
  std::vector<OverlapPair> overlaps;
};

// Compares the current key k with its partner n. `previousKey` marks the
// comparison with the previous key, whose voltages divide before they
// multiply when the current key is the higher one (the last bit of a voltage
// can decide a touching pair).
void CompareKeys(const Block& block, const DesignParameters& p, int64_t k, int64_t n,
                 bool previousKey, NeighbourFindings& found) {
  const size_t ks = static_cast<size_t>(k);
  const size_t ns = static_cast<size_t>(n);
  const bool currentHigher = block.pullDown[ks] > block.pullDown[ns];
  const Corners& lowerKey = currentHigher ? block.corners[ns] : block.corners[ks];
  const Corners& higherKey = currentHigher ? block.corners[ks] : block.corners[ns];
  const VoltageRule rule = previousKey && currentHigher ? kLimitVoltages : kCheckVoltages;
  const double vHigh = HighestKeyVoltage(lowerKey, block.pullUp, p.contact, p.vref, rule);
  const double vLow = LowestKeyVoltage(higherKey, block.pullUp, p.vref, rule);
  const int64_t upper = ADof(vHigh, p.bits, p.accuracy, p.vref).upper;
  const int64_t lower = ADof(vLow, p.bits, p.accuracy, p.vref).lower;
  // A voltage that is not a number (a zero divisor) cannot be told from
  // its neighbour's.
  const bool unknown = std::isnan(vHigh) || std::isnan(vLow);
  if (!unknown && lower > upper) {
    return;
  }
  const int64_t depth = unknown ? 0 : upper - lower;
  const int64_t cost = SaturatingAdd(kOverlapCost, depth);
  found.scores[ns] = SaturatingAdd(found.scores[ns], cost);
  found.scores[ks] = SaturatingAdd(found.scores[ks], cost);
  found.overlaps.push_back(OverlapPair{k, n, upper, lower});
}

// The comparisons of each present key, scanned in ladder order, with the key
// two rows up, the previous present key (across columns), the right neighbour
// and, from the three lowest rows, the top of the block in the previous
// column. Comparisons are not de-duplicated: each one that overlaps scores.
NeighbourFindings CompareNeighbours(const KeyGrid& keys, const Block& block,
                                    const DesignParameters& p) {
  NeighbourFindings found;
  auto present = [&](int64_t index) { return IsPresent(keys[static_cast<size_t>(index)]); };
  bool havePrevious = false;
  int64_t previous = 0;
  for (int64_t k : block.keys) {
    const int64_t c = ColumnOf(k);
    const int64_t r = RowFromBottomOf(k);
    // Two rows up in the same column.
    if (r <= block.rows - 3 && present(KeyIndex(r + 2, c))) {
      CompareKeys(block, p, k, KeyIndex(r + 2, c), false, found);
    }
    // The previous present key in ladder order, across columns.
    if (havePrevious) {
      CompareKeys(block, p, k, previous, true, found);
    }
    havePrevious = true;
    previous = k;
    // The right neighbour.
    if (c <= block.columns - 2 && present(KeyIndex(r, c + 1))) {
      CompareKeys(block, p, k, KeyIndex(r, c + 1), false, found);
    }
    // The top of the block in the previous column, from the three lowest rows.
    if (c >= 1 && r < 3) {
      const int64_t top = KeyIndex(block.rows - 1, c - 1);
      if (present(top)) {
        CompareKeys(block, p, k, top, false, found);
      }
    }
  }
  return found;
}

// Each present key's band as the generated code takes it, in ladder order,
// and every pair of them that meets. O(n^2) over at most 64 keys: 2016
// comparisons of two integers.
void CompareEveryPair(const Block& block, const LadderValues& ladder, const DesignParameters& p,
                      CheckResult& result) {
  for (int64_t k : block.keys) {
    const PositionBand b = BandAtPosition(ladder, p, k, kLimitVoltages);
    result.bands.push_back(
        KeyBand{k, b.pullDownSum, b.band.band.low, b.band.band.high, b.band.known});
  }
  const std::vector<KeyBand>& bands = result.bands;
  for (size_t a = 0; a < bands.size(); ++a) {
    for (size_t b = a + 1; b < bands.size(); ++b) {
      const bool meet = !bands[a].known || !bands[b].known ||
                        BandsMeet({bands[a].low, bands[a].high}, {bands[b].low, bands[b].high});
      if (meet) {
        result.meetingBands.push_back(MeetingBands{bands[a].index, bands[b].index});
      }
    }
  }
}

int64_t TotalScore(const std::array<int64_t, kKeyPositions>& scores) {
  int64_t total = 0;
  for (int64_t s : scores) {
    total = SaturatingAdd(total, s);
  }
  return total;
}

// The key with the highest score, the first in grid order among equals; none
// when every score is 0.
std::optional<int64_t> WorstKey(const std::array<int64_t, kKeyPositions>& scores) {
  std::optional<int64_t> worst;
  int64_t worstScore = 0;
  for (size_t i = 0; i < scores.size(); ++i) {
    if (scores[i] > worstScore) {
      worstScore = scores[i];
      worst = static_cast<int64_t>(i);
    }
  }
  return worst;
}

void MarkPair(KeyGrid& keys, int64_t a, int64_t b) {
  keys[static_cast<size_t>(a)] = KeyState::Marked;
  keys[static_cast<size_t>(b)] = KeyState::Marked;
}

}  // namespace

CheckResult CheckDiff(const KeyGrid& keys, const LadderValues& ladder, const DesignParameters& p,
                      int64_t columns, int64_t rows) {
  const Block block = ReadBlock(keys, ladder, p, columns, rows);
  CheckResult result;
  result.keys = keys;
  ClearMarks(block, result.keys);
  if (block.keys.size() > 0) {
    result.pullDownSum = block.pullDown[static_cast<size_t>(block.keys.back())];
  }

  NeighbourFindings found = CompareNeighbours(keys, block, p);
  result.score = TotalScore(found.scores);
  result.worstKeyIndex = WorstKey(found.scores);
  result.overlaps = std::move(found.overlaps);

  CompareEveryPair(block, ladder, p, result);

  for (const OverlapPair& o : result.overlaps) MarkPair(result.keys, o.current, o.partner);
  for (const MeetingBands& m : result.meetingBands) MarkPair(result.keys, m.first, m.second);
  KeyCount(result.keys, result.good, result.overlapping);
  return result;
}

int64_t OverlapScore(const KeyGrid& keys, const LadderValues& ladder, const DesignParameters& p,
                     int64_t columns, int64_t rows) {
  const Block block = ReadBlock(keys, ladder, p, columns, rows);
  return TotalScore(CompareNeighbours(keys, block, p).scores);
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
