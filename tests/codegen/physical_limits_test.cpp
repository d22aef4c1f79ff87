// The generated limits against the physical circuit. For a table of designs,
// Find writes its resistor values; then the keypad is sampled as it can be
// built and used: every resistor independently anywhere within its tolerance
// and its temperature coefficient at any operating temperature (all corners
// where they are few, the worst-case corners and random corners where they are
// many, and random points inside), the key contact from 0 to its largest
// resistance, and the converter's ideal count of the node voltage ± its
// accuracy. Every reading a good key can give must lie inside that key's
// generated limits, and the compiled decoder must return that key for it
// after the debounce.
//
// The A/D maximum input impedance only sets the pull-up: the converter is no
// load on the node (its leakage is part of its accuracy in counts). A
// tolerance, temperature coefficient or contact resistance typed with a minus
// sign spreads by its size, and swapped temperatures span the same range.
//
// Where the corners take the sums form, a resistor's high corner lies below
// its highest physical value (by R x tolerance x drift); the designs with a
// long cold span show that the band still holds every reading: a node voltage
// depends on the ratio of pull-down to pull-up, and (1 + s) / (1 - s) with
// s = tolerance + drift exceeds (1 + t)(1 + d) / ((1 - t)(1 - d)).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/c_text.h"
#include "solver/e_series.h"
#include "solver/resistor_search.h"
#include "tests/support/codegen_fixtures.h"
#include "tests/support/recorded_designs.h"
#include "tests/support/test_files.h"

namespace tanzo {
namespace {

namespace fs = std::filesystem;

// One design of the table: what the window's fields hold before Find.
struct PhysicalDesign {
  std::string name;
  FindInputs find;
};

// A block of `columns` x `rows` keys at the bottom left, less the positions
// in `holes` (row from the bottom, column).
KeyGrid Block(int64_t columns, int64_t rows,
              std::initializer_list<std::pair<int64_t, int64_t>> holes = {}) {
  KeyGrid keys{};
  keys.fill(KeyState::Empty);
  for (int64_t c = 0; c < columns; ++c) {
    for (int64_t r = 0; r < rows; ++r) keys[static_cast<size_t>(KeyIndex(r, c))] = KeyState::Key;
  }
  for (auto [r, c] : holes) keys[static_cast<size_t>(KeyIndex(r, c))] = KeyState::Empty;
  return keys;
}

PhysicalDesign Design(std::string name, int64_t seriesRow, int64_t columns, int64_t rows,
                      double maxImpedance, bool enhanced, const DesignParameters& p, KeyGrid keys) {
  SeriesChoice series;
  EXPECT_TRUE(SeriesOfRow(seriesRow, &series));
  PhysicalDesign d;
  d.name = std::move(name);
  d.find.series = series.series;
  d.find.digits = series.digits;
  d.find.keys = keys;
  d.find.maxRow = rows - 1;
  d.find.maxColumn = columns - 1;
  d.find.maxImpedance = maxImpedance;
  d.find.enhanced = enhanced;
  d.find.parameters = p;
  return d;
}

// Series rows of the popup.
constexpr int64_t kE6 = 0, kE12 = 1, kE24 = 2, kE48 = 3, kE96 = 4, kE192 = 5;

std::vector<PhysicalDesign> Designs() {
  // clang-format off
  //                      tolerance tempco  tMax  tMin  contact accuracy vref  bits
  return {
      Design("default_2x3_E96_10bit", kE96, 2, 3, 10e3, false,
             {1,        100,    40,   10,   5,      2,       3.3,  10}, Block(2, 3)),
      Design("bench_8x8_E192_enhanced_12bit", kE192, 8, 8, 100e3, true,
             {0.5,      100,    40,   10,   5,      2,       3.3,  12}, Block(8, 8)),
      // Cold span longer than hot: the corners take the sums form.
      Design("2x2_E12_10pct_cold_12bit", kE12, 2, 2, 47e3, false,
             {10,       200,    85,  -40,   50,     1,       5,    12}, Block(2, 2)),
      Design("2x3_E24_5pct_1000ppm_cold_12bit_exact", kE24, 2, 3, 22e3, true,
             {5,        1000,   85,  -55,   0,      0,       3.3,  12}, Block(2, 3)),
      Design("2x2_E12_10pct_1500ppm_cold_12bit", kE12, 2, 2, 47e3, false,
             {10,       1500,   70,  -55,   20,     0,       5,    12}, Block(2, 2)),
      // Hot span longer than cold: the products form.
      Design("4x4_E24_5pct_hot_8bit", kE24, 4, 4, 47e3, true,
             {5,        250,   125,  -40,   100,    1,       5,     8}, Block(4, 4)),
      Design("3x4_E48_2pct_enhanced_11bit", kE48, 3, 4, 33e3, true,
             {2,        50,     70,    0,   20,     0.5,     2.5,  11}, Block(3, 4)),
      Design("2x8_E96_9bit_heavy_contact", kE96, 2, 8, 100e3, false,
             {1,        100,    60,  -20,   200,    3,       1.8,   9}, Block(2, 8)),
      Design("4x1_E6_10pct_8bit", kE6, 4, 1, 10e3, false,
             {10,       500,    85,  -40,   1000,   1,       3.3,   8}, Block(4, 1)),
      Design("5x3_holes_E96_enhanced_10bit", kE96, 5, 3, 47e3, true,
             {1,        100,    50,    0,   10,     1,       5,    10},
             Block(5, 3, {{1, 4}, {0, 4}, {2, 2}})),
      Design("6x6_E192_12bit_wide_temperature", kE192, 6, 6, 100e3, true,
             {0.5,      25,    105,  -40,   10,     4,       4.096, 12}, Block(6, 6)),
      Design("2x2_E96_1pct_no_drift_12bit_exact", kE96, 2, 2, 10e3, false,
             {1,        0,      40,   10,   0,      0,       3.3,  12}, Block(2, 2)),
      Design("2x3_E24_carbon_negative_tempco_10bit", kE24, 2, 3, 10e3, false,
             {5,        -500,   70,  -20,   10,     1,       5,    10}, Block(2, 3)),
      Design("3x3_E96_swapped_temperatures_12bit", kE96, 3, 3, 10e3, false,
             {1,        200,   -20,   70,   5,      1,       3.3,  12}, Block(3, 3)),
      Design("3x3_E96_negative_tolerance_12bit", kE96, 3, 3, 10e3, false,
             {-1,       100,    40,   10,   5,      1,       3.3,  12}, Block(3, 3)),
  };
  // clang-format on
}

// The resistors of a key's divider: the pull-up, and the pull-down resistors
// in series from the node to ground.
struct Divider {
  double pullUp = 0;
  std::vector<double> pullDown;
};

Divider DividerOf(const LadderValues& ladder, int64_t index) {
  Divider d;
  d.pullUp = ladder.hiSide[0];
  for (int64_t n = ColumnOf(index); n >= 1; --n) d.pullDown.push_back(ladder.hiSide[n]);
  for (int64_t n = RowFromBottomOf(index) - 1; n >= 0; --n) d.pullDown.push_back(ladder.loSide[n]);
  return d;
}

// One way the circuit can be: per resistor its deviation within the
// tolerance (-1 .. 1) and its temperature coefficient (-1 .. 1 of the
// rating), the temperature and the contact resistance. Resistor 0 is the
// pull-up.
struct CircuitState {
  std::vector<double> tolerance;
  std::vector<double> coefficient;
  double temperature = 25;
  double contact = 0;
};

// The converter's ideal input, V / Vref x 2^bits, worked out in long double
// so that it is nearer the real value than the limits' double arithmetic. The
// tolerance and the coefficient are ± spreads of their size.
long double IdealInput(const Divider& d, const DesignParameters& p, const CircuitState& s) {
  const long double tol = std::fabs(static_cast<long double>(p.tolerance)) / 100;
  const long double alpha = std::fabs(static_cast<long double>(p.tempCoefficient)) / 1e6L;
  const long double dT = static_cast<long double>(s.temperature) - 25;
  auto value = [&](double nominal, size_t k) {
    return nominal * (1 + s.tolerance[k] * tol) * (1 + s.coefficient[k] * alpha * dT);
  };
  long double down = s.contact;
  for (size_t k = 0; k < d.pullDown.size(); ++k) down += value(d.pullDown[k], k + 1);
  const long double up = value(d.pullUp, 0);
  return down / (down + up) * std::ldexp(1.0L, static_cast<int>(p.bits));
}

// Readings of an ideal input x: the integers nearer to x than half a count
// plus the accuracy, within the converter's range.
struct Readings {
  int64_t low = 0;
  int64_t high = 0;
};

Readings ReadingsOf(long double x, const DesignParameters& p) {
  const long double spread = 0.5L + std::fabs(static_cast<long double>(p.accuracy));
  const int64_t largest = LargestCount(p.bits);
  Readings r;
  r.high = std::min<int64_t>(static_cast<int64_t>(std::ceil(x + spread)) - 1, largest);
  r.low = std::max<int64_t>(static_cast<int64_t>(std::floor(x - spread)) + 1, 0);
  return r;
}

// The lowest and highest reading a key gives, and the circuit states that
// give them.
struct KeyReadings {
  Readings range{std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
  CircuitState lowest, highest;
  int64_t samples = 0;
};

void Take(const Divider& d, const DesignParameters& p, const CircuitState& s, KeyReadings& out) {
  const Readings r = ReadingsOf(IdealInput(d, p, s), p);
  ++out.samples;
  if (r.low < out.range.low) {
    out.range.low = r.low;
    out.lowest = s;
  }
  if (r.high > out.range.high) {
    out.range.high = r.high;
    out.highest = s;
  }
}

// Samples the circuit of one key.
KeyReadings SampleKey(const Divider& d, const DesignParameters& p, testing::DesignRandom& random) {
  const size_t parts = d.pullDown.size() + 1;
  KeyReadings out;
  auto uniform = [&](double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(random.Below(1 << 20)) / ((1 << 20) - 1);
  };
  CircuitState s;
  s.tolerance.assign(parts, 0);
  s.coefficient.assign(parts, 0);
  std::vector<double> temperatures = {p.tMin, p.tMax};
  if (p.tMin < 25 && 25 < p.tMax) temperatures.push_back(25);
  // A contact typed with a minus sign stands for its size.
  const double contacts[] = {0, std::fabs(p.contact)};

  // Corners: each resistor at one of its four corners of tolerance and
  // coefficient when there are few, at either extreme of its value (both
  // signs alike) when there are more, else the two worst cases of the divider
  // and random corners.
  const size_t fourCorners = parts <= 6 ? parts : 0;
  const size_t twoCorners = parts <= 12 ? parts : 0;
  for (double t : temperatures) {
    for (double contact : contacts) {
      s.temperature = t;
      s.contact = contact;
      if (fourCorners != 0) {
        for (uint64_t m = 0; m < (uint64_t{1} << (2 * parts)); ++m) {
          for (size_t k = 0; k < parts; ++k) {
            s.tolerance[k] = (m >> (2 * k)) & 1 ? 1 : -1;
            s.coefficient[k] = (m >> (2 * k + 1)) & 1 ? 1 : -1;
          }
          Take(d, p, s, out);
        }
      } else if (twoCorners != 0) {
        const double sign = t >= 25 ? 1 : -1;
        for (uint64_t m = 0; m < (uint64_t{1} << parts); ++m) {
          for (size_t k = 0; k < parts; ++k) {
            s.tolerance[k] = (m >> k) & 1 ? 1 : -1;
            s.coefficient[k] = s.tolerance[k] * sign;
          }
          Take(d, p, s, out);
        }
      } else {
        const double sign = t >= 25 ? 1 : -1;
        for (double worst : {-1.0, 1.0}) {
          // Pull-down all one way, the pull-up the other.
          for (size_t k = 0; k < parts; ++k) {
            s.tolerance[k] = k == 0 ? -worst : worst;
            s.coefficient[k] = s.tolerance[k] * sign;
          }
          Take(d, p, s, out);
        }
        for (int n = 0; n < 2000; ++n) {
          for (size_t k = 0; k < parts; ++k) {
            s.tolerance[k] = random.Below(2) ? 1 : -1;
            s.coefficient[k] = random.Below(2) ? 1 : -1;
          }
          Take(d, p, s, out);
        }
      }
    }
  }
  // Points inside: any temperature, deviation and contact.
  for (int n = 0; n < 500; ++n) {
    s.temperature = uniform(p.tMin, p.tMax);
    s.contact = uniform(0, contacts[1]);
    for (size_t k = 0; k < parts; ++k) {
      s.tolerance[k] = uniform(-1, 1);
      s.coefficient[k] = uniform(-1, 1);
    }
    Take(d, p, s, out);
  }
  return out;
}

std::string Describe(const CircuitState& s, const Divider& d, const DesignParameters& p) {
  std::ostringstream o;
  o.precision(17);
  o << "T=" << s.temperature << " contact=" << s.contact << " x=" << IdealInput(d, p, s)
    << " resistors:";
  for (size_t k = 0; k < s.tolerance.size(); ++k) {
    o << " " << (k == 0 ? d.pullUp : d.pullDown[k - 1]) << "(" << s.tolerance[k] << ","
      << s.coefficient[k] << ")";
  }
  return o.str();
}

// Compiles the generated decoder with a harness that gives it each physical
// reading of each key, after a reading that decodes otherwise, and expects
// that key's code within the debounce (the 7th call) and on every call after.
std::string DecodesEveryReading(const std::string& name, const std::vector<LadderKey>& keys,
                                const std::vector<Readings>& readings, const DesignParameters& p) {
  CFileInputs file = testing::DefaultFileInputs(keys);
  file.adBits = p.bits;
  file.bitsText = std::to_string(p.bits);
  std::ostringstream c;
  c << "#include \"decoder.c\"\n#include <stdio.h>\n";
  c << "static int failures = 0;\n";
  c << R"(static void Expect(long reset, long v, int code) {
  int k, got = 127;
  (void)DecodeKeys(reset);
  for (k = 0; k < 7 && got == 127; ++k) got = DecodeKeys(v);
  if (got != code || DecodeKeys(v) != code) {
    if (failures++ < 20) printf("reading %ld gave %d, not key %d\n", v, got, code);
  }
}
int main(void) {
)";
  const int64_t largest = LargestCount(p.bits);
  for (size_t k = 0; k < keys.size(); ++k) {
    // A reading of the next key, of the one before, or of no key.
    const int64_t reset = k + 1 < keys.size()      ? keys[k + 1].low
                          : k > 0                  ? keys[k - 1].high
                          : keys[k].high < largest ? keys[k].high + 1
                                                   : keys[k].low - 1;
    for (int64_t v = readings[k].low; v <= readings[k].high; ++v) {
      c << "  Expect(" << reset << "L, " << v << "L, " << k << ");\n";
    }
  }
  c << "  return failures != 0;\n}\n";
  const fs::path dir =
      fs::temp_directory_path() / ("tanzo_physical_" + std::to_string(::getpid()) + "_" + name);
  fs::create_directories(dir);
  std::ofstream(dir / "decoder.c", std::ios::binary) << GenCCodeText(file);
  std::ofstream(dir / "main.c", std::ios::binary) << c.str();
  const std::string exe = (dir / "decoder").string();
  std::string problems;
  const test_support::CommandResult built = test_support::RunCommand(
      "cd '" + dir.string() + "' && cc -std=c99 -O1 -w main.c -o '" + exe + "'");
  if (built.status != 0) {
    problems = "does not compile:\n" + built.output;
  } else {
    const test_support::CommandResult ran = test_support::RunCommand("'" + exe + "'");
    if (ran.status != 0) problems = "decodes wrongly:\n" + ran.output;
  }
  if (problems.empty()) fs::remove_all(dir);
  return problems;
}

// Samples every key's circuit, expects its readings inside its limits, and
// runs the compiled decoder over them.
void ExpectEveryReadingDecodes(const std::string& name, const LadderValues& ladder,
                               const DesignParameters& p, const std::vector<LadderKey>& keys,
                               testing::DesignRandom& random) {
  std::vector<Readings> readings;
  for (const LadderKey& key : keys) {
    const Divider divider = DividerOf(ladder, key.index);
    const KeyReadings r = SampleKey(divider, p, random);
    readings.push_back(r.range);
    EXPECT_GE(r.range.low, key.low)
        << key.name << " limits " << key.low << " .. " << key.high << ": lowest reading "
        << r.range.low << " at " << Describe(r.lowest, divider, p);
    EXPECT_LE(r.range.high, key.high)
        << key.name << " limits " << key.low << " .. " << key.high << ": highest reading "
        << r.range.high << " at " << Describe(r.highest, divider, p);
  }
  EXPECT_EQ(DecodesEveryReading(name, keys, readings, p), "");
}

TEST(PhysicalKeyLimits, EveryReadingOfAGoodKeyOfFindsDesignsLiesInItsLimitsAndDecodes) {
  testing::DesignRandom random(0x7A4E0);
  for (const PhysicalDesign& design : Designs()) {
    SCOPED_TRACE(design.name);
    const DesignParameters& p = design.find.parameters;
    const FindResult found = FindResistorValues(design.find);
    ASSERT_TRUE(found.ok) << found.message;
    const LadderValues ladder = LadderFromTexts(found.hiSide, found.loSide);
    const std::vector<LadderKey> keys = testing::LimitsOfGoodKeys(ladder, p, found.check.keys);
    // Find leaves at least one good key in every design of the table (two
    // or more in most), and the generator takes them.
    ASSERT_GE(keys.size(), 1u);
    ASSERT_EQ(CheckKeysForCode(keys, CodeOptions{}, p.bits), std::nullopt);
    ExpectEveryReadingDecodes(design.name, ladder, p, keys, random);
  }
}

// A value typed so that the key's highest ideal input lies 10^-8 count above
// the rounding point 511.5, with tolerance and accuracy 0: the highest reading
// is 512. Taken with its drift in single precision (0.0025 held as
// 0.0024999999441), the key's high corner puts the input 3 x 10^-8 count
// lower, below the rounding point, and the high limit would be 511: a
// reading of 512 would decode as no key.
TEST(PhysicalKeyLimits, DriftHeldInSinglePrecisionDoesNotCutTheBandEdge) {
  const DesignParameters p{0, 100, 50, 10, 0, 0, 3.3, 10};
  LadderValues ladder;
  ladder.hiSide[0] = 10000;
  // x = Rk (1 + d) / (Rk (1 + d) + R0 (1 - d)) x 1024 with d = 25 x 100e-6.
  const long double d = 25 * 100e-6L;
  const long double q = (511.5L + 1e-8L) / 1024;
  ladder.hiSide[1] = static_cast<double>(q / (1 - q) * 10000 * (1 - d) / (1 + d));
  const KeyGrid keys = CheckDiff(Block(2, 1), ladder, p, 2, 1).keys;
  ASSERT_EQ(keys[static_cast<size_t>(KeyIndex(0, 1))], KeyState::Key);
  const std::vector<LadderKey> limits = testing::LimitsOfGoodKeys(ladder, p, keys);
  ASSERT_EQ(limits.size(), 2u);
  EXPECT_EQ(limits[1].high, 512);
  testing::DesignRandom random(0x51);
  ExpectEveryReadingDecodes("band_edge", ladder, p, limits, random);
}

}  // namespace
}  // namespace tanzo
