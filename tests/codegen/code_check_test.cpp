// What the generator refuses before any file is asked for.
#include <gtest/gtest.h>

#include <algorithm>

#include "codegen/c_text.h"
#include "tests/support/codegen_fixtures.h"

namespace tanzo {
namespace {

using testing::KeysWithBands;

TEST(CodegenCheckKeysForCode, AcceptsAWorkingDesign) {
  EXPECT_EQ(CheckKeysForCode(KeysWithBands({0, 180, 330}, {3, 200, 350}), {}, 10), std::nullopt);
  // Neighbouring bands may touch without a gap.
  EXPECT_EQ(CheckKeysForCode(KeysWithBands({0, 4, 5}, {3, 4, 9}), {}, 10), std::nullopt);
  // Bands that do not rise with the key codes, apart or touching: the
  // decoder's tree takes the keys in the order of their bands.
  EXPECT_EQ(CheckKeysForCode(KeysWithBands({0, 300, 100}, {50, 350, 150}), {}, 10), std::nullopt);
  EXPECT_EQ(CheckKeysForCode(KeysWithBands({10, 0, 20, 5}, {19, 4, 30, 9}), {}, 10), std::nullopt);
}

TEST(CodegenCheckKeysForCode, RefusalsNameTheKeyAndTheReason) {
  struct Case {
    const char* what;
    std::vector<LadderKey> keys;
    std::vector<std::string> mentions;
  };
  auto named = [](std::vector<std::string> names) {
    auto keys = KeysWithBands({0, 10, 20}, {5, 15, 25});
    for (size_t k = 0; k < names.size(); ++k) keys[k].name = names[k];
    return keys;
  };
  const Case cases[] = {
      {"no key", {}, {"no key"}},
      {"empty name", named({"A", "", "C"}), {"column 1, row 2 from the bottom", "no name"}},
      {"blank", named({"A", "Key 1", "C"}), {"\"Key 1\"", "not a C identifier"}},
      {"digit first", named({"9A", "B", "C"}), {"\"9A\"", "not a C identifier"}},
      {"comment end", named({"A*/", "B", "C"}), {"\"A*/\"", "not a C identifier"}},
      {"keyword", named({"A", "B", "while"}), {"\"while\"", "C keyword"}},
      {"duplicate", named({"Up", "Down", "Up"}), {"\"Up\"", "more than one key"}},
      {"default name of a key left out",
       named({"A", "KeyPad_XX", "KeyPad_XX"}),
       {"\"KeyPad_XX\"", "more than one key"}},
      {"overlap",
       KeysWithBands({0, 10, 14}, {5, 15, 25}),
       {"KeyPad_1 (10 to 15)", "KeyPad_2 (14 to 25)", "overlap"}},
      {"touching", KeysWithBands({0, 5}, {5, 9}), {"KeyPad_0 (0 to 5)", "KeyPad_1 (5 to 9)"}},
      // Keys 2 and 3 are out of ladder order, and keys 1 and 3 overlap: the
      // overlap, which the check marks, is named.
      {"overlap of keys that are no ladder neighbours",
       KeysWithBands({0, 37, 57, 40}, {5, 43, 63, 46}),
       {"KeyPad_1 (37 to 43)", "KeyPad_3 (40 to 46)", "overlap", "Check marks both keys",
        "Other resistor values are needed"}},
      {"empty band",
       KeysWithBands({0, 1025}, {3, 1023}),
       {"KeyPad_1", "empty", "1025 to 1023", "negative resistor value"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto message = CheckKeysForCode(c.keys, {}, 10);
    ASSERT_TRUE(message.has_value());
    for (const std::string& part : c.mentions) {
      EXPECT_NE(message->find(part), std::string::npos) << *message << " lacks " << part;
    }
  }
}

// A limit wider than the chosen C type would wrap (546 in a uint8 reads as 34)
// and the decoder would return the wrong key: such a choice is refused.
TEST(CodegenCheckKeysForCode, LimitsMustFitTheChosenTypes) {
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
TEST(CodegenCheckKeysForCode, ReadingTypeMustHoldEveryCountOfTheConverter) {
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
TEST(CodegenCheckKeysForCode, TypedTypesMustNameOneNumberType) {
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
TEST(CodegenCheckKeysForCode, TypeWordsInAnyOrderNameTheSameType) {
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

TEST(CodegenCheckKeysForCode, EmptyTypesAreRefused) {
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

}  // namespace
}  // namespace tanzo
