#!/usr/bin/env bash
# Clicks the on-screen keys of the real program in a real X server, by their places on
# the window, and reads the text back through the clipboard.
set -euo pipefail
app=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/xvfb.sh"

pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  if [ -n "${QIRVAN_XVFB_PID:-}" ]; then kill "$QIRVAN_XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT
trap "exit 1" INT TERM # so the X server stops even when the run is cut short

qirvan_start_xvfb 90
export QT_QPA_PLATFORM=xcb
export BROWSER=true # pages opened at exit go nowhere
unset QT_SCALE_FACTOR
"$app" 2>/dev/null &
pid=$!

win=
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name 'Zozirid' 2>/dev/null | head -1) && [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "the main window did not appear"; exit 1; }
xdotool windowfocus --sync "$win"
eval "$(xdotool getwindowgeometry --shell "$win")" # X Y WIDTH HEIGHT of the client area

# Left, top, width and height in the keyboard panel, which stands at 106, 209.
declare -A place=(
  [16]="4 29 47 45" [29]="655 31 70 45" [30]="4 80 70 45" [42]="629 79 47 45" [43]="679 79 47 45"
  [44]="5 130 16 43" [59]="642 130 82 42" [75]="618 180 106 43" [76]="4 229 53 24"
)
click() {
  local n
  for n in "$@"; do
    read -r left top width height <<<"${place[$n]}"
    xdotool mousemove $((X + 106 + left + width / 2)) $((Y + 209 + top + height / 2)) sleep 0.05 click 1
  done
  sleep 0.2
}
empty='<nothing copied>'
text() {
  # An empty text copies nothing, so the clipboard first holds a mark that means empty.
  # xclip stays to serve it: it must not hold our output open.
  printf '%s' "$empty" | xclip -selection clipboard -i >/dev/null 2>&1
  xdotool key --window "$win" ctrl+a ctrl+c
  # The copy lands a moment later, and a read that races with it may hang: read again
  # until the text is there, or the mark has stayed long enough to mean empty.
  local got= _
  for _ in $(seq 10); do
    sleep 0.2
    got=$(timeout 2 xclip -o -selection clipboard 2>/dev/null) || continue
    [ "$got" != "$empty" ] && break
  done
  [ "$got" == "$empty" ] || printf '%s' "$got"
  xdotool key --window "$win" ctrl+End # drop the selection again
}
failures=0
expect() { # what, expected, actual
  if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAILED: $1: expected [$2], got [$3]"; failures=$((failures + 1)); fi
}

click 42 43 42
expect "letters in turn" "باب" "$(text)"
click 44 16
expect "a lam-alef pair and an ASCII digit" "بابلا1" "$(text)"
click 29 29
expect "backspace at the caret" "بابل" "$(text)"
# The keys leave the focus in the text: a typed b (transliterated) lands there.
xdotool type --window "$win" b
expect "typing after clicks" "بابلب" "$(text)"
click 59 76
expect "return, then a phrase" "$(printf 'بابلب\nشكرا لك')" "$(text)"
click 75 43
expect "a letter after select all goes to the end" "$(printf 'بابلب\nشكرا لكا')" "$(text)"
click 30
expect "the clear key empties the text" "" "$(text)"
xdotool key --window "$win" ctrl+z
sleep 0.2
expect "undo brings the cleared text back" "$(printf 'بابلب\nشكرا لكا')" "$(text)"

[ "$failures" -eq 0 ]
