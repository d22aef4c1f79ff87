#!/usr/bin/env bash
# Failures no file system makes on demand (an I/O error in the middle of a
# rewrite, a failing flush or rename), made by strace's fault injection on
# the real system calls of text_file_writer: every file stays as it was, no
# temporary file is left, the error names the file and the reason, and where
# even putting the old text back fails, the backup of the old text is kept and
# named; a file that cannot be removed after a save is named.
# Usage: text_file_faults.sh <text_file_writer>
set -euo pipefail
writer=$1
source "$(dirname "${BASH_SOURCE[0]}")/traced_writer.sh"

# run <injections> <file> <bytes>: the writer's output; its status in
# $status. The injections are separated by spaces.
run() {
  local injection file=$2 bytes=$3 args=()
  for injection in $1; do args+=(-e "inject=$injection"); done
  set +e
  output=$(strace -f -o /dev/null "${args[@]}" "$writer" "$file" "$bytes")
  status=$?
  set -e
}

# expect <status> <message> <folder> <names...>: the writer's status and
# message, and the names left in the folder.
expect() {
  local want_status=$1 want_message=$2 folder=$3
  shift 3
  [ "$status" -eq "$want_status" ] || fail "$case: status $status, expected $want_status"
  [ "$output" = "$want_message" ] || fail "$case: message \"$output\", expected \"$want_message\""
  local names want="" name
  names=$(cd "$folder" && ls -A | tr '\n' ' ')
  for name in "$@"; do want+="$name "; done
  [ "$names" = "$want" ] || fail "$case: folder holds \"$names\", expected \"$want\""
}

same_text() {
  cmp -s "$1" "$2" || fail "$case: $1 changed"
}

old="$work/old text"
printf '/* the previous decoder */\n' >"$old"

case="an existing file whose flush fails"
dir="$work/1" && mkdir "$dir" && cp "$old" "$dir/keys.c"
run fsync:error=EIO:when=1 "$dir/keys.c" 6000
expect 1 "The text file could not be written.
\"$dir/keys.c\": Input/output error." "$dir" keys.c
same_text "$old" "$dir/keys.c"

case="a new file whose flush fails"
dir="$work/2" && mkdir "$dir"
run fsync:error=ENOSPC:when=1 "$dir/keys.c" 6000
expect 1 "The text file could not be written.
\"$dir/keys.c\": No space left on device." "$dir"

case="a rename that fails"
dir="$work/3" && mkdir "$dir" && cp "$old" "$dir/keys.c"
run renameat2:error=EIO "$dir/keys.c" 6000
expect 1 "The text file could not be written.
\"$dir/keys.c\": Input/output error." "$dir" keys.c
same_text "$old" "$dir/keys.c"

# A file with two hard links is rewritten in place after its backup
# (the first write) was written; the second write is the rewrite.
case="a rewrite in place that fails, the old text put back"
dir="$work/4" && mkdir "$dir" && cp "$old" "$dir/keys.c" && ln "$dir/keys.c" "$dir/other.c"
run pwrite64:error=EIO:when=2 "$dir/keys.c" 6000
expect 1 "The text file could not be written.
\"$dir/keys.c\": Input/output error." "$dir" \
  keys.c other.c
same_text "$old" "$dir/keys.c"
same_text "$old" "$dir/other.c"

case="a rewrite in place whose flush fails, the old text put back"
dir="$work/5" && mkdir "$dir" && cp "$old" "$dir/keys.c" && ln "$dir/keys.c" "$dir/other.c"
# The flushes: the backup's, the folder's, then the rewrite's.
run fsync:error=EIO:when=3 "$dir/keys.c" 6000
expect 1 "The text file could not be written.
\"$dir/keys.c\": Input/output error." "$dir" \
  keys.c other.c
same_text "$old" "$dir/other.c"

case="a rewrite in place where putting the old text back fails too"
dir="$work/6" && mkdir "$dir" && cp "$old" "$dir/keys.c" && ln "$dir/keys.c" "$dir/other.c"
run pwrite64:error=EIO:when=2+ "$dir/keys.c" 6000
expect 1 "The text file could not be written.
\"$dir/keys.c\": Input/output error; it may be damaged, and its previous text is in \"$dir/keys.c~\"." \
  "$dir" keys.c keys.c~ other.c
same_text "$old" "$dir/keys.c~"

case="a replaced file whose old copy cannot be removed"
dir="$work/8" && mkdir "$dir" && cp "$old" "$dir/keys.c"
run unlinkat:error=EACCES "$dir/keys.c" 6000
left=$(cd "$dir" && ls -A | grep '^\.keys\.c\.tanzo-[0-9a-f]\{8\}\.tmp$' || true)
expect 1 "The text file was saved, but a file made beside it could not be removed.
\"$dir/$left\": Permission denied." "$dir" "$left" keys.c
[ -n "$left" ] && same_text "$old" "$dir/$left"
[ "$(stat -c %s "$dir/keys.c")" -eq 6000 ] || fail "$case: keys.c does not hold the new text"

case="a rewrite in place whose backup cannot be removed"
dir="$work/9" && mkdir "$dir" && cp "$old" "$dir/keys.c" && ln "$dir/keys.c" "$dir/other.c"
run unlinkat:error=EIO "$dir/keys.c" 6000
expect 1 "The text file was saved, but a file made beside it could not be removed.
\"$dir/keys.c~\": Input/output error." "$dir" keys.c keys.c~ other.c
same_text "$old" "$dir/keys.c~"
[ "$(stat -c %s "$dir/other.c")" -eq 6000 ] || fail "$case: other.c does not show the new text"

case="a failed save whose temporary file cannot be removed"
dir="$work/10" && mkdir "$dir" && cp "$old" "$dir/keys.c"
run 'fsync:error=EIO:when=1 unlinkat:error=EIO' "$dir/keys.c" 6000
left=$(cd "$dir" && ls -A | grep '^\.keys\.c\.tanzo-' || true)
expect 1 "The text file could not be written.
\"$dir/keys.c\": Input/output error; the file \"$dir/$left\" made for it could not be removed (Input/output error)." \
  "$dir" "$left" keys.c
same_text "$old" "$dir/keys.c"

case="the same writes without a fault"
dir="$work/7" && mkdir "$dir" && cp "$old" "$dir/keys.c" && ln "$dir/keys.c" "$dir/other.c"
run fsync:error=EIO:when=99 "$dir/keys.c" 6000
expect 0 "" "$dir" keys.c other.c
[ "$(stat -c %s "$dir/other.c")" -eq 6000 ] || fail "$case: other.c does not show the new text"

finish "all fault cases passed"
