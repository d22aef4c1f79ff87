# What the tests that run text_file_writer under strace share; sourced by
# text_file_faults.sh and text_file_kills.sh after `set -euo pipefail`.
# Skips the test (status 77) where strace is missing or may not trace, and
# gives a folder $work that goes when the test ends, fail <what> to report a
# failed case (counted in $failures) and finish <message> to end the test:
# status 1 after any failed case, else the message.
export LC_ALL=C  # the order ls gives names in

if ! command -v strace >/dev/null; then
  echo "skipped: strace is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
if ! strace -o /dev/null true 2>/dev/null; then
  echo "skipped: tracing is not permitted here"
  exit 77
fi
# LeakSanitizer cannot run under a tracer.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

finish() {
  if [ "$failures" -gt 0 ]; then
    exit 1
  fi
  echo "$1"
}
