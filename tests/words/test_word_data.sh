#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped word lists are what the script makes of the open data they come from: rebuilt
# from it, they come out the same, byte for byte.
# Usage: test_word_data.sh SOURCE_DIR
set -euo pipefail
src=$1
data=$src/../shared/data/dialects
if [ ! -d "$data/frequencywords-ar" ]; then
  echo "SKIP: the open data is not beside the repository ($data)"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
/usr/bin/python3 "$src/scripts/build-word-data.py" "$data" "$out" >/dev/null
for f in "$out"/*; do
  name=$(basename "$f")
  cmp -s "$f" "$src/data/words/$name" || { echo "FAIL: data/words/$name is not what the script makes of the open data" >&2; exit 1; }
done
# The sentence counts: from the corpora, when they are there too (they take minutes to read).
if [ -d "$src/../shared/data/corpora" ]; then
  /usr/bin/python3 "$src/scripts/build-word-pairs.py" "$src/../shared/data" "$out" >/dev/null
  for name in ar-pairs.txt ar-varieties.txt latin-words.txt; do
    cmp -s "$out/$name" "$src/data/words/$name" || { echo "FAIL: data/words/$name is not what the script makes of the open data" >&2; exit 1; }
  done
fi
echo "word data: rebuilt the same"
