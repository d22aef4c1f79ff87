// The text-to-number reader and the number-to-text writers on arbitrary bytes:
// no crash, no undefined behaviour, and what Str writes Val reads back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "toolkit/text_number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = tk::Val(text);
  if (std::isnan(value)) std::abort();  // the reader never yields NaN

  (void)tk::Trim(text);
  (void)tk::Len(text);
  (void)tk::Left(text, 3);
  (void)tk::Right(text, 3);
  (void)tk::Mid(text, 2, 4);
  (void)tk::InStr(text, "e");
  (void)tk::Hex(tk::ToInt64Saturating(value));

  for (const char* pattern : {"0.0000", "00000", "00", "####0", "#0", "-#.####"}) {
    (void)tk::Format(value, pattern);
  }

  // A finite value written without a pattern reads back close to itself.
  const std::string written = tk::Str(value);
  const double reread = tk::Val(written);
  if (std::isfinite(value) && std::abs(value) < 1e15) {
    const double tolerance = std::max(1e-6, std::abs(value) * 1e-6);
    if (std::abs(reread - value) > tolerance) std::abort();
  }
  return 0;
}
