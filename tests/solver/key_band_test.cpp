// Node voltages, key bands and the named order of their arithmetic.
#include "solver/key_band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "tests/support/window_defaults.h"

namespace tanzo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The readout's voltages take the circuit's limit where the formula has none.
TEST(KeyVoltages, DividerTakesTheLimitWhereTheFormulaHasNoValue) {
  auto divider = [](double vref, double lower, double upper) {
    return NodeVoltage(vref, lower, upper, kReadoutVoltages);
  };
  // Ordinary values: ratio first, then times Vref.
  EXPECT_DOUBLE_EQ(divider(3.3, 5, 4950), 5.0 / 4955.0 * 3.3);
  EXPECT_EQ(divider(3.3, 0, 0), 0.0);
  EXPECT_EQ(divider(3.3, 0, 10000), 0.0);
  EXPECT_EQ(divider(3.3, 5, 0), 3.3);
  EXPECT_EQ(divider(3.3, kInf, 9900), 3.3);
  EXPECT_EQ(divider(3.3, kInf, -kInf), 0.0);
  EXPECT_EQ(divider(3.3, 9e33, 9900), 3.3);
  for (double v : {divider(kInf, 0, 0), divider(3.3, -kInf, kInf), divider(0, kInf, 1),
                   NominalKeyVoltage(kInf, kInf, kInf, UndefinedVoltage::CircuitLimit)}) {
    EXPECT_FALSE(std::isnan(v));
  }
}

// The three users of the band keep their own arithmetic: the last bit of a
// voltage differs between them, and where the formula has no value the check
// and the limits see no number while the readout sees the circuit's limit.
TEST(KeyVoltages, EachUserKeepsItsOrderOfArithmetic) {
  EXPECT_EQ(NodeVoltage(3.3, 6650, 10000, kCheckVoltages), 3.3 * 6650 / 16650);
  EXPECT_EQ(NodeVoltage(3.3, 6650, 10000, kLimitVoltages), 6650.0 / 16650 * 3.3);
  EXPECT_NE(NodeVoltage(3.3, 6650, 10000, kCheckVoltages),
            NodeVoltage(3.3, 6650, 10000, kLimitVoltages));
  EXPECT_EQ(NodeVoltage(3.3, 6650, 10000, kReadoutVoltages),
            NodeVoltage(3.3, 6650, 10000, kLimitVoltages));
  EXPECT_TRUE(std::isnan(NodeVoltage(3.3, 0, 0, kCheckVoltages)));
  EXPECT_TRUE(std::isnan(NodeVoltage(3.3, 0, 0, kLimitVoltages)));
  EXPECT_EQ(NodeVoltage(3.3, 0, 0, kReadoutVoltages), 0.0);
  EXPECT_TRUE(std::isnan(NominalKeyVoltage(3.3, 0, 0, UndefinedVoltage::NotANumber)));
  EXPECT_EQ(NominalKeyVoltage(3.3, 0, 0, UndefinedVoltage::CircuitLimit), 0.0);
}

TEST(KeyBands, BandOfAPositionAndWhetherBandsMeet) {
  // The worked example of the readout: 10k pull-up, 4.7k in column 1, 10
  // bits, accuracy 2, the window's other defaults: 320 .. 335.
  LadderValues ladder;
  ladder.hiSide[0] = 10000;
  ladder.hiSide[1] = 4700;
  const DesignParameters p = testing::WindowDefaultParameters(10);
  const PositionBand key = BandAtPosition(ladder, p, KeyIndex(0, 1), kReadoutVoltages);
  EXPECT_EQ(key.pullDownSum, 4700);
  EXPECT_EQ(key.band.band.low, 320);
  EXPECT_EQ(key.band.band.high, 335);
  EXPECT_TRUE(key.band.known);
  // Pull-up and contact resistance 0 leave the bottom-left key without a
  // number for the check and the limits.
  ladder.hiSide[0] = 0;
  DesignParameters noContact = p;
  noContact.contact = 0;
  EXPECT_FALSE(BandAtPosition(ladder, noContact, KeyIndex(0, 0), kLimitVoltages).band.known);
  EXPECT_TRUE(BandAtPosition(ladder, noContact, KeyIndex(0, 0), kReadoutVoltages).band.known);

  EXPECT_TRUE(BandsMeet({10, 20}, {20, 30}));  // touching bands meet
  EXPECT_TRUE(BandsMeet({10, 20}, {12, 15}));
  EXPECT_TRUE(BandsMeet({12, 15}, {10, 20}));
  EXPECT_FALSE(BandsMeet({10, 20}, {21, 30}));
  EXPECT_FALSE(BandsMeet({21, 30}, {10, 20}));
}

// A minus sign on the tolerance, the temperature coefficient (as data sheets
// give it for carbon-film resistors) or the contact resistance, and swapped
// temperatures, spread the readings as much as the plain values do: the band
// a key's limits and readout take is the same, never narrower. The neighbour
// comparisons that score Find's candidates keep the values as typed.
TEST(KeyBands, SignsAndSwappedTemperaturesSpreadTheBandAsTheirSizesDo) {
  LadderValues ladder;
  ladder.hiSide[0] = 10000;
  ladder.hiSide[1] = 6650;
  ladder.loSide[0] = 2210;
  const DesignParameters plain{5, 500, 70, -20, 10, 1, 5, 12};
  const PositionBand reference = BandAtPosition(ladder, plain, KeyIndex(1, 1), kLimitVoltages);
  EXPECT_EQ(AsSpreads(plain).tolerance, plain.tolerance);
  EXPECT_EQ(AsSpreads(plain).tMin, plain.tMin);
  struct Case {
    const char* what;
    void (*apply)(DesignParameters&);
  };
  const Case cases[] = {
      {"negative coefficient", [](DesignParameters& p) { p.tempCoefficient = -500; }},
      {"negative tolerance", [](DesignParameters& p) { p.tolerance = -5; }},
      {"negative contact", [](DesignParameters& p) { p.contact = -10; }},
      {"swapped temperatures", [](DesignParameters& p) { std::swap(p.tMin, p.tMax); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesignParameters p = plain;
    c.apply(p);
    for (VoltageRule rule : {kLimitVoltages, kReadoutVoltages}) {
      const PositionBand key = BandAtPosition(ladder, p, KeyIndex(1, 1), rule);
      EXPECT_EQ(key.band.band.low, reference.band.band.low);
      EXPECT_EQ(key.band.band.high, reference.band.band.high);
    }
    const DesignParameters s = AsSpreads(p);
    EXPECT_EQ(s.tolerance, plain.tolerance);
    EXPECT_EQ(s.tempCoefficient, plain.tempCoefficient);
    EXPECT_EQ(s.contact, plain.contact);
    EXPECT_EQ(s.tMin, plain.tMin);
    EXPECT_EQ(s.tMax, plain.tMax);
  }
  // Taken as typed, a negative coefficient narrows the corners below the
  // tolerance alone: 6650 ohm at 5 % would not reach 6982.5 ohm. The corners
  // every comparison starts from take it by its size.
  EXPECT_LT(ValueTempCof(6650, 5, 5, 25.0f, -500, -500, 70, -20, 0, 1).hi, 6650 * 1.05);
  DesignParameters carbon = plain;
  carbon.tempCoefficient = -500;
  EXPECT_EQ(CornersOf(6650, carbon).hi, CornersOf(6650, plain).hi);
  EXPECT_GT(CornersOf(6650, carbon).hi, 6650 * 1.05);
}

}  // namespace
}  // namespace tanzo
