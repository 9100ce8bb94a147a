// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The second stage of the word search: a spelling the lexicon does not know as a word, read
// as a known word in one of its forms: with its clitics (the article, و ف ب ل ك before it,
// the pronouns after it), a verb with its dialect prefix, person and ending (كنلعبو), the
// negation around it (مافهمتش), a sound plural, a family name with the nisba (الإدريسي).
// Within the word search only.

#include "Lexicon.h"

#include <cstddef>
#include <string_view>

namespace qirvan::search {

inline constexpr char16_t taMarbutaLetter = u'\u0629', taLetter = u'\u062A';
// No stem is shorter: a clitic or an ending is read off only a word this long.
inline constexpr std::size_t minStemLength = 3;
// The score of a spelling no form reads as a known word.
inline constexpr float noStem = 1e9f;

// The best reading of a spelling the lexicon does not know as a common word with its
// clitics, or noStem.
float cliticScore(std::u16string_view word, const Lexicon &lexicon);

// Whether the word is a dialect word after the article, alone or after a clitic (الراجل,
// والراجل, للراجل).
bool isDialectWithArticle(std::u16string_view word, const Lexicon &lexicon);

// A family name made of a name, a place or a word and the nisba ي (إدريسي from إدريس,
// تازي from تازة, شرقاوي from شرق): the base's rarity, and whether it is a name or a
// place; noStem when the spelling is none.
struct NisbaBase {
    float score = noStem;
    bool name = false;
};
NisbaBase nisbaBase(std::u16string_view word, const Lexicon &lexicon);

} // namespace qirvan::search
