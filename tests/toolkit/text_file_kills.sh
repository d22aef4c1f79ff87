#!/usr/bin/env bash
# What a save leaves on disk when it is interrupted, made with strace on the
# real system calls of text_file_writer:
# - killed (SIGKILL) at each system call of a normal replace, of the
#   rewrite in place of a file with two hard links, and of root's replace of
#   another user's file (whose temporary file is given that user): the
#   chosen name holds the whole old or the whole new text, or else (a
#   rewrite in place only) the new text or its beginning followed by the
#   rest of the old one, and the backup "keys.c~" holds the whole old text;
#   a hidden temporary file may stay, and the next save removes it;
# - stopped (SIGSTOP) between the check of the target and its replacement,
#   while a FIFO, a device node or a symbolic link is put at the name: the
#   node is never replaced and never opened for writing, and the save is
#   refused. The same on overlayfs, for a file of the lower layer, whose
#   copy-up is no swap.
# Usage: text_file_kills.sh <text_file_writer>
set -euo pipefail
writer=$1
source "$(dirname "${BASH_SOURCE[0]}")/traced_writer.sh"

old="$work/old text"
head -c 20000 /dev/zero | tr '\0' o >"$old"
new="$work/new text"
head -c 6000 /dev/zero | tr '\0' n >"$new"
temp_pattern='^\.keys\.c\.tanzo-[0-9a-f]\{8\}\.tmp$'

# The save's system calls, as "name occurrence" lines: the occurrence counts
# every call of that name in the whole run, as strace's when= does. The save
# begins where the writer blocks SIGXFSZ.
save_calls() {
  local dir=$1 trace="$work/trace"
  strace -o "$trace" "$writer" "$dir/keys.c" 6000 >/dev/null
  awk '
    { name = $0; sub(/\(.*/, "", name) }
    name ~ /^[a-z_0-9]+$/ { seen[name]++ }
    /rt_sigprocmask\(SIG_BLOCK, \[XFSZ\]/ { inside = 1 }
    inside && name ~ /^[a-z_0-9]+$/ && name != "exit_group" { print name, seen[name] }
  ' "$trace"
}

# kill_at <dir> <name> <occurrence>: runs the save, killed at that call.
kill_at() {
  (strace -o /dev/null -e inject="$2:signal=SIGKILL:when=$3" "$writer" "$1/keys.c" 6000 \
    >/dev/null || true) 2>/dev/null
}

# is_whole <file> <text file>: the file holds exactly that text.
is_whole() { [ -f "$1" ] && cmp -s "$1" "$2"; }

# new_over_old <file>: the file holds the first k bytes of the new text and
# then the old text from byte k on, for some k (the old text is 20000 o's,
# the new one 6000 n's).
new_over_old() {
  [ -f "$1" ] && [ "$(stat -c %s "$1")" = 20000 ] && LC_ALL=C grep -qx 'n*o*' "$1" &&
    [ "$(tr -cd n <"$1" | wc -c)" -le 6000 ]
}

# Every name in <dir> but the given ones is a temporary file of a save.
only_temporaries_besides() {
  local dir=$1 name
  shift
  for name in $(cd "$dir" && ls -A); do
    case " $* " in *" $name "*) continue ;; esac
    echo "$name" | grep -q "$temp_pattern" || fail "$case: \"$name\" left in the folder"
  done
}

# put_old <dir> <kind>: the file a save of that kind starts from, in <dir>.
put_old() {
  cp "$old" "$1/keys.c"
  case $2 in
    rewrite) ln "$1/keys.c" "$1/other.c" ;;
    given) chown 65534:65534 "$1/keys.c" ;;
  esac
}

kinds="replace rewrite"
if [ "$(id -u)" -eq 0 ]; then
  kinds+=" given"
else
  echo "skipped: a save that gives its file to another user needs root"
fi
kills=0
mixes=0
for kind in $kinds; do
  dir="$work/$kind"
  mkdir "$dir"
  put_old "$dir" "$kind"
  calls=$(save_calls "$dir")
  rm -rf "$dir"
  [ -n "$calls" ] || fail "$kind: no system calls of a save found"
  while read -r name occurrence; do
    case="$kind, killed at $name #$occurrence"
    dir="$work/$kind"
    rm -rf "$dir" && mkdir "$dir"
    put_old "$dir" "$kind"
    kill_at "$dir" "$name" "$occurrence"
    kills=$((kills + 1))
    if is_whole "$dir/keys.c" "$old" || is_whole "$dir/keys.c" "$new"; then
      :
    elif [ $kind = rewrite ] && is_whole "$dir/keys.c~" "$old" && new_over_old "$dir/keys.c"; then
      mixes=$((mixes + 1))
    else
      fail "$case: neither the whole old nor the whole new text is kept, nor the new text over the old one with the old text in keys.c~"
    fi
    if [ $kind = rewrite ]; then
      [ "$(stat -c %i "$dir/keys.c")" = "$(stat -c %i "$dir/other.c")" ] ||
        fail "$case: keys.c and other.c are no longer one file"
      only_temporaries_besides "$dir" keys.c other.c keys.c~
    else
      only_temporaries_besides "$dir" keys.c
    fi
    # The next save removes what a killed save left, except a backup.
    "$writer" "$dir/keys.c" 6000 >/dev/null || fail "$case: the next save failed"
    is_whole "$dir/keys.c" "$new" || fail "$case: the next save did not write the text"
    if [ -n "$(cd "$dir" && ls -A | grep "$temp_pattern" || true)" ]; then
      fail "$case: the next save left a temporary file"
    fi
    if [ "$kind" = given ] && [ "$(stat -c %u:%g "$dir/keys.c")" != 65534:65534 ]; then
      fail "$case: keys.c is no longer the other user's"
    fi
  done <<<"$calls"
done
# The README's word for a rewrite in place: a kill can leave the two texts
# mixed. The kill after the write and before the cut to length does.
[ "$mixes" -gt 0 ] || fail "no kill during a rewrite in place left the new text over the old one"
echo "$kills kill points checked, $mixes left the new text over the old one beside keys.c~"

# put_swap_files <dir> <kind>: the files of a swap case.
put_swap_files() {
  cp "$old" "$1/keys.c"
  [ "$2" = rewrite ] && ln "$1/keys.c" "$1/other.c"
  printf 'victim' >"$1/victim"
}

# swap_after <call> <occurrence> <kind> <node> [<dir>]: stops the save right
# after that system call (strace delivers the injected signal when the call
# returns; the target was judged before), puts <node> (fifo, device or link)
# at the name, lets the save go on, and checks that the node was neither
# replaced nor opened for writing. <dir> holds the case's files already;
# without it a folder of its own is made.
swaps=0
swap_after() {
  local call=$1 occurrence=$2 kind=$3 node=$4 dir=${5:-}
  case="$kind, a $node put at the name after $call #$occurrence${dir:+ in $dir}"
  # A trace of its own: the wait below must never see an earlier run's stop.
  swaps=$((swaps + 1))
  local trace="$work/trace-$swaps"
  if [ -z "$dir" ]; then
    dir="$work/swap-$kind-$node"
    rm -rf "$dir" && mkdir "$dir"
    put_swap_files "$dir" "$kind"
  fi
  case $node in
    fifo) mkfifo "$dir/node" ;;
    device) mknod "$dir/node" c 1 3 ;;
    link) ln -s victim "$dir/node" ;;
  esac
  local inode
  inode=$(stat -c %i "$dir/node")
  strace -f -o "$trace" -e inject="$call:signal=SIGSTOP:when=$occurrence" "$writer" "$dir/keys.c" 6000 \
    >"$work/swap-output" &
  local tracer=$! pid="" tries=0
  while [ $tries -lt 2000 ]; do
    pid=$(pgrep -P "$tracer" || true)
    if [ -n "$pid" ] && grep -q '^State:[[:space:]]*[tT]' "/proc/$pid/status" 2>/dev/null &&
      grep -q -e '--- stopped by SIGSTOP' "$trace"; then
      break
    fi
    sleep 0.01
    tries=$((tries + 1))
  done
  mv -T "$dir/node" "$dir/keys.c"
  kill -CONT "$pid" 2>/dev/null || fail "$case: the save did not stop"
  set +e
  wait "$tracer"
  local status=$?
  set -e
  [ "$status" -eq 1 ] || fail "$case: status $status, expected a refusal"
  local want="The text file could not be written.
\"$dir/keys.c\": another file took its place while the text was being saved; that file was left as it is."
  [ "$(cat "$work/swap-output")" = "$want" ] ||
    fail "$case: message \"$(cat "$work/swap-output")\""
  [ "$(stat -c %i "$dir/keys.c")" = "$inode" ] || fail "$case: the $node was replaced"
  [ "$(cat "$dir/victim")" = victim ] || fail "$case: the link's target was written"
  # Opened for writing only by a name of its own or through the descriptor
  # of the file judged before the swap, never by the target's name.
  if grep -E 'open(at)?\(.*"(keys\.c|[^"]*/keys\.c)".*O_(WRONLY|RDWR)' "$trace" >/dev/null; then
    fail "$case: the name was opened for writing"
  fi
  local names
  names=$(cd "$dir" && ls -A | tr '\n' ' ')
  local expected="keys.c victim "
  [ "$kind" = rewrite ] && expected="keys.c other.c victim "
  [ "$names" = "$expected" ] || fail "$case: the folder holds \"$names\""
  [ "$kind" = rewrite ] && { cmp -s "$dir/other.c" "$old" || fail "$case: the old file changed"; }
  return 0
}

for node in fifo device link; do
  if [ $node = device ] && [ "$(id -u)" -ne 0 ]; then
    echo "skipped: a device node needs root to be made"
    continue
  fi
  # Right after the target was judged (its write permission asked), and
  # right before the name is used: a replace exchanges the new file with
  # what is at the name after flushing it; a rewrite in place checks the
  # name after flushing its backup and the folder.
  swap_after faccessat2 1 replace $node
  swap_after fsync 1 replace $node
  swap_after faccessat2 1 rewrite $node
  swap_after fsync 2 rewrite $node
done

# On overlayfs, a file of the lower layer: a save copies it up (a file with
# two hard links gets a new inode number), and a node put at the name is
# still refused, before the copy-up and after it.
overlay="$work/overlay"
trap 'umount "$overlay/merged" 2>/dev/null || true; rm -rf "$work"' EXIT
# fresh_overlay <kind>: mounts a new overlay whose lower layer holds the
# files of a swap case; false where no overlay can be mounted.
fresh_overlay() {
  umount "$overlay/merged" 2>/dev/null || true
  rm -rf "$overlay" && mkdir -p "$overlay"/{lower,upper,work,merged}
  put_swap_files "$overlay/lower" "$1"
  mount -t overlay overlay \
    -o "lowerdir=$overlay/lower,upperdir=$overlay/upper,workdir=$overlay/work" "$overlay/merged" \
    2>/dev/null
}
if ! fresh_overlay replace; then
  echo "skipped: no overlay can be mounted here"
else
  for node in fifo link; do
    for point in "faccessat2 1 replace" "fsync 1 replace" "faccessat2 1 rewrite" "fsync 2 rewrite"; do
      read -r call occurrence kind <<<"$point"
      fresh_overlay "$kind" || fail "overlay: mounting failed"
      swap_after "$call" "$occurrence" "$kind" $node "$overlay/merged"
    done
  done
fi

finish "all kill and swap cases passed"
