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
qirvan_start_xvfb
ibus_start_daemon

export GTK_IM_MODULE=ibus
out=$IBUS_WORK/entry.txt
/usr/bin/python3 "$ibus_lib_dir/gtk_entry.py" "$out" >>"$IBUS_WORK/daemon.log" 2>&1 &
IBUS_CLIENT_PID=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^qirvan-ibus-entry$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the GTK window did not show"
xdotool windowfocus --sync "$window"
sleep 0.3
ibus engine qirvan || fail "the daemon did not switch to the qirvan engine"

entry_text() { cat "$out"; }
eval "$(xdotool getwindowgeometry --shell "$window")"
focus_first() {
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) click 1
  sleep 0.3
}
clear_entry() {
  xdotool key --clearmodifiers Escape Escape ctrl+a BackSpace
  sleep 0.3
  [ -z "$(entry_text)" ] || fail "the field was not cleared: '$(entry_text)'"
}
expect() {
  local got
  for _ in $(seq 20); do
    got=$(entry_text)
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: expected '$1', got '$got'"
}

# The words load in the background: until they are there Tab puts the letters in as typed
# and moves the focus on.
taken=""
for _ in $(seq 30); do
  xdotool type --delay 30 sabah
  xdotool key Tab
  sleep 0.3
  [ "$(entry_text)" = "صباح" ] && { taken=1; break; }
  focus_first
  clear_entry
  sleep 0.5
done
[ -n "$taken" ] || fail "sabah then Tab never committed صباح: '$(entry_text)'"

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
sleep 0.2
xdotool type --delay 30 "'"
expect "ث" "t, Enter, then the apostrophe"

# A click in the other field: the word being typed stays in the first, as typed.
clear_entry
xdotool type --delay 30 bs
sleep 0.2
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4)) click 1
expect "بس" "a click in the other field"
focus_first

# Ta3reeb switched off from the panel's menu: the keys are the field's own.
clear_entry
/usr/bin/python3 "$ibus_lib_dir/panel_switch.py" ta3reeb off || fail "could not reach the panel's switch"
xdotool type --delay 30 abc
expect "abc" "Ta3reeb off"
echo "e2e_ibus_gtk: 6 passed, 0 failed"
