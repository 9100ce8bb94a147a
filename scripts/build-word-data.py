#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Derives the word lists the suggestions ship with from the open data they come from.

Usage: scripts/build-word-data.py [DIALECTS_DIR] [OUT_DIR]
  DIALECTS_DIR  the folder holding frequencywords-ar/ and shami-levantine/
                (default: ../shared/data/dialects from the repository root)
  OUT_DIR       where the lists go (default: data/words in the repository)

Writes, each as "word TAB count" lines, commonest first:
  ar-subtitles.txt  the 50,000 commonest word forms of the subtitle list, Arabic letters only
  ar-levantine.txt  word counts of the Levantine social-media corpus, words seen 3 times or more
and the sources' licence files beside them. Only word counts leave the Levantine corpus.
Standard library only; the output is the same for the same input.
"""

import collections
import os
import re
import shutil
import sys

# Arabic letters (hamza to yeh, and the Persian/Urdu extensions people use: پ چ ڤ گ ک ی).
LETTERS = "\u0621-\u063a\u0641-\u064a\u067e\u0686\u06a4\u06af\u06a9\u06cc"
WORD = re.compile("^[" + LETTERS + "]+$")
# Vowel marks and the tatweel are dropped before a word is counted.
MARKS = re.compile("[\u064b-\u0652\u0670\u0640]")
TOKEN = re.compile("[" + LETTERS + "\u064b-\u0652\u0670\u0640]+")
# Letters only Persian and Urdu write; an Arabic text uses the Arabic ones.
FOLD = str.maketrans({"\u06a9": "\u0643", "\u06cc": "\u064a"})

MIN_LEVANTINE_COUNT = 3


def clean(word):
    word = MARKS.sub("", word).translate(FOLD)
    if not WORD.match(word):
        return None
    # A letter three times in a row is an elongation (هههه, ياااا), not a word form.
    if re.search(r"(.)\1\1", word):
        return None
    return word


def subtitles(folder):
    counts = collections.Counter()
    with open(os.path.join(folder, "ar_50k.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) != 2 or not parts[1].isdigit():
                continue
            word = clean(parts[0])
            if word and len(word) >= 1:
                counts[word] += int(parts[1])
    return counts


def levantine(folder):
    counts = collections.Counter()
    for name in ("Lebanees.txt", "Palestinian.txt"):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for line in f:
                for token in TOKEN.findall(line):
                    word = clean(token)
                    if word:
                        counts[word] += 1
    return collections.Counter({w: c for w, c in counts.items() if c >= MIN_LEVANTINE_COUNT})


def write(path, counts):
    ranked = sorted(counts.items(), key=lambda wc: (-wc[1], wc[0]))
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for word, count in ranked:
            f.write(f"{word}\t{count}\n")
    return len(ranked)


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(argv) > 1:
        source = argv[1]
    else:
        # The main checkout sits beside shared/; a worktree one level deeper.
        candidates = [os.path.join(root, *[".."] * up, "shared", "data", "dialects") for up in (1, 2)]
        source = next((c for c in candidates if os.path.isdir(c)), candidates[0])
    out = argv[2] if len(argv) > 2 else os.path.join(root, "data", "words")
    os.makedirs(out, exist_ok=True)

    n = write(os.path.join(out, "ar-subtitles.txt"), subtitles(os.path.join(source, "frequencywords-ar")))
    print(f"ar-subtitles.txt: {n} words")
    n = write(os.path.join(out, "ar-levantine.txt"), levantine(os.path.join(source, "shami-levantine")))
    print(f"ar-levantine.txt: {n} words")
    shutil.copyfile(os.path.join(source, "frequencywords-ar", "LICENSE"), os.path.join(out, "LICENSE.frequencywords"))
    shutil.copyfile(os.path.join(source, "shami-levantine", "LICENSE"), os.path.join(out, "LICENSE.shami-corpus"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
