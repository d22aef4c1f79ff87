// The pure find and check on a full 8 x 8 keypad.
#include <benchmark/benchmark.h>

#include "bench/bench_designs.h"
#include "solver/design_check.h"
#include "solver/resistor_search.h"

namespace tanzo {
namespace {

// Times FindResistorValues on the full 8 x 8 E192 design, once with the enhanced search and once
// with the uniform one, and times CheckDiff on the ladder that the uniform search finds.
// DoNotOptimize keeps each result in use so the timed call cannot be dropped. The enhanced find
// reports milliseconds; the other two report microseconds.
void BM_FindEnhanced8x8E192(benchmark::State& state) {
  const FindInputs in = FullKeypadFind(/*enhanced=*/true);
  for (auto _ : state) {
    FindResult result = FindResistorValues(in);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_FindEnhanced8x8E192)->Unit(benchmark::kMillisecond);

void BM_FindUniform8x8E192(benchmark::State& state) {
  const FindInputs in = FullKeypadFind(/*enhanced=*/false);
  for (auto _ : state) {
    FindResult result = FindResistorValues(in);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_FindUniform8x8E192)->Unit(benchmark::kMicrosecond);

void BM_Check8x8(benchmark::State& state) {
  const FindInputs in = FullKeypadFind(/*enhanced=*/false);
  // The find and the ladder are built before the loop, so the timing covers CheckDiff alone.
  const FindResult found = FindResistorValues(in);
  const LadderValues ladder = LadderFromTexts(found.hiSide, found.loSide);
  for (auto _ : state) {
    CheckResult result = CheckDiff(in.keys, ladder, in.parameters, 8, 8);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_Check8x8)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tanzo
