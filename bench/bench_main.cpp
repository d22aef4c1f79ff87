// Runs the benchmarks. The pure ones run first, before any QApplication
// exists: on this kind of machine Qt's start-up leaves the vector registers in
// a state that makes the math library several times slower on the GUI thread,
// and the pure numbers should measure the computation alone. The window
// benchmarks create the application when they first need it.
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
