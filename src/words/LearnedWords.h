// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qirvan {

// The words the user picked from the suggestions, by the Latin keys they typed: a word
// picked for some keys comes first the next time the same keys are typed.
class LearnedWords {
  public:
    // How much is kept: a few words for each Latin word, and so many Latin words; the
    // ones picked longest ago give way first.
    static constexpr std::size_t maxWordsPerKeys = 9;
    static constexpr std::size_t maxKeys = 5000;
    // Longer keys or words are not learned (no word is that long).
    static constexpr std::size_t maxLength = 64;

    // Records a pick. Empty, over-long, or text with a tab, a line break or another
    // control character is ignored.
    void learn(std::u16string_view latinKeys, std::u16string_view arabic);
    // Takes back a pick: the word loses its learned place for these keys (the keys go
    // when no word is left for them).
    void forget(std::u16string_view latinKeys, std::u16string_view arabic);
    // The words picked for these exact keys, the latest pick first.
    std::vector<std::u16string> picks(std::u16string_view latinKeys) const;
    std::size_t size() const { return byKeys_.size(); }

    // The small text file the picks are kept in: a header line, then one pick a line,
    // "keys TAB word", oldest first, in UTF-8. Parsing reads whatever it can: a line
    // that is not a well-formed pick is skipped, and so is a last line with no line
    // end (a file cut short); bytes that are not such a file at all give nothing.
    // At most maxBytes are written (a reader refuses a larger file): the oldest picks
    // are left out first.
    std::string serialize(std::size_t maxBytes = SIZE_MAX) const;
    static LearnedWords parse(std::string_view bytes);
    // Whether the bytes start as such a file does (an empty file does not).
    static bool isLearnedWordsFile(std::string_view bytes);

  private:
    struct Entry {
        std::vector<std::u16string> words; // latest first
        std::uint64_t lastPick = 0;
    };
    void forgetOldest();
    std::unordered_map<std::u16string, Entry> byKeys_;
    std::uint64_t clock_ = 0;
};

} // namespace qirvan
