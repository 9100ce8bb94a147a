// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The first stage of the word search: what each key may be in Arabic letters
// (SpellingRules.cpp: the rules Arabic is typed in Latin letters by, the key table's cells,
// the article), and the search that threads them into whole spellings (SpellingSearch.cpp).
// Within the word search only: ArabiziWords.h is what the rest of the program includes.

#include "KeyTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qirvan::search {

// The keys are read without regard to case: a capital says something of a name, not of a
// letter.
inline char16_t lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Whether the keys from `at` on start with the pattern (lower case).
inline bool matchesAt(std::u16string_view keys, std::size_t at, std::u16string_view pattern)
{
    if (keys.size() - at < pattern.size())
        return false;
    for (std::size_t k = 0; k < pattern.size(); ++k)
        if (lower(keys[at + k]) != pattern[k])
            return false;
    return true;
}

inline bool isVowelKey(char16_t c)
{
    c = lower(c);
    return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u';
}

inline bool isLatinVowelOrHyphen(char16_t c)
{
    return isVowelKey(c) || c == u'-' || c == u'\'';
}

inline constexpr std::u16string_view article = u"\u0627\u0644"; // ال

// One step of the lattice: so many keys read as so many Arabic letters.
struct Unit {
    std::uint8_t keys;
    std::uint8_t length;
    char16_t arabic[6];
    float cost;
};

// Every spelling of the keys that start at `at`: the rules, the key's cell, the article,
// a doubled consonant, an apostrophe's relative.
std::vector<Unit> unitsAt(const KeyTable &table, std::u16string_view keys, std::size_t at);

// Spellings standard Arabic never writes, so the dictionary need not be asked: ta
// marbuta and alef maqsura end a word; hamza under alef starts one, or follows a
// one-letter word or the article clinging to it (فإن، بالإضافة); no letter comes
// three times in a row, nor alef twice.
bool plausibleSpelling(std::u16string_view word);

} // namespace qirvan::search
