// Tanzo's version data and the web address of the product's page: the one
// place that holds them. The application object carries the version data (the
// About window, Qt's application version and the generated C file quote it).
//
// Header only, so that code which quotes the version (the C code generator)
// needs no link to the application shell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/application.h"

namespace tanzo {

// The product's page, shown in the About window and in the generated file's
// credit line. The About field selects 99 characters to select it whole.
inline constexpr std::string_view kProductWebAddress = "https://tanzo-calculator.example.org";
static_assert(kProductWebAddress.size() < 99);

inline constexpr int64_t kMajorVersion = 1;
inline constexpr int64_t kMinorVersion = 6;
inline constexpr int64_t kBugVersion = 1;
inline constexpr int64_t kNonReleaseVersion = 110;
inline constexpr int64_t kStageBeta = 2;
inline constexpr std::string_view kShortVersion = "1.6.1b";
// The long version text has said 1.6.0b since that release; only the short
// version is quoted by the program.
inline constexpr std::string_view kLongVersionPrefix = "Tanzo Calculator 1.6.0b by ";

inline tk::VersionData TanzoVersionData() {
  tk::VersionData data;
  data.majorVersion = kMajorVersion;
  data.minorVersion = kMinorVersion;
  data.bugVersion = kBugVersion;
  data.nonReleaseVersion = kNonReleaseVersion;
  data.stageCode = kStageBeta;
  data.longVersion = std::string(kLongVersionPrefix) + std::string(kProductWebAddress);
  data.shortVersion = std::string(kShortVersion);
  data.packageInfo = "";
  return data;
}

// The short version text of the application object ("1.6.1b"). Without an
// application object (a generator test that runs no start-up) the same text
// comes from the constants above.
inline std::string AppShortVersion() {
  if (const tk::Application* app = tk::Application::Instance()) {
    return app->Version().shortVersion;
  }
  return std::string(kShortVersion);
}

}  // namespace tanzo
