#include "solver/input_check.h"

#include <cmath>

namespace tanzo {

bool InputsValid(double rows, double columns, double maxImpedance, double vref) {
  // In this order, as the message lists them; NaN fails every comparison.
  return rows <= 8 && columns <= 8 && rows > 0 && columns > 1 && maxImpedance > 0 && vref > 0;
}

std::string SummaryLine(int64_t good, int64_t overlapping) {
  return std::to_string(good) + " good keys and " + std::to_string(overlapping) +
         " keys with overlapping A/D ranges.";
}

namespace {

bool UsableSize(double resistance) { return std::fabs(resistance) <= kLargestResistance; }

// A resistor field holds 0 (empty: not fitted, an open circuit) or a resistance;
// a negative one has no worst case above 0 Ω and would give no band at all.
bool UsableResistor(double resistance) {
  return resistance >= 0 && resistance <= kLargestResistance;
}

// Whether every resistor keeps a low corner above 0 Ohm. The tolerance and the
// drift each below 100 % keep the products form positive; the computed low
// corner of 1 Ohm, in both cornerings the bands use, tests the sums form (and
// is NaN for a drift without a value).
bool DriftKeepsResistorsPositive(const DesignParameters& p) {
  const DesignParameters s = AsSpreads(p);
  const double coefficient = s.tempCoefficient / 1000000;
  // fmax: a drift without a value on one side leaves the other to decide, as
  // it does in ValueTempCof.
  const double drift = std::fmax((s.tMax - kReferenceTemperature) * coefficient,
                                 (kReferenceTemperature - s.tMin) * coefficient);
  return s.tolerance < 100 && drift < 1 && CornersOf(1, p).lo > 0 && SpreadCornersOf(1, p).lo > 0;
}

}  // namespace

std::string ResistorValueMessage(bool hiSide, int64_t index) {
  const std::string name = hiSide && index == 0 ? "the pull-up"
                           : hiSide             ? "column resistor " + std::to_string(index)
                                                : "row resistor " + std::to_string(index + 1);
  return "The value of " + name + " must be from 0 to 1e30 \u03A9.";
}

std::optional<std::string> ParameterRefusal(const DesignParameters& p) {
  if (p.bits < kFewestBits || p.bits > kMostBits) {
    return std::string(kResolutionMessage);
  }
  if (!(p.vref > 0 && p.vref <= kHighestVref)) {
    return std::string(kVrefMessage);
  }
  if (!UsableSize(p.contact)) {
    return std::string(kContactMessage);
  }
  if (!DriftKeepsResistorsPositive(p)) {
    return std::string(kDriftMessage);
  }
  return std::nullopt;
}

std::optional<std::string> DesignRefusal(const LadderValues& ladder, const DesignParameters& p) {
  if (auto refusal = ParameterRefusal(p)) {
    return refusal;
  }
  for (size_t i = 0; i < ladder.hiSide.size(); ++i) {
    if (!UsableResistor(ladder.hiSide[i])) {
      return ResistorValueMessage(true, static_cast<int64_t>(i));
    }
  }
  for (size_t i = 0; i < ladder.loSide.size(); ++i) {
    if (!UsableResistor(ladder.loSide[i])) {
      return ResistorValueMessage(false, static_cast<int64_t>(i));
    }
  }
  return std::nullopt;
}

std::vector<std::string> DesignRefusalMessages() {
  std::vector<std::string> texts = {std::string(kResolutionMessage), std::string(kVrefMessage),
                                    std::string(kContactMessage), std::string(kDriftMessage)};
  for (int64_t i = 0; i < kGridSide; ++i) texts.push_back(ResistorValueMessage(true, i));
  for (int64_t i = 0; i + 1 < kGridSide; ++i) texts.push_back(ResistorValueMessage(false, i));
  return texts;
}

}  // namespace tanzo
