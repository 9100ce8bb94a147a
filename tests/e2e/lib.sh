# Sourced by the end-to-end tests: the real program in a virtual X server.
# Usage: source lib.sh; qirvan_launch /path/to/qirvan
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/../../scripts/xvfb.sh"

QIRVAN_PID=""
e2e_cleanup() {
  [ -n "$QIRVAN_PID" ] && kill "$QIRVAN_PID" 2>/dev/null || true
  [ -n "${QIRVAN_XVFB_PID:-}" ] && kill "$QIRVAN_XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the program (with any further arguments) and waits until its main window is
# mapped and focused.
qirvan_launch() {
  qirvan_start_xvfb 40
  "$@" >/dev/null 2>&1 &
  QIRVAN_PID=$!
  QIRVAN_WID=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zozirid gratuit offert par ' | head -n 1)
  [ -n "$QIRVAN_WID" ] || fail "the main window did not appear"
  xdotool windowfocus --sync "$QIRVAN_WID"
  eval "$(xdotool getwindowgeometry --shell "$QIRVAN_WID")" # X Y WIDTH HEIGHT
  QIRVAN_X=$X
  QIRVAN_Y=$Y
}

# Clicks at a point given in the main window's client coordinates. No --sync on the move:
# it waits for ever when the pointer is already there.
qirvan_click() {
  xdotool mousemove $((QIRVAN_X + $1)) $((QIRVAN_Y + $2)) sleep 0.05 click 1
  sleep 0.15
}

# The whole text of the text area, read through the clipboard as a person would copy it.
qirvan_text() {
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  xclip -o -selection clipboard 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+End
}

# Types Latin keys into the focused window.
qirvan_type() {
  xdotool type --delay 40 -- "$1"
  sleep 0.2
}

expect_text() {
  local got
  got=$(qirvan_text)
  [ "$got" = "$1" ] || fail "expected text '$1', got '$got'"
}
