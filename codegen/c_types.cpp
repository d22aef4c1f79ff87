// The judging of the decoder's C types: the words of a type text, the range
// each target's type of that name holds, the refusals before a file is
// written and the compile-time checks the file makes.
#include "codegen/c_types.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <set>

#include "solver/ladder_model.h"

namespace tanzo {

namespace {

// The blank-separated words of a text.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

const std::set<std::string_view>& CKeywords() {
  // C89 to C23.
  static const std::set<std::string_view> keywords = {
      "auto",       "break",      "case",           "char",
      "const",      "continue",   "default",        "do",
      "double",     "else",       "enum",           "extern",
      "float",      "for",        "goto",           "if",
      "inline",     "int",        "long",           "register",
      "restrict",   "return",     "short",          "signed",
      "sizeof",     "static",     "struct",         "switch",
      "typedef",    "union",      "unsigned",       "void",
      "volatile",   "while",      "_Bool",          "_Complex",
      "_Imaginary", "_Alignas",   "_Alignof",       "_Atomic",
      "_Generic",   "_Noreturn",  "_Static_assert", "_Thread_local",
      "_BitInt",    "_Decimal32", "_Decimal64",     "_Decimal128",
      "alignas",    "alignof",    "bool",           "constexpr",
      "false",      "nullptr",    "static_assert",  "thread_local",
      "true",       "typeof",     "typeof_unqual"};
  return keywords;
}

// Why a typed type cannot stand in the decoder, or nothing. The type is
// written before the name it declares: the parameter ADValue for the reading
// type; the function's result and the variables KeyCode and LastKeyCode,
// which the decoder assigns, for the key code type. It must name one type
// that holds a number: type keywords in any order C allows ("unsigned char",
// "char unsigned"), or one name of the user's own (a typedef such as
// uint8_t), with qualifiers where C allows them.
std::optional<std::string> TypeNameProblem(std::string_view typed, bool keyCodeType) {
  const std::string role = keyCodeType ? "key code return type" : "data type from A/D";
  const auto refused = [&](const std::string& why) {
    return "The " + role + " \"" + Trimmed(typed) + "\" cannot be used: " + why +
           " Choose a type in File > Preferences..., then generate again.";
  };
  for (const std::string& word : Words(typed)) {
    const bool qualifier = word == "const" || word == "volatile";
    if (keyCodeType && qualifier) {
      return refused(
          "it is the type of DecodeKeys's result and of KeyCode and LastKeyCode, which the "
          "decoder assigns, so it cannot be \"const\" or \"volatile\".");
    }
    // A parameter may be declared "register"; nothing else takes a storage
    // class here.
    if (word == "static" || (word == "register" && keyCodeType)) {
      return refused("\"" + word + "\" does not belong in a type that holds a number.");
    }
  }
  const TypeReading reading = ReadNumberType(typed);
  if (!reading.type) return refused(reading.problem);
  return std::nullopt;
}

// "holds counts only up to 255", or for a floating type, which holds every
// whole count only up to 2^mantissa digits, "holds every count exactly only
// up to 16777216".
std::string HoldsOnlyUpTo(const TypeRange& range) {
  return (range.floating ? "holds every count exactly only up to " : "holds counts only up to ") +
         std::to_string(range.widest);
}

// The words of a type text one blank apart, as the file's messages name it.
std::string TypeText(std::string_view typed) {
  std::string text;
  for (const std::string& word : Words(typed)) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The number of binary digits a floating type needs to hold `value` and
// every whole count below it exactly: the smallest p with 2^p >= value.
int64_t MantissaDigitsFor(int64_t value) {
  int64_t digits = 0;
  while (digits < 63 && (int64_t{1} << digits) < value) ++digits;
  return digits;
}

// A reading type that every target's type of that name holds them with
// no check: the narrowest unsigned type whose least range holds `value`.
std::string UnsignedTypeFor(int64_t value) {
  if (value <= 255) return "unsigned char";
  if (value <= 65535) return "unsigned int";
  if (value <= 16777215) return "uint24";
  if (value <= 4294967295) return "unsigned long";
  return "unsigned long long";
}

}  // namespace

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

// A type text as a declaration takes it. C takes the storage class anywhere
// among the type's words, but compilers warn where it does not stand first
// (gcc's -Wold-style-declaration, which -Wextra turns on): "int register" is
// written "register int". A text with the storage class first, or with
// none, is written as typed.
std::string StorageClassFirst(std::string_view typed) {
  const std::vector<std::string> words = Words(typed);
  const auto storage = std::find_if(words.begin(), words.end(), [](const std::string& word) {
    return word == "register" || word == "static";
  });
  if (storage == words.end() || storage == words.begin()) return std::string(typed);
  std::string text = *storage;
  for (auto word = words.begin(); word != words.end(); ++word) {
    if (word != storage) text += " " + *word;
  }
  return text;
}

TypeReading ReadNumberType(std::string_view declaration) {
  // The type words each counted; C allows them in any order.
  static const char* const kTypeWords[] = {"signed", "unsigned", "char",   "short", "int",
                                           "long",   "float",    "double", "_Bool", "bool"};
  static const char* const kSpecialWords[] = {"static", "const", "volatile", "register"};
  std::array<int, std::size(kTypeWords)> count{};
  std::array<int, std::size(kSpecialWords)> specialCount{};
  int typeWords = 0;
  std::vector<std::string> ownNames;
  TypeReading result;
  for (const std::string& word : Words(declaration)) {
    if (!IsCIdentifier(word) && CKeywords().count(word) == 0) {
      result.problem = "it is not a C type name (only letters, digits, underscores and blanks).";
      return result;
    }
    // Storage class and qualifiers say nothing of the range. C89 allows
    // each once; a second one stops the compiler ("register register") or
    // draws a warning ("const const").
    const auto* special = std::find(std::begin(kSpecialWords), std::end(kSpecialWords), word);
    if (special != std::end(kSpecialWords)) {
      if (++specialCount[static_cast<size_t>(special - std::begin(kSpecialWords))] > 1) {
        result.problem = "\"" + word + "\" may be written only once.";
        return result;
      }
      continue;
    }
    const auto* at = std::find(std::begin(kTypeWords), std::end(kTypeWords), word);
    if (at != std::end(kTypeWords)) {
      ++count[static_cast<size_t>(at - std::begin(kTypeWords))];
      ++typeWords;
    } else if (CKeywords().count(word) != 0) {
      result.problem = "\"" + word + "\" does not belong in a type that holds a number.";
      return result;
    } else {
      ownNames.push_back(word);
    }
  }
  if (ownNames.size() > 1 || (ownNames.size() == 1 && typeWords > 0) ||
      ownNames.size() + static_cast<size_t>(typeWords) == 0) {
    result.problem = "it does not name one type.";
    return result;
  }
  if (ownNames.size() == 1) {
    result.type = NumberType{NumberKind::OwnName, ownNames[0]};
    return result;
  }
  const int isSigned = count[0], isUnsigned = count[1], chars = count[2], shorts = count[3],
            ints = count[4], longs = count[5], floats = count[6], doubles = count[7],
            bools = count[8] + count[9];
  const auto type = [&](NumberKind kind, const char* name) {
    result.type = NumberType{kind, name};
    return result;
  };
  const bool signWord = isSigned + isUnsigned > 0;
  const bool repeated = isSigned > 1 || isUnsigned > 1 || chars > 1 || shorts > 1 || ints > 1 ||
                        longs > 2 || floats > 1 || doubles > 1 || bools > 1;
  const bool bothSigns = isSigned > 0 && isUnsigned > 0;
  if (!repeated && !bothSigns) {
    if (bools == 1 && typeWords == 1) return type(NumberKind::Bool, "_Bool");
    if (floats == 1 && typeWords == 1) return type(NumberKind::Float, "float");
    if (doubles == 1 && typeWords == 1) return type(NumberKind::Double, "double");
    if (doubles == 1 && longs == 1 && typeWords == 2) {
      return type(NumberKind::LongDouble, "long double");
    }
    const bool integerWordsOnly = bools + floats + doubles == 0;
    if (integerWordsOnly && chars == 1 && shorts + ints + longs == 0) {
      if (isSigned) return type(NumberKind::SignedChar, "signed char");
      if (isUnsigned) return type(NumberKind::UnsignedChar, "unsigned char");
      return type(NumberKind::Char, "char");
    }
    if (integerWordsOnly && chars == 0 && shorts == 1 && longs == 0) {
      if (isUnsigned) return type(NumberKind::UnsignedShort, "unsigned short");
      return type(NumberKind::Short, "short");
    }
    if (integerWordsOnly && chars == 0 && shorts == 0 && longs == 1) {
      if (isUnsigned) return type(NumberKind::UnsignedLong, "unsigned long");
      return type(NumberKind::Long, "long");
    }
    if (integerWordsOnly && chars == 0 && shorts == 0 && longs == 2) {
      if (isUnsigned) return type(NumberKind::UnsignedLongLong, "unsigned long long");
      return type(NumberKind::LongLong, "long long");
    }
    if (integerWordsOnly && chars + shorts + longs == 0 && (ints == 1 || signWord)) {
      if (isUnsigned) return type(NumberKind::UnsignedInt, "unsigned int");
      return type(NumberKind::Int, "int");
    }
  }
  result.problem = "its type words do not make a C type.";
  return result;
}

std::optional<TypeRange> RangeOf(std::string_view declaration) {
  if (IsMacroKeyword(declaration)) return std::nullopt;
  const TypeReading reading = ReadNumberType(declaration);
  if (!reading.type) return std::nullopt;
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  const auto exact = [](int64_t largest) { return TypeRange{largest, largest, "", false}; };
  const auto target = [](int64_t everywhere, int64_t widest, const char* macro) {
    return TypeRange{everywhere, widest, macro, false};
  };
  // Counts up to 2^24 are exact in every target's float; double and long
  // double are float's size on some small targets.
  const auto floating = [](int64_t widest, const char* macro) {
    return TypeRange{int64_t{1} << 24, widest, macro, true};
  };
  switch (reading.type->kind) {
    case NumberKind::Bool:
      return exact(1);
    case NumberKind::Char:
      return target(127, 255, "CHAR_MAX");
    case NumberKind::SignedChar:
      return exact(127);
    case NumberKind::UnsignedChar:
      return exact(255);
    case NumberKind::Short:
      return exact(32767);
    case NumberKind::UnsignedShort:
      return exact(65535);
    case NumberKind::Int:
      return target(32767, 2147483647, "INT_MAX");
    case NumberKind::UnsignedInt:
      return target(65535, 4294967295, "UINT_MAX");
    case NumberKind::Long:
      return target(2147483647, kMost, "LONG_MAX");
    case NumberKind::UnsignedLong:
      return target(4294967295, kMost, "ULONG_MAX");
    case NumberKind::LongLong:
      return exact(kMost);
    case NumberKind::UnsignedLongLong:
      return exact(kMost);
    case NumberKind::Float:
      return floating(int64_t{1} << 24, "FLT_MANT_DIG");
    case NumberKind::Double:
      return floating(int64_t{1} << 53, "DBL_MANT_DIG");
    case NumberKind::LongDouble:
      return floating(kMost, "LDBL_MANT_DIG");
    case NumberKind::OwnName:
      break;
  }
  // The exact ranges of the fixed-width types of <stdint.h>; uint8 .. uint24
  // are the options window's own names, taken as unsigned types of 8, 16 and
  // 24 bits.
  static const std::pair<std::string_view, int64_t> kFixedWidths[] = {
      {"uint8", 255},           {"uint16", 65535},  {"uint24", 16777215}, {"int8_t", 127},
      {"uint8_t", 255},         {"int16_t", 32767}, {"uint16_t", 65535},  {"int32_t", 2147483647},
      {"uint32_t", 4294967295}, {"int64_t", kMost}, {"uint64_t", kMost},
  };
  for (const auto& [name, largest] : kFixedWidths) {
    if (reading.type->name == name) return exact(largest);
  }
  return std::nullopt;
}

std::optional<int64_t> LargestValueOf(std::string_view declaration) {
  const auto range = RangeOf(declaration);
  if (!range) return std::nullopt;
  return range->everywhere;
}

std::vector<std::string> TargetChecks(const std::vector<LadderKey>& keys,
                                      const CodeOptions& options, int64_t adBits) {
  if (keys.empty()) return {};
  const int64_t fullScale = LargestCount(adBits);
  const int64_t topLimit = TopKey(keys).high;
  const std::string bits = std::to_string(adBits) + "-bit A/D converter";
  struct Check {
    TypeRange range;
    int64_t value;
    std::string message;
  };
  std::vector<Check> checks;
  const auto reading = RangeOf(options.dataTypeFromAD);
  const int64_t largestReading = std::max(fullScale, topLimit);
  if (reading && largestReading > reading->everywhere) {
    checks.push_back({*reading, largestReading,
                      "Data type from A/D: " + TypeText(options.dataTypeFromAD) +
                          " cannot hold the readings up to " + std::to_string(largestReading) +
                          " of the " + bits + " with this compiler. Choose " +
                          UnsignedTypeFor(largestReading) +
                          " (or another type that holds them) in File > Preferences..., then "
                          "generate again."});
  }
  const auto limits = RangeOf(options.constantKeyword);
  if (limits && topLimit > limits->everywhere) {
    checks.push_back({*limits, topLimit,
                      "A/D limit constants: " + TypeText(options.constantKeyword) +
                          " cannot hold the limits up to " + std::to_string(topLimit) + " of the " +
                          bits +
                          " with this compiler. Choose Use #define... for constants in File > "
                          "Preferences..., then generate again."});
  }
  std::vector<std::string> lines;
  for (const char* header : {"limits.h", "float.h"}) {
    const bool needed = std::any_of(checks.begin(), checks.end(), [&](const Check& c) {
      return c.range.floating == (std::string_view(header) == "float.h");
    });
    if (needed) lines.push_back("#include <" + std::string(header) + ">");
  }
  for (const Check& c : checks) {
    const int64_t least = c.range.floating ? MantissaDigitsFor(c.value) : c.value;
    lines.push_back("#if " + c.range.macro + " < " + CountConstant(least));
    lines.push_back("#error \"" + c.message + "\"");
    lines.push_back("#endif");
  }
  return lines;
}

bool IsMacroKeyword(std::string_view keyword) { return Trimmed(keyword).starts_with('#'); }

bool IsCIdentifier(std::string_view name) {
  if (name.empty()) return false;
  const auto letter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  };
  if (!letter(name[0])) return false;
  for (char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return CKeywords().count(name) == 0;
}

std::optional<std::string> TypeNamesProblem(const CodeOptions& options, size_t keyCount) {
  if (Trimmed(options.keyCodeReturnType).empty()) {
    return "The key code return type is empty. Choose a type in File > Preferences...";
  }
  if (Trimmed(options.dataTypeFromAD).empty()) {
    return "The data type from A/D is empty. Choose a type in File > Preferences...";
  }
  if (auto problem = TypeNameProblem(options.keyCodeReturnType, true)) return problem;
  if (auto problem = TypeNameProblem(options.dataTypeFromAD, false)) return problem;
  // KeyCode carries every key code and KeyNONE: a _Bool turns them into 0
  // and 1, and keys read as one another.
  if (const auto largest = LargestValueOf(options.keyCodeReturnType); largest && *largest < 127) {
    return "The key code return type \"" + Trimmed(options.keyCodeReturnType) +
           "\" holds values only up to " + std::to_string(*largest) +
           ", but DecodeKeys returns key codes up to " + std::to_string(keyCount - 1) +
           " and KeyNONE, 127. Choose a wider type in File > Preferences..., then generate "
           "again.";
  }
  return std::nullopt;
}

std::optional<std::string> TypeWidthProblem(const std::vector<LadderKey>& keys,
                                            const CodeOptions& options, int64_t adBits) {
  const auto reading = RangeOf(options.dataTypeFromAD);
  const int64_t fullScale = LargestCount(adBits);
  if (reading && fullScale > reading->widest) {
    return "The data type from A/D \"" + Trimmed(options.dataTypeFromAD) + "\" " +
           HoldsOnlyUpTo(*reading) + ", but the " + std::to_string(adBits) +
           "-bit A/D converter gives readings up to " + std::to_string(fullScale) +
           ". Choose a wider type in File > Preferences..., then generate again.";
  }
  const LadderKey& top = TopKey(keys);
  const struct {
    const std::string& declaration;
    const char* role;
  } typed[] = {{options.constantKeyword, "the A/D limit constants"},
               {options.dataTypeFromAD, "the data type from A/D"}};
  for (const auto& t : typed) {
    const auto range = RangeOf(t.declaration);
    if (range && top.high > range->widest) {
      return "The A/D limit " + std::to_string(top.high) + " of key " + top.name +
             " does not fit the type \"" + Trimmed(t.declaration) + "\" chosen for " + t.role +
             " (at most " + std::to_string(range->widest) +
             "). Choose a wider type in File > Preferences..., then generate again.";
    }
  }
  return std::nullopt;
}

std::string CountConstant(int64_t count) {
  constexpr int64_t kLargestInt32 = 2147483647;
  constexpr int64_t kLargestUnsigned32 = 4294967295;
  const bool unsignedOnlyInC89 = count > kLargestInt32 && count <= kLargestUnsigned32;
  return std::to_string(count) + (unsignedOnlyInC89 ? "U" : "");
}

bool IsCKeyword(std::string_view word) { return CKeywords().count(word) != 0; }

}  // namespace tanzo
