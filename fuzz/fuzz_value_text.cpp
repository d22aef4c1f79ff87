// Value text both ways. Human2Double reads any bytes as a number (never NaN);
// Double2HumanValue writes any double without undefined behaviour; and what
// the writer writes for a resistance the reader reads back as that
// resistance, cut to the digits asked for, through the same letters.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_values.h"
#include "solver/value_text.h"

using tanzo::fuzz::Fail;

namespace {

// The tables a window holds before its first find: 51 entries, all 0 or
// empty. Nothing may break on them either.
const tanzo::ValueTextTables& UntouchedTables() {
  static const tanzo::ValueTextTables tables{
      std::vector<int64_t>(51, 0), std::vector<std::string>(51), "0.00000000000000000000000", ""};
  return tables;
}

void ReadAnyText(FuzzedDataProvider& in) {
  const std::string text = in.ConsumeRemainingBytesAsString();
  const double value = tanzo::Human2Double(text);
  if (std::isnan(value)) Fail("Human2Double gave NaN");
  for (int64_t digits : {2, 3}) {
    (void)tanzo::Double2HumanValue(value, digits, tanzo::StandardValueTextTables());
  }
}

void RoundTrip(FuzzedDataProvider& in) {
  static const tanzo::ValueTextTables standard = tanzo::StandardValueTextTables();
  const double x = tanzo::fuzz::PickDouble(in);
  const int64_t digits =
      in.ConsumeBool() ? in.ConsumeIntegralInRange<int64_t>(1, 15) : in.ConsumeIntegral<int64_t>();
  const std::string text = tanzo::Double2HumanValue(x, digits, standard);
  (void)tanzo::Double2HumanValue(x, digits, UntouchedTables());
  if (text.empty()) Fail("empty value text");

  const double back = tanzo::Human2Double(text);
  if (std::isnan(x)) return;
  if (std::isnan(back)) Fail("a value text read back as NaN");
  // Subnormal and near-overflow magnitudes are no resistances; the rest
  // must come back.
  const double magnitude = std::fabs(x);
  if (!(magnitude >= 1e-290 && magnitude <= DBL_MAX / 10)) return;
  if (digits < 1 || digits > 15) return;

  // The last character is a digit, a point or a letter the reader knows.
  const unsigned char last = static_cast<unsigned char>(text.back());
  if (!(last >= '0' && last <= '9') && last != '.') {
    int power = 0;
    if (!tanzo::MultiplierPower(std::string(1, static_cast<char>(last)), &power)) {
      Fail("the writer ended a value text with a letter the reader does not know");
    }
  }

  // Cut, not rounded: the text never reads above the value (beyond the
  // seven significant digits the scaling keeps, rounded) and never below it
  // by more than one unit of the last digit written.
  const double cut = std::pow(10.0, static_cast<double>(1 - std::min<int64_t>(digits, 7)));
  const double b = std::fabs(back);
  if ((back < 0) != (x < 0)) Fail("the value text lost its sign");
  if (b > magnitude * (1 + 1e-6) || b < magnitude * (1 - cut) * (1 - 1e-12)) {
    Fail("%.17g with %lld digits is written \"%s\" and reads back as %.17g", x,
         static_cast<long long>(digits), text.c_str(), back);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    RoundTrip(in);
  } else {
    ReadAnyText(in);
  }
  return 0;
}
