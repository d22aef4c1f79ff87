#include "solver/design_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "solver/input_check.h"
#include "solver/value_text.h"
#include "tests/support/recorded_designs.h"
#include "tests/support/window_defaults.h"

namespace tanzo {
namespace {

// The window's defaults with 10 bits and accuracy 2.
DesignParameters DefaultParameters() { return testing::WindowDefaultParameters(10); }

// The design the find writes for the default keypad in E96.
LadderValues FoundDefaultLadder() {
  LadderValues ladder;
  ladder.hiSide[0] = Human2Double("10.0k");
  ladder.hiSide[1] = Human2Double("6.65k");
  ladder.loSide[0] = Human2Double("2.21k");
  ladder.loSide[1] = Human2Double("2.21k");
  return ladder;
}

KeyGrid EmptyGrid() {
  KeyGrid keys{};
  keys.fill(KeyState::Empty);
  return keys;
}

// A full block of `columns` x `rows` keys.
KeyGrid BlockGrid(int64_t columns, int64_t rows) {
  KeyGrid keys = EmptyGrid();
  for (int64_t c = 0; c < columns; ++c) {
    for (int64_t r = 0; r < rows; ++r) {
      keys[static_cast<size_t>(KeyIndex(r, c))] = KeyState::Key;
    }
  }
  return keys;
}

TEST(CheckDiff, FoundDefaultDesignHasNoOverlap) {
  const CheckResult r =
      CheckDiff(DefaultKeyGrid(), FoundDefaultLadder(), DefaultParameters(), 2, 3);
  EXPECT_EQ(r.score, 0);
  EXPECT_EQ(r.good, 6);
  EXPECT_EQ(r.overlapping, 0);
  EXPECT_TRUE(r.overlaps.empty());
  EXPECT_FALSE(r.worstKeyIndex.has_value());
  EXPECT_EQ(SummaryLine(r.good, r.overlapping),
            "6 good keys and 0 keys with overlapping A/D ranges.");
  // Bands in ladder order, rising and apart.
  ASSERT_EQ(r.bands.size(), 6u);
  const int64_t order[] = {56, 48, 40, 57, 49, 41};
  for (size_t i = 0; i < r.bands.size(); ++i) {
    EXPECT_EQ(r.bands[i].index, order[i]);
    if (i > 0) {
      EXPECT_GT(r.bands[i].low, r.bands[i - 1].high);
    }
  }
  EXPECT_EQ(r.bands[0].low, 0);
  // PullDownSum of the last key in ladder order: 6.65k + 2 x 2.21k.
  ASSERT_TRUE(r.pullDownSum.has_value());
  EXPECT_DOUBLE_EQ(*r.pullDownSum, 6650 + 2 * 2210);
}

TEST(CheckDiff, CoarseAccuracyMarksTheOverlappingKeys) {
  DesignParameters p = DefaultParameters();
  p.accuracy = 30;
  const CheckResult r = CheckDiff(DefaultKeyGrid(), FoundDefaultLadder(), p, 2, 3);
  // Rows 0 and 1 of column 1 touch (445 and 445); rows 1 and 2 overlap by 15.
  EXPECT_EQ(r.score, 2 * 10000 + 2 * 10015);
  ASSERT_EQ(r.overlaps.size(), 2u);
  EXPECT_EQ(r.overlaps[0].current, 49);
  EXPECT_EQ(r.overlaps[0].partner, 57);
  EXPECT_EQ(r.overlaps[0].upper, 445);
  EXPECT_EQ(r.overlaps[0].lower, 445);
  EXPECT_EQ(r.overlaps[1].current, 41);
  EXPECT_EQ(r.overlaps[1].upper - r.overlaps[1].lower, 15);
  for (int64_t i : {41, 49, 57}) {
    EXPECT_EQ(r.keys[static_cast<size_t>(i)], KeyState::Marked) << i;
  }
  for (int64_t i : {40, 48, 56}) {
    EXPECT_EQ(r.keys[static_cast<size_t>(i)], KeyState::Key) << i;
  }
  EXPECT_EQ(r.good, 3);
  EXPECT_EQ(r.overlapping, 3);
  EXPECT_EQ(r.worstKeyIndex, 49);  // in both pairs

  // Checking again from the marked grid gives the same marks and score.
  const CheckResult again = CheckDiff(r.keys, FoundDefaultLadder(), p, 2, 3);
  EXPECT_EQ(again.score, r.score);
  EXPECT_EQ(again.keys, r.keys);
}

TEST(CheckDiff, FreshWindowWithoutResistorsReportsNoGoodKeys) {
  // Nothing typed yet: empty resistor fields (pull-up 0, the others open),
  // empty resolution and accuracy (0 bits, 0 counts).
  DesignParameters p = DefaultParameters();
  p.bits = 0;
  p.accuracy = 0;
  const CheckResult fresh = CheckDiff(DefaultKeyGrid(), LadderValues{}, p, 2, 3);
  EXPECT_EQ(fresh.good, 0);
  EXPECT_EQ(fresh.overlapping, 6);
  EXPECT_GT(fresh.score, 0);

  // With a resolution but still no resistors every key reads at full scale;
  // with accuracy 0 their bands used to lie above the largest count and
  // never met.
  p.bits = 10;
  const CheckResult fullScale = CheckDiff(DefaultKeyGrid(), LadderValues{}, p, 2, 3);
  EXPECT_EQ(fullScale.good, 0);
  EXPECT_EQ(fullScale.overlapping, 6);
}

TEST(CheckDiff, VoltagesThatAreNotNumbersCountAsOverlapping) {
  // Pull-up and contact resistance 0: the bottom-left key's highest voltage
  // is 0 / 0.
  DesignParameters p = DefaultParameters();
  p.contact = 0;
  LadderValues ladder;
  ladder.hiSide[1] = 4700;
  KeyGrid keys = EmptyGrid();
  keys[56] = keys[57] = KeyState::Key;
  const CheckResult r = CheckDiff(keys, ladder, p, 2, 1);
  EXPECT_EQ(r.overlapping, 2);
  EXPECT_GT(r.score, 0);

  // A reference voltage of 0 makes every voltage 0 / x or 0 / 0.
  p = DefaultParameters();
  p.vref = 0;
  const CheckResult zeroRef = CheckDiff(DefaultKeyGrid(), FoundDefaultLadder(), p, 2, 3);
  EXPECT_EQ(zeroRef.good, 0);
}

TEST(CheckDiff, ExtremeResolutionsAndInputsStayDefined) {
  for (int64_t bits : {int64_t{62}, int64_t{63}, int64_t{64}, int64_t{1000}, int64_t{-1},
                       std::numeric_limits<int64_t>::max()}) {
    DesignParameters p = DefaultParameters();
    p.bits = bits;
    const CheckResult r = CheckDiff(BlockGrid(8, 8), FoundDefaultLadder(), p, 8, 8);
    EXPECT_GE(r.score, 0) << bits;
    EXPECT_EQ(r.good + r.overlapping, 64) << bits;
  }
  DesignParameters p = DefaultParameters();
  p.accuracy = std::numeric_limits<double>::infinity();
  p.tMax = std::nan("");
  p.contact = -std::numeric_limits<double>::infinity();
  const CheckResult r = CheckDiff(BlockGrid(8, 8), FoundDefaultLadder(), p, 8, 8);
  EXPECT_EQ(r.good + r.overlapping, 64);
}

TEST(CheckDiff, EmptyBlockAndSingleKey) {
  const CheckResult none = CheckDiff(EmptyGrid(), LadderValues{}, DefaultParameters(), 1, 1);
  EXPECT_EQ(none.score, 0);
  EXPECT_EQ(none.good, 0);
  EXPECT_EQ(none.overlapping, 0);
  EXPECT_FALSE(none.pullDownSum.has_value());

  KeyGrid single = EmptyGrid();
  single[56] = KeyState::Marked;  // an old mark
  const CheckResult one = CheckDiff(single, LadderValues{}, DefaultParameters(), 1, 1);
  EXPECT_EQ(one.score, 0);
  EXPECT_EQ(one.keys[56], KeyState::Key);
  EXPECT_EQ(one.good, 1);
  EXPECT_EQ(one.pullDownSum, 0.0);
}

TEST(CheckDiff, MarksOutsideTheBlockStayAndAreCounted) {
  KeyGrid keys = DefaultKeyGrid();
  keys[0] = KeyState::Marked;  // top-left, outside a 2 x 3 block
  keys[63] = KeyState::Other;  // another picture: present, counted as neither
  const CheckResult r = CheckDiff(keys, FoundDefaultLadder(), DefaultParameters(), 2, 3);
  EXPECT_EQ(r.keys[0], KeyState::Marked);
  EXPECT_EQ(r.good, 6);
  EXPECT_EQ(r.overlapping, 1);
  int64_t good = 0;
  int64_t overlapping = 0;
  KeyCount(r.keys, good, overlapping);
  EXPECT_EQ(good, 6);
  EXPECT_EQ(overlapping, 1);
}

TEST(CheckDiff, WhichNeighboursEachKeyIsComparedWith) {
  // With an accuracy wider than the range every comparison overlaps, so the
  // overlap list is the list of comparisons.
  DesignParameters p = DefaultParameters();
  p.accuracy = 1e6;
  struct Case {
    int64_t columns, rows;
    size_t comparisons;
  };
  const Case cases[] = {
      {2, 1, 3},  // one row: each pair three times (right, previous, previous column)
      {1, 3, 3},  // two rows up once, previous twice
      {2, 5,
       23},  // two rows up only from the rows that have one; previous column only from rows 0 .. 2
      {8, 8, 188},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.columns << " x " << c.rows);
    const CheckResult r =
        CheckDiff(BlockGrid(c.columns, c.rows), LadderValues{}, p, c.columns, c.rows);
    EXPECT_EQ(r.overlaps.size(), c.comparisons);
  }
  // The previous-column comparisons start only from the three lowest rows.
  const CheckResult tall = CheckDiff(BlockGrid(2, 5), LadderValues{}, p, 2, 5);
  const int64_t topOfColumn0 = KeyIndex(4, 0);
  std::set<int64_t> fromRows;
  for (const OverlapPair& o : tall.overlaps) {
    if (o.partner == topOfColumn0 && o.current % 8 == 1) {
      fromRows.insert(7 - o.current / 8);
    }
  }
  // Row 3 and 4 of column 1 meet the top of column 0 only as previous key (row 0).
  EXPECT_EQ(fromRows, (std::set<int64_t>{0, 1, 2}));
}

TEST(CheckDiff, OneRowPairCountsThreeTimes) {
  // Two keys in one row, 0 and 10 ohm against a 10k pull-up: both near 0 V.
  DesignParameters p = DefaultParameters();
  KeyGrid keys = EmptyGrid();
  keys[56] = keys[57] = KeyState::Key;
  LadderValues ladder;
  ladder.hiSide[0] = 10000;
  ladder.hiSide[1] = 10;  // 10 ohm against 10k: both keys near 0 V
  const CheckResult r = CheckDiff(keys, ladder, p, 2, 1);
  ASSERT_EQ(r.overlaps.size(), 3u);
  const int64_t depth = r.overlaps[0].upper - r.overlaps[0].lower;
  EXPECT_EQ(r.score, 6 * (10000 + depth));
}

TEST(CheckDiff, EqualPullDownsTakeTheCurrentKeyAsTheLowerOne) {
  // 2 x 2 with the first row and column resistors empty: the keys at row 1
  // of column 0 and row 0 of column 1 both pull down through 9e33 ohm.
  KeyGrid keys = BlockGrid(2, 2);
  LadderValues ladder;
  ladder.hiSide[0] = 10000;
  DesignParameters p = DefaultParameters();
  p.accuracy = 0;
  const CheckResult r = CheckDiff(keys, ladder, p, 2, 2);
  // Key 57 (current) against 48 (previous): same pull-down, so 57 is the
  // lower key; both sit at full scale and overlap.
  const auto pair = std::find_if(r.overlaps.begin(), r.overlaps.end(), [](const OverlapPair& o) {
    return o.current == 57 && o.partner == 48;
  });
  ASSERT_NE(pair, r.overlaps.end());
  EXPECT_EQ(pair->upper, 1023);
  EXPECT_EQ(pair->lower, 1023);
}

TEST(CheckDiff, PreviousKeyCarriesAcrossEmptyColumns) {
  // Keys in columns 0 and 2 only: the bottom key of column 2 is compared with
  // the top key of column 0.
  DesignParameters p = DefaultParameters();
  p.accuracy = 1e6;
  KeyGrid keys = EmptyGrid();
  keys[56] = keys[48] = KeyState::Key;  // column 0, rows 0 and 1
  keys[58] = KeyState::Key;             // column 2, row 0
  const CheckResult r = CheckDiff(keys, LadderValues{}, p, 3, 2);
  const bool compared = std::any_of(r.overlaps.begin(), r.overlaps.end(), [](const OverlapPair& o) {
    return o.current == 58 && o.partner == 48;
  });
  EXPECT_TRUE(compared);
  // The first key scanned has no previous key.
  EXPECT_TRUE(std::none_of(r.overlaps.begin(), r.overlaps.end(),
                           [](const OverlapPair& o) { return o.current == 56; }));
}

// Typed values that put keys out of ladder order: the key at row 1 of column
// 0 (989 ohm) and the bottom key of column 1 (1064 ohm) are no neighbours in
// the comparisons, yet their bands overlap.
TEST(CheckDiff, MarksOverlappingKeysThatAreNoNeighbours) {
  LadderValues ladder;
  ladder.hiSide[0] = Human2Double("100k");
  ladder.hiSide[1] = Human2Double("1064");
  ladder.loSide[0] = Human2Double("989");
  ladder.loSide[1] = Human2Double("507");
  DesignParameters p = DefaultParameters();
  p.bits = 12;
  const CheckResult r = CheckDiff(DefaultKeyGrid(), ladder, p, 2, 3);
  auto band = [&](int64_t index) {
    const auto it = std::find_if(r.bands.begin(), r.bands.end(),
                                 [&](const KeyBand& b) { return b.index == index; });
    return it == r.bands.end() ? std::pair<int64_t, int64_t>{-1, -1}
                               : std::pair<int64_t, int64_t>{it->low, it->high};
  };
  EXPECT_EQ(band(48), (std::pair<int64_t, int64_t>{37, 43}));
  EXPECT_EQ(band(57), (std::pair<int64_t, int64_t>{40, 46}));
  // The neighbour comparisons find nothing: the score the search ranks with
  // stays 0.
  EXPECT_EQ(r.score, 0);
  EXPECT_TRUE(r.overlaps.empty());
  EXPECT_FALSE(r.worstKeyIndex.has_value());
  EXPECT_EQ(OverlapScore(DefaultKeyGrid(), ladder, p, 2, 3), 0);
  // Both keys of the pair are marked and counted.
  ASSERT_EQ(r.meetingBands.size(), 1u);
  EXPECT_EQ(r.meetingBands[0].first, 48);
  EXPECT_EQ(r.meetingBands[0].second, 57);
  for (int64_t i : {48, 57}) EXPECT_EQ(r.keys[static_cast<size_t>(i)], KeyState::Marked) << i;
  EXPECT_EQ(SummaryLine(r.good, r.overlapping),
            "4 good keys and 2 keys with overlapping A/D ranges.");
  // A later check with other values clears both marks again.
  const CheckResult cleared = CheckDiff(r.keys, FoundDefaultLadder(), DefaultParameters(), 2, 3);
  EXPECT_EQ(cleared.good, 6);
  EXPECT_TRUE(cleared.meetingBands.empty());
}

// After a check, whatever the values, no two plain keys of the block meet,
// and every marked key belongs to a pair that overlapped: over the stream of
// typed designs, many of them out of ladder order.
TEST(CheckDiff, NoTwoPlainKeysOverlapAfterACheck) {
  int64_t missedByNeighbours = 0;
  int64_t checked = 0;
  for (const testing::RecordedDesign& d : testing::TypedDesigns(600)) {
    SCOPED_TRACE(d.name);
    const CheckResult r = CheckDiff(d.keys, d.ladder, d.parameters, d.maxColumn + 1, d.maxRow + 1);
    std::set<int64_t> inPairs;
    for (const OverlapPair& o : r.overlaps) inPairs.insert({o.current, o.partner});
    for (const MeetingBands& m : r.meetingBands) inPairs.insert({m.first, m.second});
    for (const KeyBand& b : r.bands) {
      const bool marked = r.keys[static_cast<size_t>(b.index)] == KeyState::Marked;
      EXPECT_EQ(marked, inPairs.count(b.index) == 1) << b.index;
    }
    for (size_t a = 0; a < r.bands.size(); ++a) {
      for (size_t b = a + 1; b < r.bands.size(); ++b) {
        const KeyBand& x = r.bands[a];
        const KeyBand& y = r.bands[b];
        if (r.keys[static_cast<size_t>(x.index)] == KeyState::Key &&
            r.keys[static_cast<size_t>(y.index)] == KeyState::Key) {
          EXPECT_TRUE(x.known && y.known && (x.high < y.low || y.high < x.low))
              << x.index << " " << x.low << ".." << x.high << " and " << y.index << " " << y.low
              << ".." << y.high;
        }
      }
    }
    if (r.score == 0 && !r.bands.empty()) {
      ++checked;
      missedByNeighbours += r.meetingBands.empty() ? 0 : 1;
    }
  }
  // The stream holds designs that the neighbour comparisons call clean but
  // whose keys overlap.
  EXPECT_GT(missedByNeighbours, 0) << "of " << checked;
}

// A marked key's band meets no plain key's band after a check, and a marked
// key always has a marked partner: the generated decoder, which takes the
// plain keys' bands as its limits, reads every reading of a marked key as no
// key (not as its neighbour).
TEST(CheckDiff, AMarkedKeysBandMeetsNoPlainKeysBand) {
  int64_t markedKeys = 0;
  for (const testing::RecordedDesign& d : testing::TypedDesigns(600)) {
    SCOPED_TRACE(d.name);
    const CheckResult r = CheckDiff(d.keys, d.ladder, d.parameters, d.maxColumn + 1, d.maxRow + 1);
    for (const KeyBand& m : r.bands) {
      if (r.keys[static_cast<size_t>(m.index)] != KeyState::Marked) continue;
      ++markedKeys;
      bool partner = false;
      for (const KeyBand& k : r.bands) {
        if (k.index == m.index) continue;
        const bool meets = !m.known || !k.known || BandsMeet({m.low, m.high}, {k.low, k.high});
        if (r.keys[static_cast<size_t>(k.index)] == KeyState::Key) {
          EXPECT_FALSE(meets) << "marked " << m.index << " " << m.low << ".." << m.high
                              << " meets plain " << k.index << " " << k.low << ".." << k.high;
        } else {
          partner = partner || meets;
        }
      }
      const bool comparedAsNeighbours = std::any_of(
          r.overlaps.begin(), r.overlaps.end(),
          [&](const OverlapPair& o) { return o.current == m.index || o.partner == m.index; });
      EXPECT_TRUE(partner || comparedAsNeighbours) << m.index;
    }
  }
  EXPECT_GT(markedKeys, 1000);
}

// The check that ends a find marks as the Check button does.
TEST(CheckDiff, TheFindsLastCheckMarksEveryOverlappingPair) {
  for (const auto& [name, in] : testing::TypedFinds(40)) {
    SCOPED_TRACE(name);
    const FindResult found = FindResistorValues(in);
    if (!found.ok) continue;
    const CheckResult again = CheckDiff(in.keys, LadderFromTexts(found.hiSide, found.loSide),
                                        in.parameters, in.maxColumn + 1, in.maxRow + 1);
    EXPECT_EQ(found.check.keys, again.keys);
    for (const MeetingBands& m : found.check.meetingBands) {
      EXPECT_EQ(found.check.keys[static_cast<size_t>(m.first)], KeyState::Marked);
      EXPECT_EQ(found.check.keys[static_cast<size_t>(m.second)], KeyState::Marked);
    }
  }
}

TEST(InputsValid, LimitsOfTheCountsAndPositiveADFields) {
  struct Case {
    double rows, columns, impedance, vref;
    bool valid;
  };
  const Case cases[] = {
      {8, 8, 1, 1, true},
      {1, 2, 1, 1, true},
      {0.5, 2.5, 1, 1, true},
      {9, 2, 1, 1, false},
      {3, 9, 1, 1, false},
      {0, 2, 1, 1, false},
      {3, 1, 1, 1, false},
      {3, 2, 0, 1, false},
      {3, 2, 1, 0, false},
      {3, 2, -1, 1, false},
      {std::nan(""), 2, 1, 1, false},
      {3, 2, std::numeric_limits<double>::infinity(), 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.rows << " " << c.columns << " " << c.impedance << " " << c.vref);
    EXPECT_EQ(InputsValid(c.rows, c.columns, c.impedance, c.vref), c.valid);
  }
  EXPECT_EQ(kInputCheckMessage.size(), 134u);
}

}  // namespace
}  // namespace tanzo
