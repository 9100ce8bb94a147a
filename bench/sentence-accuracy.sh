#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Accuracy of `qirvan-words --text` on chat messages: for each line "latin message TAB
# expected message" of a list (a word's alternatives separated by |), the output is lined
# up with the expected words (an edit-distance alignment), and it reports the words right,
# the messages right as a whole, the Latin words kept as typed, and the Arabic words left
# in Latin letters. Punctuation around a word does not count. Lines starting with # are
# comments. Prints the messages not right whole, then the figures for each list and over all.
# Usage: bench/sentence-accuracy.sh [build dir] [list.tsv...] [qirvan-words options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
lists=()
while [ $# -gt 0 ] && [[ $1 != -* ]]; do lists+=("$1"); shift; done
[ ${#lists[@]} -gt 0 ] || lists=(bench/dev/sentences/*.tsv)
tool="$build/qirvan-words"
[ -x "$tool" ] || { echo "build $tool first (cmake --build $build --target qirvan-words)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for list in "${lists[@]}"; do
    name=$(basename "$list" .tsv)
    grep -v '^#' "$list" | grep -v '^[[:space:]]*$' >"$tmp/$name.in" || true
    cut -f1 "$tmp/$name.in" | "$tool" --text "$@" >"$tmp/$name.out"
    printf '%s\n' "$name" >>"$tmp/lists"
done

/usr/bin/python3 - "$tmp" <<'EOF'
import os, re, sys
tmp = sys.argv[1]
SIGNS = ".,;:!?()\"'«»…،؛؟-"

def alternatives_of(word):
    # Each alternative may carry its own sign (مرحبا،|مرحباً،): it does not count either.
    return [a.strip(SIGNS) for a in word.split("|")]

def words(text):
    out = []
    for t in text.split():
        t = t.strip(SIGNS)
        if t:
            out.append(t)
    return out

def latin(word):
    return re.search(r"[A-Za-z\u00c0-\u024f]", word) is not None

def align(want, got):
    n, m = len(want), len(got)
    d = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n + 1):
        d[i][0] = i
    for j in range(m + 1):
        d[0][j] = j
    ok = lambda i, j: got[j] in alternatives_of(want[i])
    for i in range(1, n + 1):
        for j in range(1, m + 1):
            d[i][j] = min(d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (0 if ok(i - 1, j - 1) else 1))
    pairs = [None] * n
    i, j = n, m
    while i > 0 and j > 0:
        if d[i][j] == d[i - 1][j - 1] + (0 if ok(i - 1, j - 1) else 1):
            pairs[i - 1] = got[j - 1]
            i, j = i - 1, j - 1
        elif d[i][j] == d[i - 1][j] + 1:
            i -= 1
        else:
            j -= 1
    return pairs

keys = ("words", "right", "messages", "whole", "latin", "kept", "arabic", "leftLatin")
total = dict.fromkeys(keys, 0)
rows = []
lists = open(os.path.join(tmp, "lists"), encoding="utf-8").read().split()
for name in lists:
    s = dict.fromkeys(keys, 0)
    src = open(os.path.join(tmp, name + ".in"), encoding="utf-8").read().splitlines()
    out = open(os.path.join(tmp, name + ".out"), encoding="utf-8").read().splitlines()
    for line, got_line in zip(src, out):
        fields = line.split("\t")
        if len(fields) < 2:
            continue
        want, got = words(fields[1]), words(got_line)
        pairs = align(want, got)
        right = 0
        for w, g in zip(want, pairs):
            alternatives = alternatives_of(w)
            good = g is not None and g in alternatives
            right += good
            if latin(alternatives[0]):
                s["latin"] += 1
                s["kept"] += good
            else:
                s["arabic"] += 1
                s["leftLatin"] += g is not None and latin(g) and not good
        s["words"] += len(want)
        s["right"] += right
        s["messages"] += 1
        whole = right == len(want) and len(got) == len(want)
        s["whole"] += whole
        if not whole:
            print(f"  [{name}] {fields[0]}\n      want {fields[1]}\n      got  {got_line}")
    rows.append((name, s))
    for k in keys:
        total[k] += s[k]

def pct(a, b):
    return 100.0 * a / b if b else 0.0

def report(name, s):
    print(f"{name:<22} messages {s['messages']:4d}  words right {pct(s['right'], s['words']):5.1f} %  "
          f"messages whole {pct(s['whole'], s['messages']):5.1f} %  Latin kept {pct(s['kept'], s['latin']):5.1f} % "
          f"(of {s['latin']})  Arabic left Latin {pct(s['leftLatin'], s['arabic']):4.1f} % (of {s['arabic']})")

for name, s in rows:
    report(name, s)
if len(rows) > 1:
    report("overall", total)
EOF
