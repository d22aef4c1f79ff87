// Runs the benchmarks. The pure ones run first, before any QApplication
// exists: on this kind of machine Qt's start-up leaves the vector registers in
// a state that makes the math library several times slower on the GUI thread,
// and the pure numbers should measure the computation alone. The window
// benchmarks create the application when they first need it; main owns it and
// ends it before returning, so that it never outlives Qt's own static data.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <cstdlib>
#include <memory>

#include "bench/bench_application.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

std::unique_ptr<QApplication>& Application() {
  static std::unique_ptr<QApplication> app;
  return app;
}

}  // namespace

void EnsureBenchApplication() {
  static int argc = 1;
  static char name[] = "tanzo_bench";
  static char* argv[] = {name, nullptr};
  if (!Application()) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QLocale::setDefault(QLocale::c());
    Application() = std::make_unique<QApplication>(argc, argv);
  }
}

}  // namespace tanzo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Windows first, while the application they belong to still exists.
  if (tanzo::Application()) {
    tk::CloseAllWindowsNow();
    tanzo::Application().reset();
  }
  return 0;
}
