// Every generated decoder is compiled with the system's C compiler, linked
// with a small harness and run over every A/D count: a reading inside a key's
// band gives that key after the debounce, a reading in a gap or above the top
// key never gives a key, and a single differing reading restarts the debounce.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "codegen/c_text.h"
#include "tests/support/codegen_fixtures.h"

namespace tanzo {
namespace {

namespace fs = std::filesystem;
using testing::DefaultFileInputs;
using testing::KeysWithBands;
using testing::kKeyCodeStyles;
using testing::kLimitStyles;
using testing::kTypeChoices;

struct RunResult {
  int status = -1;
  std::string output;
};

RunResult Run(const std::string& command) {
  RunResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  result.status = pclose(pipe);
  return result;
}

// The harness: a table of the key each count must give (-1: none), and for
// each count a reading that decodes to something else inside the range guard
// (-1: there is none).
std::string Harness(const std::vector<LadderKey>& keys, int64_t counts) {
  std::vector<int> expected(static_cast<size_t>(counts), -1);
  for (size_t k = 0; k < keys.size(); ++k) {
    for (int64_t v = keys[k].low; v <= keys[k].high && v < counts; ++v) {
      expected[static_cast<size_t>(v)] = static_cast<int>(k);
    }
  }
  const int64_t top = keys.back().high;
  std::vector<int64_t> other(static_cast<size_t>(counts), -1);
  for (int64_t v = 0; v < counts; ++v) {
    for (int64_t w = 0; w <= top && w < counts; ++w) {
      if (expected[static_cast<size_t>(w)] != expected[static_cast<size_t>(v)]) {
        other[static_cast<size_t>(v)] = w;
        break;
      }
    }
  }
  std::ostringstream c;
  c << "#include <stdio.h>\n";
  c << "static const int expected[" << counts << "] = {";
  for (int64_t v = 0; v < counts; ++v) c << (v ? "," : "") << expected[static_cast<size_t>(v)];
  c << "};\nstatic const int other[" << counts << "] = {";
  for (int64_t v = 0; v < counts; ++v) c << (v ? "," : "") << other[static_cast<size_t>(v)];
  c << "};\n";
  c << "static const int counts = " << counts << ";\n";
  c << "static const int above = " << (top + 1 < counts ? top + 1 : -1) << ";\n";
  c << R"(static int failures = 0;
static void Fail(const char* what, int reading, int call, int got) {
  if (failures++ < 20) printf("%s: reading %d, call %d gave %d\n", what, reading, call, got);
}
static int Decode(int reading) { return (int)DecodeKeys(reading); }
static void ExpectNone(const char* what, int reading, int calls) {
  int k;
  for (k = 0; k < calls; ++k) {
    int got = Decode(reading);
    if (got != 127) Fail(what, reading, k, got);
  }
}
int main(void) {
  int v, got;
  for (v = 0; v < counts; ++v) {
    int e = expected[v];
    if (e < 0) {
      ExpectNone("gap or above the top key", v, 10);
      continue;
    }
    if (other[v] >= 0) {
      /* another key (or none): a fresh start, the key on the 7th reading */
      Decode(other[v]);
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
    if (other[v] >= 0) {
      /* one differing reading and the count starts over */
      ExpectNone("differing reading", other[v], 1);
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
  return text;
}

bool SignedReading(const std::string& type) { return type == "char" || type == "int"; }

struct Build {
  std::string name;
  CFileInputs file;
  int64_t bits = 10;
};

// Compiles and runs one decoder with both standards; returns what went wrong.
std::string CompileAndRun(const Build& build, const fs::path& root) {
  const fs::path dir = root / build.name;
  fs::create_directories(dir);
  const CodeOptions& o = build.file.options;
  std::ofstream(dir / "decoder.c", std::ios::binary) << GenCCodeText(build.file);
  std::ofstream(dir / "main.c", std::ios::binary)
      << Typedefs(o) << "#include \"decoder.c\"\n"
      << Harness(build.file.keys, int64_t{1} << build.bits);
  std::string problems;
  // A signed reading compared with unsigned constants is the user's own mix
  // of types; it compiles and works, and the compiler's only complaint is
  // the signedness of those comparisons.
  const bool mixedSigns =
      o.constantKeyword == "  const unsigned int" && SignedReading(o.dataTypeFromAD);
  if (mixedSigns) {
    const RunResult lint =
        Run("cd '" + dir.string() + "' && cc -std=c99 -Wall -Wextra -c main.c -o /dev/null");
    std::istringstream lines(lint.output);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("warning:") != std::string::npos &&
          line.find("different signedness") == std::string::npos) {
        problems += "unexpected warning: " + line + "\n";
      }
    }
  }
  const std::string flags = mixedSigns ? " -Wno-sign-compare" : "";
  for (const char* standard :
       {"-std=c99 -Wall -Wextra -Werror", "-std=c89 -pedantic -Wall -Wextra -Werror"}) {
    const std::string exe = (dir / "decoder").string();
    const RunResult compiled =
        Run("cd '" + dir.string() + "' && cc " + standard + flags + " main.c -o '" + exe + "'");
    if (compiled.status != 0) {
      problems += std::string(standard) + " does not compile:\n" + compiled.output;
      continue;
    }
    const RunResult ran = Run("'" + exe + "'");
    if (ran.status != 0) problems += std::string(standard) + " decodes wrongly:\n" + ran.output;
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

// The widest A/D that the chosen types hold: a plain char holds 7 bits, an
// 8-bit type 8, the others the default keypad's 10.
int64_t BitsFor(const CodeOptions& o) {
  if (o.dataTypeFromAD == "char") return 7;
  if (o.dataTypeFromAD == "unsigned char" || o.dataTypeFromAD == "uint8" ||
      o.constantKeyword == "  static const uint8") {
    return 8;
  }
  return 10;
}

CodeOptions Options(const testing::StyleChoice& limits, const testing::StyleChoice& codes,
                    const char* returnType, const char* readingType) {
  CodeOptions o;
  o.constantKeyword = limits.keyword;
  o.constantLineDelimiter = limits.delimiter;
  o.constantKeycodeKeyword = codes.keyword;
  o.keycodeConstantLineDelimiter = codes.delimiter;
  // The operator the window holds is the one of the button clicked last.
  o.constantAssignmentOperator = codes.assignment;
  o.keyCodeReturnType = returnType;
  o.dataTypeFromAD = readingType;
  return o;
}

// The default keypad's limits at the given resolution.
std::vector<LadderKey> DefaultKeypad(int64_t bits) {
  return ComputeKeyLimits(testing::DefaultKeypadInputs(bits)).keys;
}

TEST(CodegenCompiledDecoder, DefaultKeypadInEveryDeclarationStyleAndType) {
  std::vector<Build> builds;
  for (const auto& limits : kLimitStyles) {
    for (const auto& codes : kKeyCodeStyles) {
      for (const char* returnType : kTypeChoices) {
        for (const char* readingType : kTypeChoices) {
          Build b;
          const CodeOptions o = Options(limits, codes, returnType, readingType);
          b.bits = BitsFor(o);
          b.file = DefaultFileInputs(DefaultKeypad(b.bits));
          ASSERT_EQ(CheckKeysForCode(b.file.keys, o), std::nullopt) << b.bits << " bits";
          b.file.options = o;
          b.name = std::to_string(builds.size());
          for (const std::string& part : {std::string(limits.keyword), std::string(codes.keyword),
                                          std::string(returnType), std::string(readingType)}) {
            b.name += "_" + part;
          }
          for (char& ch : b.name) {
            if (ch == ' ') ch = '-';
          }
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
          b.bits = 7;
          b.file = DefaultFileInputs(keys);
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

TEST(CodegenCompiledDecoder, FieldTextsCannotEndTheHeaderComment) {
  Build b;
  b.bits = 10;
  b.name = "hostile_texts";
  b.file = DefaultFileInputs(DefaultKeypad(10));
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
