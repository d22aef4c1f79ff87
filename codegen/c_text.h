// The generated key decoder: plain-value inputs and the pure functions that
// turn them into the C source text. Nothing here depends on Qt or on the
// calculator window; the window's GenCCode reads its fields and calls these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/decoder_inputs.h"
#include "solver/key_grid.h"
#include "solver/ladder_model.h"

namespace tanzo {

// The design as the limits need it, read from the window's fields: the
// resistor values (a zero column or row value is an open circuit), the
// tolerance, temperatures, contact resistance and A/D converter, the keys
// present (positions that show the plain key) and their names.
struct KeyLimitInputs {
  LadderValues ladder;
  DesignParameters design;
  std::array<bool, kKeyPositions> isKey{};
  std::array<std::string, kKeyPositions> names{};
};

struct KeyLimitsResult {
  std::vector<LadderKey> keys;  // ladder order: column 0..7, bottom row first
  // The pull-down sum and nominal voltage of the key with the highest grid
  // index (the last one computed); absent when there is no key.
  std::optional<double> pullDownSum;
  std::optional<double> nominalVoltage;
};

// Each key's accepted A/D band and the keys in ladder order. The band is the
// one the design check compares (BandAtPosition): the high limit includes the
// contact resistance, so a reading of a worn key is still taken, and the
// parameters count as spreads, so a negative temperature coefficient or swapped
// temperatures widen the band as they widen the readings.
KeyLimitsResult ComputeKeyLimits(const KeyLimitInputs& in);

// Everything the file quotes besides the keys.
struct CFileInputs {
  std::vector<LadderKey> keys;
  // Field texts, quoted verbatim in the header comment.
  std::string contactText, bitsText, accuracyText, percentText, tempcoText;
  std::string tempMinText, tempMaxText, vrefText;
  std::array<std::string, kGridSide> columnTexts{};   // HiSideREF(0..7)
  std::array<std::string, kGridSide - 1> rowTexts{};  // LoSideREF(0..6)
  bool minimumNumberOfValues = true;                  // MinNumValRB is on
  std::array<bool, kKeyPositions> isKey{};            // the plain key picture, for the drawing
  int64_t maxRow = 0;
  int64_t maxColumn = 0;
  CodeOptions options;
  // The A/D resolution in bits: the decoder is given readings from 0 to
  // 2^adBits - 1 (LargestCount).
  int64_t adBits = 0;
  std::string version;     // the application's short version text
  std::string webAddress;  // the product's page
  std::string lineEnd = "\n";
};

// Why no decoder can be written for these keys and options, or nothing when
// one can: no key, a key name that is no usable C identifier, a duplicate
// name, an empty type or one whose words make no C type, A/D bands that are
// empty or overlap, a type of the reading that holds every
// count of an A/D converter of `adBits` bits on no target (RangeOf's widest),
// or a limit that fits the type of its constant or of the reading on no
// target. What some targets' types hold is checked in the file instead
// (TargetChecks).
std::optional<std::string> CheckKeysForCode(const std::vector<LadderKey>& keys,
                                            const CodeOptions& options, int64_t adBits);

// Why the keys' A/D bands cannot make a working decoder, or nothing when they
// can: a band that is empty, or two bands that overlap (the first pair in
// ladder order; the design check marks both keys of every such pair). Bands
// need not rise in ladder order: the decoder's tree takes the keys in the
// order of their bands. Each message says what helps: other resistor values
// for bands that overlap, a correct resistor value or tolerance for an empty
// band.
std::optional<std::string> CheckKeyBands(const std::vector<LadderKey>& keys);

// Raised by GenCCodeText for inputs that CheckKeysForCode refuses.
class CodeGenerationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole C file. Raises CodeGenerationError with CheckKeysForCode's
// message when the keys or options cannot make a working decoder.
std::string GenCCodeText(const CFileInputs& in);

// The comparisons the decoder leaves out because they are always true or
// always false for every reading. With "#define" limits the compiler sees
// numbers and warns about such a comparison (gcc's -Wtype-limits); a
// declared constant is a variable to it, and each one must be used, so with
// declared limits every comparison is written.
struct TreeTests {
  // Test a key's low limit also when it is 0. Left out, "ADValue >= 0" is
  // always true for an unsigned reading and nothing lies below count 0.
  bool testZeroLowLimits = false;
  // With "#define" limits, the smallest high limit that leaves no reading
  // above it where "ADValue > limit" can be always false (and "ADValue <=
  // limit" always true): the larger of the converter's full scale and the
  // largest value the reading type holds on every target. A limit at or
  // above both has no reading above it on any target where the file
  // compiles, and on the narrowest of them the test would compare with the
  // type's largest value. Nothing when the type's range is not known.
  std::optional<int64_t> largestReading;
};

// The tests for the options' declaration style and reading type, for an A/D
// converter of `adBits` bits.
TreeTests TreeTestsFor(const CodeOptions& options, int64_t adBits);

// Writes the if-tree over the keys lower .. upper (key codes) into `lines`
// from index `line` on, advancing `line` past the last line written. `lines`
// grows as needed. The tree takes these keys in the order of their A/D bands,
// lowest first, whatever their codes (keys whose bands rise with their codes
// stay in code order); their bands must not overlap. `tests` says which
// comparisons are left out. Always returns 0.
int64_t GenCCodeTree(int64_t upper, int64_t lower, const std::string& indent, int64_t& line,
                     std::vector<std::string>& lines, const std::vector<LadderKey>& keys,
                     const TreeTests& tests = {});

// --- pieces of the text, exposed for the window and for tests ---------------

// The operator a group of constants is written with: a "#define" group needs
// no "=", a declared constant needs one. The shared setting is kept when it
// suits the group.
std::string GroupAssignmentOperator(std::string_view keyword, std::string_view sharedOperator);

// A text as it may stand inside a C comment: "*/" and "/*" are broken apart,
// line breaks become blanks, and every other control or invisible format
// character (C0 and C1 controls, DEL, the right-to-left marks, embeddings,
// overrides and isolates U+202A..U+202E and U+2066..U+2069, U+200E, U+200F,
// U+061C, zero-width characters, the byte order mark) is written visibly as
// "<U+202E>"; a byte that begins no UTF-8 character as "<0xFF>".
std::string CommentSafe(std::string_view text);

// `text` cut or padded to 90 characters, then "*/".
std::string FittedLine(std::string_view text);

// Number of characters (code points; an invalid byte counts as one).
int64_t CharacterCount(std::string_view text);

}  // namespace tanzo
