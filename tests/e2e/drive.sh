#!/usr/bin/env bash
# One session with the real calculator, as a user has it: type the A/D
# converter's data, press "Find Resistor Values" and "Generate Code", save the
# decoder through the file dialog, leave with File > Exit; then compile the
# saved file with the system's C compiler and decode every A/D count with it.
#
# Runs inside an X server (run_e2e.sh starts a private Xvfb).
# Usage: drive.sh <tanzo executable> <control_centres tool> <work folder>
set -Eeuo pipefail

tanzo=$1
centres_tool=$2
work=$3

readonly AD_BITS=10
readonly AD_ACCURACY=2
readonly AD_MAX_IMPEDANCE=10k
readonly CONTACT_RESISTANCE=12  # typed at once: the window opens ready for it
readonly CONTENT_HEIGHT=569  # the calculator window's content, below its menu bar
readonly KEY_NONE=127

log() { echo "e2e: $*"; }
fail() {
  echo "e2e FAILED: $*" >&2
  if [ -s "$work/tanzo.log" ]; then
    echo "--- the calculator's output:" >&2
    cat "$work/tanzo.log" >&2
  fi
  exit 1
}

# Every xdotool call is bounded: a display that stops answering fails the
# test instead of hanging it.
xdo() { timeout 5 xdotool "$@"; }

tanzo_pid=
cleanup() {
  if [ -n "$tanzo_pid" ] && kill -0 "$tanzo_pid" 2>/dev/null; then
    kill "$tanzo_pid" 2>/dev/null || true
    wait "$tanzo_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'fail "command failed (status $?) at line $LINENO: $BASH_COMMAND"' ERR

# Waits up to $2 seconds for a shown window whose title matches $1; prints
# its id.
wait_for_window() {
  local pattern=$1 seconds=$2 id
  for _ in $(seq $((seconds * 10))); do
    id=$(xdo search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$tanzo_pid" 2>/dev/null || fail "the calculator ended while waiting for \"$pattern\""
    sleep 0.1
  done
  fail "no window \"$pattern\" within $seconds s"
}

# Waits up to $2 seconds until no shown window's title matches $1.
wait_for_window_gone() {
  local pattern=$1 seconds=$2
  for _ in $(seq $((seconds * 10))); do
    if [ -z "$(xdo search --onlyvisible --name "$pattern" 2>/dev/null || true)" ]; then
      return 0
    fi
    sleep 0.1
  done
  fail "window \"$pattern\" still open after $seconds s"
}

# --- where the controls are -------------------------------------------------
declare -A centre_x centre_y
positions=$("$centres_tool" ADResEF ADAccEF ADMaxImpEF PushButton1 GenCodePB) ||
  fail "control positions unknown"
while read -r name x y; do
  centre_x[$name]=$x
  centre_y[$name]=$y
done <<<"$positions"

# --- start ------------------------------------------------------------------
log "starting $tanzo"
"$tanzo" >"$work/tanzo.log" 2>&1 &
tanzo_pid=$!
main_window=$(wait_for_window '^Tanzo Calculator$' 15)
eval "$(xdo getwindowgeometry --shell "$main_window")"
content_top=$((HEIGHT - CONTENT_HEIGHT))
[ "$content_top" -ge 0 ] || fail "calculator window only $HEIGHT pixels high"
log "calculator window $main_window, ${WIDTH}x$HEIGHT, content from y=$content_top"

click_control() {
  local name=$1
  xdo mousemove --window "$main_window" "${centre_x[$name]}" \
    $((content_top + centre_y[$name])) click 1
}

type_into() {
  local name=$1 text=$2
  click_control "$name"
  sleep 0.2
  xdo key --clearmodifiers ctrl+a
  xdo type --delay 40 "$text"
}

xdo windowfocus --sync "$main_window" 2>/dev/null || true
sleep 0.3

# --- the design and the decoder ---------------------------------------------
# No click first: the window opens with the focus in "Contact resistance", its
# text selected, so typing replaces it.
log "typing the contact resistance into the field that has the focus: $CONTACT_RESISTANCE"
xdo type --delay 40 "$CONTACT_RESISTANCE"
log "typing the A/D converter: $AD_BITS bits, ±$AD_ACCURACY counts, $AD_MAX_IMPEDANCE"
type_into ADResEF "$AD_BITS"
type_into ADAccEF "$AD_ACCURACY"
type_into ADMaxImpEF "$AD_MAX_IMPEDANCE"
sleep 0.3

log "Find Resistor Values"
click_control PushButton1
sleep 1

log "Generate Code"
saved="$work/keypad decoder.c"
click_control GenCodePB
dialog=$(wait_for_window '^File name and path of C code' 15)
xdo windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.5
# The dialog starts with its file name field focused.
xdo key --clearmodifiers ctrl+a
xdo type --delay 20 "$saved"
xdo key Return
wait_for_window_gone '^File name and path of C code' 10
for _ in $(seq 50); do
  [ -s "$saved" ] && break
  sleep 0.1
done
[ -s "$saved" ] || fail "no file saved at $saved"
log "saved $(wc -l <"$saved") lines"
grep -q "^/\*   Tanzo 1.6.1b software from " "$saved" ||
  fail "the saved file does not credit Tanzo 1.6.1b"
grep -q "Keyswitch max resistance of $CONTACT_RESISTANCE ohms" "$saved" ||
  fail "the contact resistance typed at start did not reach the design"

# --- a save onto a FIFO is refused -----------------------------------------
# The dialog asks whether to replace the existing name; the calculator then
# refuses it with a message box (titled like the calculator) and leaves the
# FIFO as it is: opening it for writing would hang, replacing it would break
# whatever reads it.
log "Generate Code onto a FIFO"
fifo="$work/decoder pipe.c"
mkfifo "$fifo"
xdo windowfocus --sync "$main_window" 2>/dev/null || true
sleep 0.3
click_control GenCodePB
dialog=$(wait_for_window '^File name and path of C code' 15)
xdo windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.5
xdo key --clearmodifiers ctrl+a
xdo type --delay 20 "$fifo"
xdo key Return
sleep 1
xdo key --clearmodifiers alt+y  # "... already exists. Do you want to replace it?"
wait_for_window_gone '^File name and path of C code' 10
message=
for _ in $(seq 50); do
  message=$(xdo search --onlyvisible --name '^Tanzo Calculator$' 2>/dev/null | grep -vx "$main_window" |
    head -n 1 || true)
  [ -n "$message" ] && break
  sleep 0.1
done
[ -n "$message" ] || fail "no message box about the FIFO"
xdo windowfocus --sync "$message" 2>/dev/null || true
xdo key Return
[ -p "$fifo" ] || fail "the FIFO was replaced"
[ -z "$(find "$work" -maxdepth 1 -name '.*.tmp')" ] || fail "a temporary file was left behind"

# --- File > Exit ------------------------------------------------------------
log "File > Exit"
xdo windowfocus --sync "$main_window" 2>/dev/null || true
sleep 0.3
xdo key --clearmodifiers alt+f
sleep 0.5
xdo key x
status=
for _ in $(seq 100); do
  if ! kill -0 "$tanzo_pid" 2>/dev/null; then
    set +e
    wait "$tanzo_pid"
    status=$?
    set -e
    tanzo_pid=
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || fail "the calculator is still running 10 s after File > Exit"
[ "$status" -eq 0 ] || fail "the calculator ended with status $status"
if grep -q "An error occurred" "$work/tanzo.log"; then
  fail "the calculator reported an error"
fi

# --- nothing kept between runs ---------------------------------------------
# The calculator keeps no settings: the file dialog's folder and history
# included (Qt would store them in QtProject.conf in the config folder).
left=$(find "$HOME" -mindepth 1 -not -type d -print)
if [ -n "$left" ]; then
  fail "the session left files in its home folder: $left"
fi

# --- compile the decoder and decode every count ------------------------------
mapfile -t keys < <(sed -nE 's/^ *#define +([A-Za-z_][A-Za-z0-9_]*)_KeyCode .*/\1/p' "$saved")
[ "${#keys[@]}" -gt 0 ] || fail "no key constants in the saved file"
log "keys in the decoder: ${keys[*]}"

cp "$saved" "$work/decoder.c"
{
  echo '#include <stdio.h>'
  echo '#include "decoder.c"'
  echo 'struct key { const char* name; long lo, hi, code; };'
  echo 'static const struct key keys[] = {'
  for key in "${keys[@]}"; do
    echo "  {\"$key\", ${key}_LoLimit, ${key}_HiLimit, ${key}_KeyCode},"
  done
  echo '};'
  cat <<EOF
enum { KEY_COUNT = sizeof keys / sizeof keys[0], COUNTS = 1 << $AD_BITS, KEY_NONE = $KEY_NONE };

/* The key whose range holds the count; -1 for none, -2 where ranges meet. */
static int owner(long count) {
  int found = -1;
  for (int k = 0; k < KEY_COUNT; ++k) {
    if (keys[k].lo <= count && count <= keys[k].hi) {
      if (found >= 0) return -2;
      found = k;
    }
  }
  return found;
}

/* A steady reading, as a key held down: the decoder answers after it settles. */
static int held(long count) {
  int code = KEY_NONE;
  for (int i = 0; i < 8; ++i) code = DecodeKeys(count);
  return code;
}

int main(void) {
  int failures = 0, checked = 0;
  long top = 0;
  for (int k = 0; k < KEY_COUNT; ++k) {
    if (keys[k].code != k) {
      printf("%s has key code %ld, expected %d\n", keys[k].name, keys[k].code, k);
      ++failures;
    }
    if (keys[k].lo > keys[k].hi) {
      printf("%s: low limit %ld above high limit %ld\n", keys[k].name, keys[k].lo, keys[k].hi);
      ++failures;
    }
    if (keys[k].hi > top) top = keys[k].hi;
  }
  for (long count = 0; count < COUNTS; ++count) {
    const int k = owner(count);
    int expected;
    if (k >= 0) {
      expected = (int)keys[k].code;
    } else if (count > top) {
      expected = KEY_NONE;
    } else {
      continue;  /* between two keys, or where two ranges meet */
    }
    const int got = held(count);
    ++checked;
    if (got != expected) {
      if (failures < 20) printf("count %ld decoded as %d, expected %d\n", count, got, expected);
      ++failures;
    }
  }
  /* Debounce: a change of key is not reported at once. */
  if (KEY_COUNT >= 2) {
    const long a = (keys[0].lo + keys[0].hi) / 2, b = (keys[1].lo + keys[1].hi) / 2;
    held(a);
    const int first = DecodeKeys(b);
    if (first != KEY_NONE) {
      printf("a new key was reported at its first reading (%d)\n", first);
      ++failures;
    }
  }
  printf("decoded %d counts, %d wrong\n", checked, failures);
  return failures == 0 ? 0 : 1;
}
EOF
} >"$work/harness.c"

cc -std=c99 -Wall -o "$work/harness" "$work/harness.c" 2>"$work/cc.log" ||
  { cat "$work/cc.log" >&2; fail "the saved decoder does not compile"; }
if [ -s "$work/cc.log" ]; then
  log "compiler warnings:"
  cat "$work/cc.log"
fi
"$work/harness" || fail "the saved decoder decodes wrongly"
log "done"
