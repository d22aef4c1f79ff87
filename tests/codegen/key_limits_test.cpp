// Which positions become keys of the decoder, their A/D limits and ladder
// order.
#include <gtest/gtest.h>

#include <cmath>

#include "codegen/c_text.h"
#include "tests/support/codegen_fixtures.h"

namespace tanzo {
namespace {

// The default keypad after a find: 10-bit A/D, accuracy 2, E96 values.
KeyLimitInputs DefaultDesign() { return testing::DefaultKeypadInputs(10); }

TEST(CodegenKeyLimits, DefaultKeypadInLadderOrder) {
  const KeyLimitsResult result = ComputeKeyLimits(DefaultDesign());
  struct Expected {
    int64_t index, low, high;
    const char* name;
  } expected[] = {
      // The bottom-left key joins the node to ground through its contact
      // alone: 5 ohm against the pull-up reads as count 1, so its high
      // limit is 3 (2 without the contact resistance).
      {56, 0, 3, "KeyPad_0"},     {48, 180, 191, "KeyPad_1"}, {40, 307, 321, "KeyPad_2"},
      {57, 401, 417, "KeyPad_3"}, {49, 473, 489, "KeyPad_4"}, {41, 530, 546, "KeyPad_5"},
  };
  ASSERT_EQ(result.keys.size(), std::size(expected));
  for (size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(result.keys[k].index, expected[k].index);
    EXPECT_EQ(result.keys[k].low, expected[k].low);
    EXPECT_EQ(result.keys[k].high, expected[k].high);
    EXPECT_EQ(result.keys[k].name, expected[k].name);
  }
  // The sum and voltage left behind are those of the highest grid index
  // (57: column 1, bottom row), not of the last key in ladder order.
  EXPECT_DOUBLE_EQ(*result.pullDownSum, 6650);
  EXPECT_NEAR(*result.nominalVoltage, 3.3 / 16650 * 6650, 1e-12);
  EXPECT_EQ(CheckKeysForCode(result.keys, {}, 10), std::nullopt);
}

TEST(CodegenKeyLimits, OnlyPlainKeysCountAndCodesCloseUp) {
  KeyLimitInputs in = DefaultDesign();
  in.isKey[48] = false;  // marked overlapping (or removed): no code of its own
  in.isKey[7] = true;    // top right, outside any row or column count
  in.names[7] = "Far";
  const KeyLimitsResult result = ComputeKeyLimits(in);
  std::vector<int64_t> indices;
  for (const LadderKey& key : result.keys) indices.push_back(key.index);
  EXPECT_EQ(indices, (std::vector<int64_t>{56, 40, 57, 49, 41, 7}));
  EXPECT_EQ(result.keys[1].name, "KeyPad_2");
  // Column 7 is behind the open (empty) column resistors: full scale.
  EXPECT_EQ(result.keys[5].high, 1023);
  EXPECT_EQ(result.keys[5].low, 1022);
  // Position 57 still has the highest index of all keys.
  EXPECT_DOUBLE_EQ(*result.pullDownSum, 6650);
}

TEST(CodegenKeyLimits, EveryPositionAKey) {
  KeyLimitInputs in = DefaultDesign();
  in.isKey.fill(true);
  for (size_t i = 0; i < 64; ++i) in.names[i] = "K" + std::to_string(i);
  const KeyLimitsResult result = ComputeKeyLimits(in);
  ASSERT_EQ(result.keys.size(), 64u);
  for (size_t k = 0; k < 64; ++k) {
    const int64_t column = static_cast<int64_t>(k) / 8;
    const int64_t rowFromBottom = static_cast<int64_t>(k) % 8;
    EXPECT_EQ(result.keys[k].index, (7 - rowFromBottom) * 8 + column) << k;
  }
  EXPECT_DOUBLE_EQ(*result.pullDownSum, PullDownSum(in.ladder, 7, 0));
}

TEST(CodegenKeyLimits, NoKeyAndDegenerateInputs) {
  KeyLimitInputs in = DefaultDesign();
  in.isKey = {};
  const KeyLimitsResult none = ComputeKeyLimits(in);
  EXPECT_TRUE(none.keys.empty());
  EXPECT_FALSE(none.pullDownSum.has_value());
  EXPECT_FALSE(none.nominalVoltage.has_value());

  // An empty pull-up with the bottom-left key: 0 / 0 volts is no number; the
  // band comes out as 0 .. 0 and nothing undefined happens.
  in = DefaultDesign();
  in.ladder.hiSide[0] = 0;
  in.design.contact = 0;
  const KeyLimitsResult open = ComputeKeyLimits(in);
  EXPECT_TRUE(std::isnan(*open.nominalVoltage) || *open.nominalVoltage >= 0);
  EXPECT_EQ(open.keys[0].low, 0);
  EXPECT_EQ(open.keys[0].high, 0);
  // Every other key sits at the reference voltage: the bands overlap and the
  // generator refuses.
  EXPECT_NE(CheckKeysForCode(open.keys, {}, 10), std::nullopt);
}

}  // namespace
}  // namespace tanzo
