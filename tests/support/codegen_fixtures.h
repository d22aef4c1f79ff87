// Shared inputs of the generator tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codegen/c_text.h"
#include "codegen/c_types.h"
#include "solver/key_grid.h"
#include "solver/ladder_model.h"
#include "solver/resistor_search.h"
#include "tests/support/window_defaults.h"

namespace tanzo::testing {

// Keys with rising bands: key k accepts lows[k] .. highs[k]; grid positions
// follow the ladder of the default 2 x 3 keypad, then go on.
inline std::vector<LadderKey> KeysWithBands(const std::vector<int64_t>& lows,
                                            const std::vector<int64_t>& highs,
                                            const std::string& prefix = "KeyPad_") {
  static const int64_t kLadder[] = {56, 48, 40, 32, 24, 16, 8,  0, 57, 49, 41, 33, 25, 17, 9,  1,
                                    58, 50, 42, 34, 26, 18, 10, 2, 59, 51, 43, 35, 27, 19, 11, 3,
                                    60, 52, 44, 36, 28, 20, 12, 4, 61, 53, 45, 37, 29, 21, 13, 5,
                                    62, 54, 46, 38, 30, 22, 14, 6, 63, 55, 47, 39, 31, 23, 15, 7};
  std::vector<LadderKey> keys;
  for (size_t k = 0; k < lows.size(); ++k) {
    keys.push_back({highs[k], lows[k], kLadder[k], prefix + std::to_string(k)});
  }
  return keys;
}

// `count` keys of width `width` with one free count between neighbours; key 0
// starts at count 0.
inline std::vector<LadderKey> EvenKeys(int count, int64_t width = 1, int64_t gap = 1) {
  std::vector<int64_t> lows;
  std::vector<int64_t> highs;
  for (int k = 0; k < count; ++k) {
    lows.push_back(k * (width + gap));
    highs.push_back(k * (width + gap) + width - 1);
  }
  return KeysWithBands(lows, highs);
}

// The default keypad after a find: E96 values for a 2 x 3 keypad, accuracy
// 2, the window's other defaults, an A/D of `bits`.
inline KeyLimitInputs DefaultKeypadInputs(int64_t bits = 10) {
  KeyLimitInputs in;
  in.design = WindowDefaultParameters(bits);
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

// The limits of a design's good keys: the positions the check leaves showing
// the plain key, each named "K" and its position.
inline std::vector<LadderKey> LimitsOfGoodKeys(const LadderValues& ladder,
                                               const DesignParameters& p, const KeyGrid& keys) {
  KeyLimitInputs in;
  in.ladder = ladder;
  in.design = p;
  for (size_t i = 0; i < kKeyPositions; ++i) {
    in.isKey[i] = keys[i] == KeyState::Key;
    in.names[i] = "K" + std::to_string(i);
  }
  return ComputeKeyLimits(in).keys;
}

// The header texts of the default design.
inline CFileInputs DefaultFileInputs(std::vector<LadderKey> keys) {
  CFileInputs in;
  in.keys = std::move(keys);
  in.contactText = "5";
  in.bitsText = "10";
  in.adBits = 10;
  in.accuracyText = "2";
  in.percentText = "1";
  in.tempcoText = "100";
  in.tempMinText = "10";
  in.tempMaxText = "40";
  in.vrefText = "3.3";
  in.columnTexts[0] = "10.0k";
  in.columnTexts[1] = "6.65k";
  in.rowTexts[0] = "2.21k";
  in.rowTexts[1] = "2.21k";
  for (int64_t i : {56, 48, 40, 57, 49, 41}) in.isKey[static_cast<size_t>(i)] = true;
  in.maxRow = 2;
  in.maxColumn = 1;
  in.version = "1.6.1b";
  in.webAddress = "https://tanzo-calculator.example.org";
  in.lineEnd = "\n";
  return in;
}

inline std::vector<std::string> SplitLines(const std::string& text, const std::string& lineEnd) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(lineEnd, start);
    if (at == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, at - start));
    start = at + lineEnd.size();
  }
}

// The options of the seven choices as the options window writes them.
struct StyleChoice {
  const char* keyword;
  const char* delimiter;
  const char* assignment;
};
inline constexpr StyleChoice kLimitStyles[] = {
    {"  #define", "", " "},
    {"  const unsigned int", ";", " = "},
    {"  static const uint8", ";", " = "},
    {"  static const uint16", ";", " = "},
};
inline constexpr StyleChoice kKeyCodeStyles[] = {
    {"  #define", "", " "},
    {"  static const char", ";", " = "},
    {"  static const uint8", ";", " = "},
};
inline constexpr const char* kTypeChoices[] = {"char",  "unsigned char", "int",   "unsigned int",
                                               "uint8", "uint16",        "uint24"};

// The options with a declaration style for the limits and one for the key
// codes, and the two types.
inline CodeOptions Options(const StyleChoice& limits, const StyleChoice& codes,
                           const std::string& returnType, const std::string& readingType) {
  CodeOptions o;
  o.constantKeyword = limits.keyword;
  o.constantLineDelimiter = limits.delimiter;
  o.constantKeycodeKeyword = codes.keyword;
  o.keycodeConstantLineDelimiter = codes.delimiter;
  // The operator the window holds is the one of the button clicked last.
  o.constantAssignmentOperator = codes.assignment;
  o.keyCodeReturnType = returnType;
  o.dataTypeFromAD = readingType;
  return o;
}

// The widest A/D that the chosen types hold: a plain char holds 7 bits, an
// 8-bit type 8, the others the default keypad's 10.
inline int64_t BitsFor(const CodeOptions& o) {
  if (o.dataTypeFromAD == "char") return 7;
  if (o.dataTypeFromAD == "unsigned char" || o.dataTypeFromAD == "uint8" ||
      o.constantKeyword == "  static const uint8") {
    return 8;
  }
  return 10;
}

// Whether a reading of this type is signed, so that comparing it with
// unsigned limit constants may draw -Wsign-compare (int32_t where it is int,
// long where it is as wide as int).
inline bool SignedReading(const std::string& type) {
  const auto reading = ReadNumberType(type).type;
  if (!reading) return false;
  switch (reading->kind) {
    case NumberKind::Char:
    case NumberKind::SignedChar:
    case NumberKind::Short:
    case NumberKind::Int:
    case NumberKind::Long:
    case NumberKind::LongLong:
      return true;
    case NumberKind::OwnName:
      return reading->name == "int8_t" || reading->name == "int16_t" || reading->name == "int32_t";
    default:
      return false;
  }
}

// Keys at every position of the bottom `rows` rows of the left `columns`
// columns, and none elsewhere.
inline void PutKeyBlock(FindInputs& find, int64_t columns, int64_t rows) {
  find.keys.fill(KeyState::Empty);
  for (int64_t c = 0; c < columns; ++c) {
    for (int64_t r = 0; r < rows; ++r)
      find.keys[static_cast<size_t>(KeyIndex(r, c))] = KeyState::Key;
  }
  find.maxRow = rows - 1;
  find.maxColumn = columns - 1;
}

// Whether some key's band reaches up to or above the next key's in ladder
// order: the decoder's tree must then take them by band.
inline bool BandsLeaveLadderOrder(const std::vector<LadderKey>& keys) {
  for (size_t k = 0; k + 1 < keys.size(); ++k) {
    if (keys[k].high >= keys[k + 1].low) return true;
  }
  return false;
}

}  // namespace tanzo::testing
