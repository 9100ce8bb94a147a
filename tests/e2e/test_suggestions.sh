#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Word suggestions with real keys: "salam" offers سلام first, Tab picks it, Ctrl+Z brings
# back the letters Ta3reeb typed, and the learned pick survives a restart.
. "$(dirname "$0")/lib.sh"
qirvan_launch "$1"

qirvan_type "salam"
sleep 1.5 # the dictionary is read when the first word is typed
[ -n "${QIRVAN_SHOT:-}" ] && import -window root "$QIRVAN_SHOT"
xdotool key --clearmodifiers Tab
sleep 0.2
expect_text "سلام"
xdotool key --clearmodifiers ctrl+z
expect_text "سالام"

# Shift+Tab moves the highlight up, round to the last word; Tab picks it; it comes first from then on.
qirvan_type " salam"
xdotool key --clearmodifiers shift+Tab Tab
sleep 0.2
picked=$(qirvan_text)
picked=${picked#سالام }
[ -n "$picked" ] && [ "$picked" != "سلام" ] && [ "$picked" != "سالام" ] || fail "Shift+Tab then Tab picked '$picked'"
[ -s "$XDG_DATA_HOME/qirvan.com/learned-words.txt" ] || fail "the pick was not kept"

kill "$QIRVAN_PID"; wait "$QIRVAN_PID" 2>/dev/null || true; QIRVAN_PID=""
qirvan_launch "$1"
qirvan_type "salam"
sleep 1.5
xdotool key --clearmodifiers Tab
sleep 0.2
expect_text "$picked"
echo "suggestions: all checks passed"
