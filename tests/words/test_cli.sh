#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# qirvan-words as a user runs it: words in, tab-separated suggestions out.
set -euo pipefail
tool=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# One line out for each line in, best first; an empty line when there is nothing.
printf 'salam\nmarhaba\n\nxqxqxq\n  shukran  \n3arabi\n' | "$tool" >"$tmp/out"
[ "$(wc -l <"$tmp/out")" -eq 6 ] || fail "expected 6 lines, got: $(cat "$tmp/out")"
[ "$(sed -n 1p "$tmp/out" | cut -f1)" = "سلام" ] || fail "salam: $(sed -n 1p "$tmp/out")"
[ "$(sed -n 2p "$tmp/out" | cut -f1)" = "مرحبا" ] || fail "marhaba: $(sed -n 2p "$tmp/out")"
[ -z "$(sed -n 3p "$tmp/out")" ] || fail "empty line in, empty line out"
[ -z "$(sed -n 4p "$tmp/out")" ] || fail "no word for xqxqxq: $(sed -n 4p "$tmp/out")"
[ "$(sed -n 5p "$tmp/out" | cut -f1)" = "شكرا" ] || fail "shukran: $(sed -n 5p "$tmp/out")"
sed -n 6p "$tmp/out" | tr '\t' '\n' | grep -qx "عربي" || fail "3arabi: $(sed -n 6p "$tmp/out")"
awk -F'\t' 'NF > 9 { exit 1 }' "$tmp/out" || fail "more than 9 words on a line"

# A keyboard file changes the keys: here d gives ذ, so "dahab" reads ذهب first.
{
  printf '2\r\n10\r\n'
  for label in a A b B c C d D e E; do printf '%s\r\n' "$label"; done
  for value in ا أ ب ب ش ش ذ ض ع ع; do printf '%s\r\n' "$value"; done
} >"$tmp/d.clav"
[ "$(printf 'dahab\n' | "$tool" --table "$tmp/d.clav" | cut -f1)" = "ذهب" ] || fail "--table not followed"
[ "$(printf 'dahab\n' | "$tool" | cut -f1)" != "ذهب" ] || fail "the default table already gives ذهب: pick another case"

# A keyboard file that cannot be read, or a missing dictionary: one line of error, non-zero exit.
if printf 'salam\n' | "$tool" --table "$tmp/none.clav" >/dev/null 2>"$tmp/err"; then fail "missing table accepted"; fi
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "table error: $(cat "$tmp/err")"
# A folder is no keyboard file, and the message says it is a folder, in the one-line form.
if printf 'salam\n' | "$tool" --table "$tmp" >/dev/null 2>"$tmp/err"; then fail "a folder accepted as a table"; fi
[ "$(cat "$tmp/err")" = "qirvan-words : $tmp : « $tmp » est un dossier, pas un fichier" ] || fail "folder: $(cat "$tmp/err")"
if printf 'salam\n' | "$tool" --dictionary "$tmp/none" >"$tmp/out" 2>"$tmp/err"; then fail "missing dictionary accepted"; fi
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "dictionary error: $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "suggestions printed without a dictionary"

# --text: the whole input as one text; words turn into their first suggestion, the rest
# (punctuation, spaces, line breaks, numbers, Arabic, words with no suggestion) stays.
printf 'salam, marhaba!\n\n  2024 shukran xqxqxq \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7' | "$tool" --text >"$tmp/text"
printf 'سلام, مرحبا!\n\n  2024 شكرا xqxqxq مرحبا' >"$tmp/want"
cmp -s "$tmp/text" "$tmp/want" || fail "--text: $(cat "$tmp/text")"
[ -z "$(printf '' | "$tool" --text)" ] || fail "--text: nothing in, nothing out"

# A line of several words: each word gets its own line of suggestions, in order.
printf 'ana 3ayez\nsalam\n' | "$tool" >"$tmp/out"
[ "$(wc -l <"$tmp/out")" -eq 3 ] || fail "ana 3ayez + salam: expected 3 lines, got: $(cat "$tmp/out")"
[ "$(sed -n 1p "$tmp/out" | cut -f1)" = "أنا" ] || [ "$(sed -n 1p "$tmp/out" | cut -f1)" = "انا" ] || fail "ana: $(sed -n 1p "$tmp/out")"
sed -n 2p "$tmp/out" | tr '\t' '\n' | grep -qx "عايز" || fail "3ayez: $(sed -n 2p "$tmp/out")"
[ "$(sed -n 3p "$tmp/out" | cut -f1)" = "سلام" ] || fail "salam after a line of two words: $(sed -n 3p "$tmp/out")"

# --text takes the text as its argument too, standard input left alone.
[ "$("$tool" --text "salam, marhaba!" </dev/null)" = "سلام, مرحبا!" ] || fail "--text TEXT: $("$tool" --text "salam, marhaba!" </dev/null)"
[ "$("$tool" --text "salam" --table "$tmp/d.clav" </dev/null)" = "سلام" ] || fail "--text TEXT before another option"

# The version, and options it does not know: a French message and exit 2.
"$tool" --version | grep -qx 'qirvan-words [0-9][0-9.]*' || fail "--version: $("$tool" --version)"
if "$tool" --frobnicate </dev/null 2>"$tmp/err"; then fail "unknown option accepted"; fi
grep -q 'option inconnue --frobnicate' "$tmp/err" || fail "unknown option: $(cat "$tmp/err")"
if "$tool" --table </dev/null 2>"$tmp/err"; then fail "--table without a file accepted"; fi
grep -q 'attend une valeur' "$tmp/err" || fail "--table alone: $(cat "$tmp/err")"

# --dialect: the dialect's spellings first, by code or by the setting's French name; an
# unknown one is an error.
[ "$(printf 'ma3ak\n' | "$tool" --dialect eg | cut -f1)" = "معاك" ] || fail "--dialect eg"
[ "$(printf 'ma3ak\n' | "$tool" --dialect Levantin | cut -f1)" = "معك" ] || fail "--dialect Levantin"
# Chat in the dialects writes the alef bare (انا).
[ "$(printf 'ana ra7 ma3ak\n' | "$tool" --text --dialect lev)" = "انا رح معك" ] || fail "--text --dialect lev"
if printf 'salam\n' | "$tool" --dialect klingon >/dev/null 2>"$tmp/err"; then fail "unknown dialect accepted"; fi
[ "$(cat "$tmp/err")" = "qirvan-words : dialecte inconnu klingon (voir --help)" ] || fail "dialect error: $(cat "$tmp/err")"
# An English word is offered as typed, first; addresses, times and English stay in --text.
[ "$(printf 'meeting\n' | "$tool" | cut -f1)" = "meeting" ] || fail "meeting: not first as typed"
line='meeting 10:30, https://example.com a.b@gmail.com'
[ "$(printf '%s\n' "$line" | "$tool" --text)" = "$line" ] || fail "--text: $(printf '%s\n' "$line" | "$tool" --text)"
# --costs: every cost and limit of the ranking, "name value", with no word data needed.
"$tool" --costs --dictionary "$tmp/none" >"$tmp/costs" || fail "--costs"
awk 'NF != 2 || $2 !~ /^-?[0-9.]+$/ { exit 1 }' "$tmp/costs" || fail "--costs: $(cat "$tmp/costs")"
grep -qx 'rarityWeight 0.25' "$tmp/costs" || fail "--costs: no rarityWeight 0.25"
grep -qx 'beamWidth 192' "$tmp/costs" || fail "--costs: no beamWidth 192"

"$tool" --help | grep -q -- '--table' || fail "--help"
"$tool" --help | grep -q -- '--dialect' || fail "--help does not say --dialect"
"$tool" --help | grep -q -- '--text' || fail "--help does not say --text"
echo "qirvan-words: ok"
