// What a typed C type names and holds: its words in any order, the types
// Generate Code refuses for the readings, limits and key codes, and the
// checks the file makes at compile time where a type's width is the target's.
#include "codegen/c_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "codegen/c_text.h"
#include "tests/support/codegen_fixtures.h"

namespace tanzo {
namespace {

using testing::KeysWithBands;

// A limit wider than the chosen C type would wrap (546 in a uint8 reads as 34)
// and the decoder would return the wrong key: such a choice is refused.
TEST(CodegenCTypes, LimitsMustFitTheChosenTypes) {
  struct Case {
    const char* limitKeyword;
    const char* readingType;
    int64_t topHigh;
    bool refused;
  };
  const Case cases[] = {
      {"  static const uint8", "int", 255, false},
      {"  static const uint8", "int", 256, true},
      {"  static const uint16", "unsigned int", 65535, false},
      {"  static const uint16", "unsigned int", 65536, true},
      {"  #define", "uint16", 65536, true},
      // Where the width is the target's, the file checks what the least
      // range does not hold; refused is only what no target holds: an int of
      // more than 32 bits, a char of more than 8.
      {"  const unsigned int", "int", 70000, false},
      {"  const unsigned int", "long", 4294967295, false},
      {"  const unsigned int", "long", 4294967296, true},
      {"  #define", "int", 2147483647, false},
      {"  #define", "int", 2147483648, true},
      {"  #define", "char", 127, false},
      {"  #define", "char", 255, false},
      {"  #define", "char", 256, true},
      {"  #define", "unsigned char", 255, false},
      {"  #define", "char unsigned", 256, true},
      {"  #define", "int short", 32768, true},
      {"  #define", "float", 1 << 24, false},
      {"  #define", "float", (1 << 24) + 1, true},
      {"  #define", "uint24", 1 << 20, false},
      {"  #define", "uint32_t", 1 << 30, false},  // a type of the user's own: not judged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.limitKeyword) + " / " + c.readingType + " / " +
                 std::to_string(c.topHigh));
    CodeOptions o;
    o.constantKeyword = c.limitKeyword;
    o.dataTypeFromAD = c.readingType;
    // The limits alone: every reading of a 1-bit converter fits every type.
    const auto message = CheckKeysForCode(KeysWithBands({0, 10}, {5, c.topHigh}), o, 1);
    EXPECT_EQ(message.has_value(), c.refused) << message.value_or("");
    if (message) {
      EXPECT_NE(message->find("KeyPad_1"), std::string::npos) << *message;
      EXPECT_NE(message->find("does not fit"), std::string::npos) << *message;
    }
  }
}

// The decoder is given every reading of the converter, not only those inside
// the keys' bands: a 10-bit design whose limits all stay below 128 still
// reads 1023 when no key is pressed, which a char turns into -1, inside the
// bottom key's band. A fixed-width reading type must hold 0 .. 2^bits - 1.
TEST(CodegenCTypes, ReadingTypeMustHoldEveryCountOfTheConverter) {
  struct Case {
    const char* readingType;
    int64_t bits;
    bool refused;
  };
  const Case cases[] = {
      {"char", 7, false},
      {"char", 8, false},  // checked in the file: a char may be unsigned
      {"char", 9, true},
      {"char", 10, true},
      {"char unsigned", 9, true},
      {"char signed", 8, true},
      {"int short", 16, true},
      {"short signed", 16, true},
      {"unsigned short int", 17, true},
      {"unsigned char", 8, false},
      {"unsigned char", 9, true},
      {"uint8", 8, false},
      {"uint8", 10, true},
      {"uint16", 16, false},
      {"uint16", 17, true},
      {"uint24", 24, false},
      {"uint24", 25, true},
      {" const uint8 ", 9, true},
      {"signed char", 8, true},
      // As wide as the target makes them: checked in the file up to the
      // widest target's type (int and unsigned int 32 bits, long 64),
      // refused beyond.
      {"int", 31, false},
      {"int", 32, true},
      {"signed", 32, true},
      {"int signed", 40, true},
      {"unsigned int", 32, false},
      {"unsigned", 33, true},
      {"long", 32, false},
      {"unsigned long", 40, false},
      {"uint32_t", 32, false},
      {"uint32_t", 33, true},
      {"my_count", 40, false},  // the user's own type: not judged
      // Floating types hold every count exactly up to their mantissa.
      {"float", 24, false},
      {"float", 25, true},
      {"double", 53, false},
      {"double", 54, true},
      {"long double", 60, false},
      // A converter of no bits gives the reading 0 only.
      {"char", 0, false},
      {"char", -3, false},
  };
  // Every limit within 7 bits: only the readings can be too wide for a type.
  const auto keys = KeysWithBands({0, 20, 60}, {5, 40, 127});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.readingType) + " / " + std::to_string(c.bits));
    CodeOptions o;
    o.dataTypeFromAD = c.readingType;
    const auto message = CheckKeysForCode(keys, o, c.bits);
    EXPECT_EQ(message.has_value(), c.refused) << message.value_or("");
    if (message) {
      const std::string largest = std::to_string((int64_t{1} << c.bits) - 1);
      const std::string typed = c.readingType;
      const size_t first = typed.find_first_not_of(' ');
      const std::string type = typed.substr(first, typed.find_last_not_of(' ') + 1 - first);
      for (const std::string& part :
           {"\"" + type + "\"", std::to_string(c.bits) + "-bit A/D converter", "up to " + largest,
            std::string("File > Preferences...")}) {
        EXPECT_NE(message->find(part), std::string::npos) << *message << " lacks " << part;
      }
    }
  }
  // The whole message.
  CodeOptions o;
  o.dataTypeFromAD = "char";
  EXPECT_EQ(*CheckKeysForCode(keys, o, 10),
            "The data type from A/D \"char\" holds counts only up to 255, but the 10-bit A/D "
            "converter gives readings up to 1023. Choose a wider type in File > Preferences..., "
            "then generate again.");
  // The limit constants hold limits, not readings: uint8 limits with a wider
  // converter are fine as long as every limit fits.
  o = {};
  o.constantKeyword = "  static const uint8";
  EXPECT_EQ(CheckKeysForCode(keys, o, 16), std::nullopt);
}

// Both lists of the options window take typed text. A text that cannot
// stand as the type of the result, of KeyCode and LastKeyCode (which the
// decoder assigns) or of the parameter ADValue would give a file that does
// not compile, or a decoder whose key codes collapse: it is refused, naming
// the list and the text.
TEST(CodegenCTypes, TypedTypesMustNameOneNumberType) {
  struct Case {
    bool keyCodeType;
    const char* typed;
    const char* reason;  // nullptr: accepted
  };
  const Case cases[] = {
      {true, "const char", "cannot be \"const\" or \"volatile\""},
      {true, "volatile unsigned char", "cannot be \"const\" or \"volatile\""},
      {true, "static char", "\"static\" does not belong"},
      {true, "void", "\"void\" does not belong"},
      {true, "char*", "not a C type name"},
      {true, "_Bool", "holds values only up to 1"},
      {true, "bool", "holds values only up to 1"},
      {true, "int8_t", nullptr},
      {true, "signed char", nullptr},
      {true, "unsigned", nullptr},
      {false, "static int", "\"static\" does not belong"},
      {false, "void", "\"void\" does not belong"},
      {false, "int *", "not a C type name"},
      {false, "unsigned int;", "not a C type name"},
      {false, "my reading", "does not name one type"},
      {false, "unsigned uint8_t", "does not name one type"},
      {false, "const", "does not name one type"},
      {false, "const volatile unsigned short", nullptr},
      {false, "register int", nullptr},
      // C89 allows a storage class or qualifier once; the storage class may
      // stand anywhere, and the file writes it first.
      {false, "register register int", "\"register\" may be written only once."},
      {false, "const int const", "\"const\" may be written only once."},
      {false, "volatile unsigned volatile", "\"volatile\" may be written only once."},
      {false, "int register", nullptr},
      {false, "int const volatile register", nullptr},
      {false, "uint16_t", nullptr},
      {false, "float", nullptr},
  };
  const auto keys = KeysWithBands({0, 20, 60}, {5, 40, 127});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CodeOptions o;
    (c.keyCodeType ? o.keyCodeReturnType : o.dataTypeFromAD) = c.typed;
    const auto message = CheckKeysForCode(keys, o, 8);
    ASSERT_EQ(message.has_value(), c.reason != nullptr) << message.value_or("");
    if (!message) continue;
    const std::string list = c.keyCodeType ? "key code return type" : "data type from A/D";
    for (const std::string& part : {list + " \"" + c.typed + "\"", std::string(c.reason),
                                    std::string("File > Preferences...")}) {
      EXPECT_NE(message->find(part), std::string::npos) << *message << " lacks " << part;
    }
  }
}

// Every order of a type's words (C allows any) names the same type, and
// Generate Code judges it alike: the same range, the same refusals at every
// resolution, the same checks in the file. Words C does not allow together
// are refused in every order.
TEST(CodegenCTypes, TypeWordsInAnyOrderNameTheSameType) {
  const std::pair<std::vector<std::string>, NumberKind> valid[] = {
      {{"char"}, NumberKind::Char},
      {{"signed", "char"}, NumberKind::SignedChar},
      {{"unsigned", "char"}, NumberKind::UnsignedChar},
      {{"short"}, NumberKind::Short},
      {{"signed", "short"}, NumberKind::Short},
      {{"short", "int"}, NumberKind::Short},
      {{"signed", "short", "int"}, NumberKind::Short},
      {{"unsigned", "short"}, NumberKind::UnsignedShort},
      {{"unsigned", "short", "int"}, NumberKind::UnsignedShort},
      {{"int"}, NumberKind::Int},
      {{"signed"}, NumberKind::Int},
      {{"signed", "int"}, NumberKind::Int},
      {{"unsigned"}, NumberKind::UnsignedInt},
      {{"unsigned", "int"}, NumberKind::UnsignedInt},
      {{"long"}, NumberKind::Long},
      {{"signed", "long"}, NumberKind::Long},
      {{"long", "int"}, NumberKind::Long},
      {{"signed", "long", "int"}, NumberKind::Long},
      {{"unsigned", "long"}, NumberKind::UnsignedLong},
      {{"unsigned", "long", "int"}, NumberKind::UnsignedLong},
      {{"long", "long"}, NumberKind::LongLong},
      {{"signed", "long", "long"}, NumberKind::LongLong},
      {{"long", "long", "int"}, NumberKind::LongLong},
      {{"signed", "long", "long", "int"}, NumberKind::LongLong},
      {{"unsigned", "long", "long"}, NumberKind::UnsignedLongLong},
      {{"unsigned", "long", "long", "int"}, NumberKind::UnsignedLongLong},
      {{"float"}, NumberKind::Float},
      {{"double"}, NumberKind::Double},
      {{"long", "double"}, NumberKind::LongDouble},
      {{"_Bool"}, NumberKind::Bool},
      {{"bool"}, NumberKind::Bool},
  };
  const auto keys = KeysWithBands({0, 20, 60}, {5, 40, 127});
  // Resolutions at every edge the types have.
  const int64_t resolutions[] = {7, 8, 9, 15, 16, 17, 24, 25, 31, 32, 53, 54};
  // A message or check with the type as typed ("\"char unsigned\"" in a
  // refusal, ": char unsigned cannot" in an #error) put as T.
  const auto withoutTypeText = [](std::string text, const std::string& typed) {
    for (const std::string& quoted : {"\"" + typed + "\"", ": " + typed + " cannot"}) {
      const std::string put = quoted.front() == '"' ? "\"T\"" : ": T cannot";
      for (size_t at; (at = text.find(quoted)) != std::string::npos;) {
        text.replace(at, quoted.size(), put);
      }
    }
    return text;
  };
  for (const auto& [words, kind] : valid) {
    std::vector<std::string> order = words;
    std::sort(order.begin(), order.end());
    const std::string first = [&] {
      std::string t;
      for (const std::string& w : words) t += (t.empty() ? "" : " ") + w;
      return t;
    }();
    size_t orders = 0;
    do {
      std::string typed;
      for (const std::string& w : order) typed += (typed.empty() ? "" : " ") + w;
      SCOPED_TRACE(typed);
      ++orders;
      const TypeReading reading = ReadNumberType(typed);
      ASSERT_TRUE(reading.type.has_value()) << reading.problem;
      EXPECT_EQ(reading.type->kind, kind);
      EXPECT_EQ(ReadNumberType("static const " + typed).type->kind, kind);
      const auto range = RangeOf(typed);
      const auto firstRange = RangeOf(first);
      ASSERT_EQ(range.has_value(), firstRange.has_value());
      if (range) {
        EXPECT_EQ(range->everywhere, firstRange->everywhere);
        EXPECT_EQ(range->widest, firstRange->widest);
        EXPECT_EQ(range->macro, firstRange->macro);
      }
      for (const int64_t bits : resolutions) {
        for (const bool keyCodeType : {false, true}) {
          CodeOptions o, f;
          (keyCodeType ? o.keyCodeReturnType : o.dataTypeFromAD) = typed;
          (keyCodeType ? f.keyCodeReturnType : f.dataTypeFromAD) = first;
          const auto message = CheckKeysForCode(keys, o, bits);
          const auto firstMessage = CheckKeysForCode(keys, f, bits);
          ASSERT_EQ(message.has_value(), firstMessage.has_value()) << bits << " bits";
          if (message) {
            EXPECT_EQ(withoutTypeText(*message, typed), withoutTypeText(*firstMessage, first));
          }
          if (message || keyCodeType) continue;
          std::string checks, firstChecks;
          for (const std::string& line : TargetChecks(keys, o, bits)) checks += line + "\n";
          for (const std::string& line : TargetChecks(keys, f, bits)) firstChecks += line + "\n";
          EXPECT_EQ(withoutTypeText(checks, typed), withoutTypeText(firstChecks, first)) << bits;
        }
      }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_GE(orders, 1u);
  }
  // Type words C does not allow together: refused in every order with the
  // message of the other type refusals.
  const std::vector<std::string> invalid[] = {
      {"short", "short"},
      {"int", "char"},
      {"unsigned", "signed"},
      {"long", "long", "long"},
      {"signed", "double"},
      {"float", "int"},
      {"signed", "unsigned", "char"},
      {"long", "char"},
      {"short", "long"},
      {"double", "double"},
      {"long", "float"},
      {"unsigned", "float"},
      {"_Bool", "int"},
      {"signed", "_Bool"},
      {"long", "long", "double"},
      {"short", "double"},
      {"char", "char"},
      {"int", "int"},
      {"signed", "signed"},
      {"bool", "_Bool"},
      {"unsigned", "unsigned", "int"},
      {"short", "char"},
      {"float", "double"},
      {"long", "short", "int"},
  };
  for (const auto& words : invalid) {
    std::vector<std::string> order = words;
    std::sort(order.begin(), order.end());
    do {
      std::string typed;
      for (const std::string& w : order) typed += (typed.empty() ? "" : " ") + w;
      SCOPED_TRACE(typed);
      EXPECT_FALSE(ReadNumberType(typed).type.has_value());
      EXPECT_EQ(RangeOf(typed), std::nullopt);
      for (const bool keyCodeType : {false, true}) {
        CodeOptions o;
        (keyCodeType ? o.keyCodeReturnType : o.dataTypeFromAD) = typed;
        const std::string list = keyCodeType ? "key code return type" : "data type from A/D";
        EXPECT_EQ(CheckKeysForCode(keys, o, 10),
                  "The " + list + " \"" + typed +
                      "\" cannot be used: its type words do not make a C type. Choose a type in "
                      "File > Preferences..., then generate again.");
      }
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST(CodegenCTypes, EmptyTypesAreRefused) {
  const auto keys = KeysWithBands({0}, {3});
  CodeOptions options;
  options.keyCodeReturnType = " ";
  EXPECT_NE(CheckKeysForCode(keys, options, 10)->find("key code return type"), std::string::npos);
  options = {};
  options.dataTypeFromAD = "";
  EXPECT_NE(CheckKeysForCode(keys, options, 10)->find("data type from A/D"), std::string::npos);
  // A typed type is taken as it stands.
  options.dataTypeFromAD = "volatile unsigned long";
  EXPECT_EQ(CheckKeysForCode(keys, options, 10), std::nullopt);
}

TEST(CodegenCTypes, IsCIdentifierAcceptsIdentifiersAndRejectsEverythingElse) {
  for (const char* good : {"KeyPad_0", "_x", "a", "Up", "KEY_9_", "inta", "_Boolean"}) {
    EXPECT_TRUE(IsCIdentifier(good)) << good;
  }
  for (const char* bad : {"", "0Key", "Key 1", "Key-1", "Key.1", " Key", "Key\xC2\xB5", "int",
                          "while", "static", "_Bool", "bool", "KeyPad_XX*/"}) {
    EXPECT_FALSE(IsCIdentifier(bad)) << bad;
  }
}

// The file checks a type's width at compile time only where the least range
// C guarantees does not hold the readings or limits; elsewhere it holds no
// check at all, and a file that decodes right everywhere stays as it was.
TEST(CodegenCTypes, TargetChecksOnlyWhereTheLeastRangeFallsShort) {
  const auto keys = [](int64_t bits) {
    const int64_t top = LargestCount(bits);
    return testing::KeysWithBands({0, top / 2}, {3, top});
  };
  CodeOptions o;
  o.dataTypeFromAD = "int";
  EXPECT_EQ(TargetChecks(keys(16), o, 16),
            (std::vector<std::string>{
                "#include <limits.h>",
                "#if INT_MAX < 65535",
                "#error \"Data type from A/D: int cannot hold the readings up to 65535 of the "
                "16-bit A/D converter with this compiler. Choose unsigned int (or another type "
                "that holds them) in File > Preferences..., then generate again.\"",
                "#endif",
            }));
  // Limit constants too: both checks, the reading's first.
  o.dataTypeFromAD = "unsigned  int";
  o.constantKeyword = "  const unsigned int";
  EXPECT_EQ(TargetChecks(keys(17), o, 17),
            (std::vector<std::string>{
                "#include <limits.h>",
                "#if UINT_MAX < 131071",
                "#error \"Data type from A/D: unsigned int cannot hold the readings up to 131071 "
                "of the 17-bit A/D converter with this compiler. Choose uint24 (or another type "
                "that holds them) in File > Preferences..., then generate again.\"",
                "#endif",
                "#if UINT_MAX < 131071",
                "#error \"A/D limit constants: const unsigned int cannot hold the limits up to "
                "131071 of the 17-bit A/D converter with this compiler. Choose Use #define... for "
                "constants in File > Preferences..., then generate again.\"",
                "#endif",
            }));
  // A floating reading: its mantissa digits.
  o = {};
  o.dataTypeFromAD = "double";
  EXPECT_EQ(TargetChecks(keys(30), o, 30),
            (std::vector<std::string>{
                "#include <float.h>",
                "#if DBL_MANT_DIG < 30",
                "#error \"Data type from A/D: double cannot hold the readings up to 1073741823 of "
                "the 30-bit A/D converter with this compiler. Choose unsigned long (or another "
                "type that holds them) in File > Preferences..., then generate again.\"",
                "#endif",
            }));
  // The macro and the value each type is checked with, at the narrowest
  // resolution that needs it; one bit less needs nothing.
  const struct {
    const char* limitKeyword;
    const char* readingType;
    int64_t bits;
    const char* condition;
  } needed[] = {
      {"  #define", "char", 8, "#if CHAR_MAX < 255"},
      {"  #define", "int", 16, "#if INT_MAX < 65535"},
      {"  #define", "short unsigned int", 16, nullptr},
      {"  #define", "unsigned", 17, "#if UINT_MAX < 131071"},
      {"  #define", "int long", 32, "#if LONG_MAX < 4294967295U"},
      {"  #define", "unsigned long", 33, "#if ULONG_MAX < 8589934591"},
      {"  #define", "long double", 25, "#if LDBL_MANT_DIG < 25"},
      {"  #define", "float", 24, nullptr},
      {"  #define", "uint24", 24, nullptr},
      {"  #define", "my_count", 24, nullptr},  // the user's own type: the user's to judge
      {"  static const uint16", "uint24", 16, nullptr},
      {"  const unsigned int", "uint24", 17, "#if UINT_MAX < 131071"},
  };
  for (const auto& n : needed) {
    SCOPED_TRACE(std::string(n.readingType) + " / " + std::to_string(n.bits));
    CodeOptions options;
    options.constantKeyword = n.limitKeyword;
    options.dataTypeFromAD = n.readingType;
    ASSERT_EQ(CheckKeysForCode(keys(n.bits), options, n.bits), std::nullopt);
    const std::vector<std::string> lines = TargetChecks(keys(n.bits), options, n.bits);
    if (n.condition == nullptr) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], n.condition);
    EXPECT_NE(lines[2].find(std::to_string(n.bits) + "-bit A/D converter"), std::string::npos);
    EXPECT_NE(lines[2].find("File > Preferences..."), std::string::npos);
    EXPECT_TRUE(TargetChecks(keys(n.bits - 1), options, n.bits - 1).empty());
  }
  // No key, no check.
  EXPECT_TRUE(TargetChecks({}, o, 40).empty());
}

// Counts above 2147483647 are unsigned only in C89 where long is 32 bits,
// which warns at every use: up to 4294967295 they carry a "U", and only they.
// Larger counts, of converters beyond 32 bits, stay plain.
TEST(CodegenCTypes, CountConstantMarksOnlyThirtyTwoBitCountsUnsigned) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {65535, "65535"},
      {2147483647, "2147483647"},
      {2147483648, "2147483648U"},
      {4294963000, "4294963000U"},
      {4294967295, "4294967295U"},
      {4294967296, "4294967296"},
      {8589934591, "8589934591"},
      {-1, "-1"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(CountConstant(count), text) << count;
}

}  // namespace
}  // namespace tanzo
