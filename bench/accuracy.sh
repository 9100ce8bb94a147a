#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Accuracy of the word suggestions: for each line "latin TAB arabic[|arabic...]" of a
# list, is an expected word the first suggestion (top-1), or among the first five (top-5)?
# Lines starting with # are comments. Prints the misses, then the two figures.
# Usage: bench/accuracy.sh [build dir] [list.tsv] [qirvan-words options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
list=${2:-bench/arabizi-dev.tsv}
shift $(( $# < 2 ? $# : 2 ))
tool="$build/qirvan-words"
[ -x "$tool" ] || { echo "build $tool first (cmake --build $build --target qirvan-words)" >&2; exit 1; }

words=$(grep -v '^#' "$list" | grep -v '^[[:space:]]*$')
paste <(printf '%s\n' "$words") <(printf '%s\n' "$words" | cut -f1 | "$tool" "$@") | awk -F'\t' '
{
    n++
    split($2, want, "|")
    best = 0
    for (i = 3; i <= NF && i <= 7; i++)
        for (w in want)
            if ($i == want[w] && best == 0) best = i - 2
    if (best == 1) top1++
    if (best >= 1) top5++
    if (best != 1) {
        line = sprintf("%-14s %-12s", $1, $2)
        for (i = 3; i <= NF && i <= 7; i++) line = line " " $i
        print (best ? "  #" best " " : "  miss ") line
    }
}
END { if (n) printf "words %d  top-1 %d (%.1f %%)  top-5 %d (%.1f %%)\n", n, top1, 100*top1/n, top5, 100*top5/n }'
