#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a bounded time
# from its seed corpus in fuzz/corpus/<target>. New inputs go to a scratch
# folder, never into the repository; a crash leaves its input in build-fuzz/.
#   scripts/fuzz.sh            # 10 s per target (CI)
#   FUZZ_SECONDS=600 scripts/fuzz.sh fuzz_value_text   # a longer campaign
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-10}
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTANZO_BUILD_FUZZ=ON -DTANZO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzzers
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(find "$build/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' -printf '%f\n' | sort)
fi
# The targets run side by side, each on its own core, each with its own log;
# the results are gathered once all have ended.
run_one() {
  local t=$1 scratch
  scratch=$(mktemp -d)
  mkdir -p "$root/fuzz/corpus/$t" "$build/crashes/$t"
  if "$build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=0 \
      -artifact_prefix="$build/crashes/$t/" "$scratch" "$root/fuzz/corpus/$t" 2>"$build/$t.log"; then
    echo 0 >"$build/$t.status"
  else
    echo 1 >"$build/$t.status"
  fi
  rm -rf "$scratch"
}
echo "-- ${targets[*]} (${seconds}s each, side by side)"
for t in "${targets[@]}"; do
  rm -f "$build/$t.status"
  run_one "$t" &
done
wait
passed_count=0
failed_count=0
for t in "${targets[@]}"; do
  if [ "$(cat "$build/$t.status" 2>/dev/null)" = 0 ]; then
    passed_count=$((passed_count + 1))
  else
    echo "-- $t failed:"
    tail -n 40 "$build/$t.log"
    failed_count=$((failed_count + 1))
  fi
done
echo "fuzz: $passed_count passed, $failed_count failed"
[ "$failed_count" -eq 0 ]
