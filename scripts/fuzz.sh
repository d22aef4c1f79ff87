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
failed=0
passed_count=0
failed_count=0
for t in "${targets[@]}"; do
  scratch=$(mktemp -d)
  mkdir -p "$root/fuzz/corpus/$t" "$build/crashes/$t"
  echo "-- $t (${seconds}s)"
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=0 \
      -artifact_prefix="$build/crashes/$t/" "$scratch" "$root/fuzz/corpus/$t" 2>"$build/$t.log"; then
    tail -n 40 "$build/$t.log"
    failed=1
    failed_count=$((failed_count + 1))
  else
    passed_count=$((passed_count + 1))
  fi
  rm -rf "$scratch"
done
echo "fuzz: $passed_count passed, $failed_count failed"
exit $failed
