// Everything the design check gives, against the results recorded in
// tests/solver/golden, over the typed designs and the hostile ones: the
// check's results stay bit for bit what they are when its code is rearranged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recorded_designs.h"

namespace tanzo {
namespace {

using testing::Digest;
using testing::Exact;

std::string CheckLine(const testing::RecordedDesign& d) {
  const CheckResult r = CheckDiff(d.keys, d.ladder, d.parameters, d.maxColumn + 1, d.maxRow + 1);
  Digest digest;
  for (const OverlapPair& o : r.overlaps) {
    for (int64_t v : {o.current, o.partner, o.upper, o.lower}) digest.Add(v);
  }
  for (const MeetingBands& m : r.meetingBands) {
    digest.Add(m.first);
    digest.Add(m.second);
  }
  for (const KeyBand& b : r.bands) {
    digest.Add(b.index);
    digest.Add(b.pullDown);
    digest.Add(b.low);
    digest.Add(b.high);
    digest.Add(b.known);
  }
  return d.name + " score=" + std::to_string(r.score) +
         " worst=" + (r.worstKeyIndex ? std::to_string(*r.worstKeyIndex) : "-") +
         " sum=" + (r.pullDownSum ? Exact(*r.pullDownSum) : "-") +
         " good=" + std::to_string(r.good) + " overlapping=" + std::to_string(r.overlapping) +
         " pairs=" + std::to_string(r.overlaps.size()) + "/" +
         std::to_string(r.meetingBands.size()) + " keys=" + testing::GridText(r.keys) +
         " digest=" + digest.Hex();
}

TEST(RecordedCheck, ResultsAreTheRecordedOnes) {
  std::vector<std::string> lines;
  for (const testing::RecordedDesign& d : testing::TypedDesigns(300)) lines.push_back(CheckLine(d));
  for (const testing::RecordedDesign& d : testing::HostileDesigns()) lines.push_back(CheckLine(d));
  testing::ExpectRecordedLines(std::string(TANZO_SOLVER_GOLDEN_DIR) + "/check_results.txt", lines);
}

}  // namespace
}  // namespace tanzo
