// The C file over arbitrary designs, key names and field texts. The generator
// either refuses with its own error (exactly when the key check refuses) or
// writes one C file whose structure holds: every comment is closed, no "*/"
// stands outside a comment and no "/*" inside one (after the compiler has
// joined lines ending in a backslash, "??/" included), the code's braces and
// parentheses balance, and every key's constants name the key as an
// identifier. Compiling is left to the tests; this is the cheap part that
// runs millions of times.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/c_text.h"
#include "fuzz/fuzz_values.h"
#include "tests/support/codegen_fixtures.h"
#include "tests/support/window_defaults.h"

using tanzo::fuzz::Fail;

namespace {

bool IsIdentifierChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string PickName(FuzzedDataProvider& in, size_t code) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return "KeyPad_" + std::to_string(code);
    case 1: {
      // Identifier characters, most of the time a valid name.
      static constexpr char kChars[] =
          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
      std::string name;
      const size_t length = in.ConsumeIntegralInRange<size_t>(1, 12);
      for (size_t k = 0; k < length; ++k) {
        name += kChars[in.ConsumeIntegralInRange<size_t>(0, sizeof kChars - 2)];
      }
      return name;
    }
    default:
      return tanzo::fuzz::PickText(in, 16);
  }
}

// The text as the compiler sees it after its first two phases: "??/" is a
// backslash (C89 trigraphs), and a backslash before a line end joins lines.
std::string JoinedLines(std::string_view text) {
  std::string s;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text.substr(k, 3) == "?\?/") {
      s += '\\';
      k += 2;
    } else {
      s += text[k];
    }
  }
  std::string out;
  for (size_t k = 0; k < s.size(); ++k) {
    if (s[k] == '\\' && s.substr(k + 1, 1) == "\n") {
      ++k;
    } else if (s[k] == '\\' && s.substr(k + 1, 2) == "\r\n") {
      k += 2;
    } else {
      out += s[k];
    }
  }
  return out;
}

// Shows where in the file a structural fault lies, then fails.
[[noreturn]] void FailAt(const std::string& text, size_t at, const char* what) {
  const size_t from = at < 200 ? 0 : at - 200;
  std::fprintf(stderr, "...%s<<HERE>>%s...\n", text.substr(from, at - from).c_str(),
               text.substr(at, 80).c_str());
  Fail("%s", what);
}

// The code outside comments; fails on a comment structure the compiler would
// read otherwise than the generator meant.
std::string CodeOutsideComments(const std::string& text) {
  std::string code;
  bool inComment = false;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    const char next = k + 1 < text.size() ? text[k + 1] : '\0';
    if (inComment) {
      if (c == '*' && next == '/') {
        inComment = false;
        code += ' ';
        ++k;
      } else if (c == '/' && next == '*' && (k + 2 >= text.size() || text[k + 2] != '/')) {
        FailAt(text, k, "\"/*\" inside a comment");
      }
    } else if (c == '/' && next == '*') {
      inComment = true;
      ++k;
    } else if (c == '*' && next == '/') {
      FailAt(text, k, "\"*/\" outside a comment");
    } else if (c == '/' && next == '/') {
      FailAt(text, k, "a line comment in the code");
    } else if (c == '"' && k >= 7 && text.compare(k - 7, 7, "#error ") == 0 &&
               (k == 7 || text[k - 8] == '\n')) {
      // The message of a width check: one string on its line, without a
      // quote or backslash inside.
      const size_t end = text.find('"', k + 1);
      const size_t lineEnd = text.find_first_of("\r\n", k);
      if (end == std::string::npos || end > lineEnd || end + 1 != lineEnd) {
        FailAt(text, k, "an #error message that is not one string on its line");
      }
      if (text.substr(k + 1, end - k - 1).find('\\') != std::string::npos) {
        FailAt(text, k, "a backslash in an #error message");
      }
      code += ' ';
      k = end;
    } else if (c == '"' || c == '\'') {
      FailAt(text, k, "a quote in the code");
    } else {
      code += c;
    }
  }
  if (inComment) FailAt(text, text.size(), "a comment left open");
  return code;
}

bool NamesIdentifier(const std::string& code, const std::string& identifier) {
  for (size_t at = code.find(identifier); at != std::string::npos;
       at = code.find(identifier, at + 1)) {
    const bool before = at == 0 || !IsIdentifierChar(code[at - 1]);
    const size_t end = at + identifier.size();
    const bool after = end >= code.size() || !IsIdentifierChar(code[end]);
    if (before && after) return true;
  }
  return false;
}

std::vector<tanzo::LadderKey> PickKeys(FuzzedDataProvider& in) {
  std::vector<tanzo::LadderKey> keys;
  if (in.ConsumeBool()) {
    // Keys from a design, as the window computes them.
    tanzo::KeyLimitInputs limits;
    for (double& v : limits.ladder.hiSide) v = in.ConsumeBool() ? tanzo::fuzz::PickDouble(in) : 0;
    for (double& v : limits.ladder.loSide) v = in.ConsumeBool() ? tanzo::fuzz::PickDouble(in) : 0;
    limits.design = tanzo::testing::WindowDefaultParameters(10);
    if (in.ConsumeBool()) {
      limits.design = {tanzo::fuzz::PickDouble(in), tanzo::fuzz::PickDouble(in),
                       tanzo::fuzz::PickDouble(in), tanzo::fuzz::PickDouble(in),
                       tanzo::fuzz::PickDouble(in), tanzo::fuzz::PickDouble(in),
                       tanzo::fuzz::PickDouble(in), tanzo::fuzz::PickCount(in, -2, 70)};
    }
    const uint64_t present = in.ConsumeIntegral<uint64_t>();
    size_t code = 0;
    for (size_t i = 0; i < 64; ++i) {
      limits.isKey[i] = (present >> i) & 1;
      if (limits.isKey[i]) limits.names[i] = PickName(in, code++);
    }
    keys = tanzo::ComputeKeyLimits(limits).keys;
  } else {
    const size_t count = in.ConsumeIntegralInRange<size_t>(0, 64);
    int64_t low = in.ConsumeIntegralInRange<int64_t>(0, 3);
    for (size_t k = 0; k < count; ++k) {
      tanzo::LadderKey key;
      if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
        key.low = in.ConsumeIntegral<int64_t>();
        key.high = in.ConsumeIntegral<int64_t>();
      } else {
        key.low = low;
        key.high = low + in.ConsumeIntegralInRange<int64_t>(0, 40);
        low = key.high + in.ConsumeIntegralInRange<int64_t>(1, 40);
      }
      key.index = in.ConsumeIntegralInRange<int64_t>(0, 63);
      key.name = PickName(in, k);
      keys.push_back(std::move(key));
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  tanzo::CFileInputs file = tanzo::testing::DefaultFileInputs({});
  file.keys = PickKeys(in);
  using tanzo::testing::kKeyCodeStyles;
  using tanzo::testing::kLimitStyles;
  using tanzo::testing::kTypeChoices;
  const auto& limits =
      kLimitStyles[in.ConsumeIntegralInRange<size_t>(0, std::size(kLimitStyles) - 1)];
  const auto& codes =
      kKeyCodeStyles[in.ConsumeIntegralInRange<size_t>(0, std::size(kKeyCodeStyles) - 1)];
  file.options.constantKeyword = limits.keyword;
  file.options.constantLineDelimiter = limits.delimiter;
  file.options.constantKeycodeKeyword = codes.keyword;
  file.options.keycodeConstantLineDelimiter = codes.delimiter;
  file.options.constantAssignmentOperator = in.ConsumeBool() ? codes.assignment : limits.assignment;
  file.options.keyCodeReturnType =
      kTypeChoices[in.ConsumeIntegralInRange<size_t>(0, std::size(kTypeChoices) - 1)];
  file.options.dataTypeFromAD =
      kTypeChoices[in.ConsumeIntegralInRange<size_t>(0, std::size(kTypeChoices) - 1)];
  file.lineEnd = in.ConsumeBool() ? "\n" : "\r\n";
  file.minimumNumberOfValues = in.ConsumeBool();
  file.maxRow = tanzo::fuzz::PickCount(in, 0, 7);
  file.maxColumn = tanzo::fuzz::PickCount(in, 0, 7);
  const uint64_t drawn = in.ConsumeIntegral<uint64_t>();
  for (size_t i = 0; i < 64; ++i) file.isKey[i] = (drawn >> i) & 1;
  // Every text a person types into the window and the file quotes.
  for (std::string* text :
       {&file.contactText, &file.bitsText, &file.accuracyText, &file.percentText, &file.tempcoText,
        &file.tempMinText, &file.tempMaxText, &file.vrefText}) {
    if (in.ConsumeBool()) *text = tanzo::fuzz::PickText(in, 120);
  }
  for (std::string& text : file.columnTexts) {
    if (in.ConsumeBool()) text = tanzo::fuzz::PickText(in, 40);
  }
  for (std::string& text : file.rowTexts) {
    if (in.ConsumeBool()) text = tanzo::fuzz::PickText(in, 40);
  }

  file.adBits = tanzo::fuzz::PickCount(in, -2, 70);
  const bool refused = tanzo::CheckKeysForCode(file.keys, file.options, file.adBits).has_value();
  std::string text;
  try {
    text = tanzo::GenCCodeText(file);
  } catch (const tanzo::CodeGenerationError&) {
    if (!refused) Fail("the generator refused keys that the key check takes");
    return 0;
  }
  if (refused) Fail("the generator wrote a file for keys that the key check refuses");

  // No control or invisible format character from a field: the line ends are
  // the only controls, and no right-to-left mark, embedding, override or
  // isolate is left (compilers warn about them, -Wbidi-chars).
  for (size_t k = 0; k < text.size(); ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    if (byte < 0x20 && byte != '\n' && byte != '\r') FailAt(text, k, "a control character");
    if (byte == 0x7F) FailAt(text, k, "a control character");
    const std::string_view rest = std::string_view(text).substr(k, 3);
    for (const std::string_view mark :
         {"\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE",
          "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9", "\xE2\x80\x8E",
          "\xE2\x80\x8F"}) {
      if (rest == mark) FailAt(text, k, "a right-to-left control character");
    }
  }
  const std::string code = CodeOutsideComments(JoinedLines(text));
  int64_t braces = 0;
  int64_t parentheses = 0;
  for (char c : code) {
    braces += c == '{' ? 1 : c == '}' ? -1 : 0;
    parentheses += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (braces < 0 || parentheses < 0) Fail("a closing bracket before its opening one");
  }
  if (braces != 0 || parentheses != 0) Fail("unbalanced brackets in the code");
  if (!NamesIdentifier(code, "DecodeKeys")) Fail("no DecodeKeys in the code");
  for (const tanzo::LadderKey& key : file.keys) {
    for (const char* suffix : {"_LoLimit", "_HiLimit", "_KeyCode"}) {
      if (!NamesIdentifier(code, key.name + suffix)) Fail("a key's constant is missing");
    }
  }
  return 0;
}
