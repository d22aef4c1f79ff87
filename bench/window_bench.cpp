// The same find through the calculator window: "Find Resistor Values" pushed
// on the offscreen window, from the handler reading the fields to the texts,
// marks and summary it writes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_designs.h"
#include "calculator_window/tanzo_wi.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

// The one application of the run, on the offscreen platform unless the caller
// chose another; created by the first window benchmark.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "tanzo_bench";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app;
  if (!app) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QLocale::setDefault(QLocale::c());
    app = std::make_unique<QApplication>(argc, argv);
  }
}

// Opens the window and types the design of FullKeypadFind into its fields.
TanzoWI& OpenFullKeypad(bool enhanced) {
  EnsureApplication();
  TanzoWI& w = TanzoWIInstance();
  w.NumColEF().SetText("8");
  w.NumRowEF().SetText("8");
  w.ADResEF().SetText("12");
  w.ADAccEF().SetText("2");
  w.ADMaxImpEF().SetText("100k");
  w.SeriesPU().SetSelectedRowIndex(5);  // E192, 0.5 %
  (enhanced ? w.MaxDistRB() : w.MinNumValRB()).SetValue(true);
  return w;
}

void FindThroughWindow(benchmark::State& state, bool enhanced) {
  std::string reported;
  tk::ScopedMessageBoxHandler messages([&](const std::string& text) { reported = text; });
  TanzoWI& w = OpenFullKeypad(enhanced);
  if (!w.PushButton1().Enabled() || w.MaxRow != 7 || w.MaxColumn != 7) {
    state.SkipWithError("the window did not take the 8 x 8 design");
  }
  for (auto _ : state) {
    w.PushButton1().Push();
  }
  if (!reported.empty()) {
    state.SkipWithError(reported.c_str());
  }
  state.SetLabel(w.WarningsST().Text());
  tk::CloseAllWindowsNow();
}

void BM_WindowFindEnhanced8x8E192(benchmark::State& state) { FindThroughWindow(state, true); }
BENCHMARK(BM_WindowFindEnhanced8x8E192)->Unit(benchmark::kMillisecond);

void BM_WindowFindUniform8x8E192(benchmark::State& state) { FindThroughWindow(state, false); }
BENCHMARK(BM_WindowFindUniform8x8E192)->Unit(benchmark::kMicrosecond);

void BM_WindowCheck8x8(benchmark::State& state) {
  TanzoWI& w = OpenFullKeypad(false);
  w.PushButton1().Push();
  for (auto _ : state) {
    w.CheckPB().Push();
  }
  state.SetLabel(w.WarningsST().Text());
  tk::CloseAllWindowsNow();
}
BENCHMARK(BM_WindowCheck8x8)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tanzo
