#include "solver/resistor_search.h"

#include <cmath>
#include <optional>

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
  const std::array<std::string, kGridSide>& hiTexts() const { return hiText_; }
  const std::array<std::string, kGridSide - 1>& loTexts() const { return loText_; }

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
  std::array<std::string, kGridSide> hiText_;
  std::array<std::string, kGridSide - 1> loText_;
  LadderValues ladder_;
  bool spoiled_ = false;
};

FindResult Failure(std::string_view message) {
  FindResult result;
  result.ok = false;
  result.message = std::string(message);
  return result;
}

// What the find works on: the series and the extent of the keys present.
struct FindShape {
  int64_t series = 0;
  int64_t rows = 0;
  int64_t cols = 0;
  bool singleKey = false;
};

// Why these inputs allow no find at all, or nothing.
std::optional<std::string> InputRefusal(const FindInputs& in) {
  if (SeriesDecade(in.series).empty()) {
    return std::string(kFindNoSeriesMessage);
  }
  // Without a usable resolution every band is the whole range or beyond it,
  // and without a usable Vref, contact resistance or drift every band is
  // overflowed or collapsed: any ladder would score alike, and the values
  // found would mean nothing.
  if (auto refusal = ParameterRefusal(in.parameters)) {
    return refusal;
  }
  if (!(in.maxImpedance > 0 && in.maxImpedance <= kLargestImpedance)) {
    return std::string(kFindBadImpedanceMessage);
  }
  return std::nullopt;
}

// The uniform ladder: the pull-up, the largest series value not above the A/D
// maximum input impedance, worth (keys - A) row steps; every key one row step
// above the previous one in ladder order. Writes its texts and gives the row
// value (0 for a single key, which has only the pull-up), or why there is no
// such ladder.
std::optional<std::string_view> WriteUniformLadder(const FindInputs& in, const FindShape& shape,
                                                   double allowance, LadderTexts& ladder,
                                                   double& rlo) {
  const int64_t n = shape.series;
  const double r0 = Evalue(in.maxImpedance, n, kNextDown);
  if (!Usable(r0)) {
    return kFindBadImpedanceMessage;
  }
  rlo = 0;
  if (shape.singleKey) {
    ladder.SetHi(0, r0, in.digits);
    return ladder.spoiled() ? std::optional(kFindBadImpedanceMessage) : std::nullopt;
  }
  // The divisor is negative for a single key in the first column above the
  // bottom row.
  const double divisor = static_cast<double>(shape.rows * shape.cols) - allowance;
  if (divisor <= 0) {
    return kFindSingleKeyAboveBottomMessage;
  }
  const double step = r0 / divisor;
  rlo = Evalue(step - in.parameters.contact / 2, n, kNextDown);
  if (!Usable(rlo)) {
    return kFindImpedanceTooSmallMessage;
  }
  ladder.SetHi(0, r0, in.digits);
  const double rhi = Evalue(static_cast<double>(shape.rows) * rlo, n, kNearestBySquareRoot);
  if (shape.cols >= 2) {
    ladder.SetHi(shape.cols - 1, rhi, in.digits);
    for (int64_t i = shape.cols - 2; i >= 1; --i) {
      ladder.CopyHi(i, shape.cols - 1);
    }
  }
  if (shape.rows >= 2) {
    ladder.SetLo(shape.rows - 2, rlo, in.digits);
    for (int64_t j = shape.rows - 3; j >= 0; --j) {
      ladder.CopyLo(j, shape.rows - 2);
    }
  }
  if (!Usable(rhi) || ladder.spoiled()) {
    return kFindBadImpedanceMessage;
  }
  return std::nullopt;
}

// The tapered search: column values growing linearly along the ladder around
// rhi2, row values growing upwards around the first column value divided by
// the rows. Every candidate is written as value text and scored from the texts
// read back.
class TaperedSearch {
 public:
  TaperedSearch(const FindInputs& in, const FindShape& shape, double rlo, double rhi2,
                LadderTexts& ladder)
      : in_(in), shape_(shape), rlo_(rlo), rhi2_(rhi2), ladder_(ladder) {}

  // Scores every candidate, strongest taper first, and writes the best back
  // (the first of equal scores).
  void Run(FindResult& result) {
    int64_t best = kNoScore;
    for (int64_t kHi = kColumnTapers; kHi >= 0; --kHi) {
      const double first = WriteColumns(kHi);
      for (int64_t kLo = kRowTapers; kLo >= 0; --kLo) {
        WriteRows(kLo, first);
        const int64_t score =
            OverlapScore(in_.keys, ladder_.values(), in_.parameters, shape_.cols, shape_.rows);
        ++result.candidatesScored;
        if (score < best) {
          best = score;
          result.bestHi = kHi;
          result.bestLo = kLo;
        }
      }
    }
    WriteRows(result.bestLo, WriteColumns(result.bestHi));
  }

 private:
  // Writes the column candidates of taper kHi and gives the first of them,
  // which scales the row candidates. With a single column there is no column
  // resistor: the row candidates are then centred on the uniform row value.
  double WriteColumns(int64_t kHi) {
    const int64_t cols = shape_.cols;
    const double f = static_cast<double>(kHi) * kTaperStep;
    const double d = cols > 2 ? 2 * f / static_cast<double>(cols - 2) : 0;
    double g = f;
    double first = static_cast<double>(shape_.rows) * 0.96 * rlo_;
    for (int64_t i = 1; i <= cols - 1; ++i) {
      const double v = Evalue(rhi2_ - rhi2_ * g, shape_.series, kNearestBySquareRoot);
      if (i == 1) {
        first = v;
      }
      ladder_.SetHi(i, v, kSearchDigits);
      g -= d;
    }
    return first;
  }

  void WriteRows(int64_t kLo, double first) {
    const int64_t rows = shape_.rows;
    const double f2 = static_cast<double>(kLo) * kTaperStep;
    const double d2 = rows > 2 ? 2 * f2 / static_cast<double>(rows - 2) : 0;
    double g2 = f2;
    const double base = first / (static_cast<double>(rows) * 0.96);
    for (int64_t j = 0; j <= rows - 2; ++j) {
      ladder_.SetLo(j, Evalue(0.96 * base - base * g2, shape_.series, kNearestBySquareRoot),
                    kSearchDigits);
      g2 -= d2;
    }
  }

  const FindInputs& in_;
  const FindShape& shape_;
  const double rlo_;
  const double rhi2_;
  LadderTexts& ladder_;
};

}  // namespace

double AbsentKeyAllowance(const KeyGrid& keys, int64_t maxRow, int64_t maxColumn) {
  double allowance = 1.5;
  const int64_t row = ExtentOf(maxRow) - 1;
  const int64_t column = ExtentOf(maxColumn) - 1;
  for (int64_t j = 1; j <= 5; ++j) {
    if (row - j < 0 || keys[static_cast<size_t>(KeyIndex(row - j, column))] != KeyState::Empty) {
      break;
    }
    allowance = 1.5 + static_cast<double>(j);
  }
  return allowance;
}

LadderValues LadderFromTexts(const std::array<std::string, kGridSide>& hiSide,
                             const std::array<std::string, kGridSide - 1>& loSide) {
  LadderValues ladder;
  for (size_t i = 0; i < hiSide.size(); ++i) {
    ladder.hiSide[i] = Human2Double(hiSide[i]);
  }
  for (size_t i = 0; i < loSide.size(); ++i) {
    ladder.loSide[i] = Human2Double(loSide[i]);
  }
  return ladder;
}

FindResult FindResistorValues(const FindInputs& typed) {
  static const ValueTextTables tables = StandardValueTextTables();
  // The contact resistance by its size, as every band takes it, in the
  // uniform ladder's row value and in every score: "-1k" finds the ladder
  // "1k" does. A contact resistance typed without a sign is used as it is.
  FindInputs in = typed;
  in.parameters.contact = std::fabs(typed.parameters.contact);
  if (const auto refusal = InputRefusal(in)) {
    return Failure(*refusal);
  }
  FindShape shape;
  shape.series = in.series;
  shape.rows = ExtentOf(in.maxRow);
  shape.cols = ExtentOf(in.maxColumn);
  shape.singleKey = shape.rows == 1 && shape.cols == 1;

  FindResult result;
  result.allowance = AbsentKeyAllowance(in.keys, in.maxRow, in.maxColumn);
  LadderTexts ladder(tables);
  double rlo = 0;
  if (const auto failure = WriteUniformLadder(in, shape, result.allowance, ladder, rlo)) {
    return Failure(*failure);
  }

  // A single key has nothing to vary.
  if (in.enhanced && !shape.singleKey) {
    const double rhi2 =
        Evalue(static_cast<double>(shape.rows) * rlo * 1.1, shape.series, kNearestBySquareRoot);
    if (!Usable(rhi2)) {
      return Failure(kFindBadImpedanceMessage);
    }
    TaperedSearch(in, shape, rlo, rhi2, ladder).Run(result);
    if (ladder.spoiled()) {
      return Failure(kFindBadImpedanceMessage);
    }
  }

  result.ok = true;
  result.hiSide = ladder.hiTexts();
  result.loSide = ladder.loTexts();
  // The check that ends a find, on the texts as written.
  result.check = CheckDiff(in.keys, LadderFromTexts(result.hiSide, result.loSide), in.parameters,
                           shape.cols, shape.rows);
  return result;
}

}  // namespace tanzo
