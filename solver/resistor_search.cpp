#include "solver/resistor_search.h"

#include <algorithm>
#include <cmath>

#include "solver/e_series.h"
#include "solver/value_text.h"

namespace tanzo {

namespace {

// The taper steps of the search: column factors 0.28 .. 0 and row factors
// 0.40 .. 0, strongest first, so that among equal scores the stronger taper
// is kept.
constexpr int64_t kColumnTapers = 14;
constexpr int64_t kRowTapers = 20;
constexpr double kTaperStep = 0.02;
// Digits of every value the tapered search writes, whatever the series.
constexpr int64_t kSearchDigits = 3;
// Above any score a design can reach in practice: a candidate must beat it.
constexpr int64_t kNoScore = 2100000000;

bool Usable(double value) { return std::isfinite(value) && value > 0; }

// The ladder being built: the texts as the fields will show them and the
// values those texts read back as.
class LadderTexts {
 public:
  explicit LadderTexts(const ValueTextTables& tables) : tables_(tables) {}

  // Writes value v with `digits` into HiSideREF(i) (hi) or LoSideREF(i); a
  // value that is not a positive number spoils the ladder.
  void SetHi(int64_t i, double v, int64_t digits) { Set(hiText_, ladder_.hiSide, i, v, digits); }
  void SetLo(int64_t i, double v, int64_t digits) { Set(loText_, ladder_.loSide, i, v, digits); }
  void CopyHi(int64_t i, int64_t from) {
    hiText_[static_cast<size_t>(i)] = hiText_[static_cast<size_t>(from)];
    ladder_.hiSide[static_cast<size_t>(i)] = ladder_.hiSide[static_cast<size_t>(from)];
  }
  void CopyLo(int64_t i, int64_t from) {
    loText_[static_cast<size_t>(i)] = loText_[static_cast<size_t>(from)];
    ladder_.loSide[static_cast<size_t>(i)] = ladder_.loSide[static_cast<size_t>(from)];
  }

  bool spoiled() const { return spoiled_; }
  const LadderValues& values() const { return ladder_; }
  const std::array<std::string, 8>& hiTexts() const { return hiText_; }
  const std::array<std::string, 7>& loTexts() const { return loText_; }

 private:
  template <size_t N>
  void Set(std::array<std::string, N>& texts, std::array<double, N>& values, int64_t i, double v,
           int64_t digits) {
    if (!Usable(v)) {
      spoiled_ = true;
      return;
    }
    std::string& text = texts[static_cast<size_t>(i)];
    text = Double2HumanValue(v, digits, tables_);
    values[static_cast<size_t>(i)] = Human2Double(text);
  }

  const ValueTextTables& tables_;
  std::array<std::string, 8> hiText_;
  std::array<std::string, 7> loText_;
  LadderValues ladder_;
  bool spoiled_ = false;
};

FindResult Failure(std::string_view message) {
  FindResult result;
  result.ok = false;
  result.message = std::string(message);
  return result;
}

}  // namespace

double AbsentKeyAllowance(const KeyGrid& keys, int64_t maxRow, int64_t maxColumn) {
  double allowance = 1.5;
  const int64_t corner =
      KeyIndex(std::clamp<int64_t>(maxRow, 0, 7), std::clamp<int64_t>(maxColumn, 0, 7));
  for (int64_t j = 1; j <= 5; ++j) {
    const int64_t below = corner + 8 * j;
    if (below > 63 || keys[static_cast<size_t>(below)] != KeyState::Empty) {
      break;
    }
    allowance = 1.5 + static_cast<double>(j);
  }
  return allowance;
}

LadderValues LadderFromTexts(const std::array<std::string, 8>& hiSide,
                             const std::array<std::string, 7>& loSide) {
  LadderValues ladder;
  for (size_t i = 0; i < hiSide.size(); ++i) {
    ladder.hiSide[i] = Human2Double(hiSide[i]);
  }
  for (size_t i = 0; i < loSide.size(); ++i) {
    ladder.loSide[i] = Human2Double(loSide[i]);
  }
  return ladder;
}

FindResult FindResistorValues(const FindInputs& in) {
  static const ValueTextTables tables = StandardValueTextTables();
  const int64_t n = in.series;
  if (SeriesDecade(n).empty()) {
    return Failure(kFindNoSeriesMessage);
  }
  // Without a usable resolution every band is the whole range or beyond it:
  // any ladder would score alike, and the values found would mean nothing.
  if (in.parameters.bits < 1 || in.parameters.bits > 32) {
    return Failure(kFindBadResolutionMessage);
  }
  const int64_t rows = std::clamp<int64_t>(in.maxRow, 0, 7) + 1;
  const int64_t cols = std::clamp<int64_t>(in.maxColumn, 0, 7) + 1;
  const double contact = in.parameters.contact;

  FindResult result;
  result.allowance = AbsentKeyAllowance(in.keys, in.maxRow, in.maxColumn);
  LadderTexts ladder(tables);

  // The pull-up: the largest series value not above the A/D maximum input
  // impedance.
  const double r0 = Evalue(in.maxImpedance, n, kNextDown);
  if (!Usable(r0)) {
    return Failure(kFindBadImpedanceMessage);
  }
  const bool singleKey = rows == 1 && cols == 1;
  double rlo = 0;
  if (singleKey) {
    ladder.SetHi(0, r0, in.digits);
  } else {
    // The uniform ladder: every key one row step above the previous one in
    // ladder order, the pull-up worth (keys - A) steps. The divisor is
    // negative for a single key in the first column above the bottom row.
    const double divisor = static_cast<double>(rows * cols) - result.allowance;
    if (divisor <= 0) {
      return Failure(kFindSingleKeyAboveBottomMessage);
    }
    const double step = r0 / divisor;
    rlo = Evalue(step - contact / 2, n, kNextDown);
    if (!Usable(rlo)) {
      return Failure(kFindImpedanceTooSmallMessage);
    }
    ladder.SetHi(0, r0, in.digits);
    const double rhi = Evalue(static_cast<double>(rows) * rlo, n, kNearestBySquareRoot);
    if (cols >= 2) {
      ladder.SetHi(cols - 1, rhi, in.digits);
      for (int64_t i = cols - 2; i >= 1; --i) {
        ladder.CopyHi(i, cols - 1);
      }
    }
    if (rows >= 2) {
      ladder.SetLo(rows - 2, rlo, in.digits);
      for (int64_t j = rows - 3; j >= 0; --j) {
        ladder.CopyLo(j, rows - 2);
      }
    }
    if (!Usable(rhi)) {
      return Failure(kFindBadImpedanceMessage);
    }
  }
  if (ladder.spoiled()) {
    return Failure(kFindBadImpedanceMessage);
  }

  // The tapered search: column values growing linearly along the ladder
  // around rhi2, row values growing upwards around the first column value
  // divided by the rows. A single key has nothing to vary.
  if (in.enhanced && !singleKey) {
    const double rhi2 = Evalue(static_cast<double>(rows) * rlo * 1.1, n, kNearestBySquareRoot);
    if (!Usable(rhi2)) {
      return Failure(kFindBadImpedanceMessage);
    }
    // Writes the column candidates of taper kHi and gives the first of them,
    // which scales the row candidates. With a single column there is no
    // column resistor: the row candidates are then centred on the uniform
    // row value.
    auto writeColumns = [&](int64_t kHi) {
      const double f = static_cast<double>(kHi) * kTaperStep;
      const double d = cols > 2 ? 2 * f / static_cast<double>(cols - 2) : 0;
      double g = f;
      double first = static_cast<double>(rows) * 0.96 * rlo;
      for (int64_t i = 1; i <= cols - 1; ++i) {
        const double v = Evalue(rhi2 - rhi2 * g, n, kNearestBySquareRoot);
        if (i == 1) {
          first = v;
        }
        ladder.SetHi(i, v, kSearchDigits);
        g -= d;
      }
      return first;
    };
    auto writeRows = [&](int64_t kLo, double first) {
      const double f2 = static_cast<double>(kLo) * kTaperStep;
      const double d2 = rows > 2 ? 2 * f2 / static_cast<double>(rows - 2) : 0;
      double g2 = f2;
      const double base = first / (static_cast<double>(rows) * 0.96);
      for (int64_t j = 0; j <= rows - 2; ++j) {
        ladder.SetLo(j, Evalue(0.96 * base - base * g2, n, kNearestBySquareRoot), kSearchDigits);
        g2 -= d2;
      }
    };

    int64_t best = kNoScore;
    for (int64_t kHi = kColumnTapers; kHi >= 0; --kHi) {
      const double first = writeColumns(kHi);
      for (int64_t kLo = kRowTapers; kLo >= 0; --kLo) {
        writeRows(kLo, first);
        const int64_t score = OverlapScore(in.keys, ladder.values(), in.parameters, cols, rows);
        ++result.candidatesScored;
        if (score < best) {
          best = score;
          result.bestHi = kHi;
          result.bestLo = kLo;
        }
      }
    }
    writeRows(result.bestLo, writeColumns(result.bestHi));
    if (ladder.spoiled()) {
      return Failure(kFindBadImpedanceMessage);
    }
  }

  result.ok = true;
  result.hiSide = ladder.hiTexts();
  result.loSide = ladder.loTexts();
  result.check =
      CheckDiff(in.keys, LadderFromTexts(result.hiSide, result.loSide), in.parameters, cols, rows);
  return result;
}

}  // namespace tanzo
