// Field texts that fight the C comment they are quoted in, and key names at
// the edge of what the key check takes: the file is still one valid C file.
// Every design here is compiled with the system's C compiler, as C89 (with
// its trigraphs) and as C99, warnings as errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codegen/c_text.h"
#include "tests/support/codegen_fixtures.h"
#include "tests/support/test_files.h"

namespace tanzo {
namespace {

namespace fs = std::filesystem;

TEST(CodegenHostileText, LineBreaksInAQuotedTextBecomeBlanks) {
  // A backslash before a line break joins two lines before the compiler looks
  // for comments: "*\<LF>/" would close the comment early.
  const std::pair<std::string, std::string> cases[] = {
      {"*\\\n/", "*\\ /"}, {"*\\\r\n/", "*\\  /"},    {"*?\?/\n/", "*?\?/ /"}, {"4.7k\n", "4.7k "},
      {"\r", " "},         {"a*/\nb/*", "a* / b/ *"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CommentSafe(text), expected);
  }
}

// Controls and invisible format characters are written by name; line
// breaks become blanks as above; text in other scripts stays as it is.
TEST(CodegenHostileText, ControlAndFormatCharactersAreWrittenByName) {
  const std::pair<std::string, std::string> cases[] = {
      {"5\u202Ek", "5<U+202E>k"},              // right-to-left override
      {"\u2066a\u2069", "<U+2066>a<U+2069>"},  // isolates
      {"\u202A\u202B\u202C\u202D", "<U+202A><U+202B><U+202C><U+202D>"},
      {"\u2067\u2068", "<U+2067><U+2068>"},
      {"\u200E\u200F\u061C", "<U+200E><U+200F><U+061C>"},  // marks
      {"a\u200Bb\uFEFF", "a<U+200B>b<U+FEFF>"},            // zero width, byte order mark
      {"\u2028\u2029", "<U+2028><U+2029>"},                // line and paragraph separators
      {std::string("a\0b", 3), "a<U+0000>b"},
      {"\t\x1B[2J\x7F", "<U+0009><U+001B>[2J<U+007F>"},
      {"\u0085\u009B", "<U+0085><U+009B>"},  // C1 controls
      {"\xF3\xA0\x80\x81", "<U+E0001>"},     // a language tag
      // Bytes that begin no UTF-8 character: a stray continuation, an
      // overlong "/", a surrogate, a cut-off character.
      {"\x80", "<0x80>"},
      {"\xC0\xAF*", "<0xC0><0xAF>*"},
      {"\xED\xA0\x80", "<0xED><0xA0><0x80>"},
      {"\xE2\x80", "<0xE2><0x80>"},
      // Kept: other scripts and signs.
      {"10\u00B5 \u03A9 \u05D0\u0628 \u2014", "10\u00B5 \u03A9 \u05D0\u0628 \u2014"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CommentSafe(text), expected);
  }
}

std::string Compile(const fs::path& file, const std::string& flags) {
  const test_support::CommandResult cc =
      test_support::RunCommand("cc " + flags + " -c '" + file.string() + "' -o /dev/null");
  return cc.status == 0 ? std::string() : "cc " + flags + " failed:\n" + cc.output;
}

TEST(CodegenHostileText, NastyDesignsCompile) {
  struct Case {
    const char* what;
    void (*spoil)(CFileInputs&);
  };
  const Case cases[] = {
      // Found by fuzzing: a pasted line break after a backslash.
      {"backslash and line break", [](CFileInputs& in) { in.tempMaxText = "*\\\n/"; }},
      {"trigraph backslash and line break", [](CFileInputs& in) { in.contactText = "*?\?/\n/"; }},
      {"backslash, blank and line break", [](CFileInputs& in) { in.vrefText = "*\\ \n/"; }},
      {"comment markers everywhere",
       [](CFileInputs& in) {
         for (std::string* t : {&in.contactText, &in.bitsText, &in.accuracyText, &in.percentText,
                                &in.tempcoText, &in.tempMinText, &in.tempMaxText, &in.vrefText}) {
           *t = "*/ /* */*/*";
         }
         for (std::string& t : in.columnTexts) t = "/*/";
         for (std::string& t : in.rowTexts) t = "*/";
       }},
      {"a slash where the line is cut",
       [](CFileInputs& in) { in.contactText = std::string(200, '/'); }},
      {"a star where the line is cut",
       [](CFileInputs& in) { in.percentText = std::string(200, '*'); }},
      {"long, Unicode and invalid bytes",
       [](CFileInputs& in) {
         in.contactText = std::string(300, 'x');
         in.tempMinText = "\xE2\x80\x94\xC2\xB5\xCE\xBC \xF0\x9F\x94\x91";
         in.tempcoText = "\xFF\xFE\x80";
         in.rowTexts[0] = "\\";
       }},
      {"names at the edge",
       [](CFileInputs& in) {
         const char* names[] = {"_", "K", "__x9", "DecodeKeys_", "if_", "Z"};
         for (size_t k = 0; k < in.keys.size(); ++k) in.keys[k].name = names[k];
         in.keys[0].name = std::string(120, 'k');
       }},
      {"Windows line ends",
       [](CFileInputs& in) {
         in.lineEnd = "\r\n";
         in.tempMaxText = "*\\\r\n/";
       }},
  };
  const fs::path dir = fs::temp_directory_path() / ("tanzo_hostile_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFileInputs in = testing::DefaultFileInputs(testing::EvenKeys(6, 20, 5));
    c.spoil(in);
    ASSERT_FALSE(CheckKeysForCode(in.keys, in.options, in.adBits).has_value());
    const fs::path file = dir / "decoder.c";
    std::ofstream(file, std::ios::binary) << GenCCodeText(in);
    EXPECT_EQ(Compile(file, "-std=c89 -pedantic -Wall -Wextra -Werror"), "");
    EXPECT_EQ(Compile(file, "-std=c99 -Wall -Wextra -Werror"), "");
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tanzo
