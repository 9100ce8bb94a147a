// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArabiziWords.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class Hunspell;

namespace qirvan {

// Where the word suggestions' data lives.
struct WordsDataPaths {
    std::filesystem::path commonWords;   // the ranked list of common words
    std::filesystem::path dictionaryAff; // the Arabic spelling dictionary, .aff and .dic
    std::filesystem::path dictionaryDic;
};

// Finds the data. The common words: `commonWords` when given, else next to the
// executable in ../share/qirvan/words/ (as installed), else the source tree's data/words/.
// The dictionary: `dictionary` (a path without .aff/.dic) when given, else Debian's
// hunspell-ar under /usr/share/hunspell/. Paths are returned whether they exist or not:
// loading says what is missing.
WordsDataPaths findWordsData(const std::filesystem::path &executableDir, const std::filesystem::path &commonWords = {},
                             const std::filesystem::path &dictionary = {});

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path executableDir();

// Real words from the spelling dictionary, ranked by the common-word list. Loading takes
// a good fraction of a second: do it off the window's thread. Once loaded, it answers one
// thread at a time (the dictionary itself keeps scratch state).
class DictionaryLexicon final : public Lexicon {
  public:
    struct Loaded {
        std::unique_ptr<DictionaryLexicon> lexicon; // null on failure
        std::string error;                          // one line, empty on success
    };
    static Loaded load(const WordsDataPaths &paths);
    ~DictionaryLexicon() override;

    std::uint32_t commonRank(std::u16string_view word) const override;
    bool isWord(std::u16string_view word) const override;
    std::size_t commonWordCount() const { return ranks_.size(); }

  private:
    DictionaryLexicon();
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
    };
    std::unique_ptr<Hunspell> dictionary_;
    mutable std::mutex mutex_;
    std::unordered_map<std::u16string, std::uint32_t, Hash, std::equal_to<>> ranks_;
};

} // namespace qirvan
