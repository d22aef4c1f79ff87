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

#include "solver/key_grid.h"
#include "solver/ladder_model.h"

namespace tanzo {

// A key of the generated decoder, at its place in ladder order (its key code).
struct LadderKey {
  int64_t high = 0;   // highest A/D count the decoder accepts for the key
  int64_t low = 0;    // lowest A/D count
  int64_t index = 0;  // grid position 0 .. 63
  std::string name;   // the key's name, used in C identifiers
};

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

// Whether the constants of a group are preprocessor definitions ("#define").
bool IsMacroKeyword(std::string_view keyword);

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

// The arithmetic types a type text can name. The words of a standard type
// may stand in any order ("char unsigned" is "unsigned char", "int long
// unsigned" is "unsigned long"); any other name is one of the user's own
// (a typedef such as uint8_t, or the options' uint8 .. uint24).
enum class NumberKind {
  Bool,
  Char,
  SignedChar,
  UnsignedChar,
  Short,
  UnsignedShort,
  Int,
  UnsignedInt,
  Long,
  UnsignedLong,
  LongLong,
  UnsignedLongLong,
  Float,
  Double,
  LongDouble,
  OwnName,
};

struct NumberType {
  NumberKind kind = NumberKind::Int;
  // The standard spelling ("unsigned short", "long long") or the user's name.
  std::string name;
};

// The type a type text or a declaration ("static const uint8") names,
// without storage class and qualifiers. `problem` says why it names none:
// no type word or name at all, a word that is no C identifier, a keyword that
// does not belong in a type that holds a number, two names, type words C
// does not allow together ("short short", "unsigned signed", "float int"), or
// a storage class or qualifier written twice ("register register", "const
// const"), which C89 allows once. Storage class and qualifiers may stand
// anywhere among the words; the file writes the storage class first.
struct TypeReading {
  std::optional<NumberType> type;
  std::string problem;
};
TypeReading ReadNumberType(std::string_view declaration);

// What the targets hold of a type: the values every target's type holds,
// and the most any target holds. The program takes a char as 8 bits wide at
// most, a short as 16, an int as 32, a long and a long long as 64; a
// floating type holds counts exactly up to 2^24 (float, and double or long
// double where they are float's size), at most 2^53 (double) or 2^64 (long
// double). Counts beyond what every target holds are checked in the file at
// compile time with `macro` (from <limits.h>, or <float.h> for a floating
// type's mantissa digits); counts beyond the most any target holds are
// refused. For the fixed-width types (uint8 .. uint24, int8_t .. uint64_t,
// _Bool) both are the same and there is no macro. Values above int64_t's
// range are given as its largest value.
struct TypeRange {
  int64_t everywhere = 0;
  int64_t widest = 0;
  std::string macro;  // "INT_MAX", "DBL_MANT_DIG", or empty
  bool floating = false;
};

// The range of the type a declaration or type text names: nothing for
// "#define", for a text that names no type and for a name of the user's own
// other than the fixed-width ones.
std::optional<TypeRange> RangeOf(std::string_view declaration);

// The largest value a C type of the options is sure to hold on every target
// (C's least range; a plain char may be signed, an int may be 16 bits),
// given as a type or as a declaration ("static const uint8"): nothing where
// RangeOf gives nothing.
std::optional<int64_t> LargestValueOf(std::string_view declaration);

// The lines that make the file check at compile time that its types hold
// the readings and limits on the target it is compiled for, or none when the
// least ranges C guarantees suffice: "#include <limits.h>", then for each
// type wider than its least range an "#if INT_MAX < 65535" with an "#error"
// that names the type, the resolution and what to choose in
// File > Preferences....
std::vector<std::string> TargetChecks(const std::vector<LadderKey>& keys,
                                      const CodeOptions& options, int64_t adBits);

// Whether `name` is a C identifier that is no C keyword.
bool IsCIdentifier(std::string_view name);

}  // namespace tanzo
