#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The input method in a real GTK 3 text field: a virtual X server, the IBus daemon with
# this build's engine, GTK's IBus module, keys typed with xdotool, and the field's text
# read back.
# Usage: test_gtk_entry.sh BUILD_DIR
[ "${QIRVAN_IBUS_BUS:-}" = 1 ] || QIRVAN_IBUS_BUS=1 exec dbus-run-session -- bash "$0" "$@"
. "$(dirname "$0")/lib.sh" "$1"
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing" >&2; exit 77; }; done
[ -n "$(find /usr/lib -path '*gtk-3.0*immodules*' -name 'im-ibus.so' -print -quit)" ] ||
  { echo "SKIP: GTK 3's IBus module (ibus-gtk3) is missing" >&2; exit 77; }
. "$ibus_lib_dir/../../scripts/xvfb.sh"
qirvan_start_xvfb || fail "no X server"
ibus_start_daemon
# The words load in the background, once for every input of the engine: a client of its
# own waits until its list shows. Then the focus is on the daemon's stand-in input.
stand_in=$(/usr/bin/python3 "$ibus_lib_dir/client.py" words) || fail "the words did not load"

export GTK_IM_MODULE=ibus
out=$IBUS_WORK/entry.txt
/usr/bin/python3 "$ibus_lib_dir/gtk_entry.py" "$out" >>"$IBUS_WORK/daemon.log" 2>&1 &
IBUS_CLIENT_PID=$!
entry_window() { xdotool search --onlyvisible --name '^qirvan-ibus-entry$' 2>/dev/null | head -n 1 | grep .; }
wait_for 20 entry_window >/dev/null || fail "the GTK window did not show"
window=$(entry_window)
xdotool windowfocus --sync "$window"
# GTK makes its input context in the background: keys reach the engine once the daemon
# gives that context the focus (and the engine, which goes with the focus).
/usr/bin/python3 "$ibus_lib_dir/client.py" focus-leaves "$stand_in" >/dev/null ||
  fail "the GTK field's input never had the focus"
ibus engine qirvan || fail "the daemon did not switch to the qirvan engine"

entry_text() { cat "$out"; }
text_is() { [ "$(entry_text)" = "$1" ]; }
preedit_is() { [ "$(cat "$out.preedit")" = "$1" ]; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# The X server hands GTK the click before any key sent after it.
focus_first() {
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) click 1
}
clear_entry() {
  xdotool key --clearmodifiers Escape Escape ctrl+a BackSpace
  wait_for 10 text_is "" || fail "the field was not cleared: '$(entry_text)'"
}
# Waits (10 s at most) for the field to hold $1.
expect() {
  wait_for 10 text_is "$1" || fail "$2: expected '$1', got '$(entry_text)'"
}

xdotool type --delay 30 sabah
xdotool key Tab
expect "صباح" "sabah then Tab"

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
wait_for 10 preedit_is "بس" || fail "bs: the word being typed is '$(cat "$out.preedit")'"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4)) click 1
expect "بس" "a click in the other field"
focus_first

# Ta3reeb switched off from the panel's menu: the keys are the field's own.
clear_entry
/usr/bin/python3 "$ibus_lib_dir/panel_switch.py" ta3reeb off || fail "could not reach the panel's switch"
xdotool type --delay 30 abc
expect "abc" "Ta3reeb off"
echo "e2e_ibus_gtk: 6 passed, 0 failed"
