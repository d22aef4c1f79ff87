// The decoder's if-tree: each level halves the range of keys, taken in the
// order of their A/D bands, lowest first. A key's code and limits are its
// own constants, named after it, so the tree may visit the keys in another
// order than their codes: typed values, and some of Find's E6 ladders, put a
// column's bottom key below the top key of the column before it.
#include <algorithm>

#include "codegen/c_text.h"
#include "codegen/c_types.h"

namespace tanzo {

namespace {

void Put(std::vector<std::string>& lines, int64_t& line, std::string text) {
  if (line < 0) line = 0;
  const auto at = static_cast<size_t>(line);
  if (at >= lines.size()) lines.resize(at + 1);
  lines[at] = std::move(text);
  ++line;
}

bool InRange(const std::vector<LadderKey>& keys, int64_t code) {
  return code >= 0 && code < static_cast<int64_t>(keys.size());
}

// Whether a key's leaf tests its low limit. A band that starts at count 0
// has nothing below it: no reading is below 0, so the key is taken without a
// test and decodes the same. The test would be "ADValue >= 0", always true
// for an unsigned reading, which gcc -Wextra rejects (-Wtype-limits).
bool HasLowTest(const std::vector<LadderKey>& keys, int64_t code, const TreeTests& tests) {
  if (!InRange(keys, code)) return true;
  return tests.testZeroLowLimits || keys[static_cast<size_t>(code)].low > 0;
}

// Whether no reading of the type lies above a key's high limit, so that a
// split at that key would always take its lower branch.
bool NothingAbove(const std::vector<LadderKey>& keys, int64_t code, const TreeTests& tests) {
  return tests.largestReading && InRange(keys, code) &&
         keys[static_cast<size_t>(code)].high >= *tests.largestReading;
}

const std::string& NameOf(const std::vector<LadderKey>& keys, int64_t code) {
  static const std::string kNone;
  if (!InRange(keys, code)) return kNone;
  return keys[static_cast<size_t>(code)].name;
}

// The test that a reading is not below the key's band, and the assignment.
void ValidateLeaf(std::vector<std::string>& lines, int64_t& line, const std::string& s,
                  const std::string& name) {
  Put(lines, line,
      s + "  /* Validate key " + name + "   (make sure we are also above the lower A/D limit)  */");
  Put(lines, line, s + "  if (ADValue >= " + name + "_LoLimit )");
  Put(lines, line, s + "    {");
  Put(lines, line, s + "      KeyCode = " + name + "_KeyCode;");
  Put(lines, line, s + "    }");
}

// The key itself, without a test against its low limit.
void AssignLeaf(std::vector<std::string>& lines, int64_t& line, const std::string& s,
                const std::string& name) {
  Put(lines, line, s + "      KeyCode = " + name + "_KeyCode;");
}

void WriteTree(int64_t upper, int64_t lower, const std::string& indent, int64_t& line,
               std::vector<std::string>& lines, const std::vector<LadderKey>& keys,
               const TreeTests& tests);

// Readings up to key mid's high limit: the keys lower .. mid.
void LowerBranch(int64_t upper, int64_t lower, int64_t mid, const std::string& s, int64_t& line,
                 std::vector<std::string>& lines, const std::vector<LadderKey>& keys,
                 const TreeTests& tests) {
  if (upper - lower <= 1) {
    if (HasLowTest(keys, lower, tests)) {
      ValidateLeaf(lines, line, s, NameOf(keys, lower));
    } else {
      AssignLeaf(lines, line, s, NameOf(keys, lower));
    }
  } else {
    WriteTree(mid, lower, s + "  ", line, lines, keys, tests);
  }
}

}  // namespace

TreeTests TreeTestsFor(const CodeOptions& options, int64_t adBits) {
  TreeTests tests;
  if (IsMacroKeyword(options.constantKeyword)) {
    // A floating reading is never compared with the largest value its type
    // holds; a reading type whose range is not known is tested everywhere.
    const auto range = RangeOf(options.dataTypeFromAD);
    if (range && !range->floating) {
      tests.largestReading = std::max(range->everywhere, LargestCount(adBits));
    }
  } else {
    tests.testZeroLowLimits = true;
  }
  return tests;
}

namespace {

// The tree over the keys lower .. upper of `keys`, which lie in the order of
// their bands: a reading above key mid's high limit can only be one of the
// keys above mid, and a reading at or below it one of lower .. mid. A reading
// in a gap between two bands ends at the key above the gap, whose low limit
// turns it away.
void WriteTree(int64_t upper, int64_t lower, const std::string& indent, int64_t& line,
               std::vector<std::string>& lines, const std::vector<LadderKey>& keys,
               const TreeTests& tests) {
  const std::string s = indent + "  ";
  // Positions are non-negative and small: this is the integer half, rounded
  // down.
  const int64_t mid = lower + (upper - lower) / 2;

  if (NothingAbove(keys, mid, tests)) {
    // "ADValue > limit" would always be false: only the lower branch can be
    // taken. With rising bands this is a tree of one key whose band reaches
    // the largest reading.
    LowerBranch(upper, lower, mid, s, line, lines, keys, tests);
    return;
  }
  Put(lines, line, s + "if (ADValue > " + NameOf(keys, mid) + "_HiLimit )");
  Put(lines, line, s + "  {");
  // Readings above key mid's high limit: the keys mid + 1 .. upper.
  if (upper - lower <= 2) {
    if (HasLowTest(keys, upper, tests)) {
      ValidateLeaf(lines, line, s, NameOf(keys, upper));
    } else {
      AssignLeaf(lines, line, s, NameOf(keys, upper));
    }
    Put(lines, line, s + "    ");
    Put(lines, line, s + "    ");
  } else {
    WriteTree(upper, mid + 1, s + "  ", line, lines, keys, tests);
  }
  Put(lines, line, s + "   } ");
  Put(lines, line, s + "    else");
  Put(lines, line, s + "   { ");
  LowerBranch(upper, lower, mid, s, line, lines, keys, tests);
  Put(lines, line, s + "   } ");
}

}  // namespace

int64_t GenCCodeTree(int64_t upper, int64_t lower, const std::string& indent, int64_t& line,
                     std::vector<std::string>& lines, const std::vector<LadderKey>& keys,
                     const TreeTests& tests) {
  // The keys of the tree by their bands, lowest first; a stable sort, so that
  // keys whose bands rise with their codes keep their places. Positions
  // outside `keys` stay as they are and name no key.
  std::vector<LadderKey> ordered = keys;
  const int64_t first = std::max<int64_t>(lower, 0);
  const int64_t last = std::min<int64_t>(upper, static_cast<int64_t>(keys.size()) - 1);
  if (first < last) {
    std::stable_sort(ordered.begin() + first, ordered.begin() + last + 1,
                     [](const LadderKey& a, const LadderKey& b) {
                       return a.low != b.low ? a.low < b.low : a.high < b.high;
                     });
  }
  WriteTree(upper, lower, indent, line, lines, ordered, tests);
  return 0;
}

}  // namespace tanzo
