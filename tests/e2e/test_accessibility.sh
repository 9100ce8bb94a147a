#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader finds, over AT-SPI in a private D-Bus session: a name for every
# control, the Ta3reeb switch as one toggle whose checked state follows Ctrl+Space, and
# the word suggestions as a list of words with the highlighted one selected; Down moves
# the selection and sends the focus to the newly highlighted word. (The program
# also sends selection events, which Qt 6.4's bridge does not pass on to AT-SPI.)
for tool in dbus-run-session dbus-update-activation-environment xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "python3-pyatspi missing"; exit 77; }
if [ -z "${QIRVAN_A11Y_SESSION:-}" ]; then
  QIRVAN_A11Y_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
a11y() { /usr/bin/python3 "$e2e_lib_dir/accessibility.py" "$@"; }
# Waits (10 s at most) for the switch to read as $1.
expect_switch() {
  local state=""
  # While the faces swap, the tree may show neither for a moment.
  switch_reads() { state=$(a11y switch 2>&1) || state="not one switch ($state)"; [ "$state" = "$1" ]; }
  wait_for 10 switch_reads "$1" || fail "$2: the switch reads as $state"
}

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
qirvan_start_xvfb
# The accessibility bus is started by the session bus, in the test's own folders and display.
dbus-update-activation-environment HOME XDG_RUNTIME_DIR XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME DISPLAY
# Asking for the desktop starts the accessibility bus and its registry before the program.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'
qirvan_launch "$1"

a11y names || fail "names"
expect_switch checked "Ta3reeb on"
xdotool key --clearmodifiers ctrl+space
expect_switch unchecked "Ctrl+Space"
xdotool key --clearmodifiers ctrl+space
expect_switch checked "Ctrl+Space again"

qirvan_type "salam"
list=$(a11y words) || fail "no word list"
echo "$list" | head -n 3
[ "$(echo "$list" | head -n 1)" = $'سلام\tselected' ] || fail "the first word is not سلام, selected: $list"
[ "$(echo "$list" | grep -c $'\tselected$')" -eq 1 ] || fail "not exactly one word selected: $list"
second=$(echo "$list" | sed -n 2p | cut -f1)
[ -n "$second" ] || fail "a single word offered"

events=$(a11y events Down)
echo "$events" | grep -q $'^focus:\tlist item\t'"$second"'$' || fail "no focus event for '$second': $events"
[ "$(a11y words | grep $'\tselected$' | cut -f1)" = "$second" ] || fail "Down: '$second' is not the selected word"
echo "accessibility: all checks passed"
