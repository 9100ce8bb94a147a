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
entry_window() { xdotool search --onlyvisible --name '^qirvan-ibus-entry$' 2>/dev/null | head -n 1 | grep .; }
wait_for 15 entry_window >/dev/null || fail "the GTK window did not show"
window=$(entry_window)
debug_info() { gdbus call --session -d org.fcitx.Fcitx5 -o /controller -m org.fcitx.Fcitx.Controller1.DebugInfo; }
# GTK loads its module and makes its fields' input contexts in the background, and the
# module tells a context of the focus only as the window gains it: a window that had the
# focus before its contexts were made (the pointer over it as it mapped) would keep them
# unfocused. So the window takes the focus once both contexts exist.
gtk_contexts_made() {
  local info
  info=$(debug_info) && [ "$(grep -o 'program:gtk_entry\.py' <<<"$info" | wc -l)" -ge 2 ]
}
wait_for 15 gtk_contexts_made || fail "GTK made no input contexts for its fields: $(debug_info 2>&1)"
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
xdotool windowfocus --sync "$root"
xdotool windowfocus --sync "$window"
# Keys reach the input method once the daemon has given the field's context the focus.
gtk_has_focus() {
  local info
  info=$(debug_info) && grep -q 'program:gtk_entry\.py [^\]*focus:1' <<<"$info"
}
wait_for 15 gtk_has_focus || fail "the GTK field's input never had the focus: $(debug_info 2>&1)"
eval "$(xdotool getwindowgeometry --shell "$window")"

entry_text() { cat "$out"; }
text_is() { [ "$(entry_text)" = "$1" ]; }
# Waits (10 s at most) for the field to hold $1.
expect() {
  wait_for 10 text_is "$1" || fail "$2: expected '$1', got '$(entry_text)'"
}
clear_entry() {
  xdotool key --clearmodifiers Escape Escape ctrl+a BackSpace
  expect "" "the field cleared"
}
focus_first() { xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) click 1; }

# The words load in the background; a word typed meanwhile gets its list once they are
# there, in Fcitx5's candidate window.
candidate_window() { xdotool search --onlyvisible --name '^Fcitx5 Input Window$' >/dev/null 2>&1; }
xdotool type --delay 30 sabah
wait_for 30 candidate_window || fail "sabah: no list showed, the field holds '$(entry_text)'"
xdotool key Tab
expect "صباح" "sabah then Tab"

# Fcitx5's own candidate window shows the list (saved as a picture when asked).
clear_entry
xdotool type --delay 30 salam
xdotool key Down
wait_for 10 candidate_window || fail "the candidate window did not show"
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
