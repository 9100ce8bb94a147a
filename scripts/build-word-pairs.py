#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Derives the counts that let the suggestions read a sentence: which Arabic words follow
which, which variety of Arabic writes each word, and which Latin words are English or French.

Usage: scripts/build-word-pairs.py [DATA_DIR] [OUT_DIR]
  DATA_DIR  the folder holding corpora/, dialects/ and latin-languages/
            (default: ../shared/data from the repository root)
  OUT_DIR   where the lists go (default: data/words in the repository)

Writes, commonest first, ties in text order:
  ar-pairs.txt      "word1 word2 TAB count": two Arabic words in a row, pairs seen twice or more
  ar-varieties.txt  "word TAB msa eg lev gulf ma dz tn" (the counts, space-separated), words
                    seen 3 times or more in all
  latin-words.txt   "word TAB en TAB fr": the 50,000 commonest English and French word forms,
                    per million words of each list (0 where the list lacks it)
  LICENSE.<source>  each source's licence file (or the note quoting its licence), beside them
Only counts leave the corpora, never their texts. Sources whose licence cannot go into a
GPL-3.0-or-later program are left out (SOURCES below says which and why).
Standard library only; the output is the same for the same input.
"""

import collections
import csv
import gzip
import glob
import os
import re
import shutil
import sys

LETTERS = "\u0621-\u063a\u0641-\u064a\u067e\u0686\u06a4\u06af\u06a9\u06cc"
MARKS_RE = "\u064b-\u0652\u0670\u0640"
MARKS = re.compile("[" + MARKS_RE + "]")
TOKEN = re.compile("[" + LETTERS + MARKS_RE + "]+")
# A run of Arabic words with nothing but spaces between them: a pair never spans a sign.
RUN = re.compile("[" + LETTERS + MARKS_RE + "]+(?:[ \t]+[" + LETTERS + MARKS_RE + "]+)*")
WORD = re.compile("^[" + LETTERS + "]+$")
FOLD = str.maketrans({"\u06a9": "\u0643", "\u06cc": "\u064a"})

VARIETIES = ("msa", "eg", "lev", "gulf", "ma", "dz", "tn")
MIN_PAIR_COUNT = 2
MIN_WORD_COUNT = 3
LATIN_WORDS = 50000
csv.field_size_limit(1 << 24)


def clean(word):
    word = MARKS.sub("", word).translate(FOLD)
    if not WORD.match(word) or re.search(r"(.)\1\1", word):
        return None
    return word


def lines_of(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8", errors="replace") as f:
        yield from f


def column(path, index, delimiter=",", header=True):
    with open(path, encoding="utf-8", newline="") as f:
        rows = csv.reader(f, delimiter=delimiter)
        if header:
            next(rows, None)
        for row in rows:
            if len(row) > index:
                yield row[index]


def arsarcasm(folder, label):
    for name in ("training_data.csv", "testing_data.csv"):
        with open(os.path.join(folder, name), encoding="utf-8", newline="") as f:
            for row in csv.DictReader(f):
                if row.get("dialect") == label:
                    yield row["tweet"]


def files(folder, pattern):
    for path in sorted(glob.glob(os.path.join(folder, pattern), recursive=True)):
        yield from lines_of(path)


# (folder, variety, licence, how its text is read). Left out, with their reason:
#   astd/            GPL-2.0 only: cannot go into a GPL-3.0-or-later program
#   newsfane-gold/   CC BY-SA 3.0: not compatible with the GPL-3.0
#   tatoeba-ara-eng/ CC BY 2.0 France, with an attribution per sentence: left out as unsure
#   arcd/            its paragraphs are Wikipedia text of CC BY-SA 3.0 times
def sources(data):
    c = os.path.join(data, "corpora")
    d = os.path.join(data, "dialects")
    return [
        ("corpora/wiki-ar", "msa", "CC BY-SA 4.0", lambda: files(os.path.join(c, "wiki-ar"), "test-ar/*.txt")),
        ("corpora/tashkeela-aljazeera", "msa", "GPL-3.0", lambda: files(os.path.join(c, "tashkeela-aljazeera"), "*.txt")),
        ("corpora/arsarcasm-v2 (msa)", "msa", "MIT", lambda: arsarcasm(os.path.join(c, "arsarcasm-v2"), "msa")),
        ("corpora/wiki-arz", "eg", "CC BY-SA 4.0", lambda: files(os.path.join(c, "wiki-arz"), "test-arz/*.txt")),
        ("corpora/nllb-seed (arz)", "eg", "CC BY-SA 4.0", lambda: lines_of(os.path.join(c, "nllb-seed", "arz_Arab"))),
        ("corpora/saidi-egyptian-dialogue", "eg", "MIT",
         lambda: files(os.path.join(c, "saidi-egyptian-dialogue"), "SEA_Novels/*/*/DIALOGUE_*.tsv")),
        ("corpora/arsarcasm-v2 (egypt)", "eg", "MIT", lambda: arsarcasm(os.path.join(c, "arsarcasm-v2"), "egypt")),
        ("dialects/shami-levantine", "lev", "Apache-2.0", lambda: files(os.path.join(d, "shami-levantine"), "*.txt")),
        ("corpora/arsarcasm-v2 (levant)", "lev", "MIT", lambda: arsarcasm(os.path.join(c, "arsarcasm-v2"), "levant")),
        ("corpora/saudi-irony", "gulf", "CC0 1.0 / CC BY 4.0",
         lambda: column(os.path.join(c, "saudi-irony", "SaudiIrony.csv"), 1)),
        ("corpora/arabic-humor", "gulf", "CC BY 4.0",
         lambda: column(os.path.join(c, "arabic-humor", "humor.tsv"), 1, "\t")),
        ("corpora/arsarcasm-v2 (gulf)", "gulf", "MIT", lambda: arsarcasm(os.path.join(c, "arsarcasm-v2"), "gulf")),
        ("corpora/marsum", "ma", "CC BY 4.0", lambda: lines_of(os.path.join(c, "marsum", "MArSum1_test.txt"))),
        ("corpora/nllb-seed (ary)", "ma", "CC BY-SA 4.0", lambda: lines_of(os.path.join(c, "nllb-seed", "ary_Arab"))),
        ("corpora/afrisenti-maghrebi (ary)", "ma", "CC BY 4.0",
         lambda: files(os.path.join(c, "afrisenti-maghrebi"), "ary/*.tsv")),
        ("corpora/arsarcasm-v2 (magreb)", "ma", "MIT", lambda: arsarcasm(os.path.join(c, "arsarcasm-v2"), "magreb")),
        ("corpora/afrisenti-maghrebi (arq)", "dz", "CC BY 4.0",
         lambda: files(os.path.join(c, "afrisenti-maghrebi"), "arq/*.tsv")),
        ("corpora/tsac", "tn", "LGPL-3.0", lambda: files(os.path.join(c, "tsac"), "*_*.txt")),
        ("corpora/barcha-tunisian", "tn", "MIT", lambda: files(os.path.join(c, "barcha-tunisian"), "texts/*/*.txt.gz")),
    ]


# The licence beside each source's counts: LICENSE.<name> in OUT_DIR.
LICENCES = [
    ("wiki-ar", "corpora/wiki-ar/LICENSE.txt"),
    ("tashkeela-aljazeera", "corpora/tashkeela-aljazeera/LICENSE"),
    ("arsarcasm-v2", "corpora/arsarcasm-v2/LICENSE"),
    ("nllb-seed", "corpora/nllb-seed/LICENSE"),
    ("saidi-egyptian-dialogue", "corpora/saidi-egyptian-dialogue/LICENSE"),
    ("saudi-irony", "corpora/saudi-irony/LICENSE"),
    ("arabic-humor", "corpora/arabic-humor/LICENSE-NOTE.txt"),
    ("marsum", "corpora/marsum/LICENSE-NOTE.txt"),
    ("afrisenti-maghrebi", "corpora/afrisenti-maghrebi/LICENSE-NOTE.txt"),
    ("tsac", "corpora/tsac/LICENSE"),
    ("barcha-tunisian", "corpora/barcha-tunisian/LICENSE"),
    ("latin-languages", "latin-languages/LICENSE-code.txt"),
]


def count_arabic(data):
    pairs = collections.Counter()
    words = {v: collections.Counter() for v in VARIETIES}
    report = []
    for name, variety, licence, read in sources(data):
        n = 0
        for line in read():
            for run in RUN.findall(line):
                previous = None
                for token in TOKEN.findall(run):
                    word = clean(token)
                    if word is None:
                        previous = None
                        continue
                    n += 1
                    words[variety][word] += 1
                    if previous is not None:
                        pairs[previous + " " + word] += 1
                    previous = word
        report.append((name, variety, licence, n))
    return pairs, words, report


def latin(data):
    lists = {}
    for lang in ("en", "fr"):
        counts = collections.Counter()
        with open(os.path.join(data, "latin-languages", f"{lang}_50k.txt"), encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2 and parts[1].isdigit() and re.fullmatch(r"[^\W\d_]+(?:'[^\W\d_]+)?", parts[0]):
                    counts[parts[0].lower()] += int(parts[1])
        total = sum(counts.values())
        top = sorted(counts.items(), key=lambda wc: (-wc[1], wc[0]))[:LATIN_WORDS]
        lists[lang] = {w: c * 1_000_000 / total for w, c in top}
    out = collections.defaultdict(lambda: [0.0, 0.0])
    for i, lang in enumerate(("en", "fr")):
        for w, per_million in lists[lang].items():
            out[w][i] = per_million
    return out


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(argv) > 1:
        data = argv[1]
    else:
        candidates = [os.path.join(root, *[".."] * up, "shared", "data") for up in (1, 2)]
        data = next((c for c in candidates if os.path.isdir(c)), candidates[0])
    out = argv[2] if len(argv) > 2 else os.path.join(root, "data", "words")
    os.makedirs(out, exist_ok=True)

    pairs, words, report = count_arabic(data)
    kept = sorted(((p, c) for p, c in pairs.items() if c >= MIN_PAIR_COUNT), key=lambda pc: (-pc[1], pc[0]))
    with open(os.path.join(out, "ar-pairs.txt"), "w", encoding="utf-8", newline="\n") as f:
        for p, c in kept:
            f.write(f"{p}\t{c}\n")
    print(f"ar-pairs.txt: {len(kept)} pairs")

    totals = collections.Counter()
    for v in VARIETIES:
        totals.update(words[v])
    listed = sorted(((w, c) for w, c in totals.items() if c >= MIN_WORD_COUNT), key=lambda wc: (-wc[1], wc[0]))
    with open(os.path.join(out, "ar-varieties.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("#\t" + " ".join(VARIETIES) + "\n")
        f.write("#total\t" + " ".join(str(sum(words[v].values())) for v in VARIETIES) + "\n")
        for w, _ in listed:
            f.write(w + "\t" + " ".join(str(words[v][w]) for v in VARIETIES) + "\n")
    print(f"ar-varieties.txt: {len(listed)} words")
    for name, variety, licence, n in report:
        print(f"  {name}: {variety}, {licence}, {n} words")

    for name, licence in LICENCES:
        shutil.copyfile(os.path.join(data, *licence.split("/")), os.path.join(out, "LICENSE." + name))

    latin_words = latin(data)
    ranked = sorted(latin_words.items(), key=lambda wc: (-max(wc[1]), wc[0]))
    with open(os.path.join(out, "latin-words.txt"), "w", encoding="utf-8", newline="\n") as f:
        for w, (en, fr) in ranked:
            f.write(f"{w}\t{en:.2f}\t{fr:.2f}\n")
    print(f"latin-words.txt: {len(ranked)} words")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
