// The decoder's if-tree: each level halves the range of keys, relying on the
// keys' A/D bands rising with their key codes.
#include "codegen/c_text.h"

namespace tanzo {

namespace {

void Put(std::vector<std::string>& lines, int64_t& line, std::string text) {
  if (line < 0) line = 0;
  const auto at = static_cast<size_t>(line);
  if (at >= lines.size()) lines.resize(at + 1);
  lines[at] = std::move(text);
  ++line;
}

bool HasLowTest(const std::vector<LadderKey>& keys, int64_t code, bool testZeroLowLimits) {
  if (code < 0 || code >= static_cast<int64_t>(keys.size())) return true;
  return testZeroLowLimits || keys[static_cast<size_t>(code)].low > 0;
}

const std::string& NameOf(const std::vector<LadderKey>& keys, int64_t code) {
  static const std::string kNone;
  if (code < 0 || code >= static_cast<int64_t>(keys.size())) return kNone;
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

}  // namespace

int64_t GenCCodeTree(int64_t upper, int64_t lower, const std::string& indent, int64_t& line,
                     std::vector<std::string>& lines, const std::vector<LadderKey>& keys,
                     bool testZeroLowLimits) {
  const std::string s = indent + "  ";
  // Key codes are non-negative and small: this is the integer half, rounded
  // down.
  const int64_t mid = lower + (upper - lower) / 2;

  Put(lines, line, s + "if (ADValue > " + NameOf(keys, mid) + "_HiLimit )");
  Put(lines, line, s + "  {");
  if (upper - lower <= 2) {
    if (HasLowTest(keys, upper, testZeroLowLimits)) {
      ValidateLeaf(lines, line, s, NameOf(keys, upper));
    } else {
      Put(lines, line, s + "      KeyCode = " + NameOf(keys, upper) + "_KeyCode;");
    }
    Put(lines, line, s + "    ");
    Put(lines, line, s + "    ");
  } else {
    GenCCodeTree(upper, mid + 1, s + "  ", line, lines, keys, testZeroLowLimits);
  }
  Put(lines, line, s + "   } ");
  Put(lines, line, s + "    else");
  Put(lines, line, s + "   { ");
  if (upper - lower <= 1) {
    if (HasLowTest(keys, lower, testZeroLowLimits)) {
      ValidateLeaf(lines, line, s, NameOf(keys, lower));
    } else {
      // Nothing lies below a key whose band starts at count 0.
      Put(lines, line, s + "      KeyCode = " + NameOf(keys, lower) + "_KeyCode;");
    }
  } else {
    GenCCodeTree(mid, lower, s + "  ", line, lines, keys, testZeroLowLimits);
  }
  Put(lines, line, s + "   } ");
  return 0;
}

}  // namespace tanzo
