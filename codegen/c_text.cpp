// The generated C file: header comment, key table, ladder drawing, credits and
// the DecodeKeys function, built as an array of lines and joined.
#include "codegen/c_text.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <optional>
#include <set>

#include "toolkit/text_number.h"

namespace tanzo {

namespace {

// Zero-padded decimals are written here rather than with the toolkit's
// pattern formatter, which works on doubles and would round counts beyond
// 2^53.

// Plain decimal digits, at least `width` of them (zero-padded), "-" first
// for a negative value.
std::string PaddedDecimal(int64_t value, size_t width) {
  const bool negative = value < 0;
  // Unsigned magnitude: no overflow for INT64_MIN.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

// The last four hexadecimal digits, zero-padded.
std::string Hex4(int64_t value) {
  const std::string digits = "0000" + tk::Hex(value);
  return digits.substr(digits.size() - 4);
}

std::string Blanks(size_t count) { return std::string(count, ' '); }

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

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

// One UTF-8 character at the start of a text: its code point and byte
// length, or length 0 where the bytes are no well-formed UTF-8 (a stray
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut off).
struct Utf8Char {
  uint32_t codePoint = 0;
  size_t length = 0;
};

Utf8Char DecodeUtf8(std::string_view text, size_t at) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  uint32_t codePoint = 0;
  uint32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07u, least = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0u) != 0x80u) return {};
    codePoint = (codePoint << 6) | (byte(at + k) & 0x3Fu);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < least || surrogate || codePoint > 0x10FFFF) return {};
  return {codePoint, length};
}

// Control and invisible format characters: the C0 and C1 controls and DEL,
// the marks and embeddings that reorder right-to-left text (which compilers
// warn about, -Wbidi-chars, since they make code read otherwise than it
// compiles), the line and paragraph separators, zero-width characters and
// the byte order mark.
bool IsInvisibleControl(uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x061C || c == 0x180E ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) ||
         (c >= 0xE0000 && c <= 0xE007F);
}

// Upper-case hexadecimal digits of a value, zero-padded to `width`.
std::string HexDigits(uint32_t value, size_t width) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// The lines of the file in order: each writer below appends its section, and
// a line the file leaves empty is added as an empty line.
class LineWriter {
 public:
  void Add(std::string text) { lines_.push_back(std::move(text)); }
  void AddEmpty(size_t count) { lines_.insert(lines_.end(), count, std::string()); }
  template <size_t N>
  void AddAll(const char* const (&texts)[N]) {
    for (const char* text : texts) Add(text);
  }
  // The decision tree over all keys; its writer takes the line array and the
  // index of the next line.
  void AddTree(const std::vector<LadderKey>& keys, const TreeTests& tests) {
    auto line = static_cast<int64_t>(lines_.size());
    GenCCodeTree(static_cast<int64_t>(keys.size()) - 1, 0, Blanks(4), line, lines_, keys, tests);
    lines_.resize(static_cast<size_t>(line));
  }
  std::string Joined(const std::string& lineEnd) const {
    std::string text;
    for (size_t k = 0; k < lines_.size(); ++k) {
      if (k != 0) text += lineEnd;
      text += lines_[k];
    }
    return text;
  }

 private:
  std::vector<std::string> lines_;
};

const std::string kStarLine = "/" + std::string(90, '*') + "/";
const std::string kBlankBoxLine = "/*" + Blanks(88) + "*/";

const char kThresholdComment[] =
    "    /* if a large capacitor is used on the A/D input pin, this number may have to be "
    "increased since the rise rate of the voltage may be so slow we could recognize it as the "
    "wrong key */";
const char kLastKeyCodeComment[] =
    "  /* If you do not use startup code with a copy down initialization routine, you will have "
    "to make LastKeyCode a global and initialize after reset */";
const char kStableKeyCountComment[] =
    "  /* If you do not use startup code with a copy down initialization routine, you will have "
    "to make StableKeyCount a global and initialize after reset */";

// --- the header comment -------------------------------------------------------

// The box's title: what the function is and how to use it.
void WriteTitle(LineWriter& out) {
  out.Add(kStarLine);
  out.Add("/* Function: DecodeKeys(ADValue)" + Blanks(8) + "ADValue is an unsigned integer" +
          Blanks(22) + "*/");
  out.Add("/*  This function is optimized to minimize RAM usage." + Blanks(37) + "*/");
  out.Add(
      "/*  PLEASE READ ALL COMMENTS, with no startup code, you will have to make modifications" +
      Blanks(3) + "*/");
}

// The design as the fields show it, and how its resistors were chosen.
void WriteDesignData(const CFileInputs& in, LineWriter& out) {
  out.Add(FittedLine("/*    Keypad specifications:  Keyswitch max resistance of " +
                     CommentSafe(in.contactText) + " ohms." + Blanks(64) + "*/"));
  out.Add(FittedLine("/*" + Blanks(7) + PaddedDecimal(static_cast<int64_t>(in.keys.size()), 1) +
                     " keys, " + CommentSafe(in.bitsText) + " bit A/D converter with " +
                     CommentSafe(in.accuracyText) + " counts of uncertainty." + Blanks(38)));
  out.Add(FittedLine("/*       Using " + CommentSafe(in.percentText) +
                     "% resistors with a tempco of " + CommentSafe(in.tempcoText) + "ppm" +
                     Blanks(64)));
  out.Add(FittedLine("/*       Operating over a temperature range of " +
                     CommentSafe(in.tempMinText) + "C to " + CommentSafe(in.tempMaxText) + "C" +
                     Blanks(62)));
  if (in.minimumNumberOfValues) {
    out.Add(
        "/*       Resistors in keypad array were optimized for minimum number of resistor values" +
        Blanks(3) + "*/");
  } else {
    out.Add("/*       Resistors in keypad array were optimized for maximum key distinction" +
            Blanks(13) + "*/");
  }
}

// One row of the key table.
std::string KeyTableRow(const LadderKey& key, int64_t code) {
  std::string row;
  if (key.low != 0) {
    row = "/*" + Blanks(5) + PaddedDecimal(key.low, 5) + "   0x" + Hex4(key.low) + Blanks(5) +
          PaddedDecimal(key.high, 5) + "   0x" + Hex4(key.high) + Blanks(7) +
          PaddedDecimal(code, 2) + Blanks(8) + CommentSafe(key.name) + Blanks(76);
  } else {
    // A key at the bottom of the range: its low limit is written as it is
    // always 0, the high limit's hex digits without padding.
    row = "/*" + Blanks(9) + "0" + Blanks(3) + "0x0000" + Blanks(5) + PaddedDecimal(key.high, 5) +
          "   0x" + tk::Hex(key.high) + Blanks(10) + PaddedDecimal(code, 2) + Blanks(8) +
          CommentSafe(key.name) + Blanks(81);
  }
  return FittedLine(row);
}

// The table of every key's limits and key code under its two heading lines.
void WriteKeyTable(const CFileInputs& in, LineWriter& out) {
  out.Add(kBlankBoxLine);
  out.Add(kBlankBoxLine);
  out.Add("/*" + Blanks(5) + "Low" + Blanks(5) + "Low" + Blanks(7) + "High" + Blanks(4) + "High" +
          Blanks(53) + "*/");
  out.Add("/*" + Blanks(5) + "Limit" + Blanks(3) + "Limit" + Blanks(5) + "Limit" + Blanks(3) +
          "Limit" + Blanks(5) + "KeyCode" + Blanks(2) + "Key Name" + Blanks(30) + "*/");
  for (size_t code = 0; code < in.keys.size(); ++code) {
    out.Add(KeyTableRow(in.keys[code], static_cast<int64_t>(code)));
  }
}

// The key marks of one row (counted from the bottom) of the ladder drawing.
std::string RowMarks(const CFileInputs& in, int64_t row, int64_t maxColumn) {
  std::string marks;
  for (int64_t c = 0; c <= maxColumn; ++c) {
    const int64_t index = KeyIndex(row, c);
    const bool key = index >= 0 && index < kKeyPositions && in.isKey[static_cast<size_t>(index)];
    marks += key ? " X        " : Blanks(10);
  }
  return marks;
}

// The ladder: supply, pull-up and column chain, then one line per key row
// from the top, the row resistors on the left.
void WriteLadderDrawing(const CFileInputs& in, LineWriter& out) {
  const int64_t maxRow = std::clamp<int64_t>(in.maxRow, 0, 7);
  const int64_t maxColumn = std::clamp<int64_t>(in.maxColumn, 0, 7);
  out.Add("/*    With resistors:" + Blanks(69) + "*/");
  std::string chain;
  for (int64_t j = 1; j <= maxColumn; ++j) {
    chain += "--- " + CommentSafe(in.columnTexts[static_cast<size_t>(j)]) + " ";
  }
  out.Add("/*    To +" + CommentSafe(in.vrefText) + " --- " + CommentSafe(in.columnTexts[0]) +
          " ---(To A/D input)" + chain + Blanks(10) + "*/");
  out.Add("/*" + Blanks(39) + RowMarks(in, maxRow, maxColumn) + "*/");
  for (int64_t r = maxRow - 1; r >= 0; --r) {
    out.Add("/*" + Blanks(17) + CommentSafe(in.rowTexts[static_cast<size_t>(r)]) + Blanks(5) +
            Blanks(14) + RowMarks(in, r, maxColumn) + "*/");
  }
}

// Who generated the file; the star line closes the box.
void WriteCredits(const CFileInputs& in, LineWriter& out) {
  out.Add(kBlankBoxLine);
  out.Add(kBlankBoxLine);
  out.Add("/*   Keypad resistor values and C code Key decoder generated by" + Blanks(27) + "*/");
  out.Add("/*   Tanzo " + CommentSafe(in.version) + " software from " + CommentSafe(in.webAddress) +
          Blanks(18) + "*/");
  out.Add(kStarLine);
}

// --- the function DecodeKeys --------------------------------------------------

// The constants of every key (its limits and key code), the debounce
// threshold and the code of no key.
void WriteConstants(const CFileInputs& in, LineWriter& out) {
  const CodeOptions& o = in.options;
  // Each group of constants is written with the operator of its own style, so
  // that "#define" limits can be mixed with declared key codes and the
  // reverse.
  const std::string limitOperator =
      GroupAssignmentOperator(o.constantKeyword, o.constantAssignmentOperator);
  const std::string codeOperator =
      GroupAssignmentOperator(o.constantKeycodeKeyword, o.constantAssignmentOperator);
  for (size_t code = 0; code < in.keys.size(); ++code) {
    const LadderKey& key = in.keys[code];
    out.Add("  " + o.constantKeyword + "  " + key.name + "_LoLimit " + limitOperator +
            PaddedDecimal(key.low, 1) + o.constantLineDelimiter);
    out.Add("  " + o.constantKeyword + "  " + key.name + "_HiLimit " + limitOperator +
            PaddedDecimal(key.high, 1) + o.constantLineDelimiter);
    out.Add("  " + o.constantKeycodeKeyword + "  " + key.name + "_KeyCode " + codeOperator +
            PaddedDecimal(static_cast<int64_t>(code), 1) + o.keycodeConstantLineDelimiter);
  }
  out.Add("  " + o.constantKeyword + "  KeyThreshold " + limitOperator + " 5" +
          o.constantLineDelimiter + kThresholdComment);
  out.Add("  " + o.constantKeycodeKeyword + "  KeyNONE " + codeOperator + " 127" +
          o.keycodeConstantLineDelimiter);
}

// The debounce state and the decoded key.
void WriteVariables(const CFileInputs& in, LineWriter& out) {
  const CodeOptions& o = in.options;
  // The debounce state must survive from one call to the next.
  out.Add("static " + o.keyCodeReturnType + " LastKeyCode = 127;" + kLastKeyCodeComment);
  // The count is never negative; unsigned, it compares cleanly with an
  // unsigned KeyThreshold.
  out.Add("   static unsigned char StableKeyCount = 0;" + std::string(kStableKeyCountComment));
  out.Add(o.keyCodeReturnType + " KeyCode;");
  out.AddEmpty(1);
}

// The key with the largest limit: the top of the range, wherever its code
// puts it.
const LadderKey& TopKey(const std::vector<LadderKey>& keys) {
  return *std::max_element(keys.begin(), keys.end(),
                           [](const LadderKey& a, const LadderKey& b) { return a.high < b.high; });
}

// The range guard, the if-tree that sets KeyCode, and the branch for readings
// above the top key: no key, and the debounce starts over.
void WriteRangeTest(const CFileInputs& in, LineWriter& out) {
  const TreeTests tests = TreeTestsFor(in.options, in.adBits);
  const LadderKey& top = TopKey(in.keys);
  // With "#define" limits and a top limit at the largest value the reading's
  // type holds, no reading lies above the top key: the guard would always be
  // true (which gcc -Wextra rejects), and its else branch could never run.
  const bool guardAlwaysTrue = tests.largestReading && top.high >= *tests.largestReading;
  out.Add("KeyCode=KeyNONE;");
  if (guardAlwaysTrue) {
    const std::string note = "/* No range test: no " +
                             CommentSafe(Trimmed(in.options.dataTypeFromAD)) +
                             " reading lies above " + top.name + "_HiLimit */";
    // One key over every reading: the tree tests nothing either, and the cast
    // tells the compiler that the parameter is left unused on purpose.
    const bool testsNothing = in.keys.size() == 1 && top.low <= 0;
    out.Add(testsNothing ? "  (void)ADValue;  " + note : "  " + note);
  } else {
    out.Add("  if (ADValue<= " + top.name + "_HiLimit)");
  }
  out.Add("    {");
  out.AddTree(in.keys, tests);
  out.AddEmpty(1);
  out.Add("    }");
  if (!guardAlwaysTrue) {
    static const char* const kAboveTheTopKey[] = {
        "  else", "    {", "   StableKeyCount=0;", "    return KeyNONE;", "    }",
    };
    out.AddAll(kAboveTheTopKey);
  }
}

// The debounce: the first reading of a new key records it, the next
// KeyThreshold readings of the same key count up, and from then on the key is
// returned; any other result starts over.
void WriteDebounce(LineWriter& out) {
  out.AddEmpty(4);
  static const char* const kDebounce[] = {
      "  if (KeyCode==LastKeyCode)",
      "    {",
      "    if (StableKeyCount >= KeyThreshold)",
      "      {",
      "      return KeyCode;",
      "      }",
      "    else",
      "      {",
      "      StableKeyCount++;",
      "      return KeyNONE;",
      "      }",
      "    }",
      "  else",
      "    {",
      "    StableKeyCount = 0;",
      "    LastKeyCode = KeyCode;",
      "    return KeyNONE;",
      "    }",
  };
  out.AddAll(kDebounce);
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

void WriteDecoder(const CFileInputs& in, LineWriter& out) {
  const CodeOptions& o = in.options;
  // Where a type's width is the target's, the compiler stops with a message
  // rather than build a decoder that misreads on a narrower target.
  for (std::string& line : TargetChecks(in.keys, o, in.adBits)) out.Add(std::move(line));
  out.Add(o.keyCodeReturnType + " DecodeKeys( " + StorageClassFirst(o.dataTypeFromAD) +
          " ADValue)");
  out.Add("  {");
  WriteConstants(in, out);
  WriteVariables(in, out);
  WriteRangeTest(in, out);
  WriteDebounce(out);
  out.AddEmpty(2);
  out.Add("  }");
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

std::string KeyPlace(const LadderKey& key) {
  const int64_t column = ColumnOf(key.index) + 1;
  const int64_t row = RowFromBottomOf(key.index) + 1;
  return "column " + PaddedDecimal(column, 1) + ", row " + PaddedDecimal(row, 1) +
         " from the bottom";
}

// "holds counts only up to 255", or for a floating type, which holds every
// whole count only up to 2^mantissa digits, "holds every count exactly only
// up to 16777216".
std::string HoldsOnlyUpTo(const TypeRange& range) {
  return (range.floating ? "holds every count exactly only up to " : "holds counts only up to ") +
         std::to_string(range.widest);
}

// Why the chosen types cannot carry the readings or the limits on any
// target, or nothing. A value that does not fit its type wraps around in C,
// and the decoder would read the wrong key: a 10-bit full-scale reading of
// 1023 passed as a char reads as -1. A type that holds them on some targets
// only is checked in the file (TargetChecks).
std::optional<std::string> TypeProblem(const std::vector<LadderKey>& keys,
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
    lines.push_back("#if " + c.range.macro + " < " + std::to_string(least));
    lines.push_back("#error \"" + c.message + "\"");
    lines.push_back("#endif");
  }
  return lines;
}

int64_t CharacterCount(std::string_view text) { return tk::Len(text); }

std::string FittedLine(std::string_view text) {
  std::string line = tk::Left(text, 90);
  const int64_t count = tk::Len(line);
  if (count < 90) line += Blanks(static_cast<size_t>(90 - count));
  return line + "*/";
}

std::string CommentSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t k = 0; k < text.size();) {
    // A line break inside a quoted text would let a backslash before it
    // join two lines ("*\<LF>/" reads as "*/" to the compiler); the text
    // stays on its line.
    if (text[k] == '\n' || text[k] == '\r') {
      out += ' ';
      ++k;
      continue;
    }
    const Utf8Char c = DecodeUtf8(text, k);
    if (c.length == 0) {
      // A byte that begins no UTF-8 character.
      out += "<0x" + HexDigits(static_cast<unsigned char>(text[k]), 2) + ">";
      ++k;
      continue;
    }
    if (IsInvisibleControl(c.codePoint)) {
      out += "<U+" + HexDigits(c.codePoint, 4) + ">";
      k += c.length;
      continue;
    }
    out.append(text.substr(k, c.length));
    const bool closes = text[k] == '*' && k + 1 < text.size() && text[k + 1] == '/';
    const bool opens = text[k] == '/' && k + 1 < text.size() && text[k + 1] == '*';
    if (closes || opens) out += ' ';
    k += c.length;
  }
  return out;
}

bool IsMacroKeyword(std::string_view keyword) { return Trimmed(keyword).starts_with('#'); }

std::string GroupAssignmentOperator(std::string_view keyword, std::string_view sharedOperator) {
  const bool define = IsMacroKeyword(keyword);
  const std::string shared = Trimmed(sharedOperator);
  if (define) return shared.empty() ? std::string(sharedOperator) : " ";
  return shared == "=" ? std::string(sharedOperator) : " = ";
}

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

std::optional<std::string> CheckKeysForCode(const std::vector<LadderKey>& keys,
                                            const CodeOptions& options, int64_t adBits) {
  if (keys.empty()) {
    return "There is no key to generate code for. Keys marked as overlapping are left out of "
           "the code.";
  }
  std::set<std::string> seen;
  for (const LadderKey& key : keys) {
    if (key.name.empty()) {
      return "The key in " + KeyPlace(key) +
             " has no name. Every key needs a name that is a C identifier.";
    }
    if (!IsCIdentifier(key.name)) {
      const bool keyword = CKeywords().count(key.name) != 0;
      return "The key name \"" + key.name + "\" (" + KeyPlace(key) + ") " +
             (keyword ? "is a C keyword." : "is not a C identifier.") +
             " Key names must begin with a letter or an underscore and hold only letters, "
             "digits and underscores.";
    }
    if (!seen.insert(key.name).second) {
      return "The key name \"" + key.name +
             "\" is given to more than one key. Every key needs "
             "a name of its own.";
    }
  }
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
           ", but DecodeKeys returns key codes up to " + std::to_string(keys.size() - 1) +
           " and KeyNONE, 127. Choose a wider type in File > Preferences..., then generate "
           "again.";
  }
  if (auto problem = CheckKeyBands(keys)) return problem;
  return TypeProblem(keys, options, adBits);
}

std::string GenCCodeText(const CFileInputs& in) {
  if (auto problem = CheckKeysForCode(in.keys, in.options, in.adBits)) {
    throw CodeGenerationError(*problem);
  }
  LineWriter out;
  WriteTitle(out);
  WriteDesignData(in, out);
  WriteKeyTable(in, out);
  WriteLadderDrawing(in, out);
  WriteCredits(in, out);
  WriteDecoder(in, out);
  // Two empty lines after the closing brace: the file ends with two line ends.
  out.AddEmpty(2);
  return out.Joined(in.lineEnd);
}

}  // namespace tanzo
