#!/usr/bin/env bash
# ctest entry of the end-to-end test: runs drive.sh in a private X server
# (Xvfb) with Qt's X11 platform, bounded in time; every process it started
# ends with it.
# Usage: run_e2e.sh <tanzo executable> <control_centres tool>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tanzo=$1
centres_tool=$2

for tool in xvfb-run xdotool cc; do
  if ! command -v "$tool" >/dev/null; then
    echo "e2e skipped: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# timeout signals its whole process group: the X server, the driver and the
# calculator end together if the session hangs.
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A home of the session's own, never the user's: drive.sh checks that the
# calculator leaves nothing in its config and data folders.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
mkdir -m 700 "$HOME"
timeout -k 5 90 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  bash "$here/drive.sh" "$tanzo" "$centres_tool" "$work"
