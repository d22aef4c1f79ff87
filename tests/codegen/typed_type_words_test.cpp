// Every text made of C's type words, storage classes, qualifiers and one name
// of the project's own, in every order and with repeats, typed into either
// list of the options window. Generate Code takes a text only where every
// decoder it writes with it compiles with gcc and clang, C89 and C99, with no
// warning beyond the signed readings compared with unsigned limits (and, in
// C89, those about long long and _Bool, which are C99 types); it refuses a
// text only where C rejects the type or warns about it, or where the type
// cannot carry the key codes.
//
// Thousands of decoders are built in a few compiler runs: each one in a
// batch file has its DecodeKeys renamed and its "#define" constants taken
// back after it, and a #line names it, so that every diagnostic tells the
// decoder it belongs to.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "codegen/c_text.h"
#include "codegen/c_types.h"
#include "tests/support/codegen_fixtures.h"
#include "tests/support/test_files.h"

namespace tanzo {
namespace {

namespace fs = std::filesystem;
using testing::KeysWithBands;
using testing::kKeyCodeStyles;
using testing::kLimitStyles;
using testing::Options;
using testing::SignedReading;

constexpr const char* kWords[] = {"signed",   "unsigned", "char",   "short", "int",
                                  "long",     "float",    "double", "_Bool", "const",
                                  "volatile", "register", "static", "uint8"};

// Every sequence of `least` to `most` of the words, one blank apart.
template <size_t N>
std::vector<std::string> TypeTexts(const char* const (&words)[N], size_t least, size_t most) {
  std::vector<std::string> texts;
  std::vector<std::string> shorter = {""};
  for (size_t n = 1; n <= most; ++n) {
    std::vector<std::string> longer;
    for (const std::string& text : shorter) {
      for (const char* word : words) longer.push_back(text.empty() ? word : text + " " + word);
    }
    if (n >= least) texts.insert(texts.end(), longer.begin(), longer.end());
    shorter = std::move(longer);
  }
  return texts;
}

std::string SortedWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  std::sort(words.begin(), words.end());
  std::string sorted;
  for (const std::string& word : words) sorted += word + " ";
  return sorted;
}

// Three keys, the top one up to full scale: the guard and its "no range
// test" form, limits at 0 and at the type's edge.
std::vector<LadderKey> KeysFor(int64_t bits) {
  const int64_t top = LargestCount(bits);
  return KeysWithBands({0, 5, top - 9}, {2, top / 2, top});
}

CFileInputs FileFor(int64_t bits, const CodeOptions& options) {
  CFileInputs file = testing::DefaultFileInputs(KeysFor(bits));
  file.adBits = bits;
  file.bitsText = std::to_string(bits);
  file.options = options;
  return file;
}

// The C99 types: a C89 build with -pedantic warns about them wherever they
// stand, as about any C99 word in the project.
bool IsC99Type(const std::string& text) {
  const auto type = ReadNumberType(text).type;
  return type && (type->kind == NumberKind::LongLong ||
                  type->kind == NumberKind::UnsignedLongLong || type->kind == NumberKind::Bool);
}

struct Decoder {
  CFileInputs file;
  std::vector<int64_t> readings;  // one inside each key's band
};

// The builds of every batch: the host's gcc and clang in C99 and C89, and
// avr-gcc, whose int is 16 bits. The first build is linked and run.
struct Compiler {
  const char* command;
  bool c89;
  bool sixteenBitInt;
};
const Compiler kCompilers[] = {
    {"gcc -std=c99 -Wall -Wextra", false, false},
    {"clang -std=c99 -Wall -Wextra", false, false},
    {"gcc -std=c89 -pedantic -Wall -Wextra", true, false},
    {"clang -std=c89 -pedantic -Wall -Wextra", true, false},
    {"avr-gcc -mmcu=atmega328p -std=c99 -Wall -Wextra", false, true},
};

// What a compiler may say about a decoder: a signed reading compared with
// unsigned limit constants ("const unsigned int", and "static const uint16"
// where int is 16 bits: the README's list), and in C89 a C99 type. Each
// build reads the warnings from the compiler's output, which is what
// -Werror would make fail, with these alone allowed.
bool Allowed(const Decoder& d, const std::string& diagnostic, const Compiler& compiler) {
  const CodeOptions& o = d.file.options;
  if (diagnostic.find("-Wsign-compare") != std::string::npos) {
    const bool unsignedLimits =
        o.constantKeyword == "  const unsigned int" ||
        (compiler.sixteenBitInt && o.constantKeyword == "  static const uint16");
    return unsignedLimits && SignedReading(o.dataTypeFromAD);
  }
  const bool c99Word = diagnostic.find("-Wlong-long") != std::string::npos ||
                       diagnostic.find("boolean types") != std::string::npos ||
                       diagnostic.find("'_Bool' is a C99 extension") != std::string::npos;
  return compiler.c89 && c99Word && (IsC99Type(o.dataTypeFromAD) || IsC99Type(o.keyCodeReturnType));
}

// "name.c:12:3: warning: ..." lines by the file they name.
std::map<std::string, std::vector<std::string>> DiagnosticsByFile(const std::string& output) {
  static const std::regex kDiagnostic(R"(^([A-Za-z0-9_.]+):\d+:\d+: (warning|error): .*$)");
  std::map<std::string, std::vector<std::string>> byFile;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, kDiagnostic)) byFile[match[1]].push_back(line);
  }
  return byFile;
}

// One batch file of decoders and a main that runs each over its keys: the
// first six readings of a key give no key (the debounce), the seventh the
// key's code.
std::string BatchSource(const std::vector<Decoder>& decoders, size_t first, size_t end) {
  std::ostringstream c;
  c << "#line 1 \"head.c\"\n#include <stdio.h>\n"
       "typedef unsigned char uint8;\ntypedef unsigned short uint16;\n"
       "typedef unsigned long uint24;\n";
  for (size_t n = first; n < end; ++n) {
    const Decoder& d = decoders[n];
    c << "#define DecodeKeys DecodeKeys_" << n << "\n#line 1 \"d" << n << ".c\"\n"
      << GenCCodeText(d.file) << "#line 1 \"glue" << n << ".c\"\n#undef DecodeKeys\n";
    for (const LadderKey& key : d.file.keys) {
      for (const char* suffix : {"_LoLimit", "_HiLimit", "_KeyCode"}) {
        c << "#undef " << key.name << suffix << "\n";
      }
    }
    c << "#undef KeyThreshold\n#undef KeyNONE\n"
      << "static int Try_" << n << "(long v) { return (int)DecodeKeys_" << n << "(v); }\n";
  }
  c << "#line 1 \"main.c\"\n"
       "struct Entry { int (*decode)(long); long readings[3]; long number; };\n"
       "static const struct Entry entries[] = {\n";
  for (size_t n = first; n < end; ++n) {
    const auto& r = decoders[n].readings;
    c << "  {Try_" << n << ", {" << r[0] << "L, " << r[1] << "L, " << r[2] << "L}, " << n
      << "L},\n";
  }
  c << R"(};
int main(void) {
  int failures = 0, k, call, got;
  unsigned long e;
  for (e = 0; e < sizeof entries / sizeof entries[0]; ++e) {
    for (k = 0; k < 3; ++k) {
      for (call = 1; call <= 7; ++call) {
        got = entries[e].decode(entries[e].readings[k]);
        if (got != (call == 7 ? k : 127)) {
          printf("decoder %ld: reading %ld, call %d gave %d\n", entries[e].number,
                 entries[e].readings[k], call, got);
          ++failures;
        }
      }
    }
  }
  return failures != 0;
}
)";
  return c.str();
}

// Builds the decoders in batches with every compiler and standard, runs the
// gcc C99 builds, and reports each decoder's unexpected diagnostics with its
// options.
void CompileAndRunAll(const std::vector<Decoder>& decoders) {
  const test_support::TempDir dir("tanzo_typed_types_");
  constexpr size_t kBatch = 400;
  std::vector<std::pair<size_t, size_t>> batches;
  for (size_t first = 0; first < decoders.size(); first += kBatch) {
    batches.emplace_back(first, std::min(decoders.size(), first + kBatch));
  }
  std::mutex mutex;
  std::vector<std::string> failures;
  std::set<std::string> shown;  // one failure of each build and pair of types is shown
  size_t count = 0;
  const auto fail = [&](std::string what, const std::string& types = "") {
    std::lock_guard lock(mutex);
    ++count;
    if (types.empty() || shown.insert(what.substr(0, what.find(':')) + types).second) {
      failures.push_back(std::move(what));
    }
  };
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t b = next++; b < batches.size(); b = next++) {
      const auto [first, end] = batches[b];
      const fs::path source = dir.path() / ("batch" + std::to_string(b) + ".c");
      std::ofstream(source, std::ios::binary) << BatchSource(decoders, first, end);
      const fs::path exe = dir.path() / ("batch" + std::to_string(b));
      for (const Compiler& compiler : kCompilers) {
        const bool run = &compiler == &kCompilers[0];
        const std::string build = compiler.command;
        const test_support::CommandResult compiled = test_support::RunCommand(
            "cd '" + dir.path().string() + "' && " + build + " " + source.filename().string() +
            (run ? " -o '" + exe.string() + "'" : " -fsyntax-only"));
        // d12.c and glue12.c belong to decoder 12; head.c and main.c to none.
        std::map<size_t, std::vector<std::string>> byDecoder;
        for (const auto& [file, lines] : DiagnosticsByFile(compiled.output)) {
          const size_t digits = file.find_first_of("0123456789");
          const size_t n =
              digits == std::string::npos ? decoders.size() : std::stoul(file.substr(digits));
          byDecoder[n].insert(byDecoder[n].end(), lines.begin(), lines.end());
        }
        bool ownChecksOnly = true;
        for (const auto& [n, lines] : byDecoder) {
          const CodeOptions* o = n < decoders.size() ? &decoders[n].file.options : nullptr;
          // Where int is 16 bits, the file's own check stops a decoder whose
          // type is too narrow there ("#error \"Data type from A/D: int cannot
          // hold ..."): nothing else of it counts.
          const bool stopped = o && std::any_of(lines.begin(), lines.end(), [](const auto& line) {
                                 return line.find("error: #error \"") != std::string::npos;
                               });
          if (stopped) continue;
          for (const std::string& line : lines) {
            if (o && Allowed(decoders[n], line, compiler)) continue;
            if (line.find(" error: ") != std::string::npos) ownChecksOnly = false;
            const std::string types = o ? "key code type \"" + o->keyCodeReturnType +
                                              "\", reading type \"" + o->dataTypeFromAD + "\", " +
                                              std::to_string(decoders[n].file.adBits) + " bits"
                                        : "";
            fail(build + ": " + line +
                     (o ? "\n  limits \"" + o->constantKeyword + "\", key codes \"" +
                              o->constantKeycodeKeyword + "\", " + types
                        : ""),
                 types);
          }
        }
        if (compiled.status != 0 && (!compiler.sixteenBitInt || !ownChecksOnly)) {
          fail(build + " does not build batch " + std::to_string(b) + ":\n" +
               compiled.output.substr(0, 2000));
          continue;
        }
        if (!run) continue;
        const test_support::CommandResult ran = test_support::RunCommand("'" + exe.string() + "'");
        if (ran.status != 0) {
          fail("batch " + std::to_string(b) + " decodes wrongly:\n" + ran.output);
        }
      }
    }
  };
  std::vector<std::thread> workers;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u);
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
  for (auto& worker : workers) worker.join();
  for (size_t k = 0; k < failures.size() && k < 40; ++k) ADD_FAILURE() << failures[k];
  EXPECT_EQ(count, 0u) << "diagnostics and failed builds in all";
}

// How the decoder uses each list's type, as a small function: the reading
// type declares the parameter; the key code type the result and two
// variables the function assigns, one of them static.
std::string UseOf(bool keyCodeType, const std::string& typed, size_t n) {
  const std::string name = std::to_string(n);
  if (!keyCodeType) return "int Read_" + name + "(" + typed + " ADValue) { return ADValue <= 5; }";
  return typed + " Code_" + name + "(void) { static " + typed + " LastKeyCode = 127; " + typed +
         " KeyCode; KeyCode = 1; if (KeyCode == LastKeyCode) return KeyCode; LastKeyCode = "
         "KeyCode; return 127; }";
}

// The uses that no build of the four takes without a word: each must draw
// at least one diagnostic. Uses that draw none in a batch are tried alone,
// so that no diagnostic of a neighbour counts for them.
std::vector<std::string> UsesCTakesSilently(const std::vector<std::string>& uses) {
  const test_support::TempDir dir("tanzo_refused_types_");
  const auto diagnosed = [&](const std::vector<std::string>& batch) {
    std::ostringstream c;
    c << "typedef unsigned char uint8;\n";
    for (size_t n = 0; n < batch.size(); ++n)
      c << "#line 1 \"s" << n << ".c\"\n" << batch[n] << "\n";
    std::ofstream(dir.path() / "uses.c", std::ios::binary) << c.str();
    std::set<size_t> found;
    for (const Compiler& compiler : kCompilers) {
      if (compiler.sixteenBitInt) continue;
      const auto output = test_support::RunCommand("cd '" + dir.path().string() + "' && " +
                                                   compiler.command + " -fsyntax-only uses.c")
                              .output;
      for (const auto& [file, lines] : DiagnosticsByFile(output)) {
        if (file.front() == 's') found.insert(std::stoul(file.substr(1)));
      }
    }
    return found;
  };
  const std::set<size_t> found = diagnosed(uses);
  std::vector<std::string> silent;
  for (size_t n = 0; n < uses.size(); ++n) {
    if (found.count(n) == 0 && diagnosed({uses[n]}).empty()) silent.push_back(uses[n]);
  }
  return silent;
}

// What the enumeration found: the decoders to build with the texts taken,
// and the uses of the texts refused as no type.
struct Enumeration {
  std::vector<Decoder> decoders;
  std::vector<std::string> refusedUses;
  size_t taken = 0;
};

// Judges every text in both lists at 7 and 16 bits. A text is taken or
// refused alike in every order of its words; a taken one gives a decoder in
// every declaration style (`everyStyle`) or in one style after another; a
// refusal has the frame of the other type refusals, and one for the words
// (not for a range) gives a use of the text to try on the compilers.
void Judge(const std::vector<std::string>& texts, bool everyStyle, Enumeration& found) {
  size_t rotation = 0;
  for (const bool keyCodeType : {false, true}) {
    const std::string list = keyCodeType ? "key code return type" : "data type from A/D";
    for (const int64_t bits : {7, 16}) {
      std::map<std::string, std::string> verdictOfWords;  // by the sorted words
      for (const std::string& typed : texts) {
        SCOPED_TRACE(list + " \"" + typed + "\", " + std::to_string(bits) + " bits");
        CodeOptions judged;
        (keyCodeType ? judged.keyCodeReturnType : judged.dataTypeFromAD) = typed;
        const auto refusal = CheckKeysForCode(KeysFor(bits), judged, bits);
        const std::string verdict = refusal ? "refused" : "taken";
        const auto [at, added] = verdictOfWords.emplace(SortedWords(typed), verdict);
        EXPECT_EQ(at->second, verdict) << "another order of the words was " << at->second;
        if (refusal) {
          const std::string frame = "The " + list + " \"" + typed + "\" ";
          ASSERT_EQ(refusal->rfind(frame, 0), 0u) << *refusal;
          EXPECT_TRUE(refusal->ends_with(" in File > Preferences..., then generate again."))
              << *refusal;
          // Refused for the words, or (at 7 bits, where every other type
          // holds them) for values a _Bool cannot carry.
          if (refusal->starts_with(frame + "cannot be used: ")) {
            if (bits == 7) {
              found.refusedUses.push_back(UseOf(keyCodeType, typed, found.refusedUses.size()));
            }
          } else {
            EXPECT_TRUE(bits == 16 || ReadNumberType(typed).type->kind == NumberKind::Bool)
                << *refusal;
          }
          continue;
        }
        ++found.taken;
        for (const auto& limits : kLimitStyles) {
          for (const auto& codes : kKeyCodeStyles) {
            const size_t style = rotation++ % (std::size(kLimitStyles) * std::size(kKeyCodeStyles));
            const CodeOptions o = keyCodeType ? Options(limits, codes, typed, "unsigned int")
                                              : Options(limits, codes, "unsigned char", typed);
            const CFileInputs file = FileFor(bits, o);
            // The limit constants must hold the limits; uint8 ones do not at
            // 16 bits.
            if ((!everyStyle && style != 0) || CheckKeysForCode(file.keys, o, bits)) continue;
            const int64_t top = LargestCount(bits);
            found.decoders.push_back({file, {1, top / 4, top - 4}});
          }
        }
        if (!everyStyle) ++rotation;
      }
    }
  }
}

// Up to three words of every kind, each taken text in every declaration
// style.
TEST(CodegenTypedTypeWords, TakenTextsCompileCleanlyAndRefusedOnesAreNoCleanC) {
  const std::vector<std::string> texts = TypeTexts(kWords, 1, 3);
  ASSERT_EQ(texts.size(), 14u + 14u * 14u + 14u * 14u * 14u);
  Enumeration found;
  Judge(texts, true, found);
  // The lists' own types and more: a broad set is taken and built.
  EXPECT_GT(found.taken, 900u);
  CompileAndRunAll(found.decoders);
  for (const std::string& use : UsesCTakesSilently(found.refusedUses)) {
    ADD_FAILURE() << "refused, but C takes it: " << use;
  }
}

// Four words of the integer types with storage class and qualifiers
// ("register const long long", "int unsigned volatile short"), each taken
// text in one declaration style after another.
TEST(CodegenTypedTypeWords, FourWordTextsCompileCleanly) {
  constexpr const char* kIntegerWords[] = {"signed", "unsigned", "char",     "short",   "int",
                                           "long",   "const",    "volatile", "register"};
  const std::vector<std::string> texts = TypeTexts(kIntegerWords, 4, 4);
  Enumeration found;
  Judge(texts, false, found);
  EXPECT_GT(found.taken, 2000u);
  CompileAndRunAll(found.decoders);
  for (const std::string& use : UsesCTakesSilently(found.refusedUses)) {
    ADD_FAILURE() << "refused, but C takes it: " << use;
  }
}

// C takes the storage class anywhere among the words, but compilers warn
// where it does not stand first: the file writes it first, and writes a
// text that has it there, or has none, as typed.
TEST(CodegenTypedTypeWords, TheStorageClassIsWrittenFirst) {
  const std::pair<const char*, const char*> cases[] = {
      {"int register", "register int"},
      {"unsigned  register int", "register unsigned int"},
      {"const register uint8", "register const uint8"},
      {"volatile int register const", "register volatile int const"},
      {"register int", "register int"},
      {" register  unsigned   int ", " register  unsigned   int "},
      {" const uint8 ", " const uint8 "},
  };
  for (const auto& [typed, written] : cases) {
    SCOPED_TRACE(typed);
    CodeOptions o;
    o.dataTypeFromAD = typed;
    const std::string text = GenCCodeText(FileFor(7, o));
    EXPECT_NE(text.find("\nchar DecodeKeys( " + std::string(written) + " ADValue)\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace tanzo
