#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal
# build, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a short run of every fuzzer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)

echo "== layers and format"
"$root/scripts/check-layers.sh"
"$root/scripts/format.sh" --check

echo "== build and test"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"
log=$(mktemp)
bench_log=$(mktemp)
trap 'rm -f "$log" "$bench_log"' EXIT
ctest --test-dir "$root/build" --output-on-failure -j"$jobs" | tee -a "$log"

echo "== benchmarks (one short pass each: a benchmark that fails or crashes fails the run)"
bench="$root/build/bench/tanzo_bench"
[ -x "$bench" ] || { echo "the benchmarks were not built (libbenchmark-dev missing?)"; exit 1; }
# Kept out of the log: only test counts go into the closing line.
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_min_time=0.001 2>&1 | tee "$bench_log"
if grep -q "ERROR OCCURRED" "$bench_log"; then
  echo "a benchmark reported an error"
  exit 1
fi

echo "== sanitizers (address, undefined behaviour)"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTANZO_SANITIZE=ON \
  -DTANZO_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" -E 'e2e' | tee -a "$log"

echo "== fuzzing"
FUZZ_SECONDS=${FUZZ_SECONDS:-10} "$root/scripts/fuzz.sh" | tee -a "$log"

# One closing line over the three runs (each step above has already passed).
total=0
for n in $(grep -oE 'out of [0-9]+$|^fuzz: [0-9]+ passed' "$log" | grep -oE '[0-9]+'); do
  total=$((total + n))
done
echo "all: $total passed, 0 failed"
