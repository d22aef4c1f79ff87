// Prints the centre of each named control of the calculator window, in the
// window's content coordinates ("ADResEF 339 28"), so the end-to-end driver
// clicks where the form places the controls without copying their positions.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>

#include "calculator_window/form_tables.h"

namespace {

std::optional<int64_t> IntegerEntry(const tanzo::ControlRow& row, const std::string& name) {
  for (const tk::PropertyEntry& entry : row.values) {
    if (entry.name == name && std::holds_alternative<int64_t>(entry.value)) {
      return std::get<int64_t>(entry.value);
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  int missing = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string wanted = argv[i];
    bool found = false;
    for (const tanzo::ControlRow& row : tanzo::FormRows()) {
      if (row.name != wanted || row.index != tk::kNoIndex) continue;
      const auto left = IntegerEntry(row, "Left");
      const auto top = IntegerEntry(row, "Top");
      const auto width = IntegerEntry(row, "Width");
      const auto height = IntegerEntry(row, "Height");
      if (left && top && width && height) {
        std::printf("%s %lld %lld\n", wanted.c_str(), static_cast<long long>(*left + *width / 2),
                    static_cast<long long>(*top + *height / 2));
        found = true;
      }
      break;
    }
    if (!found) {
      std::fprintf(stderr, "no placed control named %s\n", wanted.c_str());
      ++missing;
    }
  }
  return missing == 0 ? 0 : 1;
}
