#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Typing Latin keys into the real program gives Arabic; the apostrophe changes the last
# letter; the power button switches the conversion off.
. "$(dirname "$0")/lib.sh"
qirvan_launch "$1"

qirvan_type "salam"
expect_text "سالام"

qirvan_type " t'"
expect_text "سالام ث"
qirvan_type "''"
expect_text "سالام ت"

xdotool key --clearmodifiers ctrl+z
expect_text "سالام ة"

qirvan_click $((268 + 27)) 20 # BitBtn1, the power button in the toolbar
qirvan_type "b'"
expect_text "سالام ةb'"

qirvan_click $((268 + 27)) 20
qirvan_type "b"
expect_text "سالام ةb'ب"
echo "typing: all checks passed"
