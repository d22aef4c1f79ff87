// The C types of the generated decoder, judged: what a typed type text names
// (its words in any order), what each target's type of that name holds, why a
// type cannot stand in the decoder, and the compile-time checks the file makes
// where a type's width is the target's. The file's writer (c_text.h) asks
// these, and puts the checks and the constants they give into the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/decoder_inputs.h"

namespace tanzo {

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

// A count as the file writes it as a C constant: its decimal digits, with a
// "U" after a count above 2147483647 up to 4294967295 (a 32-bit converter's).
// Where long is 32 bits (avr-gcc, any 32-bit target) C89 gives such a plain
// decimal the type unsigned long and warns at every use ("this decimal
// constant is unsigned only in ISO C90"), and C99 makes it a signed long
// long. With the "U" it is unsigned in both, and an unsigned int where int is
// 32 bits, so a signed 64-bit reading (long on a 64-bit host, long long,
// int64_t) still compares with it without -Wsign-compare, which "UL" would
// draw there. A larger count, which only a converter of more than 32 bits
// gives, stays plain: no C89 type holds it, and C99 makes it signed.
std::string CountConstant(int64_t count);

// Whether `word` is a keyword of C (C89 to C23).
bool IsCKeyword(std::string_view word);

// Whether the constants of a group are preprocessor definitions ("#define").
bool IsMacroKeyword(std::string_view keyword);

// Why the options' two typed types cannot stand in the decoder, or nothing:
// an empty type, words that name no type that holds a number, "const" or
// "volatile" on the key code type (the decoder assigns it), a storage class
// where none belongs, or a key code type that cannot hold KeyNONE, 127.
// `keyCount` keys, at least one, have codes 0 .. keyCount - 1.
std::optional<std::string> TypeNamesProblem(const CodeOptions& options, size_t keyCount);

// Why the chosen types cannot carry the readings of an A/D converter of
// `adBits` bits or the keys' limits on any target, or nothing. A value that
// does not fit its type wraps around in C, and the decoder would read the
// wrong key. A type that holds them on some targets only is checked in the
// file instead (TargetChecks). `keys` must not be empty.
std::optional<std::string> TypeWidthProblem(const std::vector<LadderKey>& keys,
                                            const CodeOptions& options, int64_t adBits);

// A type text as the parameter's declaration takes it: "int register" as
// "register int", where compilers expect the storage class; a text with the
// storage class first, or with none, as typed.
std::string StorageClassFirst(std::string_view typed);

// A type text or option as messages and the file quote it: without the
// blanks, tabs and line ends around it.
std::string Trimmed(std::string_view text);

}  // namespace tanzo
