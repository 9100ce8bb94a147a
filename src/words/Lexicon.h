// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qirvan {

// What the suggestions know of real Arabic words. The generator asks two questions: a
// cheap one (how common is this word?) of every spelling it finds, and a dearer one (is
// this a word at all?) of only the few best spellings that are not common words. A
// lexicon is used by one thread at a time.
class Lexicon {
  public:
    virtual ~Lexicon() = default;
    // The word's place among the common words, 1 for the most common; 0 when it is not
    // one of them. A common word is a word: commonRank > 0 implies isWord.
    virtual std::uint32_t commonRank(std::u16string_view word) const = 0;
    // Whether the text is a correctly spelled word, common or not.
    virtual bool isWord(std::u16string_view word) const = 0;
    // How a spelling the lexicon knows is shown: a phrase spelled without its spaces
    // (الحمدلله) comes back with them (الحمد لله); any other word as it is.
    virtual std::u16string shownAs(std::u16string_view word) const { return std::u16string(word); }
    // The words and phrases listed with exactly these Latin keys (lower case, as a name
    // list writes "casablanca"), best first.
    virtual std::vector<std::u16string> listedFor(std::u16string_view /*latin*/) const { return {}; }
    // The phrases listed with Latin keys that differ from these only in their vowels
    // (latinSkeleton), best first.
    virtual std::vector<std::u16string> listedLike(std::u16string_view /*latin*/) const { return {}; }
    // Whether the word (a phrase without its spaces) is a name of a person or a place.
    virtual bool isName(std::u16string_view /*word*/) const { return false; }
    // Whether the word is one of the spoken dialects' words, spelled as said: its long
    // vowels are written.
    virtual bool isDialect(std::u16string_view /*word*/) const { return false; }
};

} // namespace qirvan
