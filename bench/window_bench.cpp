// The windows on the offscreen platform: opening and closing the calculator
// window with its 228 controls and the options window (File > Preferences...)
// beside it, and the find through the calculator window ("Find Resistor
// Values" pushed, from the handler reading the fields to the texts, marks and
// summary it writes).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <string>

#include "bench/bench_application.h"
#include "bench/bench_designs.h"
#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "options_window/code_generator_wi.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace tanzo {
namespace {

// Opens the window and types the design of FullKeypadFind into its fields.
TanzoWI& OpenFullKeypad(bool enhanced) {
  EnsureBenchApplication();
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

// The window as the program opens it: created with its 228 controls made,
// hooked and opened, and shown; then closed and destroyed. The key pictures
// are loaded once per run, as in the program. With `painted` the time also
// covers what the event loop does before the user sees the window (polish,
// layout, the first paint); without it, the events the window posted are
// handled outside the timed part (left alone they would pile up, as no event
// loop runs here).
void OpenClose(benchmark::State& state, bool painted) {
  EnsureBenchApplication();
  LoadKeyPictures();
  for (auto _ : state) {
    TanzoWI& w = TanzoWIInstance();
    if (w.Controls().size() != 228) {
      state.SkipWithError("the window did not make its 228 controls");
    }
    if (!painted) state.PauseTiming();
    QCoreApplication::processEvents();
    if (!painted) state.ResumeTiming();
    tk::CloseAllWindowsNow();
  }
}

void BM_WindowOpenClose(benchmark::State& state) { OpenClose(state, false); }
BENCHMARK(BM_WindowOpenClose)->Unit(benchmark::kMillisecond);

void BM_WindowOpenPaintClose(benchmark::State& state) { OpenClose(state, true); }
BENCHMARK(BM_WindowOpenPaintClose)->Unit(benchmark::kMillisecond);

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

// The options window as File > Preferences... opens it beside the open
// calculator window: built with its 14 controls, showing the options in
// force, and shown; then closed and destroyed, the calculator window staying.
// `painted` as above.
void OptionsOpenClose(benchmark::State& state, bool painted) {
  EnsureBenchApplication();
  LoadKeyPictures();
  TanzoWIInstance();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    CodeGeneratorWI& options = CodeGeneratorWIInstance();
    if (options.Controls().size() != 14) {
      state.SkipWithError("the options window did not make its 14 controls");
    }
    if (!painted) state.PauseTiming();
    QCoreApplication::processEvents();
    if (!painted) state.ResumeTiming();
    options.Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  tk::CloseAllWindowsNow();
}

void BM_OptionsWindowOpenClose(benchmark::State& state) { OptionsOpenClose(state, false); }
BENCHMARK(BM_OptionsWindowOpenClose)->Unit(benchmark::kMicrosecond);

void BM_OptionsWindowOpenPaintClose(benchmark::State& state) { OptionsOpenClose(state, true); }
BENCHMARK(BM_OptionsWindowOpenPaintClose)->Unit(benchmark::kMicrosecond);

// The find through the window again, after the options window's benchmarks:
// the code Qt ran for them left the upper halves of the AVX registers in use,
// which made this search 3 to 4 times slower until every handler started by
// clearing them. It runs as fast as the find above.
void BM_WindowFindEnhanced8x8E192AfterOptions(benchmark::State& state) {
  FindThroughWindow(state, true);
}
BENCHMARK(BM_WindowFindEnhanced8x8E192AfterOptions)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tanzo
