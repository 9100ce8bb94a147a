// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Lexicon.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class Hunspell;

namespace qirvan {

// Where the word suggestions' data lives.
struct WordsDataPaths {
    std::filesystem::path commonWords;    // word counts from subtitles ("word TAB count", or one word a line)
    std::filesystem::path levantineWords; // word counts from Levantine texts; optional
    std::filesystem::path lexiconDir;     // the hand-written lists: dialects, names, places, phrases; optional
    std::filesystem::path dictionaryAff;  // the Arabic spelling dictionary, .aff and .dic
    std::filesystem::path dictionaryDic;
};

// Finds the data. The word counts: `commonWords` when given (the Levantine counts then
// beside it), else next to the executable in ../share/qirvan/words/ (as installed), else
// the source tree's data/words/. The hand-written lists: ../share/qirvan/lexicon/ next to
// the executable, else the source tree's data/lexicon/. The dictionary: `dictionary` (a
// path without .aff/.dic) when given, else Debian's hunspell-ar under
// /usr/share/hunspell/. Paths are returned whether they exist or not: loading says what
// is missing.
WordsDataPaths findWordsData(const std::filesystem::path &executableDir, const std::filesystem::path &commonWords = {},
                             const std::filesystem::path &dictionary = {});

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path executableDir();

// Words ranked by how often people write them (subtitles, Levantine texts, and the
// hand-written dialect words, names, places and phrases), with the spelling dictionary
// for the rarer Standard Arabic words. Loading takes a good fraction of a second: do it
// off the window's thread. Once loaded, it answers one thread at a time (the dictionary
// itself keeps scratch state); commonRank, shownAs and listedFor may be asked from
// several threads at once.
class DictionaryLexicon final : public Lexicon {
  public:
    // Maps from Arabic (or Latin) text, looked up by view.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
    };
    template <typename T> using Map = std::unordered_map<std::u16string, T, Hash, std::equal_to<>>;

    struct Loaded {
        std::unique_ptr<DictionaryLexicon> lexicon; // null on failure
        std::string error;                          // one line, empty on success
    };
    static Loaded load(const WordsDataPaths &paths);
    ~DictionaryLexicon() override;

    std::uint32_t commonRank(std::u16string_view word) const override;
    bool isWord(std::u16string_view word) const override;
    std::u16string shownAs(std::u16string_view word) const override;
    std::vector<std::u16string> listedFor(std::u16string_view latin) const override;
    std::vector<std::u16string> listedLike(std::u16string_view latin) const override;
    bool isName(std::u16string_view word) const override;
    bool isDialect(std::u16string_view word) const override;
    std::size_t commonWordCount() const { return ranks_.size(); }

  private:
    DictionaryLexicon();
    std::unique_ptr<Hunspell> dictionary_;
    mutable std::mutex mutex_;
    Map<std::uint32_t> ranks_;
    Map<std::u16string> phrases_;             // a phrase without its spaces: the phrase
    Map<std::vector<std::u16string>> listed_; // Latin spelling: the words listed with it
    Map<std::vector<std::u16string>> like_;   // the same, by the spelling's latinSkeleton
    Map<bool> names_;                         // names of people and places, without spaces
    Map<bool> dialect_;                       // the dialect words' list, without spaces
};

} // namespace qirvan
