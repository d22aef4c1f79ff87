// Grid positions, blocks and ladder order.
#include "solver/key_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace tanzo {
namespace {

TEST(GridPositions, LadderOrderRunsUpEachColumnFromTheBottom) {
  // Ladder position n lies in column n / 8 and row n % 8 from the bottom, and the key index is (7
  // - row) * 8 + column, so stepping one row up subtracts 8 (56, 48, ..., 0).
  const auto order = LadderOrder();
  EXPECT_EQ(order[0], 56);  // bottom-left
  EXPECT_EQ(order[1], 48);
  EXPECT_EQ(order[7], 0);   // top of column 0
  EXPECT_EQ(order[8], 57);  // bottom of column 1
  EXPECT_EQ(order[63], 7);  // top-right
  // Sixty-four distinct indices prove the order is a permutation of the grid.
  EXPECT_EQ(std::set<int64_t>(order.begin(), order.end()).size(), 64u);
  for (int64_t n = 0; n < 64; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ColumnOf(order[n]), n / 8);
    EXPECT_EQ(RowFromBottomOf(order[n]), n % 8);
    EXPECT_EQ(KeyIndex(RowFromBottomOf(order[n]), ColumnOf(order[n])), order[n]);
  }
}

TEST(GridPositions, KeyBlockIsTheBottomRowsByTheLeftColumns) {
  struct Case {
    int64_t rows, columns;
    std::set<int64_t> keys;
  };
  // A block counts rows up from the bottom and columns right from the left: 3 rows by 2 columns is
  // rows 0..2 (56, 48, 40) of columns 0 and 1, and a zero or negative count in either direction
  // gives no keys.
  const Case cases[] = {
      {3, 2, {40, 41, 48, 49, 56, 57}},
      {2, 3, {48, 49, 50, 56, 57, 58}},
      {1, 1, {56}},
      {0, 8, {}},
      {-3, 2, {}},
      {8, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rows << " rows by " << c.columns << " columns");
    std::set<int64_t> keys;
    for (int64_t i = 0; i < 64; ++i) {
      if (InKeyBlock(i, c.rows, c.columns)) keys.insert(i);
    }
    EXPECT_EQ(keys, c.keys);
  }
  int64_t all = 0;
  for (int64_t i = 0; i < 64; ++i) all += InKeyBlock(i, 8, 8) ? 1 : 0;
  EXPECT_EQ(all, 64);
  // A saturated count (a field holding "1e30") covers the whole grid.
  EXPECT_TRUE(InKeyBlock(7, INT64_MAX, INT64_MAX));
  // A negative row count empties the block even when the column count is the largest possible.
  EXPECT_FALSE(InKeyBlock(56, INT64_MIN, INT64_MAX));
}

TEST(GridPositions, BlocksInLadderOrderAndTheirExtent) {
  // The block is listed column by column, each from the bottom up, as in LadderOrder; these
  // arguments give two columns of three keys.
  const LadderPositions block = LadderOrderOfBlock(2, 3);
  EXPECT_EQ(std::vector<int64_t>(block.begin(), block.end()),
            (std::vector<int64_t>{56, 48, 40, 57, 49, 41}));
  EXPECT_EQ(LadderOrderOfBlock(0, 8).size(), 0u);
  EXPECT_EQ(LadderOrderOfBlock(99, -1).size(), 0u);
  // Counts past the grid are clamped, so the block never holds more than 64 keys.
  EXPECT_EQ(LadderOrderOfBlock(99, 99).size(), 64u);
  for (int64_t largest : {int64_t{-5}, int64_t{0}, int64_t{3}, int64_t{7}, int64_t{8}, INT64_MAX}) {
    // The extent is the largest index plus one, clamped to 1..8: -5 gives 1, 3 gives 4 and
    // INT64_MAX gives 8.
    EXPECT_EQ(ExtentOf(largest), largest < 0 ? 1 : largest > 7 ? 8 : largest + 1) << largest;
  }
  // The default keys of a fresh window.
  const KeyGrid keys = DefaultKeyGrid();
  int64_t present = 0;
  for (KeyState s : keys) present += IsPresent(s) ? 1 : 0;
  EXPECT_EQ(present, 6);
  // The six default keys are exactly this block.
  for (int64_t i : block) EXPECT_EQ(keys[static_cast<size_t>(i)], KeyState::Key) << i;
}

}  // namespace
}  // namespace tanzo
