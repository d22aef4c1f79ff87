// The whole file for the default keypad after a find, against the stored copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "codegen/c_text.h"
#include "tests/codegen/codegen_fixtures.h"
#include "tests/common/test_files.h"

namespace tanzo {
namespace {

KeyLimitInputs DefaultDesign() {
  KeyLimitInputs in;
  in.design = {1, 100, 40, 10, 5, 2, 3.3, 10};
  in.ladder.hiSide[0] = 10000;
  in.ladder.hiSide[1] = 6650;
  in.ladder.loSide[0] = 2210;
  in.ladder.loSide[1] = 2210;
  const int64_t order[] = {56, 48, 40, 57, 49, 41};
  for (int k = 0; k < 6; ++k) {
    in.isKey[static_cast<size_t>(order[k])] = true;
    in.names[static_cast<size_t>(order[k])] = "KeyPad_" + std::to_string(k);
  }
  return in;
}

using test_support::ReadFile;

TEST(CodegenGoldenFile, DefaultKeypadAfterAFind) {
  const std::string path = std::string(TANZO_CODEGEN_GOLDEN_DIR) + "/default_keypad.c";
  const CFileInputs in = testing::DefaultFileInputs(ComputeKeyLimits(DefaultDesign()).keys);
  const std::string text = GenCCodeText(in);
  if (std::getenv("TANZO_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << text;
  }
  EXPECT_EQ(text, ReadFile(path));
}

}  // namespace
}  // namespace tanzo
