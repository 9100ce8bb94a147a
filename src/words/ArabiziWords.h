// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The word search: Latin keys to the Arabic words they may stand for. It goes by stage:
// the keys read as Arabic spellings (SpellingRules, SpellingSearch), the spellings read as
// words in their forms (WordForms), the words ranked (Ranking, with every cost in
// RankingCosts.h). What a word is comes from a Lexicon.

#include "KeyTable.h"
#include "Lexicon.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qirvan {

class LearnedWords;

// What is left of Latin keys when their vowels are not told apart: each run of vowels
// (with y, and the 2, 3 and apostrophe French and English spellings leave out) is one
// mark, a doubled letter is one, the vowel a word starts with goes, and the spellings of
// one sound are one (7 h, 5 kh, ch sh): salamou3alaykoum and salamalikoum are both
// sVlVmVlVkVm. Empty when fewer than four consonants are left: so little tells nothing.
std::u16string latinSkeleton(std::u16string_view latin);

// Keys beyond this many are no Arabic word: a longer Latin word gets no spellings.
inline constexpr std::size_t maxSuggestKeys = 64;
// Nor is any Arabic spelling longer than this many UTF-16 units.
inline constexpr std::size_t maxSuggestWordLength = 32;

// One way to write the Latin keys in Arabic letters, with its cost: lower is likelier.
struct Spelling {
    std::u16string arabic;
    float cost;
};

// The likeliest Arabic spellings of the keys, cheapest first, at most `limit`, whether
// they are words or not. A key gives the first character of its cell, as typing does: a
// cell the user set comes first; a built-in cell common Arabizi does not read the key as
// (e as ع, g as ع) comes last. Then the spellings Arabic is commonly typed with in Latin
// letters (digits, 2 as hamza, qaf or alef, g as ج ق غ, two-letter sounds, French
// spellings, short and long vowels, doubled consonants, the apostrophe, the article as
// written and as heard, the endings). The search
// keeps a bounded number of spellings at each key, so its cost grows with the number of
// keys, never exponentially.
std::vector<Spelling> arabicSpellings(const KeyTable &table, std::u16string_view latinKeys, std::size_t limit);

// Up to `max` real Arabic words the Latin keys may stand for, best first: the words
// picked before for the very same keys (most recent first), then the words the lexicon
// lists with these very keys, then the spellings the lexicon knows, ranked by spelling
// cost and how common the word is. A spelling the lexicon does not know may still be a
// known word with its clitics (و ف ب ل ك and the article before it, the pronouns after
// it, the negation ما…ش around it), a verb's stem with its dialect prefix, person and
// ending (كنلعبو), or a name with the nisba (الإدريسي): it is ranked by how common the word
// is. A dialect word whose long vowels the keys write (rajel: راجل) is favoured over the
// Standard word of the same consonants. The article alone (al, el) gives ال first; keys
// that start with a capital favour names; a phrase typed with other vowels than listed
// is found by its consonants. Empty keys give nothing. Cheap enough to call after every
// key.
std::vector<std::u16string> suggestWords(const KeyTable &table, std::u16string_view latinKeys, const Lexicon &lexicon,
                                         const LearnedWords *learned, std::size_t max = 9);

// suggestWords' words with their scores: lower is likelier; the user's picks stand level
// with the best word found.
struct ScoredWord {
    std::u16string word;
    float score;
};
std::vector<ScoredWord> suggestScoredWords(const KeyTable &table, std::u16string_view latinKeys, const Lexicon &lexicon,
                                           const LearnedWords *learned, std::size_t max = 9);

// A phrase as the keys spell it: its words run together (الحمد لله, الحمدلله).
std::u16string withoutSpaces(std::u16string_view text);

} // namespace qirvan
