// The generated decoder on the microcontrollers it is written for. Each
// decoder of a handful of designs and option choices is built four times:
// with the host's gcc, where it is the reference, and for three 8-bit targets
// whose int is 16 bits (avr-gcc for the ATmega328P, run in simavr; SDCC for
// the 8051, run in ucsim's s51, and for the STM8, run in ucsim's sstm8).
//
// Every build runs the same sweep: for each reading (every count around every
// limit, 0 and full scale, and a stride of the rest), one call with a reading
// that decodes otherwise, then eight calls with the reading; the codes of
// calls 6, 7 and 8 show the debounce and the key. The host build prints them
// and must give each reading the key whose band holds it; the target build
// carries the host's codes in its flash, compares those three calls of every
// reading and sends back the first mismatches and a closing count through
// the target's UART (simavr prints it) or ucsim's simulator interface (written
// to a file). A target build that does not compile, does not reach its
// closing line or takes over 60 s fails.
//
// A 32-bit converter's decoders are swept as well, their readings kept as
// unsigned long.
//
// A reading type narrower on these targets than the converter (int at 16
// bits) must stop the build with the file's #error, and the same file still
// decodes right on the host. And the README's list of option pairs that draw
// a compiler warning is checked against what avr-gcc, SDCC and the host's gcc
// print for every pair of the options window; a 32-bit converter's decoders,
// with every reading type the program takes at 32 bits, are built with
// avr-gcc, clang for a Cortex-M, gcc and clang in C89 and C99, and SDCC, and
// print no warning beyond that list. The README's sentences on typed types
// are held to what those compilers print: the signed types that draw
// -Wsign-compare with unsigned limits, the C89 messages of long long, _Bool
// and bool, SDCC's double and long double, and gcc's -Wtype-limits note on a
// name of the user's own.
//
// A missing toolchain skips its test with the reason printed; CI installs them
// all (scripts/install-deps.sh).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "codegen/c_text.h"
#include "codegen/c_types.h"
#include "solver/e_series.h"
#include "solver/resistor_search.h"
#include "tests/support/codegen_fixtures.h"
#include "tests/support/test_files.h"

#ifndef TANZO_SOURCE_DIR
#error "TANZO_SOURCE_DIR must name the source tree (for README.md)"
#endif

namespace tanzo {
namespace {

namespace fs = std::filesystem;
using test_support::CommandResult;
using test_support::RunCommand;
using testing::BitsFor;
using testing::Options;

constexpr int kNoKey = 127;  // the decoder's KeyNONE

// --- tools ---------------------------------------------------------------

bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && ::access((fs::path(dir) / tool).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The tools of `tools` that are not installed, as a list for a message.
std::string Missing(const std::vector<std::string>& tools) {
  std::string missing;
  for (const std::string& tool : tools) {
    if (!OnPath(tool)) missing += (missing.empty() ? "" : ", ") + tool;
  }
  return missing;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A folder of the running test in the temporary directory; kept when the
// test fails, so that the sources of a failing build can be looked at.
fs::path WorkDir() {
  const fs::path dir =
      fs::temp_directory_path() / ("tanzo_cross_" + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void RemoveIfPassed(const fs::path& dir) {
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// Runs `work(k)` for k = 0 .. count - 1 on a few threads (ctest runs the
// targets side by side as well).
void ForEachParallel(size_t count, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u);
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (size_t k = next++; k < count; k = next++) work(k);
    });
  }
  for (auto& worker : workers) worker.join();
}

// --- designs and options ---------------------------------------------------

struct SweepDesign {
  std::string name;
  std::vector<LadderKey> keys;
  int64_t bits = 0;
};

// The good keys of the design Find writes for `find`.
SweepDesign FoundDesign(const std::string& name, const FindInputs& find) {
  const FindResult found = FindResistorValues(find);
  EXPECT_TRUE(found.ok) << found.message;
  return {name,
          testing::LimitsOfGoodKeys(LadderFromTexts(found.hiSide, found.loSide), find.parameters,
                                    found.check.keys),
          find.parameters.bits};
}

// A full 8 x 8 keypad in E192 with Enhanced distinction, as Find writes it:
// 0.1 % resistors of 25 ppm/°C and an A/D accurate to one count, so that the
// check leaves all 64 keys plain and the decoder's tree is the deepest.
SweepDesign EnhancedE192Keypad(int64_t bits) {
  SeriesChoice series;
  EXPECT_TRUE(SeriesOfRow(5, &series));
  FindInputs find;
  find.series = series.series;
  find.digits = series.digits;
  testing::PutKeyBlock(find, 8, 8);
  find.maxImpedance = 100e3;
  find.enhanced = true;
  find.parameters = {0.1, 25, 40, 10, 5, 1, 3.3, bits};
  SweepDesign design = FoundDesign("8x8_E192_enhanced_" + std::to_string(bits) + "bit", find);
  EXPECT_EQ(design.keys.size(), 64u) << design.name;
  return design;
}

// A 3 x 8 keypad in E6 as Find writes it (100k, 22k, 3.3k): seven 3.3k rows
// add up to more than the 22k column, so the bottom key of columns 2 and 3
// each reads below the top key of the column before it. The check calls all 24 keys
// good; the decoder's tree takes them by band, not by key code.
SweepDesign E6KeypadOutOfLadderOrder() {
  SeriesChoice series;
  EXPECT_TRUE(SeriesOfRow(0, &series));
  FindInputs find;
  find.series = series.series;
  find.digits = series.digits;
  testing::PutKeyBlock(find, 3, 8);
  find.maxImpedance = 100e3;
  find.parameters = {0.1, 0, 40, 10, 5, 2, 5, 10};
  SweepDesign design = FoundDesign("3x8_E6_out_of_ladder_order_10bit", find);
  EXPECT_EQ(design.keys.size(), 24u) << design.name;
  EXPECT_TRUE(testing::BandsLeaveLadderOrder(design.keys))
      << design.name << ": the bands rise in ladder order";
  return design;
}

// Keys of a 32-bit converter up to full scale whose limits lie on both sides
// of 2147483647, the largest count C89 gives a signed type where long is 32
// bits: the file writes the larger ones unsigned.
SweepDesign ThirtyTwoBitEdges() {
  return {"edges_32bit",
          testing::KeysWithBands({0, 2147483648, 4294967000}, {2147483647, 4294966000, 4294967295}),
          32};
}

std::vector<SweepDesign> SweepDesigns() {
  std::vector<SweepDesign> designs;
  designs.push_back(
      {"default_keypad_10bit", ComputeKeyLimits(testing::DefaultKeypadInputs(10)).keys, 10});
  designs.push_back(EnhancedE192Keypad(12));
  designs.push_back(EnhancedE192Keypad(16));
  designs.push_back(E6KeypadOutOfLadderOrder());
  // The default ladder with its second column's bottom key alone: no key
  // below its band and none above.
  KeyLimitInputs one = testing::DefaultKeypadInputs(10);
  one.isKey.fill(false);
  one.isKey[static_cast<size_t>(KeyIndex(0, 1))] = true;
  designs.push_back({"one_key_10bit", ComputeKeyLimits(one).keys, 10});
  // Keys from count 0 to full scale, where the generator leaves out the
  // comparisons a type's range makes always true.
  designs.push_back({"full_scale_8bit", testing::KeysWithBands({0, 90, 200}, {40, 150, 255}), 8});
  designs.push_back(
      {"full_scale_16bit", testing::KeysWithBands({0, 20000, 50000}, {9000, 40000, 65535}), 16});
  designs.push_back(EnhancedE192Keypad(32));
  designs.push_back(ThirtyTwoBitEdges());
  return designs;
}

struct NamedOptions {
  std::string name;
  CodeOptions options;
};

// The window's default choices and a few others: each declaration style of
// the limits and the key codes, and readings of each listed width.
std::vector<NamedOptions> SweepOptions() {
  const auto& L = testing::kLimitStyles;
  const auto& K = testing::kKeyCodeStyles;
  return {
      {"defaults", Options(L[0], K[0], "char", "int")},
      {"unsigned_int_reading", Options(L[0], K[0], "char", "unsigned int")},
      {"uint16_limits_int_reading", Options(L[3], K[0], "char", "int")},
      {"uint16_limits_unsigned_int_reading", Options(L[3], K[2], "uint8", "unsigned int")},
      {"const_unsigned_int_limits", Options(L[1], K[1], "unsigned char", "unsigned int")},
      {"uint16_reading_uint8_codes", Options(L[0], K[2], "int", "uint16")},
      {"uint24_reading", Options(L[1], K[0], "uint16", "uint24")},
      {"uint8_limits_unsigned_char_reading", Options(L[2], K[1], "char", "unsigned char")},
      {"uint8_reading", Options(L[0], K[0], "unsigned char", "uint8")},
  };
}

// Readings of a converter beyond 24 bits, which no type of the options
// window holds on these targets: typed types of 32 and 64 bits.
std::vector<NamedOptions> WideSweepOptions() {
  const auto& L = testing::kLimitStyles;
  const auto& K = testing::kKeyCodeStyles;
  return {
      {"unsigned_long_reading", Options(L[0], K[0], "char", "unsigned long")},
      {"uint32_t_reading_static_char_codes", Options(L[0], K[1], "unsigned char", "uint32_t")},
      {"int64_t_reading_uint8_codes", Options(L[0], K[2], "uint8", "int64_t")},
      {"long_long_reading", Options(L[0], K[1], "char", "long long")},
      {"unsigned_long_long_reading", Options(L[0], K[0], "int", "unsigned long long")},
  };
}

// Whether the type of a declaration or type text holds `value` on every
// target, so that the file's checks let every target build it; int, short and
// a plain char hold more on most compilers, but not on every target.
bool HoldsEverywhere(const std::string& declaration, int64_t value) {
  if (IsMacroKeyword(declaration)) return true;
  const auto range = RangeOf(declaration);
  return range && range->everywhere >= value;
}

// The option choices a design is swept with.
std::vector<NamedOptions> OptionsFor(const SweepDesign& design) {
  return design.bits > 24 ? WideSweepOptions() : SweepOptions();
}

// --- the sweep -----------------------------------------------------------

// The key whose band holds the reading (kNoKey: none).
int ModelCode(const std::vector<LadderKey>& keys, int64_t v) {
  for (size_t k = 0; k < keys.size(); ++k) {
    if (keys[k].low <= v && v <= keys[k].high) return static_cast<int>(k);
  }
  return kNoKey;
}

struct Sweep {
  std::vector<int64_t> readings;
  std::vector<int64_t> resets;  // the reading given just before each
  bool wide = false;            // readings beyond 16 bits: kept as unsigned long
};

// Every count around every limit, 0 and full scale, and a stride of the rest
// (every count up to 10 bits, every third at 12, every 41st at 16). Before each reading the decoder
// is given one that decodes to another key where there is one, so that the debounce starts over;
// else one of no key.
Sweep SweepOf(const std::vector<LadderKey>& keys, int64_t bits) {
  const int64_t top = LargestCount(bits);
  std::set<int64_t> readings;
  const auto near = [&](int64_t v) {
    for (int64_t d = -1; d <= 1; ++d) {
      if (v + d >= 0 && v + d <= top) readings.insert(v + d);
    }
  };
  near(0);
  near(top);
  for (const LadderKey& key : keys) {
    near(key.low);
    near(key.high);
  }
  const int64_t stride = top < 1024 ? 1 : ((top + 1) / 1600) | 1;
  for (int64_t v = 0; v <= top; v += stride) readings.insert(v);
  // The ends of the keys' range, wherever their codes put them.
  int64_t lowest = top;
  int64_t highest = 0;
  for (const LadderKey& key : keys) {
    lowest = std::min(lowest, key.low);
    highest = std::max(highest, key.high);
  }
  Sweep sweep;
  sweep.wide = bits > 16;
  for (int64_t v : readings) {
    const int code = ModelCode(keys, v);
    int64_t reset = v;
    for (const LadderKey& key : keys) {
      if (ModelCode(keys, key.low) != code) {
        reset = key.low;
        break;
      }
    }
    if (reset == v && code != kNoKey) {
      if (highest < top) {
        reset = top;
      } else if (lowest > 0) {
        reset = 0;
      }
    }
    sweep.readings.push_back(v);
    sweep.resets.push_back(reset);
  }
  return sweep;
}

enum class Platform { Host, Avr, Mcs51, Stm8 };

// The project's own definitions of the options' fixed-width names, as each
// platform would have them (int is 16 bits on the targets), after the
// compiler's <stdint.h> for the typed ones (uint32_t, int64_t).
std::string Typedefs(Platform platform) {
  if (platform == Platform::Host) {
    return "#include <stdint.h>\ntypedef unsigned char uint8;\ntypedef unsigned short uint16;\n"
           "typedef unsigned long uint24;\n";
  }
  return "#include <stdint.h>\ntypedef unsigned char uint8;\ntypedef unsigned int uint16;\n"
         "typedef unsigned long uint24;\n";
}

// How each platform keeps the tables in flash, reads them and sends a
// character out, and how the program ends.
std::string Prelude(Platform platform) {
  switch (platform) {
    case Platform::Host:
      return R"(#include <stdio.h>
#define TABLE const
#define WORD(t, i) ((t)[i])
#define DWORD(t, i) ((t)[i])
#define BYTE(t, i) ((t)[i])
static void Start(void) {}
static void Put(char c) { putchar(c); }
static void Stop(void) {}
)";
    case Platform::Avr:
      // UART0 at the highest rate; simavr prints each line sent. Sleeping
      // with interrupts off ends the simulation.
      return R"(#include <avr/io.h>
#include <avr/interrupt.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>
#define TABLE const PROGMEM
#define WORD(t, i) pgm_read_word(&(t)[i])
#define DWORD(t, i) pgm_read_dword(&(t)[i])
#define BYTE(t, i) pgm_read_byte(&(t)[i])
static void Start(void) { UBRR0 = 0; UCSR0B = 1 << TXEN0; }
static void Put(char c) {
  while (!(UCSR0A & (1 << UDRE0))) {}
  UDR0 = c;
}
static void Stop(void) {
  while (!(UCSR0A & (1 << UDRE0))) {}
  cli();
  sleep_enable();
  sleep_cpu();
}
)";
    case Platform::Mcs51:
    case Platform::Stm8:
      // ucsim's simulator interface at an otherwise unused address: 'w' and a
      // character write it to the output file, 's' stops the simulation.
      return std::string(platform == Platform::Mcs51 ? R"(#define TABLE const __code
#define SIF (*(volatile __xdata unsigned char *)0xFFFF)
)"
                                                     : R"(#define TABLE const
#define SIF (*(volatile unsigned char *)0x7FFF)
)") + R"(#define WORD(t, i) ((t)[i])
#define DWORD(t, i) ((t)[i])
#define BYTE(t, i) ((t)[i])
static void Start(void) {}
static void Put(char c) {
  SIF = 'w';
  SIF = c;
}
static void Stop(void) {
  SIF = 's';
  for (;;) {}
}
)";
  }
  return {};
}

// The sweep program. With `expected` (three codes per reading) it compares
// and reports "MISMATCH reading R call C got G expected E" for the first
// five differences, then "DONE R readings, M mismatches"; without, it prints
// the codes of calls 6, 7 and 8 of each reading, one reading a line.
std::string SweepProgram(Platform platform, const Sweep& sweep, const std::vector<int>* expected) {
  std::ostringstream c;
  c << Typedefs(platform) << Prelude(platform) << "#include \"decoder.c\"\n";
  const size_t n = sweep.readings.size();
  const auto table = [&](const char* type, const char* name, const auto& values,
                         const char* suffix) {
    c << "static TABLE " << type << " " << name << "[" << values.size() << "] = {";
    for (size_t k = 0; k < values.size(); ++k) {
      c << (k % 16 == 0 ? "\n  " : "") << values[k] << suffix << ",";
    }
    c << "\n};\n";
  };
  // Readings of up to 16 bits as unsigned int, the targets' word; wider ones
  // as unsigned long.
  if (sweep.wide) {
    c << "typedef unsigned long reading_t;\n#define READING DWORD\n";
    table("reading_t", "readings", sweep.readings, "ul");
    table("reading_t", "resets", sweep.resets, "ul");
  } else {
    c << "typedef unsigned int reading_t;\n#define READING WORD\n";
    table("reading_t", "readings", sweep.readings, "u");
    table("reading_t", "resets", sweep.resets, "u");
  }
  if (expected != nullptr) table("unsigned char", "expected", *expected, "");
  c << "#define COUNT " << n << "u\n";
  c << (expected != nullptr ? "#define COMPARE 1\n" : "");
  c << R"(static void PutText(const char *s) {
  while (*s) Put(*s++);
}
static void PutNumber(unsigned long v) {
  char digits[10];
  unsigned char n = 0;
  do {
    digits[n++] = (char)('0' + v % 10u);
    v /= 10u;
  } while (v != 0u);
  while (n != 0u) Put(digits[--n]);
}
static unsigned int mismatches;
int main(void) {
  unsigned int i;
  unsigned char call, got;
  Start();
  for (i = 0; i < COUNT; ++i) {
    reading_t v = READING(readings, i);
    (void)DecodeKeys(READING(resets, i));
    for (call = 1; call <= 8; ++call) {
      got = (unsigned char)DecodeKeys(v);
      if (call < 6) continue;
#ifdef COMPARE
      if (got != BYTE(expected, 3u * i + call - 6u)) {
        if (mismatches < 5u) {
          PutText("MISMATCH reading ");
          PutNumber(v);
          PutText(" call ");
          PutNumber(call);
          PutText(" got ");
          PutNumber(got);
          PutText(" expected ");
          PutNumber(BYTE(expected, 3u * i + call - 6u));
          Put('\n');
        }
        ++mismatches;
      }
#else
      PutNumber(got);
      Put(call == 8 ? '\n' : ' ');
#endif
    }
  }
#ifdef COMPARE
  PutText("DONE ");
  PutNumber(COUNT);
  PutText(" readings, ");
  PutNumber(mismatches);
  PutText(" mismatches\n");
#endif
  Stop();
  return 0;
}
)";
  return c.str();
}

struct Build {
  std::string name;
  SweepDesign design;
  NamedOptions options;
};

CFileInputs FileOf(const Build& b) {
  CFileInputs file = testing::DefaultFileInputs(b.design.keys);
  file.adBits = b.design.bits;
  file.bitsText = std::to_string(b.design.bits);
  file.options = b.options.options;
  return file;
}

// The host's codes for the sweep, after checking them against the bands:
// calls 7 and 8 give the reading's key (or none), call 6 gives none when the
// reading before it was another key's. Sets `problems` when the host build
// fails or decodes wrongly.
std::vector<int> HostCodes(const fs::path& dir, const Build& b, const Sweep& sweep,
                           std::string& problems) {
  std::ofstream(dir / "host.c", std::ios::binary) << SweepProgram(Platform::Host, sweep, nullptr);
  const CommandResult built =
      RunCommand("cd " + Quoted(dir) + " && gcc -std=c99 -O1 -w host.c -o host && ./host");
  if (built.status != 0) {
    problems += "the host build failed:\n" + built.output;
    return {};
  }
  std::istringstream lines(built.output);
  std::vector<int> codes;
  for (int code; lines >> code;) codes.push_back(code);
  if (codes.size() != 3 * sweep.readings.size()) {
    problems += "the host build printed " + std::to_string(codes.size()) + " codes for " +
                std::to_string(sweep.readings.size()) + " readings\n";
    return {};
  }
  int reported = 0;
  for (size_t k = 0; k < sweep.readings.size(); ++k) {
    const int want = ModelCode(b.design.keys, sweep.readings[k]);
    const int before = ModelCode(b.design.keys, sweep.resets[k]);
    const bool fresh = want == kNoKey || (before != kNoKey && before != want);
    if (codes[3 * k + 1] != want || codes[3 * k + 2] != want || (fresh && codes[3 * k] != kNoKey)) {
      if (reported++ < 5) {
        problems += "host: reading " + std::to_string(sweep.readings[k]) + " gave " +
                    std::to_string(codes[3 * k]) + " " + std::to_string(codes[3 * k + 1]) + " " +
                    std::to_string(codes[3 * k + 2]) + " on calls 6..8, its band's key is " +
                    std::to_string(want) + "\n";
      }
    }
  }
  return codes;
}

// A build's decoder written into `dir`, its sweep, and the host's codes for
// the sweep (HostCodes): `problems` says why there are none.
struct HostRun {
  Sweep sweep;
  std::vector<int> codes;
  std::string problems;
};

HostRun RunOnHost(const fs::path& dir, const Build& b) {
  fs::create_directories(dir);
  std::ofstream(dir / "decoder.c", std::ios::binary) << GenCCodeText(FileOf(b));
  HostRun host{SweepOf(b.design.keys, b.design.bits), {}, {}};
  host.codes = HostCodes(dir, b, host.sweep, host.problems);
  return host;
}

struct Target {
  Platform platform;
  std::string title;  // for messages
  std::vector<std::string> tools;
  std::string compile;  // in the build's folder, from fw.c
  std::string run;      // prints the program's lines (see ProgramLines)
};

// simavr ends when the program sleeps with interrupts off. ucsim takes its
// commands on standard input: "run" lasts until the program stops itself
// through the simulator interface, then "quit". (Its -G option quits as soon as
// standard input ends, which can be before a long program is done.)
Target TargetOf(Platform platform) {
  switch (platform) {
    case Platform::Avr:
      return {platform,
              "avr-gcc, ATmega328P in simavr",
              {"avr-gcc", "simavr"},
              "avr-gcc -mmcu=atmega328p -std=c99 -Os fw.c -o fw.elf",
              "timeout 60 simavr -m atmega328p -f 16000000 fw.elf"};
    case Platform::Mcs51:
      return {platform,
              "SDCC -mmcs51, 8052 in ucsim s51",
              {"sdcc", "s51"},
              "sdcc -mmcs51 fw.c",
              "rm -f out.txt && printf 'run\\nquit\\n' | timeout 60 s51 -t 8052 "
              "-I if=xram[0xffff],out=out.txt fw.ihx >sim.log 2>&1; status=$?; cat out.txt; tail "
              "-n 4 sim.log; "
              "exit $status"};
    case Platform::Stm8:
    case Platform::Host:
      break;
  }
  return {platform,
          "SDCC -mstm8, STM8S208 in ucsim sstm8",
          {"sdcc", "sstm8"},
          "sdcc -mstm8 fw.c",
          "rm -f out.txt && printf 'run\\nquit\\n' | timeout 60 sstm8 -t STM8S208 "
          "-I if=rom[0x7fff],out=out.txt fw.ihx >sim.log 2>&1; status=$?; cat out.txt; tail -n 4 "
          "sim.log; "
          "exit $status"};
}

// The program's lines in what a simulator printed: simavr colours its UART
// lines and shows a line end as '.'.
std::vector<std::string> ProgramLines(const std::string& output) {
  std::string plain;
  for (size_t k = 0; k < output.size(); ++k) {
    if (output[k] == '\x1b') {
      while (k < output.size() && output[k] != 'm') ++k;
      continue;
    }
    plain += output[k];
  }
  std::vector<std::string> lines;
  std::istringstream in(plain);
  for (std::string line; std::getline(in, line);) {
    for (const char* start : {"MISMATCH", "DONE"}) {
      const size_t at = line.find(start);
      if (at == std::string::npos) continue;
      std::string text = line.substr(at);
      while (!text.empty() && (text.back() == '.' || text.back() == '\r')) text.pop_back();
      lines.push_back(text);
    }
  }
  return lines;
}

// The builds of the sweep: each design with each option choice the program
// accepts and whose reading type holds the converter's counts on every
// target (the others are the guard's, below).
std::vector<Build> SweepBuilds() {
  std::vector<Build> builds;
  for (const SweepDesign& design : SweepDesigns()) {
    EXPECT_FALSE(design.keys.empty()) << design.name;
    const size_t before = builds.size();
    for (const NamedOptions& options : OptionsFor(design)) {
      const CodeOptions& o = options.options;
      if (CheckKeysForCode(design.keys, o, design.bits)) continue;
      if (!HoldsEverywhere(o.dataTypeFromAD, LargestCount(design.bits))) continue;
      if (!HoldsEverywhere(o.constantKeyword, TopKey(design.keys).high)) continue;
      builds.push_back({design.name + "-" + options.name, design, options});
    }
    // The default options are among those taken: a design refused with them
    // would be left out of the sweep unseen.
    EXPECT_GT(builds.size(), before) << design.name << " is refused with every option choice";
    EXPECT_EQ(CheckKeysForCode(design.keys, OptionsFor(design).front().options, design.bits),
              std::nullopt)
        << design.name;
  }
  return builds;
}

// What a sweep with the host's `codes` gives on the target: the program's
// result lines, or why there are none.
struct TargetRun {
  std::vector<std::string> lines;  // the MISMATCH lines and the DONE line
  std::string problem;             // empty: the program ran to its end
};

TargetRun RunOnTarget(const Target& target, const fs::path& dir, const Sweep& sweep,
                      const std::vector<int>& codes) {
  std::ofstream(dir / "fw.c", std::ios::binary) << SweepProgram(target.platform, sweep, &codes);
  const CommandResult built = RunCommand("cd " + Quoted(dir) + " && " + target.compile);
  if (built.status != 0) return {{}, "does not compile:\n" + built.output};
  const CommandResult ran = RunCommand("cd " + Quoted(dir) + " && " + target.run);
  TargetRun run{ProgramLines(ran.output), {}};
  if (run.lines.empty() || run.lines.back().rfind("DONE ", 0) != 0) {
    run.problem = "the program did not run to its end (simulator status " +
                  std::to_string(ran.status) + ", 60 s at most); the simulator printed:\n" +
                  ran.output;
  }
  return run;
}

std::string DoneLine(const Sweep& sweep, size_t mismatches) {
  return "DONE " + std::to_string(sweep.readings.size()) + " readings, " +
         std::to_string(mismatches) + " mismatches";
}

// The sweep on one target: every build's codes on every call as on the host.
// First a build whose expected codes are spoilt in one place, to show that
// the target reports a difference and where.
void SweepOnTarget(Platform platform) {
  const Target target = TargetOf(platform);
  const std::string missing = Missing(target.tools);
  if (!missing.empty()) {
    std::printf("[cross-target] %s: SKIPPED, %s not installed (scripts/install-deps.sh)\n",
                target.title.c_str(), missing.c_str());
    GTEST_SKIP() << target.title << ": " << missing
                 << " not installed; scripts/install-deps.sh installs gcc-avr avr-libc simavr "
                    "sdcc sdcc-ucsim";
  }
  const auto started = std::chrono::steady_clock::now();
  const std::vector<Build> builds = SweepBuilds();
  ASSERT_GE(builds.size(), 20u);
  std::string designs;
  for (const SweepDesign& design : SweepDesigns()) {
    designs += (designs.empty() ? "" : ", ") + design.name + " (" +
               std::to_string(design.keys.size()) + " keys)";
  }
  std::printf("[cross-target] %s: designs %s\n", target.title.c_str(), designs.c_str());
  const fs::path root = WorkDir();
  {
    const Build& b = builds.front();
    const fs::path dir = root / "spoilt_expectation";
    auto [sweep, codes, problems] = RunOnHost(dir, b);
    ASSERT_EQ(problems, "");
    // Key 1's lowest reading, call 7: the host gives key 1; claim key 2.
    const size_t at = static_cast<size_t>(
        std::find(sweep.readings.begin(), sweep.readings.end(), b.design.keys[1].low) -
        sweep.readings.begin());
    ASSERT_LT(at, sweep.readings.size());
    ASSERT_EQ(codes[3 * at + 1], 1);
    codes[3 * at + 1] = 2;
    const TargetRun run = RunOnTarget(target, dir, sweep, codes);
    ASSERT_EQ(run.problem, "");
    const std::vector<std::string> want = {
        "MISMATCH reading " + std::to_string(sweep.readings[at]) + " call 7 got 1 expected 2",
        DoneLine(sweep, 1)};
    ASSERT_EQ(run.lines, want) << "the target does not report a spoilt expectation";
  }
  std::mutex mutex;
  std::vector<std::string> failures;
  std::atomic<size_t> readings{0};
  ForEachParallel(builds.size(), [&](size_t k) {
    const Build& b = builds[k];
    const fs::path dir = root / b.name;
    auto [sweep, codes, problems] = RunOnHost(dir, b);
    if (problems.empty()) {
      const TargetRun run = RunOnTarget(target, dir, sweep, codes);
      if (!run.problem.empty()) {
        problems = run.problem;
      } else if (run.lines.back() != DoneLine(sweep, 0)) {
        problems = "decodes otherwise than the host:\n";
        for (const std::string& line : run.lines) problems += "  " + line + "\n";
      } else {
        readings += sweep.readings.size();
      }
    }
    std::lock_guard lock(mutex);
    if (!problems.empty()) {
      failures.push_back(b.name + " (" + dir.string() + "): " + problems);
    } else {
      fs::remove_all(dir);
    }
  });
  for (const std::string& failure : failures) ADD_FAILURE() << target.title << ": " << failure;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "[cross-target] %s: %s: %zu of %zu decoders decode all %zu swept readings as the "
      "host build (%.1f s)\n",
      target.title.c_str(), failures.empty() ? "PASS" : "FAIL", builds.size() - failures.size(),
      builds.size(), readings.load(), seconds);
  RemoveIfPassed(root);
}

TEST(CrossTarget, AvrGccOnTheAtmega328pInSimavrDecodesAsTheHost) { SweepOnTarget(Platform::Avr); }

TEST(CrossTarget, SdccOnThe8051InUcsimDecodesAsTheHost) { SweepOnTarget(Platform::Mcs51); }

TEST(CrossTarget, SdccOnTheStm8InUcsimDecodesAsTheHost) { SweepOnTarget(Platform::Stm8); }

// A reading type of 16 bits only where int is wider: the file must not build
// on a target whose int is 16 bits (there, readings from 32768 up would turn
// negative and decode as other keys), and must decode right on the host.
TEST(CrossTarget, SixteenBitReadingInIntStopsAtTheGuardOnEveryTarget) {
  std::vector<Build> builds;
  for (const SweepDesign& design : SweepDesigns()) {
    if (design.bits != 16) continue;
    for (const NamedOptions& options : SweepOptions()) {
      if (options.options.dataTypeFromAD != "int") continue;
      if (CheckKeysForCode(design.keys, options.options, design.bits)) continue;
      builds.push_back({design.name + "-" + options.name, design, options});
    }
  }
  ASSERT_GE(builds.size(), 3u);
  const fs::path root = WorkDir();
  std::vector<Target> targets;
  std::string skipped;
  for (Platform platform : {Platform::Avr, Platform::Mcs51, Platform::Stm8}) {
    const Target target = TargetOf(platform);
    const std::string missing = Missing(target.tools);
    if (missing.empty()) {
      targets.push_back(target);
    } else {
      skipped += (skipped.empty() ? "" : "; ") + target.title + " (" + missing + " missing)";
    }
  }
  for (const Build& b : builds) {
    SCOPED_TRACE(b.name);
    const fs::path dir = root / b.name;
    const auto [sweep, codes, problems] = RunOnHost(dir, b);
    EXPECT_EQ(problems, "") << "on the host, where int is 32 bits";
    std::ofstream(dir / "fw_types.c", std::ios::binary)
        << Typedefs(Platform::Avr) << "#include \"decoder.c\"\n";
    for (const Target& target : targets) {
      std::string compile = target.compile;
      compile.replace(compile.find("fw.c"), 4, "-c fw_types.c");
      const CommandResult built = RunCommand("cd " + Quoted(dir) + " && " + compile);
      if (built.status == 0) {
        // No guard stopped it: how the decoder then reads on the target.
        const TargetRun run = RunOnTarget(target, dir, sweep, codes);
        std::string lines;
        for (const std::string& line : run.lines) lines += "  " + line + "\n";
        ADD_FAILURE() << target.title << " built a decoder whose int cannot hold the 16-bit "
                      << "converter's readings; swept as on the host it gives:\n"
                      << lines << run.problem;
      }
      EXPECT_NE(built.output.find("#error"), std::string::npos)
          << target.title << " did not stop at the file's #error:\n"
          << built.output;
    }
  }
  const std::string outcome =
      HasFailure()      ? "FAIL, see above"
      : skipped.empty() ? "PASS, stopped by #error on every target, decoded right on the host"
      : targets.empty() ? "SKIPPED on the targets, decoded right on the host"
                        : "PASS where built, decoded right on the host";
  std::printf("[cross-target] 16-bit readings in int (%zu decoders): %s%s\n", builds.size(),
              outcome.c_str(), skipped.empty() ? "" : ("; not built with " + skipped).c_str());
  RemoveIfPassed(root);
  if (!skipped.empty() && !HasFailure()) {
    GTEST_SKIP() << "not built with " << skipped
                 << "; scripts/install-deps.sh installs gcc-avr avr-libc simavr sdcc sdcc-ucsim";
  }
}

// --- the README's warning list ---------------------------------------------

// The four choices of the options window, with the texts it shows.
struct OptionGroup {
  std::string caption;
  std::vector<std::string> texts;
};

const std::vector<OptionGroup>& Groups() {
  static const std::vector<OptionGroup> groups = {
      {"Constant options for AD values",
       {"Use #define... for constants", "Use const unsigned int... for constants",
        "Use static const uint8... for constants", "Use static const uint16... for constants"}},
      {"Constant options for key codes",
       {"Use #define... for constants", "Use static const char... for constants",
        "Use static const uint8... for constants"}},
      {"Data type from A/D",
       {"char", "unsigned char", "int", "unsigned int", "uint8", "uint16", "uint24"}},
      {"Key code return type",
       {"char", "unsigned char", "int", "unsigned int", "uint8", "uint16", "uint24"}},
  };
  return groups;
}

constexpr size_t kGroups = 4;
using Choice = std::array<size_t, kGroups>;  // an option of each group
// Options named by a README line or found responsible for warnings: (group,
// option) pairs.
using OptionSet = std::set<std::pair<size_t, size_t>>;

std::string Describe(const OptionSet& set) {
  std::string text;
  for (const auto& [group, option] : set) {
    text += (text.empty() ? "" : " + ") + Groups()[group].caption + ": " +
            Groups()[group].texts[option];
  }
  return text;
}

std::vector<Choice> EveryChoice() {
  std::vector<Choice> choices;
  for (size_t a = 0; a < 4; ++a) {
    for (size_t b = 0; b < 3; ++b) {
      for (size_t c = 0; c < 7; ++c) {
        for (size_t d = 0; d < 7; ++d) choices.push_back({a, b, c, d});
      }
    }
  }
  return choices;
}

CodeOptions OptionsOf(const Choice& c) {
  return Options(testing::kLimitStyles[c[0]], testing::kKeyCodeStyles[c[1]],
                 testing::kTypeChoices[c[3]], testing::kTypeChoices[c[2]]);
}

bool Contains(const Choice& c, const OptionSet& set) {
  return std::all_of(set.begin(), set.end(), [&](const auto& p) { return c[p.first] == p.second; });
}

// The smallest option sets (one option, then two, then three) all of whose
// choices lie in `within`, each not holding a smaller one already taken; and
// the choices of `within` that none of them holds, as whole sets.
std::vector<OptionSet> Explain(const std::vector<Choice>& all, const std::set<Choice>& within) {
  std::vector<OptionSet> found;
  const auto implied = [&](const OptionSet& s) {
    return std::any_of(found.begin(), found.end(), [&](const OptionSet& f) {
      return std::includes(s.begin(), s.end(), f.begin(), f.end());
    });
  };
  const auto consider = [&](const OptionSet& s) {
    if (implied(s)) return;
    bool any = false;
    for (const Choice& c : all) {
      if (!Contains(c, s)) continue;
      if (within.count(c) == 0) return;
      any = true;
    }
    if (any) found.push_back(s);
  };
  const size_t sizes[kGroups] = {4, 3, 7, 7};
  for (size_t g = 0; g < kGroups; ++g) {
    for (size_t o = 0; o < sizes[g]; ++o) consider({{g, o}});
  }
  for (size_t g = 0; g < kGroups; ++g) {
    for (size_t h = g + 1; h < kGroups; ++h) {
      for (size_t o = 0; o < sizes[g]; ++o) {
        for (size_t p = 0; p < sizes[h]; ++p) consider({{g, o}, {h, p}});
      }
    }
  }
  for (const Choice& c : within) {
    if (std::none_of(found.begin(), found.end(),
                     [&](const OptionSet& f) { return Contains(c, f); })) {
      found.push_back({{0, c[0]}, {1, c[1]}, {2, c[2]}, {3, c[3]}});
    }
  }
  return found;
}

// --- reading the README's list -------------------------------------------

std::string Lowered(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

void Blank(std::string& text, size_t at, size_t length) {
  for (size_t k = at; k < at + length && k < text.size(); ++k) text[k] = ' ';
}

// Where `word` stands in `text` at or after `from` with no letter, digit or
// '_' right before or after it (npos: nowhere).
size_t FindWord(const std::string& text, const std::string& word, size_t from = 0) {
  const auto isWordChar = [](char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
  };
  for (size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool startOk = at == 0 || !isWordChar(text[at - 1]) || !isWordChar(word.front());
    const size_t end = at + word.size();
    const bool endOk = end >= text.size() || !isWordChar(text[end]) || !isWordChar(word.back());
    if (startOk && endOk) return at;
  }
  return std::string::npos;
}

// One line of the list: the option sets it names (a list of alternatives
// such as "char or int" names one set for each), or why it cannot be read.
// Where int is 16 bits (avr-gcc, SDCC) and where it is 32 bits (the host's gcc).
enum IntWidth : size_t { kInt16 = 0, kInt32 = 1, kIntWidths = 2 };

struct ListedLine {
  std::string text;
  std::vector<OptionSet> sets;
  std::string problem;
  // The compilers the line says warn: "16-bit int", "32-bit int".
  std::array<bool, kIntWidths> widths{};
};

// Reads a line leniently: Markdown marks, quotes and an ellipsis character
// are taken as blanks and "...". A list's caption ("Data type from A/D", "Key
// code return type") is followed by one type or several joined by "or",
// "and", "," or "/". A radio text ("Use static const uint16... for
// constants", or its core "static const uint16") names its group when only
// one group has it; "#define" and "static const uint8" are in both constant
// groups and take the group named by the caption before them, or by "key
// code" or "AD value" / "limit" after them.
ListedLine ReadListedLine(const std::string& original) {
  ListedLine line{original, {}, {}, {}};
  std::string text;
  for (size_t k = 0; k < original.size(); ++k) {
    if (original.compare(k, 3, "\xE2\x80\xA6") == 0) {  // U+2026
      text += "...";
      k += 2;
    } else if (original[k] == '*' || original[k] == '`' || original[k] == '\\' ||
               original[k] == '"') {
      text += ' ';
    } else {
      text += original[k];
    }
  }
  text = Lowered(text);
  if (text.find_first_not_of(" \t-+|:") == std::string::npos) return line;
  std::array<std::vector<size_t>, kGroups> named;
  // Captions: where each is, blanked so that no option is read from it.
  std::vector<std::pair<size_t, size_t>> captions;  // position, group
  for (size_t g = 0; g < kGroups; ++g) {
    const std::string caption = Lowered(Groups()[g].caption);
    for (size_t at = text.find(caption); at != std::string::npos; at = text.find(caption, at + 1)) {
      captions.emplace_back(at, g);
      Blank(text, at, caption.size());
    }
  }
  std::sort(captions.begin(), captions.end());
  const auto captionBefore = [&](size_t at, size_t first, size_t last) -> std::optional<size_t> {
    std::optional<size_t> group;
    for (const auto& [position, g] : captions) {
      if (position < at && g >= first && g <= last) group = g;
    }
    return group;
  };
  // Radio texts, whole first, then their cores.
  for (const bool core : {false, true}) {
    for (size_t g = 0; g < 2; ++g) {
      for (size_t o = 0; o < Groups()[g].texts.size(); ++o) {
        std::string option = Lowered(Groups()[g].texts[o]);
        if (core) option = option.substr(4, option.find("...") - 4);
        for (size_t at = FindWord(text, option); at != std::string::npos;
             at = FindWord(text, option, at + 1)) {
          const std::string& whole = Groups()[g].texts[o];
          const bool inOtherGroup =
              std::count(Groups()[1 - g].texts.begin(), Groups()[1 - g].texts.end(), whole) > 0;
          std::optional<size_t> group = g;
          if (inOtherGroup) {
            group = captionBefore(at, 0, 1);
            const std::string after = text.substr(at + option.size(), 40);
            if (!group && after.find("key code") != std::string::npos) group = 1;
            if (!group && (after.find("ad value") != std::string::npos ||
                           after.find("a/d value") != std::string::npos ||
                           after.find("limit") != std::string::npos)) {
              group = 0;
            }
          }
          Blank(text, at, option.size());
          if (!group) {
            line.problem = "cannot tell whether \"" + whole +
                           "\" is the choice for AD values or for key codes (name its group)";
            continue;
          }
          if (*group == g || !inOtherGroup) {
            named[g].push_back(o);
          } else {
            const auto& other = Groups()[*group].texts;
            named[*group].push_back(
                static_cast<size_t>(std::find(other.begin(), other.end(), whole) - other.begin()));
          }
        }
      }
    }
  }
  // The types after each list caption.
  for (const auto& [position, g] : captions) {
    if (g < 2) continue;
    size_t at = position + Lowered(Groups()[g].caption).size();
    for (;;) {
      while (at < text.size() && std::strchr(" \t:=,/()'-", text[at]) != nullptr) ++at;
      for (const char* joiner : {"or ", "and "}) {
        if (text.compare(at, std::strlen(joiner), joiner) == 0) at += std::strlen(joiner);
      }
      while (at < text.size() && std::strchr(" \t:=,/()'-", text[at]) != nullptr) ++at;
      size_t best = 0;
      size_t bestLength = 0;
      for (size_t o = 0; o < Groups()[g].texts.size(); ++o) {
        const std::string& type = Groups()[g].texts[o];
        if (FindWord(text, type, at) == at && type.size() > bestLength) {
          best = o;
          bestLength = type.size();
        }
      }
      if (bestLength == 0) break;
      named[g].push_back(best);
      at += bestLength;
    }
  }
  std::vector<OptionSet> sets{{}};
  for (size_t g = 0; g < kGroups; ++g) {
    if (named[g].empty()) continue;
    std::vector<OptionSet> widened;
    for (const OptionSet& set : sets) {
      for (size_t o : std::set<size_t>(named[g].begin(), named[g].end())) {
        OptionSet s = set;
        s.insert({g, o});
        widened.push_back(s);
      }
    }
    sets = widened;
  }
  if (sets.front().empty()) {
    // A heading, a remark or "none" may stand in the list; any other line
    // must name an option.
    const std::string trimmed = text.substr(0, text.find_last_not_of(" \t") + 1);
    const bool remark = (!trimmed.empty() && trimmed.back() == ':') ||
                        FindWord(text, "none") != std::string::npos ||
                        text.find("<!--") != std::string::npos;
    if (line.problem.empty() && !remark) line.problem = "names no option of the options window";
  } else {
    line.sets = sets;
    line.widths = {FindWord(text, "16-bit int") != std::string::npos,
                   FindWord(text, "32-bit int") != std::string::npos};
    if (!line.widths[kInt16] && !line.widths[kInt32] && line.problem.empty()) {
      line.problem = "says neither \"16-bit int\" nor \"32-bit int\" (which compilers warn)";
    }
  }
  return line;
}

// The lines between "<!-- warnings -->" and "<!-- /warnings -->", or nothing
// when the README has no such block.
std::optional<std::vector<std::string>> WarningBlock(const std::string& readme) {
  const std::string open = "<!-- warnings -->";
  const std::string close = "<!-- /warnings -->";
  const size_t start = readme.find(open);
  if (start == std::string::npos) return std::nullopt;
  const size_t end = readme.find(close, start);
  if (end == std::string::npos) return std::nullopt;
  std::vector<std::string> lines;
  std::istringstream in(readme.substr(start + open.size(), end - start - open.size()));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The option sets the README's list names, for each width of int, and each
// line that cannot be read, with why.
struct ListedWarnings {
  std::array<std::vector<OptionSet>, kIntWidths> sets;
  std::vector<std::string> problems;
};

ListedWarnings ListedWarningsOf(const std::vector<std::string>& block) {
  ListedWarnings listed;
  for (const std::string& text : block) {
    const ListedLine line = ReadListedLine(text);
    if (!line.problem.empty()) {
      listed.problems.push_back("README warning list, line \"" + text + "\": " + line.problem);
    }
    for (size_t w = 0; w < kIntWidths; ++w) {
      if (line.widths[w]) {
        listed.sets[w].insert(listed.sets[w].end(), line.sets.begin(), line.sets.end());
      }
    }
  }
  return listed;
}

TEST(CrossTarget, ReadListedLineTakesTheOptionsWindowsTextsLeniently) {
  const auto sets = [](const std::string& text) {
    const ListedLine line = ReadListedLine(text);
    std::string out = line.problem;
    for (const OptionSet& s : line.sets) out += (out.empty() ? "" : " | ") + Describe(s);
    return out;
  };
  EXPECT_EQ(sets("- *Use static const uint16... for constants* with *Data type from A/D* `int` "
                 "\xE2\x80\x94 16-bit int"),
            "Constant options for AD values: Use static const uint16... for constants + Data "
            "type from A/D: int");
  EXPECT_EQ(sets("Constant options for AD values: Use const unsigned int\xE2\x80\xA6 for "
                 "constants, Data type from A/D: char or int: 16-bit int, 32-bit int"),
            "Constant options for AD values: Use const unsigned int... for constants + Data "
            "type from A/D: char | Constant options for AD values: Use const unsigned int... for "
            "constants + Data type from A/D: int");
  EXPECT_EQ(sets("Constant options for key codes: Use static const uint8... for constants + "
                 "Key code return type: unsigned char (32-bit int)"),
            "Constant options for key codes: Use static const uint8... for constants + Key code "
            "return type: unsigned char");
  EXPECT_EQ(sets("`static const uint8` limits with Data type from A/D = unsigned int, 16-bit int"),
            "Constant options for AD values: Use static const uint8... for constants + Data "
            "type from A/D: unsigned int");
  EXPECT_EQ(sets("Use #define... for constants and Data type from A/D: uint8"),
            "cannot tell whether \"Use #define... for constants\" is the choice for AD values or "
            "for key codes (name its group) | Data type from A/D: uint8");
  EXPECT_EQ(sets("no option at all"), "names no option of the options window");
  EXPECT_EQ(sets("Data type from A/D: char"),
            "says neither \"16-bit int\" nor \"32-bit int\" (which compilers warn)"
            " | Data type from A/D: char");
  // The compilers a line says warn.
  EXPECT_EQ(ReadListedLine("Data type from A/D: int - 16-bit int").widths,
            (std::array<bool, kIntWidths>{true, false}));
  EXPECT_EQ(ReadListedLine("Data type from A/D: int: 16-bit int, 32-bit int").widths,
            (std::array<bool, kIntWidths>{true, true}));
  EXPECT_EQ(sets("Option pairs that draw a warning:"), "");
  EXPECT_EQ(sets("- (none)"), "");
  EXPECT_EQ(sets("  "), "");
}

// --- what the compilers print ----------------------------------------------

// The widest A/D whose every count the choice's types hold where int is 16
// bits: the reading type's width, and no wider than the limits' type.
int64_t WidestBitsFor(const CodeOptions& o) {
  const std::string& t = o.dataTypeFromAD;
  int64_t bits = t == "char"                            ? 7
                 : t == "unsigned char" || t == "uint8" ? 8
                 : t == "int"                           ? 15
                 : t == "unsigned int" || t == "uint16" ? 16
                                                        : 24;
  if (o.constantKeyword == "  static const uint8") bits = std::min<int64_t>(bits, 8);
  if (o.constantKeyword == "  static const uint16" || o.constantKeyword == "  const unsigned int") {
    bits = std::min<int64_t>(bits, 16);
  }
  return bits;
}

struct WarningCompiler {
  std::string title;
  std::vector<std::string> tools;
  Platform platform;
  std::string command;  // compiles w.c in the current folder to assembly
};

std::vector<WarningCompiler> WarningCompilers() {
  return {
      {"avr-gcc -std=c99 -Wall -Wextra",
       {"avr-gcc"},
       Platform::Avr,
       "avr-gcc -mmcu=atmega328p -std=c99 -Wall -Wextra -Os -S w.c -o w_avr.s"},
      {"sdcc -mmcs51", {"sdcc"}, Platform::Mcs51, "sdcc -mmcs51 -S w.c -o w_51.asm"},
      {"sdcc -mstm8", {"sdcc"}, Platform::Stm8, "sdcc -mstm8 -S w.c -o w_stm8.asm"},
      {"gcc -std=c99 -Wall -Wextra (32-bit int)",
       {"gcc"},
       Platform::Host,
       "gcc -std=c99 -Wall -Wextra -S w.c -o w_host.s"},
  };
}

// The compilers of `all` whose tools are installed; the titles of the others
// are added to `skipped`, each followed by "; ".
template <typename Compiler>
std::vector<Compiler> Installed(const std::vector<Compiler>& all, std::string& skipped) {
  std::vector<Compiler> installed;
  for (const Compiler& compiler : all) {
    if (Missing(compiler.tools).empty()) {
      installed.push_back(compiler);
    } else {
      skipped += compiler.title + "; ";
    }
  }
  return installed;
}

// The lines of a compiler's output that say one of `kinds` ("warning",
// "error"), in any case (SDCC's "w.c:30: warning 93: ..." too), one line
// each.
std::vector<std::string> DiagnosticLines(const std::string& output,
                                         const std::vector<std::string>& kinds) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    // Not clang's closing count ("2 warnings generated.").
    if (line.find(" generated.") != std::string::npos) continue;
    const std::string lowered = Lowered(line);
    if (std::any_of(kinds.begin(), kinds.end(), [&](const std::string& kind) {
          return lowered.find(kind) != std::string::npos;
        })) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The warnings in a compiler's output, one line each.
std::vector<std::string> WarningLines(const std::string& output) {
  return DiagnosticLines(output, {"warning"});
}

TEST(CrossTarget, ReadmeListsEveryOptionPairThatDrawsAWarning) {
  std::string skipped;
  const std::vector<WarningCompiler> compilers = Installed(WarningCompilers(), skipped);
  if (compilers.size() < WarningCompilers().size()) {
    std::printf("[cross-target] README warning list: SKIPPED, not installed: %s\n",
                skipped.c_str());
    GTEST_SKIP() << "not installed: " << skipped
                 << "scripts/install-deps.sh installs gcc-avr avr-libc sdcc";
  }
  const auto started = std::chrono::steady_clock::now();
  const std::vector<Choice> all = EveryChoice();
  ASSERT_EQ(all.size(), 588u);
  const fs::path root = WorkDir();
  // Per choice and compiler, the first warning printed for either design.
  std::vector<std::vector<std::string>> firstWarning(all.size(),
                                                     std::vector<std::string>(compilers.size()));
  std::mutex mutex;
  std::vector<std::string> failures;
  ForEachParallel(all.size(), [&](size_t k) {
    const CodeOptions o = OptionsOf(all[k]);
    // Three decoders in one file: the default keypad and keys from count 0 to
    // full scale at the width the compiled-decoder test takes, and keys to
    // full scale of the widest converter the types hold on a 16-bit target.
    struct Decoder {
      const char* file;
      const char* function;
      CFileInputs inputs;
      int64_t bits;
    };
    const int64_t bits = BitsFor(o);
    const int64_t widest = WidestBitsFor(o);
    const auto fullScale = [](int64_t b, const std::string& prefix) {
      const int64_t top = LargestCount(b);
      return testing::KeysWithBands({0, top / 2}, {top / 4, top}, prefix);
    };
    std::vector<Decoder> decoders = {
        {"keypad.c", "DecodeKeys",
         testing::DefaultFileInputs(ComputeKeyLimits(testing::DefaultKeypadInputs(bits)).keys),
         bits},
        {"full_scale.c", "DecodeKeysAtFullScale",
         testing::DefaultFileInputs(fullScale(bits, "FullScale_")), bits},
        {"widest.c", "DecodeKeysOfTheWidest",
         testing::DefaultFileInputs(fullScale(widest, "Widest_")), widest},
    };
    std::string problems;
    const fs::path dir = root / std::to_string(k);
    fs::create_directories(dir);
    std::string wrapper;
    for (Decoder& d : decoders) {
      d.inputs.adBits = d.bits;
      d.inputs.bitsText = std::to_string(d.bits);
      d.inputs.options = o;
      if (const auto refusal = CheckKeysForCode(d.inputs.keys, o, d.bits)) {
        problems += std::string(d.file) + " refused: " + *refusal + "\n";
        continue;
      }
      wrapper += std::string("#undef DecodeKeys\n#define DecodeKeys ") + d.function +
                 "\n#include \"" + d.file + "\"\n";
    }
    if (problems.empty()) {
      for (const Decoder& d : decoders) {
        std::ofstream(dir / d.file, std::ios::binary) << GenCCodeText(d.inputs);
      }
      for (size_t c = 0; c < compilers.size(); ++c) {
        std::ofstream(dir / "w.c", std::ios::binary) << Typedefs(compilers[c].platform) << wrapper;
        const CommandResult built = RunCommand("cd " + Quoted(dir) + " && " + compilers[c].command);
        if (built.status != 0) {
          problems += compilers[c].title + " does not compile it:\n" + built.output;
          continue;
        }
        const std::vector<std::string> warnings = WarningLines(built.output);
        if (!warnings.empty()) firstWarning[k][c] = warnings.front();
      }
    }
    std::lock_guard lock(mutex);
    if (problems.empty()) {
      fs::remove_all(dir);
    } else {
      failures.push_back(
          Describe({{0, all[k][0]}, {1, all[k][1]}, {2, all[k][2]}, {3, all[k][3]}}) + " (" +
          dir.string() + "): " + problems);
    }
  });
  for (const std::string& failure : failures) ADD_FAILURE() << failure;

  // The choices that draw a warning, per width of int.
  std::array<std::set<Choice>, kIntWidths> warnedWhere;
  for (size_t k = 0; k < all.size(); ++k) {
    for (size_t c = 0; c < compilers.size(); ++c) {
      if (firstWarning[k][c].empty()) continue;
      warnedWhere[compilers[c].platform == Platform::Host ? kInt32 : kInt16].insert(all[k]);
    }
  }
  std::set<Choice> warned = warnedWhere[kInt16];
  warned.insert(warnedWhere[kInt32].begin(), warnedWhere[kInt32].end());
  // Which compilers warn for the choices an option set holds, with an example.
  const auto evidence = [&](const OptionSet& set) {
    std::string text;
    for (size_t c = 0; c < compilers.size(); ++c) {
      for (size_t k = 0; k < all.size(); ++k) {
        if (Contains(all[k], set) && !firstWarning[k][c].empty()) {
          text += "\n      " + compilers[c].title + ": " + firstWarning[k][c];
          break;
        }
      }
    }
    return text.empty() ? std::string("\n      (no compiler warns)") : text;
  };
  std::string measured;
  for (const OptionSet& set : Explain(all, warned)) {
    measured += Describe(set) + evidence(set) + "\n";
  }

  const std::string readme = test_support::ReadFile(fs::path(TANZO_SOURCE_DIR) / "README.md");
  const auto block = WarningBlock(readme);
  std::string verdict;
  if (!block) {
    ADD_FAILURE() << "README.md has no list of the option pairs that draw warnings: a block "
                     "from \"<!-- warnings -->\" to \"<!-- /warnings -->\", one option pair a "
                     "line in the options window's texts. What the compilers print:\n"
                  << measured;
    verdict = "FAIL, README.md has no <!-- warnings --> block";
  } else {
    const ListedWarnings readList = ListedWarningsOf(*block);
    for (const std::string& problem : readList.problems) ADD_FAILURE() << problem;
    const auto& listed = readList.sets;
    std::string difference;
    for (size_t w = 0; w < kIntWidths; ++w) {
      const char* where = w == kInt16 ? "16-bit int" : "32-bit int";
      std::set<Choice> unlisted;  // warn, and no line names them
      std::set<Choice> quiet;     // a line names them, and no compiler warns
      for (const Choice& c : all) {
        const bool predicted = std::any_of(listed[w].begin(), listed[w].end(),
                                           [&](const OptionSet& s) { return Contains(c, s); });
        if (warnedWhere[w].count(c) && !predicted) unlisted.insert(c);
        if (!warnedWhere[w].count(c) && predicted) quiet.insert(c);
      }
      for (const OptionSet& set : Explain(all, unlisted)) {
        difference += std::string("  draws a warning with ") + where +
                      ", not listed: " + Describe(set) + evidence(set) + "\n";
      }
      for (const OptionSet& set : Explain(all, quiet)) {
        difference += std::string("  listed for ") + where +
                      ", but no such compiler warns: " + Describe(set) + "\n";
      }
    }
    if (!difference.empty()) {
      ADD_FAILURE() << "The README's list of warnings differs from what " << compilers.size()
                    << " compilers print for the " << all.size()
                    << " option choices (the default keypad and keys up to full scale at the "
                       "A/D width the compiled-decoder test gives each, and keys up to full "
                       "scale of the widest A/D the types hold where int is 16 bits):\n"
                    << difference << "What they print:\n"
                    << measured;
    }
    verdict = difference.empty() ? "PASS, the list matches" : "FAIL, the list differs";
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "[cross-target] README warning list against %zu compilers, %zu option choices "
      "(%zu draw warnings): %s (%.1f s)\n",
      compilers.size(), all.size(), warned.size(), verdict.c_str(), seconds);
  RemoveIfPassed(root);
}

// --- a 32-bit converter on compilers of every width ------------------------

// A compiler of the 32-bit test, and what its target's types hold: the value
// of each macro the file checks a type with (a floating type's mantissa
// digits), as the target's ABI gives them.
struct WidthCompiler {
  std::string title;
  std::vector<std::string> tools;
  Platform platform;    // whose typedefs the build takes
  std::string command;  // the compiler and its options, to which " -S w.c -o ..." is added
  IntWidth intWidth;    // which of the README's lines speak of it
  bool c89;
  std::map<std::string, int64_t> macros;
};

std::vector<WidthCompiler> WidthCompilers() {
  constexpr int64_t kLargestInt32 = 2147483647;
  constexpr int64_t kLargestUnsigned32 = 4294967295;
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  // int 16 bits, long 32, double the size of float; SDCC's char is unsigned.
  const std::map<std::string, int64_t> avr = {{"CHAR_MAX", 127},
                                              {"INT_MAX", 32767},
                                              {"UINT_MAX", 65535},
                                              {"LONG_MAX", kLargestInt32},
                                              {"ULONG_MAX", kLargestUnsigned32},
                                              {"FLT_MANT_DIG", 24},
                                              {"DBL_MANT_DIG", 24},
                                              {"LDBL_MANT_DIG", 24}};
  std::map<std::string, int64_t> sdcc = avr;
  sdcc["CHAR_MAX"] = 255;
  // int and long 32 bits, char unsigned (ARM's ABI).
  const std::map<std::string, int64_t> cortexM = {{"CHAR_MAX", 255},
                                                  {"INT_MAX", kLargestInt32},
                                                  {"UINT_MAX", kLargestUnsigned32},
                                                  {"LONG_MAX", kLargestInt32},
                                                  {"ULONG_MAX", kLargestUnsigned32},
                                                  {"FLT_MANT_DIG", 24},
                                                  {"DBL_MANT_DIG", 53},
                                                  {"LDBL_MANT_DIG", 53}};
  // x86-64: int 32 bits, long 64.
  const std::map<std::string, int64_t> host = {
      {"CHAR_MAX", 127},    {"INT_MAX", kLargestInt32}, {"UINT_MAX", kLargestUnsigned32},
      {"LONG_MAX", kMost},  {"ULONG_MAX", kMost},       {"FLT_MANT_DIG", 24},
      {"DBL_MANT_DIG", 53}, {"LDBL_MANT_DIG", 64}};
  const std::string c89 = " -std=c89 -pedantic -Wall -Wextra";
  const std::string c99 = " -std=c99 -Wall -Wextra";
  const std::string avrGcc = "avr-gcc -mmcu=atmega328p -Os";
  const std::string clangCortexM = "clang --target=thumbv7m-none-eabi -ffreestanding -O1";
  std::vector<WidthCompiler> compilers;
  for (const bool old : {true, false}) {
    const std::string std = old ? c89 : c99;
    const std::string name = old ? " -std=c89 -pedantic" : " -std=c99 -Wall -Wextra";
    compilers.push_back(
        {"avr-gcc" + name, {"avr-gcc"}, Platform::Avr, avrGcc + std, kInt16, old, avr});
    compilers.push_back({"clang for the Cortex-M" + name,
                         {"clang"},
                         Platform::Host,
                         clangCortexM + std,
                         kInt32,
                         old,
                         cortexM});
    compilers.push_back({"gcc" + name, {"gcc"}, Platform::Host, "gcc" + std, kInt32, old, host});
    compilers.push_back(
        {"clang" + name, {"clang"}, Platform::Host, "clang" + std, kInt32, old, host});
  }
  compilers.push_back(
      {"sdcc -mmcs51", {"sdcc"}, Platform::Mcs51, "sdcc -mmcs51", kInt16, false, sdcc});
  compilers.push_back(
      {"sdcc -mstm8", {"sdcc"}, Platform::Stm8, "sdcc -mstm8", kInt16, false, sdcc});
  return compilers;
}

// Whether the type of a declaration or type text holds `value` with this
// compiler: the file's own check stops the build where it does not.
bool HoldsWith(const WidthCompiler& compiler, const std::string& declaration, int64_t value) {
  if (IsMacroKeyword(declaration)) return true;
  const auto range = RangeOf(declaration);
  if (!range || range->macro.empty()) return true;  // the same everywhere
  const int64_t largest = compiler.macros.at(range->macro);
  if (!range->floating) return largest >= value;
  return largest >= 63 || (int64_t{1} << largest) >= value;
}

// The option choice of the README's list that the options are, if they are
// one (the key code return type is the window's "char").
std::optional<Choice> WindowChoiceOf(size_t limitStyle, size_t keyCodeStyle,
                                     const std::string& readingType) {
  const auto& types = Groups()[2].texts;
  const auto at = std::find(types.begin(), types.end(), readingType);
  if (at == types.end()) return std::nullopt;
  return Choice{limitStyle, keyCodeStyle, static_cast<size_t>(at - types.begin()), 0};
}

// A 32-bit converter's decoders, with every reading type the program accepts
// at 32 bits and every declaration style of the limits and key codes, built
// with avr-gcc (int 16 bits, long 32), clang for the Cortex-M (int and long
// 32 bits), gcc and clang on the host (long 64 bits), each in C89 with
// -pedantic and in C99, and with SDCC. Limits above 2147483647, which C89
// makes unsigned only where long is 32 bits and warns about, are written so
// that no standard warns. Each build stops at the file's own #error exactly
// where a type is narrower on that target; every other build prints no
// warning beyond the README's list (the same list the test above checks)
// and, in C89, those about long long, a C99 type.
TEST(CrossTarget, ThirtyTwoBitDecodersBuildWithoutAWarningOnEveryCompiler) {
  std::string skipped;
  const std::vector<WidthCompiler> compilers = Installed(WidthCompilers(), skipped);
  if (!skipped.empty()) {
    std::printf("[cross-target] 32-bit decoders: SKIPPED, not installed: %s\n", skipped.c_str());
    GTEST_SKIP() << "not installed: " << skipped
                 << "scripts/install-deps.sh installs gcc-avr avr-libc clang sdcc";
  }
  const auto started = std::chrono::steady_clock::now();
  constexpr int64_t kBits = 32;
  const std::vector<SweepDesign> designs = {EnhancedE192Keypad(kBits), ThirtyTwoBitEdges()};
  int64_t top = 0;
  for (const SweepDesign& design : designs) top = std::max(top, TopKey(design.keys).high);
  const int64_t largestReading = std::max(LargestCount(kBits), top);
  // Every type name the program judges, and two with qualifiers and a
  // storage class.
  const std::vector<std::string> candidates = {"char",
                                               "unsigned char",
                                               "int",
                                               "unsigned int",
                                               "uint8",
                                               "uint16",
                                               "uint24",
                                               "signed char",
                                               "short",
                                               "unsigned short",
                                               "long",
                                               "unsigned long",
                                               "long long",
                                               "unsigned long long",
                                               "float",
                                               "double",
                                               "long double",
                                               "_Bool",
                                               "int8_t",
                                               "uint8_t",
                                               "int16_t",
                                               "uint16_t",
                                               "int32_t",
                                               "uint32_t",
                                               "int64_t",
                                               "uint64_t",
                                               "const volatile unsigned long",
                                               "long unsigned register int"};
  struct Build {
    std::string reading;
    size_t limitStyle;
    size_t keyCodeStyle;
    CodeOptions options;
  };
  std::vector<Build> builds;
  std::set<std::string> accepted;
  for (const std::string& reading : candidates) {
    for (size_t l = 0; l < std::size(testing::kLimitStyles); ++l) {
      for (size_t k = 0; k < std::size(testing::kKeyCodeStyles); ++k) {
        const CodeOptions o =
            Options(testing::kLimitStyles[l], testing::kKeyCodeStyles[k], "char", reading);
        const bool refused = std::any_of(designs.begin(), designs.end(), [&](const SweepDesign& d) {
          return CheckKeysForCode(d.keys, o, kBits).has_value();
        });
        if (refused) continue;
        accepted.insert(reading);
        builds.push_back({reading, l, k, o});
      }
    }
  }
  // What the program takes at 32 bits; each with the "#define" and "const
  // unsigned int" limits and the three styles of key codes.
  EXPECT_EQ(accepted,
            (std::set<std::string>{"unsigned int", "long", "unsigned long", "long long",
                                   "unsigned long long", "double", "long double", "uint32_t",
                                   "int64_t", "uint64_t", "const volatile unsigned long",
                                   "long unsigned register int"}));
  EXPECT_EQ(builds.size(), accepted.size() * 2 * 3);

  // The README's list, for the options the window shows.
  const std::string readme = test_support::ReadFile(fs::path(TANZO_SOURCE_DIR) / "README.md");
  const auto block = WarningBlock(readme);
  ASSERT_TRUE(block.has_value()) << "README.md has no <!-- warnings --> block";
  // Lines it cannot read are the list test's to report.
  const auto listed = ListedWarningsOf(*block).sets;

  const fs::path root = WorkDir();
  std::mutex mutex;
  std::vector<std::string> failures;
  std::atomic<size_t> stopped{0};
  std::atomic<size_t> clean{0};
  ForEachParallel(builds.size(), [&](size_t b) {
    const Build& build = builds[b];
    const fs::path dir = root / std::to_string(b);
    fs::create_directories(dir);
    std::string wrapper;
    for (size_t d = 0; d < designs.size(); ++d) {
      CFileInputs file = testing::DefaultFileInputs(designs[d].keys);
      file.adBits = kBits;
      file.bitsText = std::to_string(kBits);
      file.options = build.options;
      const std::string name = "decoder" + std::to_string(d) + ".c";
      std::ofstream(dir / name, std::ios::binary) << GenCCodeText(file);
      wrapper += "#undef DecodeKeys\n#define DecodeKeys DecodeKeys" + std::to_string(d) +
                 "\n#include \"" + name + "\"\n";
    }
    const std::optional<Choice> choice =
        WindowChoiceOf(build.limitStyle, build.keyCodeStyle, build.reading);
    const auto reading = ReadNumberType(build.reading).type;
    const bool c99Type = reading && (reading->kind == NumberKind::LongLong ||
                                     reading->kind == NumberKind::UnsignedLongLong);
    std::string problems;
    for (const WidthCompiler& compiler : compilers) {
      std::ofstream(dir / "w.c", std::ios::binary) << Typedefs(compiler.platform) << wrapper;
      const bool readingStops = !HoldsWith(compiler, build.reading, largestReading);
      const bool limitsStop = !HoldsWith(compiler, build.options.constantKeyword, top);
      // The file's #error stops the build in the preprocessor: a build that
      // should stop there is only preprocessed (SDCC would go on compiling
      // after it for seconds).
      const bool stops = readingStops || limitsStop;
      const CommandResult built = RunCommand("cd " + Quoted(dir) + " && " + compiler.command +
                                             (stops ? " -E" : " -S") + " w.c -o w.out");
      if (stops) {
        const bool readingError =
            built.output.find("#error \"Data type from A/D: ") != std::string::npos;
        const bool limitsError =
            built.output.find("#error \"A/D limit constants: ") != std::string::npos;
        if (built.status == 0 || readingError != readingStops || limitsError != limitsStop) {
          problems += compiler.title + ": expected to stop at the file's #error for " +
                      (readingStops ? "the reading type " : "") +
                      (limitsStop ? "the limit constants " : "") + "only, printed:\n" +
                      built.output.substr(0, 3000) + "\n";
        } else {
          ++stopped;
        }
        continue;
      }
      if (built.status != 0) {
        problems += compiler.title + " does not compile it:\n" + built.output.substr(0, 3000);
        continue;
      }
      const bool listedHere =
          choice && std::any_of(listed[compiler.intWidth].begin(), listed[compiler.intWidth].end(),
                                [&](const OptionSet& set) { return Contains(*choice, set); });
      std::string unexpected;
      for (const std::string& warning : WarningLines(built.output)) {
        const bool longLong =
            compiler.c89 && c99Type && warning.find("[-Wlong-long]") != std::string::npos;
        const bool listedSignCompare =
            listedHere && warning.find("[-Wsign-compare]") != std::string::npos;
        if (!longLong && !listedSignCompare) unexpected += "  " + warning + "\n";
      }
      if (unexpected.empty()) {
        ++clean;
      } else {
        problems += compiler.title + " warns:\n" + unexpected;
      }
    }
    std::lock_guard lock(mutex);
    if (problems.empty()) {
      fs::remove_all(dir);
    } else {
      failures.push_back(build.reading + " with" + testing::kLimitStyles[build.limitStyle].keyword +
                         " limits and" + testing::kKeyCodeStyles[build.keyCodeStyle].keyword +
                         " key codes (" + dir.string() + "):\n" + problems);
    }
  });
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "[cross-target] 32-bit decoders, %zu option choices on %zu compilers: %s, %zu builds "
      "without a warning beyond the README's, %zu stopped by the file's #error where a type is "
      "narrower (%.1f s)\n",
      builds.size(), compilers.size(), failures.empty() ? "PASS" : "FAIL", clean.load(),
      stopped.load(), seconds);
  RemoveIfPassed(root);
}

// --- the README's sentences on typed types ---------------------------------

// What one compiler prints for a file: its warnings and errors, one line
// each, with gcc's typographic quotes (a UTF-8 locale) made plain, as the
// README writes them.
struct Printed {
  bool built = false;
  std::vector<std::string> lines;
};

Printed Diagnostics(const fs::path& dir, const std::string& source, const std::string& command) {
  std::ofstream(dir / "w.c", std::ios::binary) << source;
  const CommandResult result =
      RunCommand("cd " + Quoted(dir) + " && " + command + " -S w.c -o w.out");
  Printed printed;
  printed.built = result.status == 0;
  for (std::string line : DiagnosticLines(result.output, {"warning", "error"})) {
    for (const char* curly : {"\xE2\x80\x98", "\xE2\x80\x99"}) {
      for (size_t at = line.find(curly); at != std::string::npos; at = line.find(curly, at)) {
        line.replace(at, std::strlen(curly), "'");
      }
    }
    printed.lines.push_back(line);
  }
  return printed;
}

// The decoder of two keys up to full scale at `bits` (the top key's high
// limit `top` where given), with a reading type and a declaration style of
// the limits; empty, and a failure, where the program refuses it.
std::string TwoKeyDecoder(int64_t bits, size_t limitStyle, const std::string& reading,
                          int64_t top = -1) {
  const int64_t full = LargestCount(bits);
  if (top < 0) top = full;
  CFileInputs file =
      testing::DefaultFileInputs(testing::KeysWithBands({0, full / 2 + 1}, {full / 4, top}));
  file.adBits = bits;
  file.bitsText = std::to_string(bits);
  file.options =
      Options(testing::kLimitStyles[limitStyle], testing::kKeyCodeStyles[0], "char", reading);
  const auto refusal = CheckKeysForCode(file.keys, file.options, bits);
  EXPECT_EQ(refusal, std::nullopt) << reading;
  return refusal ? std::string() : GenCCodeText(file);
}

// The README paragraph's text that begins with `start`, up to `end`
// (included), on one line; empty when the README has no such text.
std::string ReadmeText(const std::string& start, const std::string& end) {
  std::string readme = test_support::ReadFile(fs::path(TANZO_SOURCE_DIR) / "README.md");
  std::replace(readme.begin(), readme.end(), '\n', ' ');
  const size_t from = readme.find(start);
  if (from == std::string::npos) return {};
  const size_t to = readme.find(end, from + start.size());
  return to == std::string::npos ? std::string() : readme.substr(from, to + end.size() - from);
}

// What SDCC prints for a double, which it takes as a float, and the error
// that stops it at a long double.
constexpr const char* kSdccDouble = "type 'double' not supported assuming 'float'";
constexpr const char* kSdccLongDouble = "long or short specified for float";

bool IsClang(const WidthCompiler& compiler) { return compiler.tools.front() == "clang"; }
bool IsSdcc(const WidthCompiler& compiler) { return compiler.tools.front() == "sdcc"; }

// The README: a signed type typed in draws -Wsign-compare with unsigned limit
// constants as the window's signed choices do: "short, signed char, int8_t,
// int16_t, int32_t where it is int (...), and long where long is as wide as
// int". The limits are unsigned with "const unsigned int", and with "static
// const uint16" where int is 16 bits (where int is 32 bits an unsigned short
// becomes an int). Every signed and unsigned type the program knows beyond the
// window's list is built with both, on every compiler in both standards: the
// warning comes exactly where that sentence says, the sentence names every
// type that draws it and no other, and nothing else is printed but C89's
// long long warnings and what the README says SDCC prints for a double and a
// long double.
TEST(CrossTarget, TypedSignedReadingsDrawSignCompareWhereTheReadmeSays) {
  std::string skipped;
  const std::vector<WidthCompiler> compilers = Installed(WidthCompilers(), skipped);
  if (!skipped.empty()) {
    GTEST_SKIP() << "not installed: " << skipped
                 << "scripts/install-deps.sh installs gcc-avr avr-libc clang sdcc";
  }
  const std::string sentence = ReadmeText("The same holds for any signed type you type in", ").");
  ASSERT_FALSE(sentence.empty()) << "README.md has no sentence on the signed types typed in";
  const std::vector<std::string> readings = {"signed char",
                                             "short",
                                             "long",
                                             "long long",
                                             "int8_t",
                                             "int16_t",
                                             "int32_t",
                                             "int64_t",
                                             "unsigned short",
                                             "unsigned long",
                                             "unsigned long long",
                                             "uint8_t",
                                             "uint16_t",
                                             "uint32_t",
                                             "uint64_t",
                                             "float",
                                             "double",
                                             "long double"};
  const size_t limitStyles[] = {1, 3};  // const unsigned int, static const uint16
  const std::string sdccFloating = ReadmeText("SDCC takes `double`", ".");
  EXPECT_NE(sdccFloating.find("\"" + std::string(kSdccDouble) + "\""), std::string::npos)
      << "the README does not say what SDCC prints for double: " << sdccFloating;
  EXPECT_NE(sdccFloating.find("`long double`"), std::string::npos) << sdccFloating;
  const auto expected = [](const WidthCompiler& c, const std::string& reading, size_t style) {
    constexpr int64_t kLargestInt32 = 2147483647;
    const bool unsignedLimits = style == 1 || c.intWidth == kInt16;
    // On these compilers int32_t is int wherever int is 32 bits.
    const bool asNarrowAsInt =
        reading == "signed char" || reading == "short" || reading == "int8_t" ||
        reading == "int16_t" || (reading == "int32_t" && c.macros.at("INT_MAX") == kLargestInt32) ||
        (reading == "long" && c.macros.at("LONG_MAX") == c.macros.at("INT_MAX"));
    return !IsSdcc(c) && unsignedLimits && asNarrowAsInt;
  };
  struct Build {
    std::string reading;
    size_t style;
    const WidthCompiler* compiler;
  };
  std::vector<Build> builds;
  for (const std::string& reading : readings) {
    for (size_t style : limitStyles) {
      for (const WidthCompiler& compiler : compilers) builds.push_back({reading, style, &compiler});
    }
  }
  const fs::path root = WorkDir();
  std::mutex mutex;
  std::vector<std::string> failures;
  std::set<std::string> warnedReadings;
  ForEachParallel(builds.size(), [&](size_t b) {
    const Build& build = builds[b];
    const fs::path dir = root / std::to_string(b);
    fs::create_directories(dir);
    const std::string source =
        Typedefs(build.compiler->platform) + TwoKeyDecoder(7, build.style, build.reading);
    const Printed printed = Diagnostics(dir, source, build.compiler->command);
    // SDCC has no double: it takes one as a float and warns, and it stops at
    // a long double, as the README says.
    const bool sdccDouble =
        IsSdcc(*build.compiler) && (build.reading == "double" || build.reading == "long double");
    const bool sdccStops = IsSdcc(*build.compiler) && build.reading == "long double";
    bool signCompare = false;
    bool doubleAsFloat = false;
    std::string other;
    for (const std::string& line : printed.lines) {
      if (line.find("[-Wsign-compare]") != std::string::npos) {
        signCompare = true;
      } else if (line.find(kSdccDouble) != std::string::npos) {
        doubleAsFloat = true;
      } else if (!(build.compiler->c89 && line.find("[-Wlong-long]") != std::string::npos) &&
                 !(sdccStops && line.find(kSdccLongDouble) != std::string::npos)) {
        other += "\n  " + line;
      }
    }
    const bool expect = expected(*build.compiler, build.reading, build.style);
    std::string problems;
    if (printed.built == sdccStops) problems += sdccStops ? ": compiles" : ": does not compile";
    if (doubleAsFloat != sdccDouble) problems += ": SDCC's double warning differs";
    if (signCompare != expect)
      problems += expect ? ": no -Wsign-compare" : ": draws -Wsign-compare";
    if (!other.empty()) problems += ": prints more:" + other;
    std::lock_guard lock(mutex);
    if (signCompare) warnedReadings.insert(build.reading);
    if (problems.empty()) {
      fs::remove_all(dir);
    } else {
      failures.push_back(build.reading + " with" + testing::kLimitStyles[build.style].keyword +
                         " limits, " + build.compiler->title + " (" + dir.string() + ")" +
                         problems);
    }
  });
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
  for (const std::string& reading : readings) {
    const bool named = FindWord(sentence, reading) != std::string::npos &&
                       FindWord(sentence, "unsigned " + reading) == std::string::npos;
    EXPECT_EQ(named, warnedReadings.count(reading) != 0)
        << reading
        << (named ? " is named in the README and draws no -Wsign-compare"
                  : " draws -Wsign-compare and the README does not name it")
        << ": " << sentence;
  }
  std::printf(
      "[cross-target] typed readings with unsigned limits, %zu builds on %zu compilers: %s\n",
      builds.size(), compilers.size(), ::testing::Test::HasFailure() ? "FAIL" : "PASS");
  RemoveIfPassed(root);
}

// The README: "long long" and "_Bool" draw C89's warnings, which it quotes
// for gcc and avr-gcc and for clang; "bool" taken from <stdbool.h> draws
// clang's "_Bool" warning and nothing from gcc and avr-gcc; without that
// header no compiler knows "bool". C99 builds print nothing.
TEST(CrossTarget, CNinetyNineTypesPrintInCEightyNineWhatTheReadmeQuotes) {
  std::string skipped;
  std::vector<WidthCompiler> compilers = Installed(WidthCompilers(), skipped);
  compilers.erase(std::remove_if(compilers.begin(), compilers.end(), IsSdcc), compilers.end());
  if (!skipped.empty()) {
    GTEST_SKIP() << "not installed: " << skipped
                 << "scripts/install-deps.sh installs gcc-avr avr-libc clang sdcc";
  }
  const std::string paragraph =
      ReadmeText("`long long` and `_Bool` are C99 types", "system header.");
  ASSERT_FALSE(paragraph.empty()) << "README.md has no paragraph on the C99 types";
  const std::string gccLongLong = "ISO C90 does not support 'long long'";
  const std::string gccBool = "ISO C90 does not support boolean types";
  const std::string clangLongLong = "'long long' is an extension when C99 mode is not enabled";
  const std::string clangBool = "'_Bool' is a C99 extension";
  struct Case {
    std::string reading;
    int64_t bits;
    std::string header;
    std::string gccC89;    // what gcc and avr-gcc print in C89 ("": nothing)
    std::string clangC89;  // what clang prints in C89
    std::string error;     // what stops every build ("": none)
  } cases[] = {
      {"long long", 7, "", gccLongLong, clangLongLong, ""},
      {"_Bool", 1, "", gccBool, clangBool, ""},
      {"bool", 1, "#include <stdbool.h>\n", "", clangBool, ""},
      {"bool", 1, "", "", "", "unknown type name 'bool'"},
  };
  for (const std::string& quoted : {gccLongLong, gccBool, clangLongLong, clangBool}) {
    EXPECT_NE(paragraph.find("\"" + quoted + "\""), std::string::npos)
        << "the README does not quote " << quoted;
  }
  const std::string headers =
      ReadmeText("The file declares none of these names", "\"unknown type name 'bool'\"");
  EXPECT_NE(headers.find("includes `<stdbool.h>` for `bool`"), std::string::npos)
      << "the README does not say which header a project includes for bool: " << headers;
  const test_support::TempDir dir("tanzo_c99_types_");
  for (const Case& c : cases) {
    const std::string source = c.header + TwoKeyDecoder(c.bits, 0, c.reading);
    for (const WidthCompiler& compiler : compilers) {
      SCOPED_TRACE(c.header + c.reading + ", " + compiler.title);
      const Printed printed = Diagnostics(dir.path(), source, compiler.command);
      const std::string& message = !c.error.empty()    ? c.error
                                   : !compiler.c89     ? ""
                                   : IsClang(compiler) ? c.clangC89
                                                       : c.gccC89;
      EXPECT_EQ(printed.built, c.error.empty());
      std::string lines;
      for (const std::string& line : printed.lines) lines += line + "\n";
      if (message.empty()) {
        EXPECT_EQ(lines, "");
      } else {
        EXPECT_FALSE(printed.lines.empty());
        for (const std::string& line : printed.lines) {
          EXPECT_NE(line.find(message), std::string::npos) << line;
        }
      }
    }
  }
}

// The README: a name of the user's own keeps the range test above the top
// key, which gcc's -Wtype-limits notes as always true where the top key's high
// limit is the type's largest value, with "#define" limits; clang prints
// nothing. Its examples, and beside them what stays quiet: a top key below
// the type's largest value, declared limits, and the names the program knows
// for the same types, which leave the test out.
TEST(CrossTarget, OwnTypeNamesAtTheTopCountDrawWhatTheReadmeSays) {
  std::string skipped;
  const std::vector<WidthCompiler> compilers = Installed(WidthCompilers(), skipped);
  if (!skipped.empty()) {
    GTEST_SKIP() << "not installed: " << skipped
                 << "scripts/install-deps.sh installs gcc-avr avr-libc clang sdcc";
  }
  const std::string note = "comparison is always true due to limited range of data type";
  const std::string sentence = ReadmeText("For a name of your own", "leaves the test out.");
  ASSERT_FALSE(sentence.empty()) << "README.md has no sentence on a name of the user's own";
  for (const std::string& said :
       {"\"" + note + "\"",
        std::string("`typedef unsigned int adc_t;` with a 16-bit converter on avr-gcc"),
        std::string("`uint_least16_t` at 16 bits on x86-64")}) {
    EXPECT_NE(sentence.find(said), std::string::npos) << "the README does not say " << said;
  }
  const auto find = [&](const std::string& title) -> const WidthCompiler* {
    const auto at = std::find_if(compilers.begin(), compilers.end(),
                                 [&](const WidthCompiler& c) { return c.title == title; });
    return at == compilers.end() ? nullptr : &*at;
  };
  const std::string adc = "typedef unsigned int adc_t;\n";
  struct Case {
    const char* what;
    std::string prelude;
    std::string reading;
    size_t limitStyle;
    int64_t top;  // the top key's high limit, of a 16-bit converter
    std::vector<std::string> titles;
    bool noted;
  } cases[] = {
      {"the README's AVR example",
       adc,
       "adc_t",
       0,
       65535,
       {"avr-gcc -std=c89 -pedantic", "avr-gcc -std=c99 -Wall -Wextra"},
       true},
      {"the README's x86-64 example",
       "",
       "uint_least16_t",
       0,
       65535,
       {"gcc -std=c89 -pedantic", "gcc -std=c99 -Wall -Wextra"},
       true},
      {"clang",
       "",
       "uint_least16_t",
       0,
       65535,
       {"clang -std=c89 -pedantic", "clang -std=c99 -Wall -Wextra"},
       false},
      {"a top key below the largest value",
       adc,
       "adc_t",
       0,
       65534,
       {"avr-gcc -std=c99 -Wall -Wextra"},
       false},
      {"declared limits", adc, "adc_t", 1, 65535, {"avr-gcc -std=c99 -Wall -Wextra"}, false},
      {"the known name", "", "unsigned int", 0, 65535, {"avr-gcc -std=c99 -Wall -Wextra"}, false},
      {"the known name",
       "",
       "uint16_t",
       0,
       65535,
       {"gcc -std=c99 -Wall -Wextra", "clang -std=c99 -Wall -Wextra"},
       false},
  };
  const test_support::TempDir dir("tanzo_own_type_");
  for (const Case& c : cases) {
    const std::string decoder = TwoKeyDecoder(16, c.limitStyle, c.reading, c.top);
    // The known names leave the range test out; a name of the user's own
    // keeps it.
    const bool known = RangeOf(c.reading).has_value();
    EXPECT_EQ(decoder.find("  if (ADValue<= ") == std::string::npos, known && c.limitStyle == 0)
        << c.what;
    for (const std::string& title : c.titles) {
      const WidthCompiler* compiler = find(title);
      ASSERT_NE(compiler, nullptr) << "no compiler titled " << title;
      SCOPED_TRACE(std::string(c.what) + ", " + title);
      const Printed printed =
          Diagnostics(dir.path(), "#include <stdint.h>\n" + c.prelude + decoder, compiler->command);
      EXPECT_TRUE(printed.built);
      std::string lines;
      for (const std::string& line : printed.lines) lines += line + "\n";
      if (c.noted) {
        ASSERT_EQ(printed.lines.size(), 1u) << lines;
        EXPECT_NE(lines.find(note + " [-Wtype-limits]"), std::string::npos) << lines;
      } else {
        EXPECT_EQ(lines, "");
      }
    }
  }
}

}  // namespace
}  // namespace tanzo
