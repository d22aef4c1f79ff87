// The generated C file: header comment, key table, ladder drawing, credits and
// the DecodeKeys function, built as an array of lines and joined.
#include "codegen/c_text.h"

#include <algorithm>
#include <optional>
#include <set>

#include "codegen/c_types.h"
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

std::string Blanks(size_t count) { return std::string(count, ' '); }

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
std::string HexDigits(uint64_t value, size_t width) {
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

// A count's upper-case hex digits, zero-padded to four. Counts lie between
// 0 and the converter's full scale.
std::string CountHex(int64_t count) { return HexDigits(static_cast<uint64_t>(count), 4); }

// One row of the key table.
std::string KeyTableRow(const LadderKey& key, int64_t code) {
  std::string row;
  if (key.low != 0) {
    // Every hex digit of a count, at least four: a converter of more than 16
    // bits has counts beyond 0xFFFF, and the columns move right as the
    // decimals do.
    row = "/*" + Blanks(5) + PaddedDecimal(key.low, 5) + "   0x" + CountHex(key.low) + Blanks(5) +
          PaddedDecimal(key.high, 5) + "   0x" + CountHex(key.high) + Blanks(7) +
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
            CountConstant(key.low) + o.constantLineDelimiter);
    out.Add("  " + o.constantKeyword + "  " + key.name + "_HiLimit " + limitOperator +
            CountConstant(key.high) + o.constantLineDelimiter);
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

std::string KeyPlace(const LadderKey& key) {
  const int64_t column = ColumnOf(key.index) + 1;
  const int64_t row = RowFromBottomOf(key.index) + 1;
  return "column " + PaddedDecimal(column, 1) + ", row " + PaddedDecimal(row, 1) +
         " from the bottom";
}

}  // namespace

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

std::string GroupAssignmentOperator(std::string_view keyword, std::string_view sharedOperator) {
  const bool define = IsMacroKeyword(keyword);
  const std::string shared = Trimmed(sharedOperator);
  if (define) return shared.empty() ? std::string(sharedOperator) : " ";
  return shared == "=" ? std::string(sharedOperator) : " = ";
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
      const bool keyword = IsCKeyword(key.name);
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
  if (auto problem = TypeNamesProblem(options, keys.size())) return problem;
  if (auto problem = CheckKeyBands(keys)) return problem;
  return TypeWidthProblem(keys, options, adBits);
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
