// Which positions become keys of the decoder, their A/D limits and ladder
// order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "codegen/c_text.h"
#include "solver/design_check.h"
#include "tests/support/codegen_fixtures.h"
#include "tests/support/recorded_designs.h"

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

// The generator and the design check judge the same bands: a key the check
// leaves plain has the band the check compared, no two of them overlap, and an
// overlap the generator refuses before a check names two keys that the check
// then marks. Over the stream of typed designs, many out of ladder order.
TEST(CodegenKeyLimits, AgreeWithTheDesignCheck) {
  int64_t refusedAsOverlap = 0;
  int64_t outOfLadderOrder = 0;
  for (const testing::RecordedDesign& d : testing::TypedDesigns(600)) {
    SCOPED_TRACE(d.name);
    KeyLimitInputs in;
    in.ladder = d.ladder;
    in.design = d.parameters;
    for (size_t i = 0; i < 64; ++i) in.names[i] = "K" + std::to_string(i);
    auto plainKeys = [&](const KeyGrid& keys) {
      for (size_t i = 0; i < 64; ++i) in.isKey[i] = keys[i] == KeyState::Key;
      return ComputeKeyLimits(in).keys;
    };
    const CheckResult check =
        CheckDiff(d.keys, d.ladder, d.parameters, d.maxColumn + 1, d.maxRow + 1);

    const auto before = CheckKeyBands(plainKeys(d.keys));
    if (before && before->find("overlap, so the decoder") != std::string::npos) {
      ++refusedAsOverlap;
      int64_t named = 0;
      for (size_t i = 0; i < 64; ++i) {
        if (before->find("K" + std::to_string(i) + " (") == std::string::npos) continue;
        ++named;
        EXPECT_EQ(check.keys[i], KeyState::Marked) << *before;
      }
      EXPECT_EQ(named, 2) << *before;
    }

    const std::vector<LadderKey> after = plainKeys(check.keys);
    for (const LadderKey& key : after) {
      const auto band = std::find_if(check.bands.begin(), check.bands.end(),
                                     [&](const KeyBand& b) { return b.index == key.index; });
      ASSERT_NE(band, check.bands.end()) << key.name;
      EXPECT_EQ(key.low, band->low) << key.name;
      EXPECT_EQ(key.high, band->high) << key.name;
    }
    // The keys the check leaves plain make a decoder, in ladder order or not.
    EXPECT_EQ(CheckKeyBands(after), std::nullopt);
    for (size_t k = 0; k + 1 < after.size(); ++k) {
      if (after[k].high >= after[k + 1].low) {
        ++outOfLadderOrder;
        break;
      }
    }
  }
  EXPECT_GT(refusedAsOverlap, 0);
  EXPECT_GT(outOfLadderOrder, 0);
}

// The worked example of keys out of ladder order: before a check the
// generator names the two overlapping keys; once the check has marked them,
// the four keys left are in order and a decoder can be written.
TEST(CodegenKeyLimits, OverlapOutOfLadderOrderIsNamedThenLeftOut) {
  KeyLimitInputs in = testing::DefaultKeypadInputs(12);
  in.ladder.hiSide[0] = 100000;
  in.ladder.hiSide[1] = 1064;
  in.ladder.loSide[0] = 989;
  in.ladder.loSide[1] = 507;
  const auto refusal = CheckKeyBands(ComputeKeyLimits(in).keys);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(*refusal,
            "The A/D ranges of keys KeyPad_1 (37 to 43) and KeyPad_3 (40 to 46) overlap, so the "
            "decoder could not tell them apart; Check marks both keys. Other resistor values are "
            "needed: use Find Resistor Values, or change the values and run Check (keys it marks "
            "are left out of the code), then generate again.");
  in.isKey[48] = in.isKey[57] = false;
  EXPECT_EQ(CheckKeysForCode(ComputeKeyLimits(in).keys, {}, 12), std::nullopt);
}

}  // namespace
}  // namespace tanzo
