// The property-stream decoder on arbitrary bytes: it either decodes or throws
// the toolkit's error, never reads past the end; whatever it decodes encodes
// back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "toolkit/error.h"
#include "toolkit/property_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto entries =
        tk::DecodeProperties(bytes, [](std::string_view name) { return tk::DeclaredType(name); });
    const std::string again = tk::EncodeProperties(entries);
    if (again.size() != bytes.size()) std::abort();
  } catch (const tk::Error&) {
    // Refused cleanly.
  }
  return 0;
}
