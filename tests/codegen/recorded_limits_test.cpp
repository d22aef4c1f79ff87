// The key limits and the generator's verdict on them, against the results
// recorded in tests/codegen/golden, over the typed and the hostile designs:
// they stay bit for bit what they are when the code is rearranged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/c_text.h"
#include "tests/support/recorded_designs.h"

namespace tanzo {
namespace {

using testing::Digest;
using testing::Exact;

std::string LimitsLine(const testing::RecordedDesign& d) {
  KeyLimitInputs in;
  in.ladder = d.ladder;
  in.design = d.parameters;
  for (size_t i = 0; i < 64; ++i) {
    in.isKey[i] = d.keys[i] == KeyState::Key;
    in.names[i] = "K" + std::to_string(i);
  }
  const KeyLimitsResult r = ComputeKeyLimits(in);
  Digest digest;
  for (const LadderKey& key : r.keys) {
    digest.Add(key.index);
    digest.Add(key.low);
    digest.Add(key.high);
    digest.Add(key.name);
  }
  const auto refusal = CheckKeysForCode(r.keys, {}, d.parameters.bits);
  return d.name + " keys=" + std::to_string(r.keys.size()) +
         " sum=" + (r.pullDownSum ? Exact(*r.pullDownSum) : "-") +
         " volts=" + (r.nominalVoltage ? Exact(*r.nominalVoltage) : "-") +
         " first=" + (r.keys.empty() ? "-" : std::to_string(r.keys.front().low)) +
         " last=" + (r.keys.empty() ? "-" : std::to_string(r.keys.back().high)) +
         " digest=" + digest.Hex() + " refusal=" + (refusal ? refusal->substr(0, 60) : "-");
}

TEST(RecordedKeyLimits, LimitsAreTheRecordedOnes) {
  std::vector<std::string> lines;
  for (const testing::RecordedDesign& d : testing::TypedDesigns(300)) {
    lines.push_back(LimitsLine(d));
  }
  for (const testing::RecordedDesign& d : testing::HostileDesigns()) {
    lines.push_back(LimitsLine(d));
  }
  testing::ExpectRecordedLines(std::string(TANZO_CODEGEN_GOLDEN_DIR) + "/key_limits.txt", lines);
}

}  // namespace
}  // namespace tanzo
