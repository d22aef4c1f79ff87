// What Find writes and the score the Enhanced search ranks its candidates
// with, against the values recorded in tests/solver/golden: the default
// keypad in every series, the benchmark keypad and a stream of typed designs.
// Neither may change when the check that the user sees changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/bench_designs.h"
#include "tests/support/recorded_designs.h"

namespace tanzo {
namespace {

std::string GoldenPath(const char* file) {
  return std::string(TANZO_SOLVER_GOLDEN_DIR) + "/" + file;
}

// One line per find: the texts written, the taper chosen, the final score.
std::string FindLine(const std::string& name, const FindInputs& in) {
  const FindResult r = FindResistorValues(in);
  std::string line = name + (in.enhanced ? " enhanced" : " uniform");
  if (!r.ok) return line + " refused: " + r.message;
  line += " hi=";
  for (const std::string& t : r.hiSide) line += t + "|";
  line += " lo=";
  for (const std::string& t : r.loSide) line += t + "|";
  line += " taper=" + std::to_string(r.bestHi) + "," + std::to_string(r.bestLo) +
          " scored=" + std::to_string(r.candidatesScored) +
          " score=" + std::to_string(r.check.score);
  return line;
}

// Compares line by line and names the first differences.
TEST(RecordedFind, WritesTheRecordedValues) {
  std::vector<std::string> lines;
  for (int64_t row = 0; row < 6; ++row) {
    for (bool enhanced : {false, true}) {
      lines.push_back(
          FindLine("default-row" + std::to_string(row), testing::DefaultKeypadFind(row, enhanced)));
    }
  }
  for (bool enhanced : {false, true}) {
    lines.push_back(FindLine("bench-8x8-E192", FullKeypadFind(enhanced)));
  }
  for (const auto& [name, in] : testing::TypedFinds(80)) lines.push_back(FindLine(name, in));
  testing::ExpectRecordedLines(GoldenPath("find_values.txt"), lines);
}

// The score of every candidate the search can meet comes from the same
// comparisons: recorded over typed ladders, in and out of ladder order.
TEST(RecordedFind, SearchScoreIsTheRecordedOne) {
  std::vector<std::string> lines;
  for (const testing::RecordedDesign& d : testing::TypedDesigns(600)) {
    const int64_t columns = d.maxColumn + 1;
    const int64_t rows = d.maxRow + 1;
    const CheckResult r = CheckDiff(d.keys, d.ladder, d.parameters, columns, rows);
    testing::Digest digest;
    for (const OverlapPair& o : r.overlaps) {
      for (int64_t v : {o.current, o.partner, o.upper, o.lower}) digest.Add(v);
    }
    const std::string line =
        d.name + " score=" + std::to_string(r.score) +
        " worst=" + (r.worstKeyIndex ? std::to_string(*r.worstKeyIndex) : "-") +
        " comparisons=" + std::to_string(r.overlaps.size()) + " digest=" + digest.Hex();
    EXPECT_EQ(OverlapScore(d.keys, d.ladder, d.parameters, columns, rows), r.score) << d.name;
    lines.push_back(line);
  }
  testing::ExpectRecordedLines(GoldenPath("search_scores.txt"), lines);
}

}  // namespace
}  // namespace tanzo
