// The one QApplication of a benchmark run. The window benchmarks create it
// when they first need it (see bench_main.cpp for why not earlier); main
// destroys it, after every window, before the program's static objects go.
#pragma once

namespace tanzo {

// Creates the application on first use, on the offscreen platform unless the
// caller chose another.
void EnsureBenchApplication();

}  // namespace tanzo
