// SPDX-License-Identifier: GPL-3.0-or-later
// qirvan-words: the word suggestions on the command line. One Latin word a line in,
// one line of Arabic words out, tab-separated, best first; or, with --text, a whole text
// in, the same text in Arabic letters out; or, with --costs, the costs they are ranked by.
#include "ArabiziWords.h"
#include "DictionaryLexicon.h"
#include "Error.h"
#include "KeyTable.h"
#include "KeyboardFile.h"
#include "RankingCosts.h"
#include "SentenceModel.h"
#include "Sentences.h"
#include "Utf8.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr const char *usage =
    R"(Usage: qirvan-words [--text | --costs] [--dialect DIALECT] [--table FILE.clav] [--words FILE]
                    [--dictionary PATH]
Reads one Latin-letter Arabic word a line on standard input and prints, for each,
one line of up to 9 Arabic words it may stand for, separated by tabs, best first
(an empty line when there is none); a word that is rather English or French
comes first as typed.

  --text              read standard input as one text and print it in Arabic
                      letters, a sentence at a time: each word chosen with the
                      words around it and the message's dialect; English and
                      French words, web and e-mail addresses, numbers, times,
                      punctuation and words with no Arabic word stay as they
                      are; an article or "w" typed apart is joined to its word
  --dialect DIALECT   the Arabic written: Automatique (auto, the default: read
                      from the words), Standard (msa), Marocain (ma), Algérien
                      (dz), Tunisien (tn), Égyptien (eg), Levantin (lev) or
                      Golfe (gulf)
  --costs             print the costs the words are ranked by and the limits of
                      the search, one "name value" a line, and stop
  --table FILE.clav   read the keys through this keyboard file instead of the
                      built-in table
  --words FILE        the word counts (default: the installed
                      share/qirvan/words/ar-subtitles.txt, else the source tree's;
                      ar-levantine.txt beside it is read too)
  --dictionary PATH   the hunspell dictionary, without .aff/.dic
                      (default: /usr/share/hunspell/ar)
  --help              show this text
)";

std::string_view trimmed(std::string_view s)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    std::string tableFile, wordsFile, dictionary, dialectName;
    bool wholeText = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--text") {
            wholeText = true;
            continue;
        }
        std::string *value = arg == "--table"        ? &tableFile
                             : arg == "--words"      ? &wordsFile
                             : arg == "--dictionary" ? &dictionary
                             : arg == "--dialect"    ? &dialectName
                                                     : nullptr;
        if (arg == "--costs") {
            const std::string costs = qirvan::describeRankingCosts();
            std::fwrite(costs.data(), 1, costs.size(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (!value || i + 1 >= argc) {
            std::fprintf(stderr, "qirvan-words: unknown or incomplete option %s (see --help)\n", argv[i]);
            return 2;
        }
        *value = argv[++i];
    }

    qirvan::Dialect dialect = qirvan::Dialect::Automatic;
    if (!dialectName.empty()) {
        const auto parsed = qirvan::parseDialect(dialectName);
        if (!parsed) {
            std::fprintf(stderr, "qirvan-words: unknown dialect %s (see --help)\n", dialectName.c_str());
            return 2;
        }
        dialect = *parsed;
    }

    qirvan::KeyTable table;
    qirvan::setDefaultLayout(table);
    if (!tableFile.empty()) {
        try {
            qirvan::loadKeyboardFile(table, tableFile);
        } catch (const qirvan::Error &e) {
            std::fprintf(stderr, "qirvan-words: %s: %s\n", tableFile.c_str(), e.what());
            return 2;
        }
    }

    const qirvan::WordsDataPaths paths = qirvan::findWordsData(qirvan::executableDir(), wordsFile, dictionary);
    const auto loaded = qirvan::DictionaryLexicon::load(paths);
    if (!loaded.lexicon) {
        std::fprintf(stderr, "qirvan-words: %s\n", loaded.error.c_str());
        return 1;
    }
    const auto sentences = qirvan::SentenceModel::load(paths.commonWords.parent_path(), paths.lexiconDir);
    if (!sentences.model) {
        std::fprintf(stderr, "qirvan-words: %s\n", sentences.error.c_str());
        return 1;
    }

    if (wholeText) {
        const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        std::string out;
        qirvan::appendUtf8(out, qirvan::convertSentences(table, qirvan::decodeUtf8(text), *loaded.lexicon, nullptr,
                                                         sentences.model.get(), dialect));
        std::fwrite(out.data(), 1, out.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    std::string line, out;
    const qirvan::WordContext context{{}, dialect};
    while (std::getline(std::cin, line)) {
        const std::u16string typed = qirvan::decodeUtf8(trimmed(line));
        auto words = qirvan::suggestInContext(table, typed, *loaded.lexicon, nullptr, sentences.model.get(), context);
        // The word as typed, always offered last, is shown only when it is the likely reading.
        if (!words.empty() && words.back() == typed && words.size() > 1)
            words.pop_back();
        else if (words.size() == 1 && words.front() == typed) {
            std::u16string lower = typed;
            for (char16_t &c : lower)
                if (c >= u'A' && c <= u'Z')
                    c = static_cast<char16_t>(c - u'A' + u'a');
            const auto [en, fr] = sentences.model->latinPerMillion(lower);
            if (en <= 0 && fr <= 0)
                words.clear();
        }
        out.clear();
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i > 0)
                out += '\t';
            qirvan::appendUtf8(out, words[i]);
        }
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
