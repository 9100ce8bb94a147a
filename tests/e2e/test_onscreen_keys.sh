#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Clicks the on-screen keys of the real program in a real X server, by their places on
# the window, and reads the text back through the clipboard.
. "$(dirname "$0")/lib.sh"
qirvan_launch "$1"

# Left, top, width and height in the keyboard panel, which stands at 106, 209.
declare -A place=(
  [16]="4 29 47 45" [29]="655 31 70 45" [30]="4 80 70 45" [42]="629 79 47 45" [43]="679 79 47 45"
  [44]="5 130 16 43" [59]="642 130 82 42" [75]="618 180 106 43" [76]="4 229 53 24"
)
click() {
  local n
  for n in "$@"; do
    read -r left top width height <<<"${place[$n]}"
    xdotool mousemove $((QIRVAN_X + 106 + left + width / 2)) $((QIRVAN_Y + 209 + top + height / 2)) click 1
  done
}
failures=0
expect() { # what, expected: waits (10 s at most) for the text
  if wait_for 10 qirvan_text_is "$2"; then
    echo "ok: $1"
  else
    echo "FAILED: $1: expected [$2], got [$QIRVAN_TEXT]"
    failures=$((failures + 1))
  fi
}

click 42 43 42
expect "letters in turn" "باب"
click 44 16
expect "a lam-alef pair and an ASCII digit" "بابلا1"
click 29 29
expect "backspace at the caret" "بابل"
# The keys leave the focus in the text: a typed b (transliterated) lands there.
xdotool type --window "$QIRVAN_WID" b
expect "typing after clicks" "بابلب"
click 59 76
expect "return, then a phrase" "$(printf 'بابلب\nشكرا لك')"
click 75 43
expect "a letter after select all goes to the end" "$(printf 'بابلب\nشكرا لكا')"
click 30
expect "the clear key empties the text" ""
xdotool key --window "$QIRVAN_WID" ctrl+z
expect "undo brings the cleared text back" "$(printf 'بابلب\nشكرا لكا')"

[ "$failures" -eq 0 ] || fail "$failures of the checks above failed"
