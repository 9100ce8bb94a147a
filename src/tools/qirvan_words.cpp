// SPDX-License-Identifier: GPL-3.0-or-later
// qirvan-words: the word suggestions on the command line. Latin words in, one line of
// Arabic words out for each, tab-separated, best first; or, with --text, a whole text in
// (standard input or the argument), the same text in Arabic letters out; or, with
// --costs, the costs the words are ranked by. Words are chosen with the words around them
// and the message's dialect. It speaks French, like the window.
#include "ArabiziWords.h"
#include "DictionaryLexicon.h"
#include "Error.h"
#include "KeyTable.h"
#include "KeyboardFile.h"
#include "RankingCosts.h"
#include "Sentences.h"
#include "Utf8.h"
#include "Version.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The text --help prints. Its option names and accepted values are matched by hand in main, so a
// change to one has to be made in the other.
constexpr const char *usage =
    R"(Usage : qirvan-words [--text [TEXTE] | --costs] [--dialect DIALECTE] [--table FICHIER.clav]
                     [--words FICHIER] [--dictionary CHEMIN]
Lit des mots arabes écrits en lettres latines, un mot par ligne, sur l'entrée
standard, et écrit pour chacun une ligne de 9 mots arabes au plus, séparés par
des tabulations, le meilleur d'abord (une ligne vide quand il n'y en a aucun) ;
un mot plutôt anglais ou français vient d'abord tel qu'il est tapé. Une ligne
de plusieurs mots donne une ligne par mot, dans leur ordre, chacun choisi avec
les mots qui le précèdent.

  --text [TEXTE]          lit TEXTE, ou à défaut toute l'entrée standard, comme un
                          seul texte, et l'écrit en lettres arabes une phrase à la
                          fois : chaque mot choisi avec les mots autour et le
                          dialecte du message ; mots anglais et français,
                          adresses web et e-mail, nombres, heures, ponctuation et
                          mots sans mot arabe restent tels quels ; un article ou
                          un « w » tapé à part est joint à son mot
  --dialect DIALECTE      l'arabe écrit : Automatique (auto, par défaut : lu dans
                          les mots), Standard (msa), Marocain (ma), Algérien (dz),
                          Tunisien (tn), Égyptien (eg), Levantin (lev) ou Golfe
                          (gulf)
  --costs                 écrit les coûts qui classent les mots et les limites de
                          la recherche, un « nom valeur » par ligne, et s'arrête
  --table FICHIER.clav    lit les touches par ce fichier de clavier au lieu de la
                          table intégrée
  --words FICHIER         les fréquences des mots (par défaut : le fichier installé
                          share/qirvan/words/ar-subtitles.txt, sinon celui des
                          sources ; ar-levantine.txt à côté est lu aussi)
  --dictionary CHEMIN     le dictionnaire hunspell, sans .aff/.dic
                          (par défaut : /usr/share/hunspell/ar)
  --version               affiche la version
  --help                  affiche ce texte
)";

// Compared character by character rather than with std::isspace, which follows the locale and is
// undefined for the negative values that bytes of UTF-8 letters take where char is signed.
// Counting '\r' as a space keeps the carriage return of a CRLF line out of its last word.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The words of a line, in order: what lies between runs of white space.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    // The views point into the caller's line and hold no copy, so that line must stay unchanged
    // while they are used; main reads the next one only after its word loop is done.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i]))
            ++i;
        // False only when white space ends the line: for "ab " the second pass skips to 3, the
        // size, and start equals i, so no empty word is added.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Writes one line whatever the list holds: an empty list still gives its newline, which keeps the
// output lines in step with the words read.
void printWords(const std::vector<std::u16string> &words)
{
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += '\t';
        qirvan::appendUtf8(out, words[i]);
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
}

} // namespace

// Options are taken from left to right, and --help, --version and --costs end the run where they
// are met: "--costs --bad" prints the costs and returns 0, while "--bad --costs" returns 2. Status
// 2 stands for a bad option, dialect or keyboard file, 1 for word data that did not load or output
// that could not be flushed.
int main(int argc, char **argv)
{
    std::string tableFile, wordsFile, dictionary, dialectName;
    // Optional, so that an empty text given as the argument differs from no argument, which means
    // reading standard input.
    std::optional<std::string> textArgument;
    bool wholeText = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (arg == "--version" || arg == "-v") {
            std::string out = "qirvan-words ";
            qirvan::appendUtf8(out, qirvan::versionText);
            std::puts(out.c_str());
            return 0;
        }
        if (arg == "--costs") {
            const std::string costs = qirvan::describeRankingCosts();
            std::fwrite(costs.data(), 1, costs.size(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (arg == "--text") {
            wholeText = true;
            // The text itself may follow; anything that starts with "--" is an option.
            if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--")
                textArgument = argv[++i];
            continue;
        }
        // The options left all take a value, and the pointer picks the string that receives it;
        // null means an unknown option. The next argument is taken whatever it looks like, and an
        // option given twice keeps its last value.
        std::string *value = arg == "--table"        ? &tableFile
                             : arg == "--words"      ? &wordsFile
                             : arg == "--dictionary" ? &dictionary
                             : arg == "--dialect"    ? &dialectName
                                                     : nullptr;
        if (!value) {
            std::fprintf(stderr, "qirvan-words : option inconnue %s (voir --help)\n", argv[i]);
            return 2;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "qirvan-words : l'option %s attend une valeur (voir --help)\n", argv[i]);
            return 2;
        }
        *value = argv[++i];
    }

    // An empty name counts as no choice and leaves Automatic; another name must parse, or the run
    // stops before any data is loaded.
    qirvan::Dialect dialect = qirvan::Dialect::Automatic;
    if (!dialectName.empty()) {
        const auto parsed = qirvan::parseDialect(dialectName);
        if (!parsed) {
            std::fprintf(stderr, "qirvan-words : dialecte inconnu %s (voir --help)\n", dialectName.c_str());
            return 2;
        }
        dialect = *parsed;
    }

    // The default layout goes in before any keyboard file is read, so the table is usable without
    // --table. A file refused with an Error ends the run before any input is converted.
    qirvan::KeyTable table;
    qirvan::setDefaultLayout(table);
    if (!tableFile.empty()) {
        try {
            qirvan::loadKeyboardFile(table, tableFile);
        } catch (const qirvan::Error &e) {
            std::fprintf(stderr, "qirvan-words : %s : %s\n", tableFile.c_str(), e.what());
            return 2;
        }
    }

    const qirvan::WordsDataPaths paths = qirvan::findWordsData(qirvan::executableDir(), wordsFile, dictionary);
    const auto loaded = qirvan::DictionaryLexicon::load(paths);
    if (!loaded.lexicon) {
        std::fprintf(stderr, "qirvan-words : %s\n", loaded.error.c_str());
        return 1;
    }
    // The model is looked for in the folder of the common words file, so it follows the path found
    // above. Stopping here when it is missing is what lets the code below dereference the model
    // without a test.
    const auto sentences = qirvan::SentenceModel::load(paths.commonWords.parent_path(), paths.lexiconDir);
    if (!sentences.model) {
        std::fprintf(stderr, "qirvan-words : %s\n", sentences.error.c_str());
        return 1;
    }

    if (wholeText) {
        // Stream buffer iterators keep every byte, line breaks and spaces included, where
        // formatted reading would drop the white space.
        const std::string text =
            textArgument ? *textArgument
                         : std::string{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        std::string out;
        qirvan::appendUtf8(out, qirvan::convertSentences(table, qirvan::decodeUtf8(text), *loaded.lexicon, nullptr,
                                                         sentences.model.get(), dialect));
        // A text given on the command line ends its line, as echo's would.
        if (textArgument && !out.empty() && out.back() != '\n')
            out += '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
        // Output can wait in stdio's buffer until this flush, so a full disk may only show here,
        // as status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        const auto typedWords = wordsOf(line);
        // A blank line answers with one empty line; the word loop then has nothing to do.
        if (typedWords.empty())
            printWords({});
        // Each word of a line is read after the ones before it, as the first of their lists.
        qirvan::WordContext context{{}, dialect};
        for (const std::string_view word : typedWords) {
            const std::u16string typed = qirvan::decodeUtf8(word);
            // With typed word T, a list "A B T" is printed as "A B", and "T A B" stays whole
            // because T is not last. T alone is kept only if the model knows it as English or
            // French.
            auto words =
                qirvan::suggestInContext(table, typed, *loaded.lexicon, nullptr, sentences.model.get(), context);
            // The word as typed, always offered last, is shown only when it is the likely reading.
            if (!words.empty() && words.back() == typed && words.size() > 1)
                words.pop_back();
            else if (words.size() == 1 && words.front() == typed) {
                // The lowered copy serves the lookup only: "Hello" is looked up as "hello" and
                // printed as typed. Letters outside A to Z, such as "É", are left as they are.
                std::u16string lower = typed;
                for (char16_t &c : lower)
                    if (c >= u'A' && c <= u'Z')
                        c = static_cast<char16_t>(c - u'A' + u'a');
                // One rate above zero is enough to keep the word; with both at zero the list is
                // emptied and an empty line is printed.
                const auto [en, fr] = sentences.model->latinPerMillion(lower);
                if (en <= 0 && fr <= 0)
                    words.clear();
            }
            printWords(words);
            // Only the first word printed becomes context. A word left without a list adds
            // nothing, so the next one is read after the earlier words alone.
            if (!words.empty())
                context.before.push_back(words.front());
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
