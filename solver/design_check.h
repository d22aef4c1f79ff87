// The design check: every present key's A/D band over tolerance, temperature
// and contact resistance, the comparisons of neighbouring keys in ladder
// order and the overlap score that the search minimises, the comparison of
// every pair of bands, and the overlap marks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "solver/key_band.h"
#include "solver/key_grid.h"
#include "solver/ladder_model.h"

namespace tanzo {

// One present key of the checked block and its band of counts, as the key
// readout shows it and the generated code takes it.
struct KeyBand {
  int64_t index = 0;    // grid position
  double pullDown = 0;  // pull-down resistance
  int64_t low = 0;      // lowest count: lower edge of the band of Vmin
  int64_t high = 0;     // highest count: upper edge of the band of Vmax
  bool known = true;    // both voltages are numbers
};

// One comparison of neighbours that found an overlap.
struct OverlapPair {
  int64_t current = 0;  // the key being scanned
  int64_t partner = 0;
  int64_t upper = 0;  // U: upper count of the lower key's highest voltage
  int64_t lower = 0;  // L: lower count of the higher key's lowest voltage
};

// Two present keys whose bands meet, the one earlier in ladder order first.
struct MeetingBands {
  int64_t first = 0;
  int64_t second = 0;
};

struct CheckResult {
  // Sum of the per-key scores of the neighbour comparisons: 2 x (10000 + U -
  // L) for every comparison that overlaps (saturating). Only the neighbour
  // comparisons count, so this is the score the resistor search ranks its
  // candidates with.
  int64_t score = 0;
  // The grid after the check: inside the block every mark is cleared and both
  // keys of each overlapping pair are marked; outside it nothing changes.
  KeyGrid keys{};
  // The present keys of the block in ladder order.
  std::vector<KeyBand> bands;
  // The neighbour comparisons that found an overlap, in the order made.
  std::vector<OverlapPair> overlaps;
  // Every pair of present keys of the block whose bands meet, whatever their
  // places in the ladder, in ladder order of the first key, then the second.
  std::vector<MeetingBands> meetingBands;
  // Pull-down resistance of the last present key in ladder order; none when
  // the block holds no key.
  std::optional<double> pullDownSum;
  // The key with the highest score (the first in grid order among equals);
  // none when no neighbour comparison overlaps.
  std::optional<int64_t> worstKeyIndex;
  // KeyCount of the resulting grid.
  int64_t good = 0;
  int64_t overlapping = 0;
};

// The check over the block of the first `columns` columns and the bottom
// `rows` rows (each clamped to 0 .. 8), in two passes that both mark keys.
//
// The neighbour comparisons, which alone make the score: the present keys are
// scanned in ladder order (column by column, bottom row first) and each is
// compared with the key two rows up, the previous present key, the right
// neighbour, and (in the three lowest rows) the top of the block in the
// previous column. Of a pair, the key with the larger pull-down resistance is
// the higher one (equal: the current key is the lower one); the pair overlaps
// when the lower count of the higher key's lowest voltage is at or below the
// upper count of the lower key's highest voltage, or when either voltage is
// not a number (a zero divisor: zero pull-up and contact resistance, zero
// Vref).
//
// Every pair: typed values can put keys out of ladder order, so that two keys
// that are no neighbours overlap. Each pair of present keys whose bands (as
// the readout shows them and the generated code takes them) share a count is
// marked, and so is every pair with a key whose band is not known. After a
// check no two plain keys overlap. The neighbour comparisons take the
// resistor corners by the sizes of the tolerance and the coefficient
// (CornersOf); these bands take every parameter as a spread (AsSpreads,
// SpreadCornersOf), as the generated code does.
CheckResult CheckDiff(const KeyGrid& keys, const LadderValues& ladder, const DesignParameters& p,
                      int64_t columns, int64_t rows);

// The score alone (what the search compares); the same number CheckDiff gives.
// It runs the neighbour comparisons only.
int64_t OverlapScore(const KeyGrid& keys, const LadderValues& ladder, const DesignParameters& p,
                     int64_t columns, int64_t rows);

// Keys of the whole grid showing a plain key (good) and a mark (overlapping).
void KeyCount(const KeyGrid& keys, int64_t& good, int64_t& overlapping);

}  // namespace tanzo
