#!/usr/bin/env bash
# Formats every C and C++ file of the tree with clang-format and the root
# .clang-format; hand-aligned tables stand between "clang-format off" and
# "clang-format on" comments.
#   scripts/format.sh           # rewrite the files in place
#   scripts/format.sh --check   # list the files that differ, exit 1 if any
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.c' ':!:tests/codegen/golden/*' ':!:fuzz/corpus/*')
if [ "${1:-}" = "--check" ]; then
  differ=()
  for f in "${files[@]}"; do
    clang-format --style=file "$f" | cmp -s - "$f" || differ+=("$f")
  done
  if [ ${#differ[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${differ[@]}"
    echo "run scripts/format.sh to format them"
    exit 1
  fi
  echo "format: ${#files[@]} files formatted"
else
  clang-format --style=file -i "${files[@]}"
fi
