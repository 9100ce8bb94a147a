#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Word suggestions with real keys: "salam" offers سلام first, Tab picks it, Ctrl+Z brings
# back the letters Ta3reeb typed, and the learned pick and the text survive a restart; an
# English word stays in Latin letters.
. "$(dirname "$0")/lib.sh"

# The list is drawn in the text area below the word, where the area is blank otherwise:
# one colour there means no list. (The words are read in the background when the first
# word is typed, so the first list takes a while.)
list_area_colours() { import -window "$QIRVAN_WID" -crop 805x115+20+80 -format '%k' info: 2>/dev/null; }
list_shown() { [ "$(list_area_colours)" -gt 1 ] 2>/dev/null; }
list_hidden() { [ "$(list_area_colours)" = 1 ]; }
wait_for_list() { wait_for 30 list_shown || fail "$1: no word list within 30 s"; }

qirvan_launch "$1"
qirvan_type "salam"
wait_for_list "salam"
[ -n "${QIRVAN_SHOT:-}" ] && import -window root "$QIRVAN_SHOT"
xdotool key --clearmodifiers Tab
expect_text "سلام"
xdotool key --clearmodifiers ctrl+z
expect_text "سالام"

# Shift+Tab moves the highlight up, round to the last word (the keys as typed, kept in
# Latin letters), and on to the last Arabic one; Tab picks it; it comes first from then on.
wait_for 10 list_hidden || fail "the list shown before Ctrl+Z stays, so the next one cannot be told apart"
qirvan_type " salam"
wait_for_list "a second salam"
xdotool key --clearmodifiers shift+Tab shift+Tab Tab
picked_one() { QIRVAN_TEXT=$(qirvan_text) && [ "$QIRVAN_TEXT" != "سالام سالام" ]; }
wait_for 10 picked_one || true # what is there is looked at below
picked=${QIRVAN_TEXT#سالام }
[ -n "$picked" ] && [ "$picked" != "سلام" ] && [ "$picked" != "سالام" ] || fail "Shift+Tab then Tab picked '$picked'"
learned() { [ -s "$XDG_DATA_HOME/qirvan.com/learned-words.txt" ]; }
wait_for 10 learned || fail "the pick was not kept"

# Ended as a logout ends it: the text waits for the next run.
kill "$QIRVAN_PID"; wait "$QIRVAN_PID" 2>/dev/null || true; QIRVAN_PID=""
qirvan_launch "$1"
expect_text "سالام $picked"
xdotool key --clearmodifiers ctrl+a Delete
expect_text ""
qirvan_type "salam"
wait_for_list "salam after a restart"
xdotool key --clearmodifiers Tab
expect_text "$picked"

# The shipped English words: one stays in Latin letters, first.
xdotool key --clearmodifiers ctrl+a Delete
expect_text ""
qirvan_type "meeting"
wait_for_list "meeting"
xdotool key --clearmodifiers Tab
expect_text "meeting"
echo "suggestions: all checks passed"
