// Every generated decoder is compiled with gcc and clang, linked with a
// small harness and run over every A/D count: a reading inside a key's
// band gives that key after the debounce, a reading in a gap or above the top
// key never gives a key, and a single differing reading restarts the debounce.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "codegen/c_text.h"
#include "solver/design_check.h"
#include "solver/e_series.h"
#include "solver/input_check.h"
#include "solver/resistor_search.h"
#include "tests/support/codegen_fixtures.h"
#include "tests/support/recorded_designs.h"
#include "tests/support/test_files.h"

namespace tanzo {
namespace {

namespace fs = std::filesystem;
using testing::BitsFor;
using testing::DefaultFileInputs;
using testing::KeysWithBands;
using testing::kKeyCodeStyles;
using testing::kLimitStyles;
using testing::kTypeChoices;
using testing::Options;
using testing::SignedReading;

// The readings a harness tries: every count up to 16 bits; beyond, every
// count near 0, near full scale and near each limit, and an even spread in
// between (a full sweep of 2^24 counts would take minutes per decoder).
std::vector<int64_t> SampledReadings(const std::vector<LadderKey>& keys, int64_t counts) {
  if (counts <= (int64_t{1} << 16)) return {};
  std::set<int64_t> readings;
  const auto near = [&](int64_t v) {
    for (int64_t d = -3; d <= 3; ++d) {
      if (v + d >= 0 && v + d < counts) readings.insert(v + d);
    }
  };
  near(0);
  near(counts - 1);
  for (const LadderKey& key : keys) {
    near(key.low);
    near(key.high);
  }
  // About 4,000 readings up to 24 bits; beyond, about 16,000.
  const int64_t stride = std::max<int64_t>(4093, counts / 16381);
  for (int64_t v = 0; v < counts; v += stride) readings.insert(v);
  return {readings.begin(), readings.end()};
}

// The harness: the key each reading must give (-1: none) comes from the
// keys' bands, and for each reading a reading that decodes to something else
// inside the range guard (-1: there is none).
std::string Harness(const std::vector<LadderKey>& keys, int64_t counts) {
  const std::vector<int64_t> sampled = SampledReadings(keys, counts);
  std::ostringstream c;
  c << "#include <stdio.h>\n";
  c << "static const long lows[" << keys.size() << "] = {";
  for (size_t k = 0; k < keys.size(); ++k) c << (k ? "," : "") << keys[k].low << "L";
  c << "};\nstatic const long highs[" << keys.size() << "] = {";
  for (size_t k = 0; k < keys.size(); ++k) c << (k ? "," : "") << keys[k].high << "L";
  c << "};\nstatic const long sampled[" << std::max<size_t>(sampled.size(), 1) << "] = {";
  for (size_t k = 0; k < sampled.size(); ++k) c << (k ? "," : "") << sampled[k] << "L";
  if (sampled.empty()) c << "0";
  c << "};\n";
  c << "static const int keyCount = " << keys.size() << ";\n";
  c << "static const long sampledCount = " << sampled.size() << "L;\n";
  c << "static const long counts = " << counts << "L;\n";
  // The highest band's key need not be the last code's.
  int64_t top = keys.empty() ? -1 : keys.front().high;
  for (const LadderKey& key : keys) top = std::max(top, key.high);
  c << "static const long top = " << top << "L;\n";
  c << R"(static long above, firstChange;
static int failures = 0;
static void Fail(const char* what, long reading, int call, int got) {
  if (failures++ < 20) printf("%s: reading %ld, call %d gave %d\n", what, reading, call, got);
}
static int Decode(long reading) { return (int)DecodeKeys(reading); }
static void ExpectNone(const char* what, long reading, int calls) {
  int k;
  for (k = 0; k < calls; ++k) {
    int got = Decode(reading);
    if (got != 127) Fail(what, reading, k, got);
  }
}
/* The key whose band holds the reading, -1 for none. */
static int Expected(long v) {
  int k;
  for (k = keyCount - 1; k >= 0; --k) {
    if (lows[k] <= v && v <= highs[k]) return k;
  }
  return -1;
}
/* The lowest reading up to the top key that decodes otherwise than v, -1 for none. */
static long Other(int e) {
  if (top < 0) return -1;
  return Expected(0) != e ? 0 : firstChange;
}
int main(void) {
  long i, v, last = top < counts - 1 ? top : counts - 1;
  int got;
  above = top + 1 < counts ? top + 1 : -1;
  /* The decoded key changes only at a band's edge: the first such edge. */
  firstChange = -1;
  for (i = 0; i < 2 * keyCount; ++i) {
    v = i < keyCount ? lows[i] : highs[i - keyCount] + 1;
    if (v >= 1 && v <= last && Expected(v) != Expected(0) && (firstChange < 0 || v < firstChange)) {
      firstChange = v;
    }
  }
  for (i = 0; i < (sampledCount ? sampledCount : counts); ++i) {
    int e;
    long other;
    v = sampledCount ? sampled[i] : i;
    e = Expected(v);
    other = Other(e);
    if (e < 0) {
      ExpectNone("gap or above the top key", v, 10);
      continue;
    }
    if (other >= 0) {
      /* another key (or none): a fresh start, the key on the 7th reading */
      Decode(other);
      ExpectNone("debounce", v, 6);
    } else if (above >= 0) {
      /* the only key: held, released above the top, then pressed again */
      Decode(v), Decode(v), Decode(v), Decode(v), Decode(v), Decode(v), Decode(v);
      Decode(above);
      ExpectNone("debounce", v, 5);
    } else {
      Decode(v), Decode(v), Decode(v), Decode(v), Decode(v), Decode(v);
    }
    got = Decode(v);
    if (got != e) Fail("key", v, 7, got);
    got = Decode(v);
    if (got != e) Fail("key held", v, 8, got);
    if (other >= 0) {
      /* one differing reading and the count starts over */
      ExpectNone("differing reading", other, 1);
      ExpectNone("restarted debounce", v, 6);
      got = Decode(v);
      if (got != e) Fail("key after restart", v, 6, got);
    }
    if (above >= 0) {
      /* a reading above the top key clears the count but not the last key */
      ExpectNone("above the top key", above, 1);
      ExpectNone("debounce after release", v, 5);
      got = Decode(v);
      if (got != e) Fail("key after release", v, 5, got);
    }
  }
  if (failures != 0) printf("%d failures\n", failures);
  return failures != 0;
}
)";
  return c.str();
}

// The types the chosen options name, defined as a project would for the
// host: uint24 needs at least 24 bits.
std::string Typedefs(const CodeOptions& o) {
  const std::string all = o.constantKeyword + " " + o.constantKeycodeKeyword + " " +
                          o.keyCodeReturnType + " " + o.dataTypeFromAD + " ";
  std::string text;
  if (all.find("uint8 ") != std::string::npos) text += "typedef unsigned char uint8;\n";
  if (all.find("uint16 ") != std::string::npos) text += "typedef unsigned short uint16;\n";
  if (all.find("uint24 ") != std::string::npos) text += "typedef unsigned long uint24;\n";
  if (all.find("_t ") != std::string::npos) text += "#include <stdint.h>\n";
  return text;
}

struct Build {
  std::string name;
  CFileInputs file;   // its adBits set the readings the harness tries
  std::string flags;  // more compiler flags, "-funsigned-char" say
};

// Compiles one decoder with gcc and clang in both standards and runs the C99
// builds; returns what went wrong.
std::string CompileAndRun(const Build& build, const fs::path& root) {
  const fs::path dir = root / build.name;
  fs::create_directories(dir);
  const CodeOptions& o = build.file.options;
  std::ofstream(dir / "decoder.c", std::ios::binary) << GenCCodeText(build.file);
  std::ofstream(dir / "main.c", std::ios::binary)
      << Typedefs(o) << "#include \"decoder.c\"\n"
      << Harness(build.file.keys, LargestCount(build.file.adBits) + 1);
  std::string problems;
  // A signed reading compared with unsigned constants is the user's own mix
  // of types; it compiles and works, and the compiler's only complaint is
  // the signedness of those comparisons.
  const bool mixedSigns =
      o.constantKeyword == "  const unsigned int" && SignedReading(o.dataTypeFromAD);
  if (mixedSigns) {
    const test_support::CommandResult lint = test_support::RunCommand(
        "cd '" + dir.string() + "' && gcc -std=c99 -Wall -Wextra -fsyntax-only main.c" +
        build.flags);
    std::istringstream lines(lint.output);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("warning:") != std::string::npos &&
          line.find("different signedness") == std::string::npos) {
        problems += "unexpected warning: " + line + "\n";
      }
    }
  }
  const std::string flags = (mixedSigns ? " -Wno-sign-compare" : "") + build.flags;
  // C99 builds are linked and run; C89 with -pedantic is the same code under
  // stricter rules, so its compile alone must pass without a warning.
  for (const char* compiler : {"gcc", "clang"}) {
    for (const bool c99 : {true, false}) {
      const std::string how =
          std::string(compiler) +
          (c99 ? " -std=c99 -Wall -Wextra -Werror" : " -std=c89 -pedantic -Wall -Wextra -Werror");
      const std::string exe = (dir / (std::string("decoder_") + compiler)).string();
      const test_support::CommandResult compiled =
          test_support::RunCommand("cd '" + dir.string() + "' && " + how + flags +
                                   (c99 ? " main.c -o '" + exe + "'" : " -fsyntax-only main.c"));
      if (compiled.status != 0) {
        problems += how + " does not compile:\n" + compiled.output;
        continue;
      }
      if (!c99) continue;
      const test_support::CommandResult ran = test_support::RunCommand("'" + exe + "'");
      if (ran.status != 0) problems += how + " decodes wrongly:\n" + ran.output;
    }
  }
  if (problems.empty()) fs::remove_all(dir);
  return problems;
}

void CompileAll(const std::vector<Build>& builds) {
  const fs::path root =
      fs::temp_directory_path() / ("tanzo_decoders_" + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(root);
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> failures;
  std::vector<std::thread> workers;
  const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (size_t k = next++; k < builds.size(); k = next++) {
        std::string problems = CompileAndRun(builds[k], root);
        if (!problems.empty()) {
          std::lock_guard lock(mutex);
          failures.emplace_back(builds[k].name, std::move(problems));
        }
      }
    });
  }
  for (auto& worker : workers) worker.join();
  for (const auto& [name, problems] : failures) ADD_FAILURE() << name << ":\n" << problems;
  if (failures.empty()) fs::remove_all(root);
}

// The default keypad's limits at the given resolution.
std::vector<LadderKey> DefaultKeypad(int64_t bits) {
  return ComputeKeyLimits(testing::DefaultKeypadInputs(bits)).keys;
}

// The file for these keys read by an A/D converter of `bits`.
CFileInputs FileFor(std::vector<LadderKey> keys, int64_t bits) {
  CFileInputs file = DefaultFileInputs(std::move(keys));
  file.adBits = bits;
  file.bitsText = std::to_string(bits);
  return file;
}

std::string BuildName(size_t number, std::initializer_list<std::string> parts) {
  std::string name = std::to_string(number);
  for (const std::string& part : parts) name += "_" + part;
  for (char& ch : name) {
    if (ch == ' ') ch = '-';
  }
  return name;
}

TEST(CodegenCompiledDecoder, DefaultKeypadInEveryDeclarationStyleAndType) {
  std::vector<Build> builds;
  for (const auto& limits : kLimitStyles) {
    for (const auto& codes : kKeyCodeStyles) {
      for (const char* returnType : kTypeChoices) {
        for (const char* readingType : kTypeChoices) {
          Build b;
          const CodeOptions o = Options(limits, codes, returnType, readingType);
          const int64_t bits = BitsFor(o);
          b.file = FileFor(DefaultKeypad(bits), bits);
          ASSERT_EQ(CheckKeysForCode(b.file.keys, o, bits), std::nullopt) << bits << " bits";
          b.file.options = o;
          b.name =
              BuildName(builds.size(), {limits.keyword, codes.keyword, returnType, readingType});
          builds.push_back(std::move(b));
        }
      }
    }
  }
  ASSERT_EQ(builds.size(), 588u);
  CompileAll(builds);
}

TEST(CodegenCompiledDecoder, TreesOfOneTwoThreeAndSixtyFourKeys) {
  // Bands of 3 counts with gaps of 2, or (64 keys) one count each with one
  // free count between: all within 7 bits, so every type holds them.
  const std::vector<std::vector<LadderKey>> keySets = {
      testing::EvenKeys(1, 3, 2), testing::EvenKeys(2, 3, 2), testing::EvenKeys(3, 3, 2),
      testing::EvenKeys(64, 1, 1),
      // Key 0 above count 0 as well.
      KeysWithBands({4, 9, 20}, {6, 15, 30})};
  std::vector<Build> builds;
  for (const auto& keys : keySets) {
    for (const auto& limits : kLimitStyles) {
      for (const auto& codes : kKeyCodeStyles) {
        for (size_t t = 0; t < std::size(kTypeChoices); ++t) {
          Build b;
          b.file = FileFor(keys, 7);
          b.file.options = Options(limits, codes, kTypeChoices[(t + 1) % std::size(kTypeChoices)],
                                   kTypeChoices[t]);
          b.name = std::to_string(builds.size()) + "_keys" + std::to_string(keys.size());
          builds.push_back(std::move(b));
        }
      }
    }
  }
  CompileAll(builds);
}

// Keys whose limits reach 0 and the largest count of `bits`.
std::vector<std::vector<LadderKey>> ExtremeDesigns(int64_t bits) {
  const int64_t top = LargestCount(bits);
  const int64_t half = top / 2;
  return {
      KeysWithBands({0}, {top}),                          // one key over the whole range
      KeysWithBands({top - 5}, {top}),                    // one key at the top
      KeysWithBands({0}, {top - 1}),                      // one below: the guard stays
      KeysWithBands({0, 5}, {2, top}),                    // two keys from 0 to the top
      KeysWithBands({3, half + 2}, {half, top}),          // two keys, the lower above 0
      KeysWithBands({0, 2, top - 1}, {0, top - 3, top}),  // three keys, one count at each end
  };
}

// Designs at the edges of every listed reading type: the converter as wide
// as the type (int and unsigned int as a 16-bit target has them), a top limit
// at the type's largest value, a lowest limit of 0, trees of one, two and
// three keys. With "#define" limits the compiler sees "ADValue <= 255" for an
// unsigned char as always true and gcc -Wextra rejects it; the generator
// leaves such comparisons out, and every decoder it accepts must compile
// without a warning and decode every reading as before.
TEST(CodegenCompiledDecoder, LimitsAtTheExtremesOfEveryType) {
  const std::pair<const char*, int64_t> readingBits[] = {
      {"char", 7},  {"unsigned char", 8}, {"int", 15},    {"unsigned int", 16},
      {"uint8", 8}, {"uint16", 16},       {"uint24", 24},
  };
  ASSERT_EQ(std::size(readingBits), std::size(kTypeChoices));
  // The largest limit each limit style's type holds (none: not judged).
  const std::optional<int64_t> limitLargest[] = {std::nullopt, std::nullopt, 255, 65535};
  ASSERT_EQ(std::size(limitLargest), std::size(kLimitStyles));
  std::vector<Build> builds;
  size_t rotation = 0;
  for (const auto& [readingType, bits] : readingBits) {
    const int64_t top = LargestCount(bits);
    const std::vector<std::vector<LadderKey>> designs = ExtremeDesigns(bits);
    for (size_t d = 0; d < designs.size(); ++d) {
      for (size_t l = 0; l < std::size(kLimitStyles); ++l) {
        ++rotation;
        const auto& codes = kKeyCodeStyles[rotation % std::size(kKeyCodeStyles)];
        const char* returnType = kTypeChoices[rotation % std::size(kTypeChoices)];
        Build b;
        b.file = FileFor(designs[d], bits);
        b.file.options = Options(kLimitStyles[l], codes, returnType, readingType);
        const auto refusal = CheckKeysForCode(b.file.keys, b.file.options, bits);
        // Only limit constants too narrow for the top limit are refused.
        const bool limitsFit = !limitLargest[l] || top <= *limitLargest[l];
        ASSERT_EQ(refusal.has_value(), !limitsFit)
            << readingType << " design " << d << ": " << refusal.value_or("");
        if (refusal) continue;
        b.name = BuildName(builds.size(), {readingType, "design" + std::to_string(d),
                                           kLimitStyles[l].keyword, codes.keyword, returnType});
        builds.push_back(std::move(b));
      }
    }
  }
  CompileAll(builds);
}

// Types typed into the options window's lists: the standard's narrow types
// and those of <stdint.h>, at the widest converter each holds. A reading of
// full scale must neither wrap around into another key's band (int8_t reads
// 200 as -56) nor leave "ADValue <= 255" for a uint8_t in the decoder, which
// gcc -Wextra rejects as always true.
TEST(CodegenCompiledDecoder, TypedReadingTypesAtTheirWidestConverter) {
  const std::pair<const char*, int64_t> readingBits[] = {
      {"int8_t", 7},   {"uint8_t", 8},   {"short", 15},   {"unsigned short", 16},
      {"int16_t", 15}, {"uint16_t", 16}, {"int32_t", 31}, {"uint32_t", 32},
  };
  std::vector<Build> builds;
  size_t rotation = 0;
  for (const auto& [readingType, bits] : readingBits) {
    for (const auto& keys : ExtremeDesigns(bits)) {
      for (const auto& limits : {kLimitStyles[0], kLimitStyles[1]}) {
        ++rotation;
        const char* returnType = rotation % 2 ? "int8_t" : "unsigned char";
        Build b;
        b.file = FileFor(keys, bits);
        b.file.options = Options(limits, kKeyCodeStyles[rotation % std::size(kKeyCodeStyles)],
                                 returnType, readingType);
        ASSERT_EQ(CheckKeysForCode(b.file.keys, b.file.options, bits), std::nullopt);
        b.name = BuildName(builds.size(), {readingType, limits.keyword, returnType});
        builds.push_back(std::move(b));
      }
    }
    // One bit more and full scale no longer fits: refused.
    CodeOptions o;
    o.dataTypeFromAD = readingType;
    EXPECT_NE(CheckKeysForCode(KeysWithBands({0}, {3}), o, bits + 1), std::nullopt) << readingType;
  }
  CompileAll(builds);
}

// Types whose width is the target's, beyond the least range C guarantees:
// the file checks the width at compile time, and where it compiles (here,
// int 32 bits, long 64, char made unsigned) it decodes every reading right,
// without a warning: a limit at the converter's full scale leaves no
// always-true comparison behind.
TEST(CodegenCompiledDecoder, TypesCheckedInTheFileDecodeRightWhereTheyCompile) {
  const struct {
    const char* readingType;
    int64_t bits;
    const char* flags;
  } cases[] = {
      {"int", 16, ""},
      {"signed", 31, ""},
      {"unsigned int", 17, ""},
      {"int unsigned", 24, ""},
      {"unsigned", 32, ""},
      {"long", 32, ""},
      {"long int signed", 32, ""},
      {"char", 8, " -funsigned-char"},
      {"double", 30, ""},
      {"double", 53, ""},
  };
  std::vector<Build> builds;
  size_t rotation = 0;
  for (const auto& c : cases) {
    for (const auto& keys : ExtremeDesigns(c.bits)) {
      for (const auto& limits : {kLimitStyles[0], kLimitStyles[1]}) {
        ++rotation;
        Build b;
        b.file = FileFor(keys, c.bits);
        b.file.options = Options(limits, kKeyCodeStyles[rotation % std::size(kKeyCodeStyles)],
                                 rotation % 2 ? "char" : "unsigned char", c.readingType);
        // const unsigned int limits hold 32 bits at most.
        const bool limitsFit = limits.keyword == kLimitStyles[0].keyword || c.bits <= 32;
        ASSERT_EQ(CheckKeysForCode(b.file.keys, b.file.options, c.bits).has_value(), !limitsFit);
        if (!limitsFit) continue;
        // The file checks the width it needs.
        EXPECT_NE(GenCCodeText(b.file).find("#error"), std::string::npos) << c.readingType;
        b.flags = c.flags;
        b.name = BuildName(builds.size(), {c.readingType, std::to_string(c.bits), limits.keyword});
        builds.push_back(std::move(b));
      }
    }
  }
  CompileAll(builds);
}

// The same checks on compilers whose int is 16 bits (avr-gcc for the
// ATmega328P, SDCC for the 8051 and the STM8), whose long is 32 bits and
// whose double is float's size: a type beyond its width there stops the
// build with the file's own #error, and one bit less compiles without a
// warning. SDCC makes a plain char unsigned, so a char of 8 bits compiles
// there and stops avr-gcc only.
TEST(CodegenCompiledDecoder, TypesCheckedInTheFileStopSixteenBitCompilers) {
  struct Case {
    const char* limitKeyword;
    const char* readingType;
    int64_t bits;
    bool stopsAvr;
    bool stopsSdcc;
  };
  const Case cases[] = {
      {"  #define", "int", 16, true, true},
      {"  #define", "int", 15, false, false},
      {"  #define", "short int unsigned", 16, false, false},
      {"  #define", "unsigned int", 17, true, true},
      {"  #define", "unsigned", 16, false, false},
      {"  #define", "long", 32, true, true},
      {"  #define", "long", 31, false, false},
      {"  #define", "unsigned long", 32, false, false},
      {"  #define", "char", 8, true, false},
      {"  #define", "char", 7, false, false},
      {"  #define", "double", 25, true, true},
      {"  #define", "double", 24, false, false},
      {"  const unsigned int", "uint24", 17, true, true},
      {"  const unsigned int", "uint24", 16, false, false},
  };
  const fs::path root =
      fs::temp_directory_path() / ("tanzo_small_targets_" + std::to_string(::getpid()));
  fs::create_directories(root);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.limitKeyword) + " / " + c.readingType + " / " +
                 std::to_string(c.bits));
    const int64_t top = LargestCount(c.bits);
    CFileInputs file = FileFor(KeysWithBands({0, 5, top - 9}, {2, top / 2, top}), c.bits);
    const testing::StyleChoice& limits =
        std::string(c.limitKeyword) == "  #define" ? kLimitStyles[0] : kLimitStyles[1];
    file.options = Options(limits, kKeyCodeStyles[0], "char", c.readingType);
    ASSERT_EQ(CheckKeysForCode(file.keys, file.options, c.bits), std::nullopt);
    const std::string text = GenCCodeText(file);
    // The #error line as the file holds it.
    const size_t at = text.find("#error ");
    ASSERT_EQ(at != std::string::npos, c.stopsAvr || c.stopsSdcc) << text.substr(0, 4000);
    const std::string error =
        at == std::string::npos ? "" : text.substr(at + 7, text.find('\n', at) - at - 7);
    std::ofstream(root / "decoder.c", std::ios::binary) << text;
    std::ofstream(root / "unit.c", std::ios::binary)
        << "typedef unsigned char uint8;\ntypedef unsigned int uint16;\n"
           "typedef unsigned long uint24;\n#include \"decoder.c\"\n";
    const std::string in = "cd '" + root.string() + "' && ";
    const test_support::CommandResult avr = test_support::RunCommand(
        in + "avr-gcc -mmcu=atmega328p -std=c99 -Wall -Wextra -Werror -c unit.c -o unit.o");
    const struct {
      const char* what;
      const test_support::CommandResult result;
      bool stops;
    } builds[] = {
        {"avr-gcc", avr, c.stopsAvr},
        {"sdcc -mmcs51", test_support::RunCommand(in + "sdcc -mmcs51 -c unit.c -o unit.rel"),
         c.stopsSdcc},
        {"sdcc -mstm8", test_support::RunCommand(in + "sdcc -mstm8 -c unit.c -o unit.rel"),
         c.stopsSdcc},
    };
    for (const auto& b : builds) {
      SCOPED_TRACE(b.what);
      if (b.stops) {
        EXPECT_NE(b.result.status, 0) << b.result.output;
        EXPECT_NE(b.result.output.find("#error " + error), std::string::npos) << b.result.output;
      } else {
        EXPECT_EQ(b.result.status, 0) << b.result.output;
        // SDCC notes that its double is a float ("warning 93"), which the
        // file's check has made sure holds every count.
        std::istringstream lines(b.result.output);
        for (std::string line; std::getline(lines, line);) {
          if (line.find("warning 93:") != std::string::npos) continue;
          EXPECT_EQ(line.find("warning"), std::string::npos) << b.result.output;
        }
      }
    }
  }
  fs::remove_all(root);
}

// Find's E6 ladders for eight rows, in both modes, where the row resistors
// add up to more than a column resistor: a column's bottom key reads below the
// top key of the column before it, without any two bands meeting. Check
// leaves all keys plain, or (the "marked" designs) marks some and leaves the
// rest out of ladder order. Every one generates, and its decoder gives each
// plain key its code over its whole band, swept over every count, with
// "#define" and with declared constants.
TEST(CodegenCompiledDecoder, FindsE6DesignsWithBandsOutOfLadderOrder) {
  struct Design {
    const char* name;
    int64_t columns;
    bool enhanced;
    DesignParameters p;
    double maxImpedance;
    const char* pullUp;  // Find's values: pull-up, first column, first row
    const char* column;
    const char* row;
    size_t goodKeys;
  };
  // clang-format off
  //                                          tolerance tempco tMax tMin contact accuracy vref bits
  const Design designs[] = {
      {"3x8_fewest_10bit", 3, false,        {0.1,     0,     40,  10,  5,      2,       5,   10}, 100e3, "100k", "22k", "3.3k", 24},
      {"3x8_fewest_12bit_0.5pct", 3, false, {0.5,     0,     40,  10,  5,      1,       5,   12}, 100e3, "100k", "22k", "3.3k", 24},
      {"2x8_fewest_8bit", 2, false,         {0.1,     0,     40,  10,  5,      1,       5,    8}, 22e3,  "22k",  "10k", "1.5k", 16},
      {"8x8_fewest_12bit", 8, false,        {0.1,     0,     40,  10,  5,      1,       5,   12}, 100e3, "100k", "10k", "1.5k", 64},
      {"8x8_fewest_12bit_marked", 8, false, {0.5,     0,     40,  10,  5,      2,       5,   12}, 100e3, "100k", "10k", "1.5k", 34},
      {"4x8_fewest_9bit_50ppm", 4, false,   {0.1,     50,    70, -20,  10,     0,       5,    9}, 47e3,  "47k",  "10k", "1.5k", 32},
      {"3x8_enhanced_10bit", 3, true,       {0.5,     0,     40,  10,  5,      2,       5,   10}, 100e3, "100k", "22.0k", "3.30k", 24},
      {"6x8_enhanced_10bit", 6, true,       {0.1,     0,     40,  10,  5,      1,       5,   10}, 47e3,  "47k",  "6.80k", "1.00k", 48},
      {"8x8_enhanced_11bit", 8, true,       {0.1,     0,     40,  10,  5,      2,       5,   11}, 10e3,  "10k",  "1.00k", "150", 64},
      {"8x8_enhanced_12bit", 8, true,       {0.25,    0,     40,  10,  5,      1,     3.3,   12}, 10e3,  "10k",  "1.00k", "150", 64},
      {"5x8_enhanced_12bit_50ppm", 5, true, {0.1,     50,    70, -20,  10,     1,       5,   12}, 10e3,  "10k",  "1.50k", "220", 40},
      {"8x8_enhanced_12bit_marked", 8, true, {0.5,    0,     40,  10,  5,      2,       5,   12}, 10e3,  "10k",  "1.00k", "150", 35},
  };
  // clang-format on
  SeriesChoice e6;
  ASSERT_TRUE(SeriesOfRow(0, &e6));
  std::vector<Build> builds;
  for (const Design& d : designs) {
    SCOPED_TRACE(d.name);
    FindInputs find;
    find.series = e6.series;
    find.digits = e6.digits;
    testing::PutKeyBlock(find, d.columns, 8);
    find.maxImpedance = d.maxImpedance;
    find.enhanced = d.enhanced;
    find.parameters = d.p;
    const FindResult found = FindResistorValues(find);
    ASSERT_TRUE(found.ok) << found.message;
    EXPECT_EQ(found.hiSide[0], d.pullUp);
    EXPECT_EQ(found.hiSide[1], d.column);
    EXPECT_EQ(found.loSide[0], d.row);
    const std::vector<LadderKey> keys = testing::LimitsOfGoodKeys(
        LadderFromTexts(found.hiSide, found.loSide), d.p, found.check.keys);
    ASSERT_EQ(keys.size(), d.goodKeys);
    EXPECT_TRUE(testing::BandsLeaveLadderOrder(keys)) << "the bands rise in ladder order";
    const std::pair<CodeOptions, const char*> choices[] = {
        {CodeOptions{}, "defaults"},
        {Options(kLimitStyles[1], kKeyCodeStyles[1], "unsigned char", "unsigned int"), "const"},
        {Options(kLimitStyles[0], kKeyCodeStyles[2], "uint8", d.p.bits <= 8 ? "uint8" : "uint16"),
         "uint"},
    };
    for (const auto& [options, what] : choices) {
      Build b;
      b.file = FileFor(keys, d.p.bits);
      b.file.options = options;
      ASSERT_EQ(CheckKeysForCode(keys, options, d.p.bits), std::nullopt) << what;
      b.name = BuildName(builds.size(), {d.name, what});
      builds.push_back(std::move(b));
    }
  }
  CompileAll(builds);
}

// Typed ladders whose keys, once checked, lie apart but out of ladder order,
// often several columns interleaved with gaps of every width between the
// bands: each decoder gives each plain key its code over its whole band and
// no key in a gap, swept over every count (readings of more than 16 bits
// sampled around every limit).
TEST(CodegenCompiledDecoder, CheckedTypedDesignsOutOfLadderOrder) {
  std::vector<Build> builds;
  for (const testing::RecordedDesign& d : testing::TypedDesigns(600)) {
    if (DesignRefusal(d.ladder, d.parameters)) continue;
    const KeyGrid checked =
        CheckDiff(d.keys, d.ladder, d.parameters, d.maxColumn + 1, d.maxRow + 1).keys;
    const std::vector<LadderKey> keys = testing::LimitsOfGoodKeys(d.ladder, d.parameters, checked);
    if (!testing::BandsLeaveLadderOrder(keys)) continue;
    Build b;
    b.file = FileFor(keys, d.parameters.bits);
    b.file.options.dataTypeFromAD = "long";
    ASSERT_EQ(CheckKeysForCode(keys, b.file.options, d.parameters.bits), std::nullopt) << d.name;
    b.name = BuildName(builds.size(), {d.name});
    builds.push_back(std::move(b));
  }
  ASSERT_GE(builds.size(), 20u);
  CompileAll(builds);
}

TEST(CodegenCompiledDecoder, FieldTextsCannotEndTheHeaderComment) {
  Build b;
  b.name = "hostile_texts";
  b.file = FileFor(DefaultKeypad(10), 10);
  for (std::string* text :
       {&b.file.contactText, &b.file.bitsText, &b.file.accuracyText, &b.file.percentText,
        &b.file.tempcoText, &b.file.tempMinText, &b.file.tempMaxText, &b.file.vrefText,
        &b.file.columnTexts[0], &b.file.columnTexts[1], &b.file.rowTexts[0], &b.file.rowTexts[1]}) {
    *text = "*/ int broken = ; /* x */";
  }
  b.file.version = "*/";
  CompileAll({b});
}

}  // namespace
}  // namespace tanzo
