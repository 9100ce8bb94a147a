#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With the Arabic dictionary gone (the package removed), the program runs as before: the
# list never shows, Tab types a tab, and one line on standard error says why.
. "$(dirname "$0")/lib.sh"
unshare -m true 2>/dev/null || { echo "no private mounts here: skipped"; exit 77; }
# A private mount namespace in which /usr/share/hunspell is an empty folder.
qirvan_launch unshare -m sh -c 'mount -t tmpfs none /usr/share/hunspell && exec "$0"' "$1"

qirvan_type "salam"
# The first word sends the program looking for the dictionary; it says when it gives up.
said_why() { grep -q '^Suggestions de mots indisponibles : ' "$E2E_WORK/qirvan.log"; }
wait_for 20 said_why || fail "no word on standard error"
xdotool key --clearmodifiers Tab
expect_text "$(printf 'سالام\t')"
grep -q '^Suggestions de mots indisponibles : ' "$E2E_WORK/qirvan.log" || fail "no word on standard error"
[ "$(grep -c 'Suggestions de mots' "$E2E_WORK/qirvan.log")" -eq 1 ] || fail "more than one line about it"
echo "no dictionary: all checks passed"
