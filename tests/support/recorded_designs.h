// Designs whose outputs are recorded in tests/solver/golden: the default
// keypad in every series, the benchmark keypad, and a reproducible stream of
// designs as users type them (random keys, standard values written as value
// text, some fields left empty, the ladder often out of order). The stream is
// made by a fixed-seed generator of our own so that it is the same on every
// machine and library.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "solver/design_check.h"
#include "solver/e_series.h"
#include "solver/ladder_model.h"
#include "solver/resistor_search.h"
#include "solver/value_text.h"
#include "toolkit/text_number.h"

namespace tanzo::testing {

// splitmix64: small, fast and the same everywhere.
class DesignRandom {
 public:
  explicit DesignRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1
  int64_t Below(int64_t n) { return static_cast<int64_t>(Next() % static_cast<uint64_t>(n)); }
  template <typename T, size_t N>
  T Pick(const T (&values)[N]) {
    return values[static_cast<size_t>(Below(static_cast<int64_t>(N)))];
  }

 private:
  uint64_t state_;
};

// A design as the check and the readout take it.
struct RecordedDesign {
  std::string name;
  KeyGrid keys{};
  LadderValues ladder;
  DesignParameters parameters;
  int64_t maxRow = 0;  // extent of the keys present, as the window recounts it
  int64_t maxColumn = 0;
  // The field texts the ladder was read from.
  std::array<std::string, 8> hiTexts{};
  std::array<std::string, 7> loTexts{};
};

// The extent of the present keys (0 when there is none).
inline void RecountExtent(RecordedDesign& d) {
  d.maxRow = 0;
  d.maxColumn = 0;
  for (int64_t i = 0; i < 64; ++i) {
    if (IsPresent(d.keys[static_cast<size_t>(i)])) {
      d.maxRow = std::max(d.maxRow, RowFromBottomOf(i));
      d.maxColumn = std::max(d.maxColumn, ColumnOf(i));
    }
  }
}

// A standard value as a user types it: E96 with three digits, read back.
inline std::string TypedValue(DesignRandom& random, double low, double high) {
  static const ValueTextTables tables = StandardValueTextTables();
  const double x = low * std::pow(high / low, static_cast<double>(random.Below(10000)) / 10000.0);
  return Double2HumanValue(Evalue(x, 96, kNearestBySquareRoot), 3, tables);
}

// `count` designs of the reproducible stream.
inline std::vector<RecordedDesign> TypedDesigns(int64_t count, uint64_t seed = 20240611) {
  DesignRandom random(seed);
  std::vector<RecordedDesign> designs;
  for (int64_t n = 0; n < count; ++n) {
    RecordedDesign d;
    d.name = "typed" + std::to_string(n);
    const int64_t columns = 1 + random.Below(8);
    const int64_t rows = 1 + random.Below(8);
    d.keys.fill(KeyState::Empty);
    // Mostly a full block; sometimes holes and a few keys outside it.
    const bool holes = random.Below(3) == 0;
    for (int64_t c = 0; c < columns; ++c) {
      for (int64_t r = 0; r < rows; ++r) {
        if (!holes || random.Below(4) != 0) {
          d.keys[static_cast<size_t>(KeyIndex(r, c))] = KeyState::Key;
        }
      }
    }
    if (random.Below(5) == 0) {
      d.keys[static_cast<size_t>(random.Below(64))] = KeyState::Key;
    }
    if (random.Below(6) == 0) {
      d.keys[static_cast<size_t>(random.Below(64))] = KeyState::Marked;  // an old mark
    }
    RecountExtent(d);
    // Pull-up, columns and rows in their usual ranges. Half the designs stay
    // near a uniform ladder (a column worth the rows above it, within 30 %),
    // the others scatter further; either way the column values can fall below
    // the row sums, which puts keys out of ladder order.
    const bool nearUniform = random.Below(2) == 0;
    d.hiTexts[0] = random.Below(20) == 0 ? "" : TypedValue(random, 2000, 200000);
    const double r0 = Human2Double(d.hiTexts[0]);
    const int64_t keyRows = d.maxRow + 1;
    const double step = (r0 > 0 ? r0 : 10000) / static_cast<double>(columns * rows + 2);
    const double spread = nearUniform ? 1.3 : 2.0;
    for (int64_t c = 1; c <= d.maxColumn; ++c) {
      const double centre = step * static_cast<double>(keyRows);
      d.hiTexts[static_cast<size_t>(c)] =
          random.Below(25) == 0 ? "" : TypedValue(random, centre / spread, centre * spread);
    }
    for (int64_t r = 0; r < d.maxRow; ++r) {
      d.loTexts[static_cast<size_t>(r)] =
          random.Below(25) == 0 ? "" : TypedValue(random, step / spread, step * spread);
    }
    d.ladder = LadderFromTexts(d.hiTexts, d.loTexts);
    static const double kTolerances[] = {0.1, 0.5, 1, 1, 2, 5};
    static const double kCoefficients[] = {0, 50, 100, 200};
    static const double kTMax[] = {40, 70, 85};
    static const double kTMin[] = {10, 0, -40};
    static const double kContacts[] = {0, 5, 5, 50, 200};
    static const double kAccuracies[] = {0, 0.5, 1, 1, 2, 4};
    static const double kVrefs[] = {3.3, 5, 2.5};
    static const int64_t kBits[] = {8, 10, 12, 12, 14, 16};
    DesignParameters& p = d.parameters;
    p.tolerance = random.Pick(kTolerances);
    p.tempCoefficient = random.Pick(kCoefficients);
    p.tMax = random.Pick(kTMax);
    p.tMin = random.Pick(kTMin);
    p.contact = random.Pick(kContacts);
    p.accuracy = random.Pick(kAccuracies);
    p.vref = random.Pick(kVrefs);
    p.bits = random.Pick(kBits);
    designs.push_back(d);
  }
  return designs;
}

// The find inputs of the default keypad (10 bits, accuracy 2, 10k) in the
// series of popup row `row`.
inline FindInputs DefaultKeypadFind(int64_t row, bool enhanced) {
  SeriesChoice series;
  SeriesOfRow(row, &series);
  FindInputs in;
  in.series = series.series;
  in.digits = series.digits;
  in.maxRow = 2;
  in.maxColumn = 1;
  in.maxImpedance = 10000;
  in.enhanced = enhanced;
  in.keys = DefaultKeyGrid();
  in.parameters = {tk::Val(series.tolerance), 100, 40, 10, 5, 2, 3.3, 10};
  return in;
}

// Find inputs over the designs of the typed stream: their keys and
// parameters, a series, an impedance and the search on or off.
inline std::vector<std::pair<std::string, FindInputs>> TypedFinds(int64_t count,
                                                                  uint64_t seed = 77) {
  DesignRandom random(seed);
  std::vector<std::pair<std::string, FindInputs>> finds;
  for (const RecordedDesign& d : TypedDesigns(count, seed)) {
    FindInputs in;
    static const int64_t kRows[] = {0, 1, 2, 3, 4, 5};
    SeriesChoice series;
    SeriesOfRow(random.Pick(kRows), &series);
    in.series = series.series;
    in.digits = series.digits;
    in.maxRow = d.maxRow;
    in.maxColumn = d.maxColumn;
    static const double kImpedances[] = {4700, 10000, 22000, 47000, 100000, 1e6};
    in.maxImpedance = random.Pick(kImpedances);
    in.enhanced = random.Below(4) != 0;
    in.keys = d.keys;
    in.parameters = d.parameters;
    finds.emplace_back(d.name, in);
  }
  return finds;
}

// Designs of the stream with hostile values in place: empty, zero and negative
// fields, huge resistors, a zero or huge reference voltage, resolutions out of
// range, infinite and NaN inputs.
inline std::vector<RecordedDesign> HostileDesigns() {
  std::vector<RecordedDesign> designs;
  const std::vector<RecordedDesign> base = TypedDesigns(12, 99);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Spoil {
    const char* name;
    void (*apply)(RecordedDesign&, double, double);
  };
  static const Spoil kSpoils[] = {
      {"no-pull-up", [](RecordedDesign& d, double, double) { d.ladder.hiSide[0] = 0; }},
      {"no-pull-up-no-contact",
       [](RecordedDesign& d, double, double) {
         d.ladder.hiSide[0] = 0;
         d.parameters.contact = 0;
       }},
      {"empty-ladder", [](RecordedDesign& d, double, double) { d.ladder = LadderValues{}; }},
      {"zero-vref", [](RecordedDesign& d, double, double) { d.parameters.vref = 0; }},
      {"huge-vref", [](RecordedDesign& d, double, double) { d.parameters.vref = 1e308; }},
      {"inf-vref", [](RecordedDesign& d, double inf, double) { d.parameters.vref = inf; }},
      {"no-bits", [](RecordedDesign& d, double, double) { d.parameters.bits = 0; }},
      {"63-bits", [](RecordedDesign& d, double, double) { d.parameters.bits = 63; }},
      {"negative-bits", [](RecordedDesign& d, double, double) { d.parameters.bits = -4; }},
      {"nan-accuracy", [](RecordedDesign& d, double, double nan) { d.parameters.accuracy = nan; }},
      {"inf-accuracy", [](RecordedDesign& d, double inf, double) { d.parameters.accuracy = inf; }},
      {"negative-accuracy", [](RecordedDesign& d, double, double) { d.parameters.accuracy = -3; }},
      {"negative-tolerance",
       [](RecordedDesign& d, double, double) { d.parameters.tolerance = -5; }},
      {"tolerance-over-100",
       [](RecordedDesign& d, double, double) { d.parameters.tolerance = 150; }},
      {"huge-temperature", [](RecordedDesign& d, double, double) { d.parameters.tMax = 1e300; }},
      {"nan-temperature", [](RecordedDesign& d, double, double nan) { d.parameters.tMin = nan; }},
      {"negative-contact", [](RecordedDesign& d, double, double) { d.parameters.contact = -100; }},
      {"huge-column", [](RecordedDesign& d, double, double) { d.ladder.hiSide[1] = 1e300; }},
      {"inf-row", [](RecordedDesign& d, double inf, double) { d.ladder.loSide[0] = inf; }},
      {"negative-row", [](RecordedDesign& d, double, double) { d.ladder.loSide[0] = -1000; }},
  };
  for (size_t s = 0; s < std::size(kSpoils); ++s) {
    for (size_t k = 0; k < 3; ++k) {
      RecordedDesign d = base[(s + k * 5) % base.size()];
      d.name = std::string(kSpoils[s].name) + "-" + d.name;
      kSpoils[s].apply(d, inf, nan);
      designs.push_back(d);
    }
  }
  return designs;
}

// FNV-1a over the outputs of a design: whole numbers and the bits of doubles
// (NaN taken as one value), so that a digest proves results bit-identical.
class Digest {
 public:
  void Add(uint64_t v) {
    for (int b = 0; b < 8; ++b) {
      hash_ = (hash_ ^ ((v >> (8 * b)) & 0xFF)) * 0x100000001B3ULL;
    }
  }
  void Add(int64_t v) { Add(static_cast<uint64_t>(v)); }
  void Add(bool v) { Add(uint64_t{v ? 1u : 0u}); }
  void Add(double v) {
    Add(std::isnan(v) ? uint64_t{0x7FF8000000000000ULL} : std::bit_cast<uint64_t>(v));
  }
  void Add(const std::string& text) {
    for (char c : text) Add(static_cast<uint64_t>(static_cast<unsigned char>(c)));
    Add(uint64_t{text.size()});
  }
  std::string Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ULL;
};

// A double as text, exactly: 17 significant digits, NaN as "nan".
inline std::string Exact(double v) {
  if (std::isnan(v)) return "nan";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// One character per grid position: '.' empty, 'K' key, 'M' marked, 'O' other.
inline std::string GridText(const KeyGrid& keys) {
  std::string text;
  for (KeyState s : keys) {
    text += s == KeyState::Empty    ? '.'
            : s == KeyState::Key    ? 'K'
            : s == KeyState::Marked ? 'M'
                                    : 'O';
  }
  return text;
}

// Lines of a golden file; the file is rewritten from `lines` first when
// TANZO_UPDATE_GOLDEN is set.
inline std::vector<std::string> GoldenLines(const std::string& path,
                                            const std::vector<std::string>& lines) {
  if (std::getenv("TANZO_UPDATE_GOLDEN") != nullptr) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << '\n';
  }
  std::vector<std::string> stored;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) stored.push_back(line);
  return stored;
}

// Compares `lines` with the golden file at `path` (rewritten first when
// TANZO_UPDATE_GOLDEN is set) and reports the first ten lines that differ.
inline void ExpectRecordedLines(const std::string& path, const std::vector<std::string>& lines) {
  const std::vector<std::string> stored = GoldenLines(path, lines);
  ASSERT_EQ(lines.size(), stored.size()) << "the stored file has another number of designs";
  int reported = 0;
  for (size_t k = 0; k < lines.size() && reported < 10; ++k) {
    if (lines[k] != stored[k]) {
      ADD_FAILURE() << "now:    " << lines[k] << "\nstored: " << stored[k];
      ++reported;
    }
  }
}

}  // namespace tanzo::testing
