// What the generator refuses before any file is asked for.
#include <gtest/gtest.h>

#include "codegen/c_text.h"
#include "tests/support/codegen_fixtures.h"

namespace tanzo {
namespace {

using testing::KeysWithBands;

TEST(CodegenCheckKeysForCode, AcceptsAWorkingDesign) {
  EXPECT_EQ(CheckKeysForCode(KeysWithBands({0, 180, 330}, {3, 200, 350}), {}, 10), std::nullopt);
  // Neighbouring bands may touch without a gap.
  EXPECT_EQ(CheckKeysForCode(KeysWithBands({0, 4, 5}, {3, 4, 9}), {}, 10), std::nullopt);
  // Bands that do not rise with the key codes, apart or touching: the
  // decoder's tree takes the keys in the order of their bands.
  EXPECT_EQ(CheckKeysForCode(KeysWithBands({0, 300, 100}, {50, 350, 150}), {}, 10), std::nullopt);
  EXPECT_EQ(CheckKeysForCode(KeysWithBands({10, 0, 20, 5}, {19, 4, 30, 9}), {}, 10), std::nullopt);
}

TEST(CodegenCheckKeysForCode, RefusalsNameTheKeyAndTheReason) {
  struct Case {
    const char* what;
    std::vector<LadderKey> keys;
    std::vector<std::string> mentions;
  };
  auto named = [](std::vector<std::string> names) {
    auto keys = KeysWithBands({0, 10, 20}, {5, 15, 25});
    for (size_t k = 0; k < names.size(); ++k) keys[k].name = names[k];
    return keys;
  };
  const Case cases[] = {
      {"no key", {}, {"no key"}},
      {"empty name", named({"A", "", "C"}), {"column 1, row 2 from the bottom", "no name"}},
      {"blank", named({"A", "Key 1", "C"}), {"\"Key 1\"", "not a C identifier"}},
      {"digit first", named({"9A", "B", "C"}), {"\"9A\"", "not a C identifier"}},
      {"comment end", named({"A*/", "B", "C"}), {"\"A*/\"", "not a C identifier"}},
      {"keyword", named({"A", "B", "while"}), {"\"while\"", "C keyword"}},
      {"duplicate", named({"Up", "Down", "Up"}), {"\"Up\"", "more than one key"}},
      {"default name of a key left out",
       named({"A", "KeyPad_XX", "KeyPad_XX"}),
       {"\"KeyPad_XX\"", "more than one key"}},
      {"overlap",
       KeysWithBands({0, 10, 14}, {5, 15, 25}),
       {"KeyPad_1 (10 to 15)", "KeyPad_2 (14 to 25)", "overlap"}},
      {"touching", KeysWithBands({0, 5}, {5, 9}), {"KeyPad_0 (0 to 5)", "KeyPad_1 (5 to 9)"}},
      // Keys 2 and 3 are out of ladder order, and keys 1 and 3 overlap: the
      // overlap, which the check marks, is named.
      {"overlap of keys that are no ladder neighbours",
       KeysWithBands({0, 37, 57, 40}, {5, 43, 63, 46}),
       {"KeyPad_1 (37 to 43)", "KeyPad_3 (40 to 46)", "overlap", "Check marks both keys",
        "Other resistor values are needed"}},
      {"empty band",
       KeysWithBands({0, 1025}, {3, 1023}),
       {"KeyPad_1", "empty", "1025 to 1023", "negative resistor value"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto message = CheckKeysForCode(c.keys, {}, 10);
    ASSERT_TRUE(message.has_value());
    for (const std::string& part : c.mentions) {
      EXPECT_NE(message->find(part), std::string::npos) << *message << " lacks " << part;
    }
  }
}

}  // namespace
}  // namespace tanzo
