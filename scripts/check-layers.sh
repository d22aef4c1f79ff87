#!/usr/bin/env bash
# Checks that every include of the program's own headers points down the
# layers: a folder may include its own headers and those of the folders on
# the lines above its own, never those of a folder on its own line or below.
#   toolkit
#   solver codegen            (pure computation; codegen uses solver)
#   app_model                 (the menu bar model and the version data)
#   calculator_window
#   options_window about_window
#   app
# Prints each upward include and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# rank: folder's layer; a folder may include folders of a lower rank, and
# codegen may include solver (the generator uses the solver's ladder model).
declare -A rank=(
  [toolkit]=0 [solver]=1 [codegen]=1 [app_model]=2 [calculator_window]=3
  [options_window]=4 [about_window]=4 [app]=5
)
allowed_sideways="codegen>solver"

status=0
for folder in "${!rank[@]}"; do
  while IFS=: read -r file _ include; do
    target=${include#*\"}
    target=${target%%/*}
    [[ -n ${rank[$target]+x} ]] || continue   # a system or Qt header
    [[ $target == "$folder" ]] && continue
    if ((rank[$target] < rank[$folder])); then continue; fi
    if [[ " $allowed_sideways " == *" $folder>$target "* ]]; then continue; fi
    echo "upward include: $file includes $target/ (${include})"
    status=1
  done < <(grep -rnE '^#include "' "$folder" --include='*.h' --include='*.cpp' || true)
done
((status == 0)) && echo "layers: every include points down"
exit $status
