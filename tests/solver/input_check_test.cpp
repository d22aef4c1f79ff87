// The refusal of a design's unusable numbers: which values pass, which field
// each message names, and that Find's values for the largest impedance it
// takes are values Check takes.
#include "solver/input_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "solver/e_series.h"
#include "solver/ladder_model.h"
#include "solver/resistor_search.h"
#include "solver/value_text.h"
#include "tests/support/window_defaults.h"

namespace tanzo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ParameterRefusal, EachNumberHasItsRangeAndItsMessage) {
  struct Case {
    const char* what;
    void (*spoil)(DesignParameters&);
    std::string_view refusal;  // empty: taken
  };
  const Case cases[] = {
      {"the window's defaults", [](DesignParameters&) {}, ""},
      {"1 bit", [](DesignParameters& p) { p.bits = 1; }, ""},
      {"32 bits", [](DesignParameters& p) { p.bits = 32; }, ""},
      {"no bits", [](DesignParameters& p) { p.bits = 0; }, kResolutionMessage},
      {"negative bits", [](DesignParameters& p) { p.bits = -1; }, kResolutionMessage},
      {"33 bits", [](DesignParameters& p) { p.bits = 33; }, kResolutionMessage},
      {"64 bits", [](DesignParameters& p) { p.bits = 64; }, kResolutionMessage},
      {"saturated bits", [](DesignParameters& p) { p.bits = INT64_MAX; }, kResolutionMessage},
      {"Vref 1000 V", [](DesignParameters& p) { p.vref = 1000; }, ""},
      {"Vref 1 mV", [](DesignParameters& p) { p.vref = 0.001; }, ""},
      {"Vref just above 1000 V", [](DesignParameters& p) { p.vref = 1000.0001; }, kVrefMessage},
      {"Vref 1e308", [](DesignParameters& p) { p.vref = 1e308; }, kVrefMessage},
      {"Vref infinite", [](DesignParameters& p) { p.vref = kInf; }, kVrefMessage},
      {"Vref 0", [](DesignParameters& p) { p.vref = 0; }, kVrefMessage},
      {"Vref negative", [](DesignParameters& p) { p.vref = -3.3; }, kVrefMessage},
      {"Vref NaN", [](DesignParameters& p) { p.vref = kNaN; }, kVrefMessage},
      {"contact 1e30", [](DesignParameters& p) { p.contact = 1e30; }, ""},
      {"contact -1e30", [](DesignParameters& p) { p.contact = -1e30; }, ""},
      {"contact 2e30", [](DesignParameters& p) { p.contact = 2e30; }, kContactMessage},
      {"contact -1e308", [](DesignParameters& p) { p.contact = -1e308; }, kContactMessage},
      {"contact infinite", [](DesignParameters& p) { p.contact = kInf; }, kContactMessage},
      {"contact NaN", [](DesignParameters& p) { p.contact = kNaN; }, kContactMessage},
      // With the default drift of 0.15 %.
      {"tolerance 99.8 %", [](DesignParameters& p) { p.tolerance = 99.8; }, ""},
      {"tolerance 99.9 %", [](DesignParameters& p) { p.tolerance = 99.9; }, kDriftMessage},
      {"tolerance 100 %", [](DesignParameters& p) { p.tolerance = 100; }, kDriftMessage},
      {"tolerance -100 %", [](DesignParameters& p) { p.tolerance = -100; }, kDriftMessage},
      {"tolerance 150 %", [](DesignParameters& p) { p.tolerance = 150; }, kDriftMessage},
      {"1e6 ppm/°C", [](DesignParameters& p) { p.tempCoefficient = 1e6; }, kDriftMessage},
      {"-1e6 ppm/°C", [](DesignParameters& p) { p.tempCoefficient = -1e6; }, kDriftMessage},
      // No temperature span: no drift, whatever the coefficient.
      {"1e6 ppm/°C at 25 °C only",
       [](DesignParameters& p) {
         p.tempCoefficient = 1e6;
         p.tMax = 25;
         p.tMin = 25;
       },
       ""},
      {"1e300 °C", [](DesignParameters& p) { p.tMax = 1e300; }, kDriftMessage},
      // The cold drift is the larger one: the sums form, 60 % + 45.5 %.
      {"tolerance and cold drift add up to 105 %",
       [](DesignParameters& p) {
         p.tolerance = 60;
         p.tempCoefficient = 7000;
         p.tMax = 40;
         p.tMin = -40;
       },
       kDriftMessage},
      // The hot drift is the larger one: the products form, 0.4 x 0.5 of the
      // value at its lowest.
      {"tolerance 60 % and hot drift 50 %",
       [](DesignParameters& p) {
         p.tolerance = 60;
         p.tempCoefficient = 10000;
         p.tMax = 75;
         p.tMin = 20;
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesignParameters p = testing::WindowDefaultParameters(10);
    c.spoil(p);
    const std::optional<std::string> refusal = ParameterRefusal(p);
    if (c.refusal.empty()) {
      EXPECT_FALSE(refusal) << *refusal;
      // A design that passes has resistors whose low corner stays above 0.
      EXPECT_GT(CornersOf(1000, p).lo, 0);
      EXPECT_GT(SpreadCornersOf(1000, p).lo, 0);
    } else {
      EXPECT_EQ(refusal, std::string(c.refusal));
    }
  }
}

// Over a sweep of tolerances, coefficients and temperatures: a design passes
// exactly when every cornering the bands use keeps a resistor above 0 ohm
// with both the tolerance and the drift below 100 %, and the corners of a
// design that passes stay finite and in order.
TEST(ParameterRefusal, TheDriftRefusalIsWhereTheLowCornerReachesZero) {
  for (double tolerance : {0.0, 1.0, 50.0, 99.0, 99.999, 100.0, 150.0}) {
    for (double coefficient : {0.0, 100.0, 1e4, 2e4, 1e5, 1e6, -1e6}) {
      for (double tMax : {25.0, 40.0, 85.0, 125.0}) {
        for (double tMin : {-55.0, -40.0, 10.0, 25.0}) {
          SCOPED_TRACE(::testing::Message() << tolerance << " % " << coefficient << " ppm/°C "
                                            << tMax << " .. " << tMin << " °C");
          DesignParameters p = testing::WindowDefaultParameters(10);
          p.tolerance = tolerance;
          p.tempCoefficient = coefficient;
          p.tMax = tMax;
          p.tMin = tMin;
          const double drift = std::fabs(coefficient) / 1e6 * std::max(tMax - 25, 25 - tMin);
          const Corners plain = CornersOf(2200, p);
          const Corners spread = SpreadCornersOf(2200, p);
          const bool keepsAbove0 = tolerance < 100 && drift < 1 && plain.lo > 0 && spread.lo > 0;
          EXPECT_EQ(ParameterRefusal(p).has_value(), !keepsAbove0);
          if (keepsAbove0) {
            EXPECT_LE(plain.lo, plain.hi);
            EXPECT_LE(spread.lo, spread.hi);
            EXPECT_TRUE(std::isfinite(plain.hi) && std::isfinite(spread.hi));
          }
        }
      }
    }
  }
}

TEST(DesignRefusal, NamesTheResistorFieldBeyondTheLargestResistance) {
  const DesignParameters p = testing::WindowDefaultParameters(10);
  LadderValues ladder;
  ladder.hiSide = {6650, 6650, 6650, 0, 0, 0, 0, 0};
  ladder.loSide = {2210, 2210, 0, 0, 0, 0, 0};
  EXPECT_FALSE(DesignRefusal(ladder, p));
  struct Case {
    bool hiSide;
    size_t index;
    double value;
    const char* message;  // nullptr: taken
  };
  const Case cases[] = {
      {true, 0, 1e30, nullptr},
      {true, 0, 0, nullptr},
      {true, 0, -1e-9, "The value of the pull-up must be from 0 to 1e30 \u03A9."},
      {false, 2, -1000, "The value of row resistor 3 must be from 0 to 1e30 \u03A9."},
      {true, 0, 1e308, "The value of the pull-up must be from 0 to 1e30 \u03A9."},
      {true, 3, 1.0000001e30, "The value of column resistor 3 must be from 0 to 1e30 \u03A9."},
      {true, 7, kInf, "The value of column resistor 7 must be from 0 to 1e30 \u03A9."},
      {false, 0, -1e308, "The value of row resistor 1 must be from 0 to 1e30 \u03A9."},
      {false, 6, kNaN, "The value of row resistor 7 must be from 0 to 1e30 \u03A9."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hiSide << " " << c.index << " " << c.value);
    LadderValues spoilt = ladder;
    (c.hiSide ? spoilt.hiSide[c.index] : spoilt.loSide[c.index]) = c.value;
    const std::optional<std::string> refusal = DesignRefusal(spoilt, p);
    if (c.message == nullptr) {
      EXPECT_FALSE(refusal);
    } else {
      EXPECT_EQ(refusal, std::string(c.message));
    }
  }
  // The numbers of the converter and the drift come first, then the resistors
  // in field order.
  LadderValues twoBad = ladder;
  twoBad.hiSide[2] = 1e31;
  twoBad.loSide[0] = 1e31;
  EXPECT_EQ(DesignRefusal(twoBad, p), ResistorValueMessage(true, 2));
  DesignParameters noBits = p;
  noBits.bits = 0;
  EXPECT_EQ(DesignRefusal(twoBad, noBits), std::string(kResolutionMessage));
  // Every message is among those the warning label is fitted to.
  const std::vector<std::string> all = DesignRefusalMessages();
  EXPECT_EQ(all.size(), 4u + 8u + 7u);
}

// A find's inputs for a block of keys, or a column with keys only at the
// bottom and at the top (the most empty positions below the top-right key).
FindInputs FindFor(int64_t rows, int64_t columns, bool hollow, bool enhanced) {
  SeriesChoice series;
  EXPECT_TRUE(SeriesOfRow(5, &series));  // E192
  FindInputs in;
  in.series = series.series;
  in.digits = series.digits;
  in.keys.fill(KeyState::Empty);
  for (int64_t c = 0; c < columns; ++c) {
    for (int64_t r = 0; r < rows; ++r) {
      if (!hollow || r == 0 || r == rows - 1 || c + 1 < columns) {
        in.keys[static_cast<size_t>(KeyIndex(r, c))] = KeyState::Key;
      }
    }
  }
  in.maxRow = rows - 1;
  in.maxColumn = columns - 1;
  in.maxImpedance = kLargestImpedance;
  in.enhanced = enhanced;
  in.parameters = testing::WindowDefaultParameters(16);
  return in;
}

TEST(FindResistorValues, AtTheLargestImpedanceWritesValuesCheckTakes) {
  for (bool enhanced : {false, true}) {
    for (int64_t rows = 1; rows <= 8; ++rows) {
      for (int64_t columns = 1; columns <= 8; ++columns) {
        for (bool hollow : {false, true}) {
          SCOPED_TRACE(::testing::Message() << rows << " x " << columns << (hollow ? " hollow" : "")
                                            << (enhanced ? " enhanced" : ""));
          const FindInputs in = FindFor(rows, columns, hollow, enhanced);
          const FindResult r = FindResistorValues(in);
          if (!r.ok) continue;  // a shape without a ladder
          const LadderValues ladder = LadderFromTexts(r.hiSide, r.loSide);
          EXPECT_EQ(DesignRefusal(ladder, in.parameters), std::nullopt);
        }
      }
    }
  }
  // Above it, the find is refused with the impedance's message.
  FindInputs above = FindFor(3, 2, false, false);
  above.maxImpedance = std::nextafter(kLargestImpedance, kInf);
  EXPECT_EQ(FindResistorValues(above).message, kFindBadImpedanceMessage);
  above.maxImpedance = 1e308;
  EXPECT_EQ(FindResistorValues(above).message, kFindBadImpedanceMessage);
}

TEST(FindResistorValues, TakesTheContactResistanceBySize) {
  for (bool enhanced : {false, true}) {
    for (int64_t rows = 1; rows <= 8; ++rows) {
      for (int64_t columns = 1; columns <= 8; ++columns) {
        for (double contact : {5.0, 50.0, 1000.0}) {
          SCOPED_TRACE(::testing::Message() << rows << " x " << columns << " " << contact
                                            << (enhanced ? " enhanced" : ""));
          FindInputs in = FindFor(rows, columns, false, enhanced);
          in.maxImpedance = 100000;
          in.parameters.contact = contact;
          const FindResult positive = FindResistorValues(in);
          in.parameters.contact = -contact;
          const FindResult negative = FindResistorValues(in);
          EXPECT_EQ(positive.ok, negative.ok);
          EXPECT_EQ(positive.message, negative.message);
          EXPECT_EQ(positive.hiSide, negative.hiSide);
          EXPECT_EQ(positive.loSide, negative.loSide);
        }
      }
    }
  }
  // A contact resistance beyond any resistor is refused, whatever its sign.
  FindInputs in = FindFor(3, 2, false, false);
  for (double contact : {-1e308, 1e308}) {
    in.parameters.contact = contact;
    const FindResult r = FindResistorValues(in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, kContactMessage);
    EXPECT_EQ(r.hiSide[0], "");
  }
}

}  // namespace
}  // namespace tanzo
