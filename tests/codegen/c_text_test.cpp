// The generated file's text: fitted lines, the header box, key table, ladder
// drawing, credits and the decoder's declarations in every style.
#include "codegen/c_text.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/codegen_fixtures.h"
#include "toolkit/text_number.h"

namespace tanzo {
namespace {

using testing::DefaultFileInputs;
using testing::KeysWithBands;
using testing::SplitLines;

std::string Blanks(size_t n) { return std::string(n, ' '); }

const std::vector<LadderKey> kSixKeys =
    KeysWithBands({0, 180, 330, 400, 500, 600}, {3, 200, 350, 420, 520, 620});

std::vector<std::string> FileLines(const CFileInputs& in) {
  return SplitLines(GenCCodeText(in), in.lineEnd);
}

// Index of the first line that begins with `prefix`.
size_t FindLine(const std::vector<std::string>& lines, const std::string& prefix) {
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].rfind(prefix, 0) == 0) return k;
  }
  ADD_FAILURE() << "no line begins with " << prefix;
  return 0;
}

TEST(CodegenFittedLine, PadsOrCutsToNinetyCharactersThenCloses) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"/* short", "/* short" + Blanks(82) + "*/"},
      {"", Blanks(90) + "*/"},
      {std::string(90, 'a'), std::string(90, 'a') + "*/"},
      // A longer text loses everything after character 90, its own "*/" too.
      {std::string(89, 'a') + "bc*/", std::string(89, 'a') + "b*/"},
      // Characters, not bytes: the micro sign is one character of two bytes.
      {std::string(89, 'a') + "\xC2\xB5xyz", std::string(89, 'a') + "\xC2\xB5*/"},
      {"\xC2\xB5", "\xC2\xB5" + Blanks(89) + "*/"},
      // A stray byte that starts no character counts as one.
      {"\xFF", "\xFF" + Blanks(89) + "*/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FittedLine(c.text), c.expected);
    EXPECT_EQ(CharacterCount(FittedLine(c.text)), 92);
  }
}

TEST(CodegenCommentSafe, BreaksEverySequenceThatWouldEndOrNestAComment) {
  const std::pair<std::string, std::string> cases[] = {
      {"4.7k", "4.7k"},
      {"", ""},
      {"*/", "* /"},
      {"/*", "/ *"},
      {"a*/b/*c", "a* /b/ *c"},
      {"*/*/", "* / * /"},
      {"**/", "** /"},
      {"/*/", "/ * /"},
      {"*", "*"},
      {"/", "/"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const std::string safe = CommentSafe(text);
    EXPECT_EQ(safe, expected);
    EXPECT_EQ(safe.find("*/"), std::string::npos);
    EXPECT_EQ(safe.find("/*"), std::string::npos);
  }
}

TEST(CodegenGroupAssignmentOperator, EachGroupGetsTheOperatorOfItsOwnStyle) {
  struct Case {
    const char* keyword;
    const char* shared;
    const char* expected;
  } cases[] = {
      {"  #define", " ", " "},
      {"  #define", " = ", " "},  // the key codes' "const" choice came last
      {"  const unsigned int", " = ", " = "},
      {"  static const uint8", " ", " = "},  // the other group's "#define" came last
      {"  static const uint16", " ", " = "},
      {"  static const char", " = ", " = "},
      {"#define", "", ""},
      {"  static const uint8", "=", "="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + "|" + c.shared);
    EXPECT_EQ(GroupAssignmentOperator(c.keyword, c.shared), c.expected);
  }
}

TEST(CodegenHeaderBox, FixedLinesAndQuotedDesign) {
  const auto lines = FileLines(DefaultFileInputs(kSixKeys));
  const std::string expected[] = {
      "/" + std::string(90, '*') + "/",
      "/* Function: DecodeKeys(ADValue)        ADValue is an unsigned integer                      "
      "*/",
      "/*  This function is optimized to minimize RAM usage.                                     "
      "*/",
      "/*  PLEASE READ ALL COMMENTS, with no startup code, you will have to make modifications   "
      "*/",
      "/*    Keypad specifications:  Keyswitch max resistance of 5 ohms.                         "
      "*/",
      "/*       6 keys, 10 bit A/D converter with 2 counts of uncertainty.                       "
      "*/",
      "/*       Using 1% resistors with a tempco of 100ppm                                       "
      "*/",
      "/*       Operating over a temperature range of 10C to 40C                                 "
      "*/",
      "/*       Resistors in keypad array were optimized for minimum number of resistor values   "
      "*/",
      "/*" + Blanks(88) + "*/",
      "/*" + Blanks(88) + "*/",
      "/*     Low     Low       High    High                                                     "
      "*/",
      "/*     Limit   Limit     Limit   Limit     KeyCode  Key Name                              "
      "*/",
  };
  for (size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(lines[k], expected[k]);
    EXPECT_EQ(lines[k].size(), k == 1 ? 94u : 92u);
  }
}

TEST(CodegenHeaderBox, OptimisationLineFollowsTheRadioButton) {
  CFileInputs in = DefaultFileInputs(kSixKeys);
  in.minimumNumberOfValues = false;
  EXPECT_EQ(FileLines(in)[8],
            "/*       Resistors in keypad array were optimized for maximum key distinction"
            "             */");
}

TEST(CodegenHeaderBox, LongFieldTextsAreCutAndEveryFittedLineStaysClosed) {
  CFileInputs in = DefaultFileInputs(kSixKeys);
  in.contactText = std::string(28, '9');  // the cut falls inside " ohms."
  in.tempMaxText = std::string(120, '4');
  in.percentText = "1*/ int x; /*";  // would end the comment and open another
  const auto lines = FileLines(in);
  EXPECT_EQ(lines[4], "/*    Keypad specifications:  Keyswitch max resistance of " +
                          std::string(28, '9') + " ohm*/");
  EXPECT_EQ(lines[6].substr(0, 35), "/*       Using 1* / int x; / *% res");
  for (size_t k = 4; k <= 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(lines[k].size(), 92u);
    EXPECT_EQ(lines[k].substr(90), "*/");
    EXPECT_EQ(lines[k].find("*/"), 90u);
  }
}

TEST(CodegenKeyTable, BothRowFormsLineUpUnderTheHeadings) {
  CFileInputs in = DefaultFileInputs(KeysWithBands({0, 180, 70000}, {3, 200, 70010}));
  const auto lines = FileLines(in);
  // A key at the bottom of the range: its low limit is written "0", its hex
  // high limit without leading zeros.
  EXPECT_EQ(lines[13],
            FittedLine("/*         0   0x0000     00003   0x3          00        KeyPad_0"));
  EXPECT_EQ(lines[14],
            FittedLine("/*     00180   0x00B4     00200   0x00C8       01        KeyPad_1"));
  // Counts beyond four hex digits show all of them, as decimals grow.
  EXPECT_EQ(lines[15],
            FittedLine("/*     70000   0x11170     70010   0x1117A       02        KeyPad_2"));
  EXPECT_EQ(lines[16].substr(0, 22), "/*    With resistors: ");

  // A two-digit hex high limit shifts the key code and name one place.
  in.keys = KeysWithBands({0}, {300});
  EXPECT_EQ(FileLines(in)[13],
            FittedLine("/*         0   0x0000     00300   0x12C          00        KeyPad_0"));
}

// Converters of more than 16 bits: every row's hex limits are its decimal
// ones, whatever their number of digits, and the row stays a closed line of
// the box. The default keypad at each width, and keys at the edges of four,
// five, six and eight hex digits.
TEST(CodegenKeyTable, HexLimitsOfWideConvertersEqualTheDecimalOnes) {
  const std::regex row(R"(^/\* +(\d+)   0x([0-9A-F]+) +(\d+)   0x([0-9A-F]+) +\d\d +\w+ *\*/$)");
  for (const int64_t bits : {17, 24, 32}) {
    SCOPED_TRACE(bits);
    const int64_t top = LargestCount(bits);
    std::vector<std::vector<LadderKey>> designs = {
        ComputeKeyLimits(testing::DefaultKeypadInputs(bits)).keys,
        KeysWithBands({0, 0xFFFF, 0x10000, top}, {0xFFFE, 0xFFFF, top - 1, top})};
    if (bits == 32) {
      designs.push_back(KeysWithBands({0, 0x40000000}, {0x3FFFFFFF, 0x46E81FA3}));
    }
    for (const auto& keys : designs) {
      CFileInputs in = DefaultFileInputs(keys);
      in.adBits = bits;
      in.bitsText = std::to_string(bits);
      in.options.dataTypeFromAD = "unsigned long";
      const auto lines = FileLines(in);
      for (size_t code = 0; code < keys.size(); ++code) {
        const std::string& line = lines[13 + code];
        SCOPED_TRACE(line);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, row));
        EXPECT_EQ(CharacterCount(line), 92);
        EXPECT_EQ(std::stoll(m[1]), keys[code].low);
        EXPECT_EQ(std::stoll(m[2], nullptr, 16), keys[code].low);
        EXPECT_EQ(std::stoll(m[3]), keys[code].high);
        EXPECT_EQ(std::stoll(m[4], nullptr, 16), keys[code].high);
        // Zero-padded to four digits, and no further.
        EXPECT_EQ(m[2].length(), std::max<size_t>(4, tk::Hex(keys[code].low).size()));
        if (keys[code].low != 0) {
          EXPECT_EQ(m[4].length(), std::max<size_t>(4, tk::Hex(keys[code].high).size()));
        }
      }
    }
  }
  // The rows of a 2 x 2 keypad on a 32-bit converter, as they read.
  CFileInputs in = DefaultFileInputs(KeysWithBands(
      {0, 1073741824, 1189617571, 3000000000}, {1073741823, 1189617570, 2147483647, 4294967295}));
  in.adBits = 32;
  in.bitsText = "32";
  in.options.dataTypeFromAD = "unsigned long";
  const auto lines = FileLines(in);
  EXPECT_EQ(
      lines[13],
      FittedLine("/*         0   0x0000     1073741823   0x3FFFFFFF          00        KeyPad_0"));
  EXPECT_EQ(lines[14],
            FittedLine("/*     1073741824   0x40000000     1189617570   0x46E81FA2       "
                       "01        KeyPad_1"));
  EXPECT_EQ(lines[15],
            FittedLine("/*     1189617571   0x46E81FA3     2147483647   0x7FFFFFFF       "
                       "02        KeyPad_2"));
  EXPECT_EQ(lines[16],
            FittedLine("/*     3000000000   0xB2D05E00     4294967295   0xFFFFFFFF       "
                       "03        KeyPad_3"));
}

TEST(CodegenKeyTable, LongNamesAreCutAtTheBoxEdge) {
  const std::string name(40, 'N');
  std::vector<LadderKey> keys = KeysWithBands({10}, {20});
  keys[0].name = name;
  const auto lines = FileLines(DefaultFileInputs(keys));
  EXPECT_EQ(lines[13], "/*     00010   0x000A     00020   0x0014       00        " +
                           std::string(33, 'N') + "*/");
}

TEST(CodegenLadderDrawing, DefaultKeypad) {
  const auto lines = FileLines(DefaultFileInputs(kSixKeys));
  EXPECT_EQ(lines[19], "/*    With resistors:" + Blanks(69) + "*/");
  EXPECT_EQ(lines[20], "/*    To +3.3 --- 10.0k ---(To A/D input)--- 6.65k " + Blanks(10) + "*/");
  EXPECT_EQ(lines[21], "/*" + Blanks(39) + " X        " + " X        " + "*/");
  EXPECT_EQ(lines[22], "/*" + Blanks(17) + "2.21k" + Blanks(19) + " X         X        */");
  EXPECT_EQ(lines[23], "/*" + Blanks(17) + "2.21k" + Blanks(19) + " X         X        */");
  EXPECT_EQ(lines[24], "/*" + Blanks(88) + "*/");
  EXPECT_EQ(lines[25], "/*" + Blanks(88) + "*/");
  EXPECT_EQ(lines[26],
            "/*   Keypad resistor values and C code Key decoder generated by" + Blanks(27) + "*/");
  EXPECT_EQ(lines[27], "/*   Tanzo 1.6.1b software from https://tanzo-calculator.example.org" +
                           Blanks(18) + "*/");
  EXPECT_EQ(lines[28], "/" + std::string(90, '*') + "/");
  EXPECT_EQ(lines[29], "char DecodeKeys( int ADValue)");
}

TEST(CodegenLadderDrawing, OneColumnOneRowAndGaps) {
  // One key at the bottom left: no column chain and no lower-row line.
  CFileInputs in = DefaultFileInputs(KeysWithBands({0}, {3}));
  in.isKey = {};
  in.isKey[56] = true;
  in.maxRow = 0;
  in.maxColumn = 0;
  auto lines = FileLines(in);
  EXPECT_EQ(lines[15], "/*    To +3.3 --- 10.0k ---(To A/D input)" + Blanks(10) + "*/");
  EXPECT_EQ(lines[16], "/*" + Blanks(39) + " X        */");
  EXPECT_EQ(lines[17], "/*" + Blanks(88) + "*/");

  // Positions without the plain key (empty or marked overlapping) draw
  // blanks; three-character row texts line the marks up with the top row.
  in = DefaultFileInputs(kSixKeys);
  in.isKey[49] = false;
  in.rowTexts = {"470", "1k0"};
  lines = FileLines(in);
  EXPECT_EQ(lines[22], "/*" + Blanks(17) + "1k0" + Blanks(19) + " X        " + Blanks(10) + "*/");
  EXPECT_EQ(lines[23], "/*" + Blanks(17) + "470" + Blanks(19) + " X         X        */");
  EXPECT_EQ(lines[22].find('X'), lines[21].find('X'));
}

TEST(CodegenDecoderText, DefaultStyle) {
  const auto lines = FileLines(DefaultFileInputs(KeysWithBands({0, 180}, {3, 200})));
  const size_t f = FindLine(lines, "char DecodeKeys(");
  const std::string expected[] = {
      "char DecodeKeys( int ADValue)",
      "  {",
      "    #define  KeyPad_0_LoLimit  0",
      "    #define  KeyPad_0_HiLimit  3",
      "    #define  KeyPad_0_KeyCode  0",
      "    #define  KeyPad_1_LoLimit  180",
      "    #define  KeyPad_1_HiLimit  200",
      "    #define  KeyPad_1_KeyCode  1",
      "    #define  KeyThreshold   5    /* if a large capacitor is used on the A/D input pin, this "
      "number may have to be increased since the rise rate of the voltage may be so slow we "
      "could recognize it as the wrong key */",
      "    #define  KeyNONE   127",
      "static char LastKeyCode = 127;  /* If you do not use startup code with a copy down "
      "initialization routine, you will have to make LastKeyCode a global and initialize after "
      "reset */",
      "   static unsigned char StableKeyCount = 0;  /* If you do not use startup code with a copy "
      "down initialization routine, you will have to make StableKeyCount a global and "
      "initialize after reset */",
      "char KeyCode;",
      "",
      "KeyCode=KeyNONE;",
      "  if (ADValue<= KeyPad_1_HiLimit)",
      "    {",
  };
  for (size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(lines[f + k], expected[k]);
  }
  // The tail after the 14-line tree of two keys.
  const size_t t = f + std::size(expected) + 14;
  const std::vector<std::string> tail = {
      "",
      "    }",
      "  else",
      "    {",
      "   StableKeyCount=0;",
      "    return KeyNONE;",
      "    }",
      "",
      "",
      "",
      "",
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
      "",
      "",
      "  }",
      "",
      "",
  };
  ASSERT_EQ(lines.size(), t + tail.size());
  for (size_t k = 0; k < tail.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(lines[t + k], tail[k]);
  }
}

TEST(CodegenDecoderText, DeclarationStylesAndTypes) {
  struct Case {
    CodeOptions options;
    std::vector<std::string> expected;  // signature, key 0's three constants, threshold, no key
  } cases[] = {
      {{"  const unsigned int", ";", "  static const char", ";", " = ", "unsigned char", "uint16"},
       {"unsigned char DecodeKeys( uint16 ADValue)",
        "    const unsigned int  KeyPad_0_LoLimit  = 0;",
        "    const unsigned int  KeyPad_0_HiLimit  = 3;",
        "    static const char  KeyPad_0_KeyCode  = 0;",
        "    const unsigned int  KeyThreshold  =  5;    /* if",
        "    static const char  KeyNONE  =  127;"}},
      // "#define" limits after the key codes' "static const char" wrote " = ":
      // the limits keep the operator of their own style.
      {{"  #define", "", "  static const char", ";", " = ", "char", "int"},
       {"char DecodeKeys( int ADValue)", "    #define  KeyPad_0_LoLimit  0",
        "    #define  KeyPad_0_HiLimit  3", "    static const char  KeyPad_0_KeyCode  = 0;",
        "    #define  KeyThreshold   5    /* if", "    static const char  KeyNONE  =  127;"}},
      // And the reverse: declared limits, "#define" key codes chosen last.
      {{"  static const uint8", ";", "  #define", "", " ", "uint8", "uint24"},
       {"uint8 DecodeKeys( uint24 ADValue)", "    static const uint8  KeyPad_0_LoLimit  = 0;",
        "    static const uint8  KeyPad_0_HiLimit  = 3;", "    #define  KeyPad_0_KeyCode  0",
        "    static const uint8  KeyThreshold  =  5;    /* if", "    #define  KeyNONE   127"}},
      {{"  static const uint16", ";", "  static const uint8", ";", " = ", "int", "unsigned int"},
       {"int DecodeKeys( unsigned int ADValue)", "    static const uint16  KeyPad_0_LoLimit  = 0;",
        "    static const uint16  KeyPad_0_HiLimit  = 3;",
        "    static const uint8  KeyPad_0_KeyCode  = 0;",
        "    static const uint16  KeyThreshold  =  5;    /* if",
        "    static const uint8  KeyNONE  =  127;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected[0]);
    CFileInputs in = DefaultFileInputs(KeysWithBands({0}, {3}));
    in.options = c.options;
    const auto lines = FileLines(in);
    const size_t f = FindLine(lines, c.expected[0]);
    EXPECT_EQ(lines[f + 2], c.expected[1]);
    EXPECT_EQ(lines[f + 3], c.expected[2]);
    EXPECT_EQ(lines[f + 4], c.expected[3]);
    EXPECT_EQ(lines[f + 5].substr(0, c.expected[4].size()), c.expected[4]);
    EXPECT_EQ(lines[f + 6], c.expected[5]);
    const std::string type = c.options.keyCodeReturnType;
    EXPECT_EQ(lines[f + 7].substr(0, 7 + type.size() + 19),
              "static " + type + " LastKeyCode = 127;");
    EXPECT_EQ(lines[f + 8].substr(0, 43), "   static unsigned char StableKeyCount = 0;");
    EXPECT_EQ(lines[f + 9], type + " KeyCode;");
  }
}

// A 32-bit converter's limits above 2147483647 carry a "U" (CountConstant),
// in both declaration styles and in the file's check of a long's width;
// those up to it stay as they were.
TEST(CodegenDecoderText, LimitsAboveTheLargestLongOfThirtyTwoBitsAreUnsigned) {
  CFileInputs in = DefaultFileInputs(
      KeysWithBands({0, 2147483648, 4294967000}, {2147483647, 4294966000, 4294967295}));
  in.adBits = 32;
  in.bitsText = "32";
  in.options.dataTypeFromAD = "long";
  ASSERT_EQ(CheckKeysForCode(in.keys, in.options, in.adBits), std::nullopt);
  auto lines = FileLines(in);
  size_t f = FindLine(lines, "#if LONG_MAX < ");
  EXPECT_EQ(lines[f], "#if LONG_MAX < 4294967295U");
  f = FindLine(lines, "char DecodeKeys( long ADValue)");
  const std::vector<std::string> defines(lines.begin() + f + 2, lines.begin() + f + 10);
  EXPECT_EQ(defines, (std::vector<std::string>{
                         "    #define  KeyPad_0_LoLimit  0",
                         "    #define  KeyPad_0_HiLimit  2147483647",
                         "    #define  KeyPad_0_KeyCode  0",
                         "    #define  KeyPad_1_LoLimit  2147483648U",
                         "    #define  KeyPad_1_HiLimit  4294966000U",
                         "    #define  KeyPad_1_KeyCode  1",
                         "    #define  KeyPad_2_LoLimit  4294967000U",
                         "    #define  KeyPad_2_HiLimit  4294967295U",
                     }));
  in.options = testing::Options(testing::kLimitStyles[1], testing::kKeyCodeStyles[0], "char",
                                "unsigned long");
  lines = FileLines(in);
  f = FindLine(lines, "char DecodeKeys( unsigned long ADValue)");
  EXPECT_EQ(lines[f + 3], "    const unsigned int  KeyPad_0_HiLimit  = 2147483647;");
  EXPECT_EQ(lines[f + 5], "    const unsigned int  KeyPad_1_LoLimit  = 2147483648U;");
  EXPECT_EQ(lines[f + 9], "    const unsigned int  KeyPad_2_HiLimit  = 4294967295U;");
  // The key table's comment keeps plain numbers.
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) {
                           return line.rfind("/*     2147483648   0x80000000", 0) == 0;
                         }),
            lines.end());
}

// "#define" limits with a top limit at the largest value of the reading's
// type: "ADValue<= 255" for an unsigned char is always true, and gcc -Wextra
// rejects the file. The guard and its else branch, which no reading can
// reach, are left out; the tree and the debounce stay as they are.
TEST(CodegenDecoderText, NoRangeTestWhenNoReadingLiesAboveTheTopKey) {
  CFileInputs in = DefaultFileInputs(KeysWithBands({0, 5}, {2, 255}));
  in.adBits = 8;
  in.options.dataTypeFromAD = "unsigned char";
  auto lines = FileLines(in);
  size_t at = FindLine(lines, "KeyCode=KeyNONE;");
  EXPECT_EQ(lines[at + 1],
            "  /* No range test: no unsigned char reading lies above KeyPad_1_HiLimit */");
  EXPECT_EQ(lines[at + 2], "    {");
  EXPECT_EQ(lines[at + 3], "      if (ADValue > KeyPad_0_HiLimit )");
  // The two-key tree has 14 lines, then the block closes and the debounce
  // follows after the four empty lines.
  const std::vector<std::string> after = {
      "", "    }", "", "", "", "", "  if (KeyCode==LastKeyCode)"};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + at + 17, lines.begin() + at + 24), after);
  EXPECT_EQ(GenCCodeText(in).find("StableKeyCount=0;"), std::string::npos);

  // One key over every reading: nothing is tested, and the parameter is
  // marked as unused on purpose.
  in.keys = KeysWithBands({0}, {255});
  in.options.dataTypeFromAD = "uint8";
  lines = FileLines(in);
  at = FindLine(lines, "KeyCode=KeyNONE;");
  const std::vector<std::string> oneKey = {
      "KeyCode=KeyNONE;",
      "  (void)ADValue;  /* No range test: no uint8 reading lies above KeyPad_0_HiLimit */",
      "    {",
      "            KeyCode = KeyPad_0_KeyCode;",
      "",
      "    }",
      "",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + at, lines.begin() + at + 7), oneKey);

  // The guard stays below the type's largest value, for a type whose width
  // is the target's, and for declared limits, which are variables to the
  // compiler and must each be used.
  struct Keeps {
    const char* keyword;
    const char* readingType;
    int64_t top;
  } keeps[] = {{"  #define", "unsigned char", 254},
               {"  #define", "unsigned int", 255},
               {"  static const uint8", "unsigned char", 255},
               {"  const unsigned int", "uint16", 65535}};
  for (const Keeps& k : keeps) {
    SCOPED_TRACE(std::string(k.keyword) + " " + k.readingType);
    in.keys = KeysWithBands({0}, {k.top});
    in.adBits = 16;
    if (k.top <= 255) in.adBits = 8;
    in.options.constantKeyword = k.keyword;
    in.options.dataTypeFromAD = k.readingType;
    lines = FileLines(in);
    at = FindLine(lines, "KeyCode=KeyNONE;");
    EXPECT_EQ(lines[at + 1], "  if (ADValue<= KeyPad_0_HiLimit)");
  }
}

// Keys whose bands do not rise with their codes (key 1 reads above key 2):
// the key table and the constants keep the codes in ladder order, the range
// guard closes at the top band's key, and the tree takes the keys by band.
TEST(CodegenDecoderText, KeysOutOfLadderOrderKeepTheirCodesAndTheGuardTakesTheTopBand) {
  CFileInputs in = DefaultFileInputs(KeysWithBands({0, 300, 100}, {50, 350, 150}));
  auto lines = FileLines(in);
  EXPECT_EQ(lines[14],
            FittedLine("/*     00300   0x012C     00350   0x015E       01        KeyPad_1"));
  EXPECT_EQ(lines[15],
            FittedLine("/*     00100   0x0064     00150   0x0096       02        KeyPad_2"));
  const size_t f = FindLine(lines, "char DecodeKeys(");
  const std::vector<std::string> constants = {
      "    #define  KeyPad_0_LoLimit  0",   "    #define  KeyPad_0_HiLimit  50",
      "    #define  KeyPad_0_KeyCode  0",   "    #define  KeyPad_1_LoLimit  300",
      "    #define  KeyPad_1_HiLimit  350", "    #define  KeyPad_1_KeyCode  1",
      "    #define  KeyPad_2_LoLimit  100", "    #define  KeyPad_2_HiLimit  150",
      "    #define  KeyPad_2_KeyCode  2",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + f + 2, lines.begin() + f + 11), constants);
  size_t at = FindLine(lines, "KeyCode=KeyNONE;");
  EXPECT_EQ(lines[at + 1], "  if (ADValue<= KeyPad_1_HiLimit)");
  // By band: 0, 2, 1; the split is at key 2, the middle band.
  EXPECT_EQ(lines[at + 3], "      if (ADValue > KeyPad_2_HiLimit )");

  // With the top band at the reading type's largest value, no range test:
  // the note names that band's key, not the last code's.
  in.keys = KeysWithBands({0, 200, 100}, {50, 255, 150});
  in.adBits = 8;
  in.options.dataTypeFromAD = "unsigned char";
  lines = FileLines(in);
  at = FindLine(lines, "KeyCode=KeyNONE;");
  EXPECT_EQ(lines[at + 1],
            "  /* No range test: no unsigned char reading lies above KeyPad_1_HiLimit */");
  EXPECT_EQ(GenCCodeText(in).find("StableKeyCount=0;"), std::string::npos);
}

TEST(CodegenDecoderText, LineEndIsAParameterAndTheFileEndsWithTwo) {
  CFileInputs in = DefaultFileInputs(kSixKeys);
  const std::string lf = GenCCodeText(in);
  in.lineEnd = "\r\n";
  const std::string crlf = GenCCodeText(in);
  ASSERT_GE(lf.size(), 6u);
  EXPECT_EQ(lf.substr(lf.size() - 5), "  }\n\n");
  EXPECT_EQ(crlf.substr(crlf.size() - 7), "  }\r\n\r\n");
  EXPECT_EQ(SplitLines(crlf, "\r\n"), SplitLines(lf, "\n"));
  EXPECT_EQ(lf.find('\r'), std::string::npos);
  EXPECT_EQ(lf.substr(0, 93), "/" + std::string(90, '*') + "/\n");
}

TEST(CodegenDecoderText, RefusedKeysRaiseTheCheckMessage) {
  CFileInputs in = DefaultFileInputs({});
  EXPECT_THROW(GenCCodeText(in), CodeGenerationError);
  in.keys = KeysWithBands({0, 3}, {4, 8});  // overlapping
  try {
    GenCCodeText(in);
    FAIL() << "no error";
  } catch (const CodeGenerationError& e) {
    EXPECT_EQ(e.what(), *CheckKeysForCode(in.keys, in.options, in.adBits));
  }
}

}  // namespace
}  // namespace tanzo
