#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Accuracy of the word suggestions: for each line "latin TAB arabic[|arabic...]" of a
# list, is an expected word the first suggestion (top-1), or among the first five (top-5)?
# Lines starting with # are comments. Prints the misses, then the two figures for each
# list, and over all of them when there are several.
# The costs and limits the figures were made with: qirvan-words --costs (src/words/RankingCosts.h).
# Usage: bench/accuracy.sh [build dir] [list.tsv...] [qirvan-words options...]
#        (the lists are the arguments up to the first option, which starts with -)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
lists=()
while [ $# -gt 0 ] && [[ $1 != -* ]]; do lists+=("$1"); shift; done
[ ${#lists[@]} -gt 0 ] || lists=(bench/arabizi-dev.tsv)
tool="$build/qirvan-words"
[ -x "$tool" ] || { echo "build $tool first (cmake --build $build --target qirvan-words)" >&2; exit 1; }

for list in "${lists[@]}"; do
    words=$(grep -v '^#' "$list" | grep -v '^[[:space:]]*$')
    paste <(printf '%s\n' "$words" | sed "s|^|$(basename "$list" .tsv)\t|") \
          <(printf '%s\n' "$words" | cut -f1 | "$tool" "$@")
done | awk -F'\t' -v several=$(( ${#lists[@]} > 1 )) '
function report(name, n, t1, t5) {
    if (n) printf "%-22s words %4d  top-1 %4d (%5.1f %%)  top-5 %4d (%5.1f %%)\n", name, n, t1, 100*t1/n, t5, 100*t5/n
}
{
    set = $1
    if (!(set in n)) order[++sets] = set
    n[set]++; total++
    split($3, want, "|")
    best = 0
    for (i = 4; i <= NF && i <= 8; i++)
        for (w in want)
            if ($i == want[w] && best == 0) best = i - 3
    if (best == 1) { top1[set]++; all1++ }
    if (best >= 1) { top5[set]++; all5++ }
    if (best != 1) {
        line = sprintf("%-14s %-12s", $2, $3)
        for (i = 4; i <= NF && i <= 8; i++) line = line " " $i
        print (best ? "  #" best " " : "  miss ") (several ? "[" set "] " : "") line
    }
}
END {
    if (several) {
        for (s = 1; s <= sets; s++) report(order[s], n[order[s]], top1[order[s]], top5[order[s]])
        report("overall", total, all1, all5)
    } else if (total) {
        printf "words %d  top-1 %d (%.1f %%)  top-5 %d (%.1f %%)\n", total, all1, 100*all1/total, all5, 100*all5/total
    }
}'
