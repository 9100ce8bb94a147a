#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The input method in a real GTK 3 text field: a virtual X server, a private Fcitx5 daemon
# with this build's addon and its own candidate window, GTK's Fcitx5 module, keys typed
# with xdotool, and the field's text read back. With QIRVAN_FCITX5_SCREENSHOT=FILE, the
# screen is saved there while the candidate window shows.
# Usage: test_gtk_entry.sh BUILD_DIR
. "$(dirname "$0")/lib.sh" "$@"
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing" >&2; exit 77; }; done
[ -n "$(find /usr/lib -path '*gtk-3.0*immodules*' -name 'im-fcitx5.so' -print -quit)" ] ||
  { echo "SKIP: GTK 3's Fcitx5 module (fcitx5-frontend-gtk3) is missing" >&2; exit 77; }
. "$fcitx5_lib_dir/../../scripts/xvfb.sh"
qirvan_start_xvfb
fcitx5_start_daemon xcb,classicui

export GTK_IM_MODULE=fcitx
out=$FCITX5_WORK/entry.txt
/usr/bin/python3 "$fcitx5_lib_dir/../ibus/gtk_entry.py" "$out" >>"$FCITX5_WORK/daemon.log" 2>&1 &
FCITX5_CLIENT_PID=$!
window=""
deadline=$((SECONDS + 15))
until window=$(xdotool search --onlyvisible --name '^qirvan-ibus-entry$' 2>/dev/null | head -n 1) && [ -n "$window" ]; do
  [ $SECONDS -lt $deadline ] || fail "the GTK window did not show"
  sleep 0.1
done
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"

entry_text() { cat "$out"; }
# Waits for the field to hold the text, up to a deadline.
expect() {
  local got deadline=$((SECONDS + 3))
  until got=$(entry_text) && [ "$got" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "$2: expected '$1', got '$got'"
    sleep 0.05
  done
}
clear_entry() {
  xdotool key --clearmodifiers Escape Escape ctrl+a BackSpace
  expect "" "the field cleared"
}
focus_first() { xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) click 1; }

# GTK loads its module and the words load in the background: until both are there, Tab
# finds no list, puts the letters in as typed and moves the focus on.
deadline=$((SECONDS + 30))
while :; do
  xdotool type --delay 30 sabah
  xdotool key Tab
  if (expect "صباح" "sabah then Tab" 2>/dev/null); then break; fi
  [ $SECONDS -lt $deadline ] || fail "sabah then Tab never committed صباح: '$(entry_text)'"
  focus_first
  clear_entry
done

# Fcitx5's own candidate window shows the list (saved as a picture when asked).
clear_entry
xdotool type --delay 30 salam
xdotool key Down
deadline=$((SECONDS + 5))
until xdotool search --onlyvisible --name '^Fcitx5 Input Window$' >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || fail "the candidate window did not show"
  sleep 0.05
done
[ -z "${QIRVAN_FCITX5_SCREENSHOT:-}" ] || import -window root "$QIRVAN_FCITX5_SCREENSHOT"

clear_entry
xdotool type --delay 30 b
xdotool key space
expect "ب " "b then Space"

clear_entry
xdotool type --delay 30 "s'"
xdotool key space
expect "ش " "s' then Space"

# The apostrophe after a committed word changes its last letter through the text GTK tells.
clear_entry
xdotool type --delay 30 t
xdotool key Return
expect "ت" "t then Enter"
xdotool type --delay 30 "'"
expect "ث" "t, Enter, then the apostrophe"

# A click in the other field: the word being typed stays in the first, as typed.
clear_entry
xdotool type --delay 30 bs
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4)) click 1
expect "بس" "a click in the other field"
focus_first

# Ta3reeb switched off from the menu: the keys are the field's own.
clear_entry
/usr/bin/python3 "$fcitx5_lib_dir/panel.py" qirvan-ta3reeb off || fail "could not reach the menu's switch"
xdotool type --delay 30 abc
expect "abc" "Ta3reeb off"
echo "e2e_fcitx5_gtk: 7 passed, 0 failed"
