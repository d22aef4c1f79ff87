// The whole file for the default keypad after a find, against the stored copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "codegen/c_text.h"
#include "tests/support/codegen_fixtures.h"
#include "tests/support/test_files.h"

namespace tanzo {
namespace {

using test_support::ReadFile;

TEST(CodegenGoldenFile, DefaultKeypadAfterAFind) {
  const std::string path = std::string(TANZO_CODEGEN_GOLDEN_DIR) + "/default_keypad.c";
  const CFileInputs in =
      testing::DefaultFileInputs(ComputeKeyLimits(testing::DefaultKeypadInputs()).keys);
  const std::string text = GenCCodeText(in);
  if (std::getenv("TANZO_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << text;
  }
  EXPECT_EQ(text, ReadFile(path));
}

}  // namespace
}  // namespace tanzo
