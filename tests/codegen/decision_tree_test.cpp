// The decoder's if-tree: shapes, sizes and indentation for 1 to 64 keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "codegen/c_text.h"
#include "tests/support/codegen_fixtures.h"

namespace tanzo {
namespace {

using testing::EvenKeys;
using testing::KeysWithBands;

// Declared limits: every comparison is written.
const TreeTests kEveryTest = {true, std::nullopt};
// "#define" limits and an unsigned char reading.
const TreeTests kUnsignedCharMacros = {false, 255};

std::vector<std::string> Tree(const std::vector<LadderKey>& keys, const TreeTests& tests = {},
                              int64_t start = 0) {
  std::vector<std::string> lines;
  int64_t line = start;
  EXPECT_EQ(
      GenCCodeTree(static_cast<int64_t>(keys.size()) - 1, 0, "    ", line, lines, keys, tests), 0);
  EXPECT_EQ(line, static_cast<int64_t>(lines.size()));
  return std::vector<std::string>(lines.begin() + start, lines.end());
}

TEST(CodegenDecisionTree, OneKeyOnlyItsLowerBranchIsReachable) {
  const std::vector<std::string> expected = {
      "      if (ADValue > KeyPad_0_HiLimit )",
      "        {",
      // Key 0's band starts at 0: with macro limits there is nothing to test.
      "            KeyCode = KeyPad_0_KeyCode;",
      "          ",
      "          ",
      "         } ",
      "          else",
      "         { ",
      "            KeyCode = KeyPad_0_KeyCode;",
      "         } ",
  };
  EXPECT_EQ(Tree(KeysWithBands({0}, {3})), expected);
}

// A band that starts at count 0 has nothing below it: with "#define" limits
// its key is taken without "ADValue >= 0", which is always true for an
// unsigned reading and which gcc -Wextra rejects. Declared limits are tested.
TEST(CodegenDecisionTree, TwoKeysTheBottomOneUntested) {
  const std::vector<std::string> expected = {
      "      if (ADValue > KeyPad_0_HiLimit )",
      "        {",
      "        /* Validate key KeyPad_1   (make sure we are also above the lower A/D limit)  */",
      "        if (ADValue >= KeyPad_1_LoLimit )",
      "          {",
      "            KeyCode = KeyPad_1_KeyCode;",
      "          }",
      "          ",
      "          ",
      "         } ",
      "          else",
      "         { ",
      "            KeyCode = KeyPad_0_KeyCode;",
      "         } ",
  };
  const auto keys = KeysWithBands({0, 10}, {5, 15});
  EXPECT_EQ(Tree(keys), expected);
  // The largest reading changes nothing while it lies above the top key.
  EXPECT_EQ(Tree(keys, kUnsignedCharMacros), expected);
  const auto tested = Tree(keys, kEveryTest);
  ASSERT_EQ(tested.size(), 18u);
  EXPECT_EQ(tested[13], "        if (ADValue >= KeyPad_0_LoLimit )");
  // The top key's band reaching 255: only the split at key 0 is tested.
  EXPECT_EQ(Tree(KeysWithBands({0, 10}, {5, 255}), kUnsignedCharMacros), expected);
}

// With "#define" limits and a top limit at the largest value the reading's
// type holds, "ADValue > limit" of a one-key tree is always false and is left
// out with its unreachable branch.
TEST(CodegenDecisionTree, OneKeyUpToTheLargestReadingHasNoSplit) {
  EXPECT_EQ(Tree(KeysWithBands({0}, {255}), kUnsignedCharMacros),
            std::vector<std::string>{"            KeyCode = KeyPad_0_KeyCode;"});
  EXPECT_EQ(Tree(KeysWithBands({250}, {255}), kUnsignedCharMacros),
            (std::vector<std::string>{
                "        /* Validate key KeyPad_0   (make sure we are also above the lower A/D "
                "limit)  */",
                "        if (ADValue >= KeyPad_0_LoLimit )",
                "          {",
                "            KeyCode = KeyPad_0_KeyCode;",
                "          }",
            }));
  // One count below the largest reading: the split stays.
  EXPECT_EQ(Tree(KeysWithBands({0}, {254}), kUnsignedCharMacros).size(), 10u);
  // Declared limits: every comparison, whatever the type holds.
  EXPECT_EQ(Tree(KeysWithBands({0}, {255}), kEveryTest).size(), 18u);
  // The options decide: "#define" limits know the reading type's range,
  // declared ones test everything. A type whose width is the target's counts
  // by the larger of its least range and the converter's full scale, which
  // the file checks it holds: a limit there has no reading above it on any
  // target where the file compiles.
  CodeOptions o;
  o.dataTypeFromAD = "unsigned char";
  EXPECT_EQ(TreeTestsFor(o, 8).largestReading, 255);
  EXPECT_FALSE(TreeTestsFor(o, 8).testZeroLowLimits);
  o.dataTypeFromAD = "char unsigned";
  EXPECT_EQ(TreeTestsFor(o, 8).largestReading, 255);
  o.dataTypeFromAD = "int";
  EXPECT_EQ(TreeTestsFor(o, 10).largestReading, 32767);
  EXPECT_EQ(TreeTestsFor(o, 16).largestReading, 65535);
  o.dataTypeFromAD = "unsigned int";
  EXPECT_EQ(TreeTestsFor(o, 32).largestReading, 4294967295);
  o.dataTypeFromAD = "char";
  EXPECT_EQ(TreeTestsFor(o, 8).largestReading, 255);
  o.dataTypeFromAD = "double";
  EXPECT_EQ(TreeTestsFor(o, 30).largestReading, std::nullopt);
  o.dataTypeFromAD = "my_count";
  EXPECT_EQ(TreeTestsFor(o, 10).largestReading, std::nullopt);
  o.dataTypeFromAD = "uint16";
  o.constantKeyword = "  static const uint16";
  EXPECT_EQ(TreeTestsFor(o, 16).largestReading, std::nullopt);
  EXPECT_TRUE(TreeTestsFor(o, 16).testZeroLowLimits);
}

TEST(CodegenDecisionTree, ThreeKeys) {
  const std::vector<std::string> expected = {
      "      if (ADValue > KeyPad_1_HiLimit )",
      "        {",
      "        /* Validate key KeyPad_2   (make sure we are also above the lower A/D limit)  */",
      "        if (ADValue >= KeyPad_2_LoLimit )",
      "          {",
      "            KeyCode = KeyPad_2_KeyCode;",
      "          }",
      "          ",
      "          ",
      "         } ",
      "          else",
      "         { ",
      "          if (ADValue > KeyPad_0_HiLimit )",
      "            {",
      "            /* Validate key KeyPad_1   (make sure we are also above the lower A/D limit)  "
      "*/",
      "            if (ADValue >= KeyPad_1_LoLimit )",
      "              {",
      "                KeyCode = KeyPad_1_KeyCode;",
      "              }",
      "              ",
      "              ",
      "             } ",
      "              else",
      "             { ",
      "                KeyCode = KeyPad_0_KeyCode;",
      "             } ",
      "         } ",
  };
  EXPECT_EQ(Tree(KeysWithBands({0, 10, 20}, {5, 15, 25})), expected);
}

TEST(CodegenDecisionTree, LineCountsForEveryShape) {
  struct Case {
    int keys;
    size_t linesZeroLow;    // key 0 starts at count 0
    size_t linesAllTested;  // every key tested against its low limit
  } cases[] = {{1, 10, 18}, {2, 14, 18}, {3, 27, 31}, {4, 38, 42}, {5, 51, 55}, {64, 758, 762}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Tree(EvenKeys(c.keys)).size(), c.linesZeroLow);
    EXPECT_EQ(Tree(EvenKeys(c.keys), kEveryTest).size(), c.linesAllTested);
    // A band starting above 0 is always tested.
    auto raised = EvenKeys(c.keys);
    for (auto& key : raised) key.low += 1000, key.high += 1000;
    EXPECT_EQ(Tree(raised).size(), c.linesAllTested);
  }
}

TEST(CodegenDecisionTree, SixtyFourKeysSplitInHalvesSixLevelsDeep) {
  const auto lines = Tree(EvenKeys(64));
  // The first split is at key 31, then 47 and 15.
  EXPECT_EQ(lines[0], "      if (ADValue > KeyPad_31_HiLimit )");
  EXPECT_EQ(lines[2], "          if (ADValue > KeyPad_47_HiLimit )");
  const auto lower =
      std::find(lines.begin(), lines.end(), "          if (ADValue > KeyPad_15_HiLimit )");
  EXPECT_NE(lower, lines.end());
  size_t deepest = 0;
  int ifs = 0;
  int assignments = 0;
  for (const std::string& line : lines) {
    const size_t indent = line.find_first_not_of(' ');
    if (line.find("if (ADValue > ") != std::string::npos) {
      ++ifs;
      deepest = std::max(deepest, indent);
    }
    if (line.find("KeyCode = ") != std::string::npos) ++assignments;
  }
  EXPECT_EQ(ifs, 63);
  EXPECT_EQ(deepest, 26u);     // six levels: 6 + 4 * 5 blanks
  EXPECT_EQ(assignments, 64);  // every key exactly once
  for (int k = 0; k < 64; ++k) {
    const std::string assign = "KeyCode = KeyPad_" + std::to_string(k) + "_KeyCode;";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) {
                              return l.size() >= assign.size() &&
                                     l.compare(l.size() - assign.size(), assign.size(), assign) ==
                                         0;
                            }),
              1)
        << k;
  }
  // Closing and opening braces of the else branch end with one blank.
  for (const std::string& line : lines) {
    if (line.find('}') != std::string::npos && line.find("KeyCode") == std::string::npos &&
        line.back() != '}') {
      EXPECT_EQ(line.substr(line.size() - 2), "} ");
    }
  }
}

TEST(CodegenDecisionTree, ALowerKeyAtZeroOtherThanKeyZeroGetsTheShortForm) {
  // Key 2's band starts at 0, below key 0's: the tree takes it first.
  std::vector<LadderKey> keys = KeysWithBands({5, 10, 0, 20}, {8, 15, 3, 25});
  const auto lines = Tree(keys);
  const auto shortForm =
      std::find(lines.begin(), lines.end(), "                KeyCode = KeyPad_2_KeyCode;");
  ASSERT_NE(shortForm, lines.end());
  EXPECT_EQ(*(shortForm - 1), "             { ");
  // Key 0 starts above 0 here, so it is tested: one test more, one less.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "            if (ADValue >= KeyPad_0_LoLimit )"),
            lines.end());
  EXPECT_EQ(lines.size(), Tree(KeysWithBands({0, 10, 20, 30}, {5, 15, 25, 35})).size());
}

// Two columns whose bands interleave, with gaps between all of them, as typed
// values or some of Find's E6 ladders give: the key codes follow the ladder
// (0, 1, 2 in the first column, 3, 4, 5 in the second), the tree follows the
// bands. It is the tree of the same keys listed by band, each with its own
// name, so that a reading above a split's high limit can only be a key above
// it.
TEST(CodegenDecisionTree, KeysAreTakenInTheOrderOfTheirBands) {
  const auto interleaved = KeysWithBands({0, 40, 80, 20, 60, 100}, {9, 49, 89, 29, 69, 109});
  const std::vector<LadderKey> byBand = {interleaved[0], interleaved[3], interleaved[1],
                                         interleaved[4], interleaved[2], interleaved[5]};
  for (const TreeTests& tests : {TreeTests{}, kEveryTest, kUnsignedCharMacros}) {
    EXPECT_EQ(Tree(interleaved, tests), Tree(byBand, tests));
  }
  const auto lines = Tree(interleaved);
  // By band: 0, 3, 1 | 4, 2, 5. The first split is at the third band (key 1),
  // the upper half splits at its middle band (key 2), the lower at key 3.
  EXPECT_EQ(lines[0], "      if (ADValue > KeyPad_1_HiLimit )");
  EXPECT_EQ(lines[2], "          if (ADValue > KeyPad_2_HiLimit )");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "          if (ADValue > KeyPad_3_HiLimit )"),
            lines.end());
  // The key at the top of the range closes its own band with its low limit.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "            if (ADValue >= KeyPad_5_LoLimit )"),
            lines.end());

  // A band above all the others, whatever its code, leaves nothing above it
  // for an unsigned char reading: no split at it, as for rising bands.
  const auto topFirst = KeysWithBands({200, 0, 100}, {255, 50, 150});
  const auto rising = std::vector<LadderKey>{topFirst[1], topFirst[2], topFirst[0]};
  EXPECT_EQ(Tree(topFirst, kUnsignedCharMacros), Tree(rising, kUnsignedCharMacros));
  for (const std::string& line : Tree(topFirst, kUnsignedCharMacros)) {
    EXPECT_EQ(line.find("KeyPad_0_HiLimit"), std::string::npos) << line;
  }
}

// The tree of the keys lower .. upper takes only those keys, by band; the
// keys outside keep their places.
TEST(CodegenDecisionTree, APartOfTheKeysIsOrderedOnItsOwn) {
  const auto keys = KeysWithBands({50, 0, 30, 10}, {59, 5, 39, 19});
  std::vector<std::string> part;
  int64_t line = 0;
  GenCCodeTree(2, 1, "    ", line, part, keys);
  // Keys 1 and 2 rise already; key 0 above them and key 3 between them are
  // not in this tree.
  std::vector<std::string> expected;
  line = 0;
  GenCCodeTree(1, 0, "    ", line, expected, KeysWithBands({0, 30}, {5, 39}));
  for (std::string& text : expected) {
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"KeyPad_1", "KeyPad_2"}, {"KeyPad_0", "KeyPad_1"}}) {
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
        text.replace(at, from.size(), to);
      }
    }
  }
  EXPECT_EQ(part, expected);
}

TEST(CodegenDecisionTree, WritesFromTheGivenLineAndGrowsTheArray) {
  std::vector<std::string> lines(3, "keep");
  int64_t line = 2;
  GenCCodeTree(1, 0, "", line, lines, KeysWithBands({0, 10}, {5, 15}));
  EXPECT_EQ(line, 16);
  EXPECT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[1], "keep");
  EXPECT_EQ(lines[2], "  if (ADValue > KeyPad_0_HiLimit )");
}

}  // namespace
}  // namespace tanzo
