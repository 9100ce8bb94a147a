// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qirvan {

// The user's own phrases: which word the user picked right after which word, and how
// often. Where the picks for some keys say what the user means by those keys, the pairs
// say what the user writes after a word, whatever keys typed it.
//
// How a list is ordered with them (suggestInContext):
//   1. the words picked at least `firstAfter` times after the word before, the most
//      picked first (the latest on a tie): the user's own phrase, the third time;
//   2. the user's picks for these keys, the latest first, as before;
//   3. the rest as the model ranks them, a word picked once after the word before
//      helped by `onceBonus`.
class LearnedPairs {
  public:
    // A pair is a line of at most 2 × 64 letters: 5,000 of them stay well under a few
    // hundred kilobytes, read again whole each time another program writes, and are
    // months of a busy user's picks (most words are typed, not picked). The pairs picked
    // longest ago go first.
    static constexpr std::size_t maxPairs = 5000;
    static constexpr std::size_t maxLength = 64;
    static constexpr std::uint32_t firstAfter = 2;
    // Taken off a word's cost, in the units of the sentence ranking: about two places of
    // the list, so that a word picked once after this one passes its neighbours but not a
    // word far likelier.
    static constexpr float onceBonus = 1.5f;

    // Records `word` picked right after `before`. Empty, over-long, or text with a control
    // character is ignored.
    void learn(std::u16string_view before, std::u16string_view word);
    // The pair goes, however often it was picked.
    void forget(std::u16string_view before, std::u16string_view word);
    // One pick fewer (a pick undone at once): the pair goes only with its last pick.
    void takeBack(std::u16string_view before, std::u16string_view word);
    // How often `word` was picked right after `before`.
    std::uint32_t count(std::u16string_view before, std::u16string_view word) const;
    std::size_t size() const { return byPair_.size(); }

    // The user's phrases after `before` put ahead of `words` (1. above), the rest in their
    // order. `picked`: how many of `words` lead as the picks for the keys. Returns how
    // many lead now.
    std::size_t putFirst(std::u16string_view before, std::vector<std::u16string> &words, std::size_t picked) const;
    // What the ranking takes off the cost of `word` after `before`: onceBonus for a pair
    // picked before, 0 for none.
    float bonus(std::u16string_view before, std::u16string_view word) const;

    // The words picked last, the latest first, each once: at most `n`.
    std::vector<std::u16string> recentWords(std::size_t n) const;

    // The small text file the pairs are kept in: a header line, then one pair a line,
    // "before TAB word TAB count", oldest first, in UTF-8. Parsing reads whatever it can:
    // a line that is not a well-formed pair is skipped, and so is a last line with no
    // line end; bytes that are not such a file at all give nothing. At most maxBytes are
    // written: the oldest pairs are left out first.
    std::string serialize(std::size_t maxBytes = SIZE_MAX) const;
    static LearnedPairs parse(std::string_view bytes);
    // Whether the bytes start as such a file does (an empty file does not).
    static bool isLearnedPairsFile(std::string_view bytes);

  private:
    struct Entry {
        std::uint32_t count = 0;
        std::uint64_t lastPick = 0;
    };
    using Pairs = std::unordered_map<std::u16string, Entry>;
    // Sets the pair's count and makes it the latest.
    void put(std::u16string_view before, std::u16string_view word, std::uint32_t count);
    void erase(Pairs::iterator it);

    Pairs byPair_;                                  // "before TAB word"
    std::map<std::uint64_t, std::u16string> byAge_; // lastPick to byPair_'s key (a copy: copies stay whole)
    std::uint64_t clock_ = 0;
};

} // namespace qirvan
