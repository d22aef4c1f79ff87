// What the generated decoder is made of, as plain values: its keys with
// their A/D limits, and the declaration style and C types the options window
// sets. Both the file's writer (c_text.h) and the judging of its types
// (c_types.h) take them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tanzo {

// A key of the generated decoder, at its place in ladder order (its key code).
struct LadderKey {
  int64_t high = 0;   // highest A/D count the decoder accepts for the key
  int64_t low = 0;    // lowest A/D count
  int64_t index = 0;  // grid position 0 .. 63
  std::string name;   // the key's name, used in C identifiers
};

// The declaration style and the types of the decoder, as the options window
// sets them.
struct CodeOptions {
  std::string constantKeyword = "  #define";
  std::string constantLineDelimiter;
  std::string constantKeycodeKeyword = "  #define";
  std::string keycodeConstantLineDelimiter;
  std::string constantAssignmentOperator = " ";
  std::string keyCodeReturnType = "char";
  std::string dataTypeFromAD = "int";
};

// The key with the largest high limit: the top of the range, wherever its
// code puts it. `keys` must not be empty.
inline const LadderKey& TopKey(const std::vector<LadderKey>& keys) {
  return *std::max_element(keys.begin(), keys.end(),
                           [](const LadderKey& a, const LadderKey& b) { return a.high < b.high; });
}

}  // namespace tanzo
