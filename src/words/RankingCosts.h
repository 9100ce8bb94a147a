// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qirvan {

// Every cost the word search ranks by, in one place. A candidate's score is the sum of
// its spelling's costs (each spelling rule's own, in SpellingRules.cpp, and the ones
// below), the cost of the form it is read as (clitics, a verb's prefix and person, a
// family name), and how rare its word is; a bonus is taken off. Lower is likelier. The
// costs are relative: a key read as its cell in the key table costs 0.
struct RankingCosts {
    // The spelling: the keys read as Arabic letters.
    float doubled = -0.6f;           // a doubled consonant is one letter (with shadda, which nobody types)
    float vowelCell = 0.2f;          // a vowel key's cell: one of its readings, no likelier than the short vowel
    float capital = 0.2f;            // a capital that is only a capital: the lower-case key's cell
    float capitalBuiltInCell = 0.3f; // ...and that cell is the built-in one, not one the user set
    float vowelTwice = 1.0f;         // each of a vowel typed twice read as a short vowel
    float herUnwritten = 1.5f;       // a final -ha (her) read with its a left out
    float anotherHamza = 1.0f;       // each hamza of a spelling after its first: few words hold two
    float builtInCell = 2.5f;        // a built-in cell common Arabizi does not read the key as (e as ع, g as ع)
    float relative = -0.5f;          // an apostrophe after a letter turns it into its relative (t' ث, 7' خ, 3' غ)
    float secondRelative = 0.3f;     // ...twice round the program's own cycle
    float article = -1.0f;           // al-, el-, il- at the start, or after w-, b-, f-, k-, l-
    float sunOnceArticle = -0.2f;    // the article as heard: a sun letter written once after the vowel (eshay)
    float sunTwiceArticle = -1.4f; // a vowel and a doubled sun letter: the article far more often than a doubled letter
    float bareLArticle = -0.3f;    // the article as heard: a bare l before the word (lbab)
    float doubledSunArticle = -1.4f; // the article as heard: a sun letter doubled at the start (ddar, ssimana)

    // The word: how common it is, and the form it is read as.
    float rarityWeight = 0.25f;     // times log2 of the word's rank among the common words
    float uncommonWord = 5.0f;      // a word the dictionary knows that is not among the common words
    float clitic = 1.3f;            // for each clitic or negation before a common word
    float pronoun = 1.3f;           // a pronoun, a plural's or a verb's ending after it
    float nounEnding = 0.5f;        // a verb's ending with no verb's prefix read: -o is likelier "his" (بنته)
    float person = 1.0f;            // a verb's person letter read off before its stem (ن شرب)
    float vowelledPrefix = 0.3f;    // ka-, ta- written with their vowel (كا, تا): mostly they are not (كنقول)
    float nisbaOfWord = 1.0f;       // a family name made of a word that is no name (الشرقاوي from شرق)
    float omittedArticle = 0.6f;    // a name's article left out of its Latin spelling (Masri: المصري)
    float lowerName = 0.8f;         // a name typed without its capital, when its article is left out too
    float listed = -1.5f;           // a word the lexicon lists with the very keys typed
    float listedPhrase = -3.0f;     // a phrase listed with the very keys typed: a set way of writing it (inchallah)
    float otherVowels = 1.5f;       // a phrase listed with the keys typed but for their vowels
    float articleAlone = -100.0f;   // the keys of the article alone (al, el): ال before anything
    float capitalNameBonus = 1.5f;  // taken off a name typed with a capital
    float dialectVowelBonus = 0.8f; // taken off a dialect word whose long vowels the keys write (rajel: راجل)
    float standardBonus = 0.4f;     // taken off a word the dictionary knows, among the best (not a name, a loan word)
};

// The costs the suggestions are made with.
inline constexpr RankingCosts costs{};

// How far the search looks: the spellings it keeps at each key, the final ones that are
// not common words it asks the dictionary about, and the best candidates it asks whether
// the dictionary knows them (for standardBonus).
inline constexpr std::size_t beamWidth = 192;
inline constexpr std::size_t dictionaryChecks = 6;
inline constexpr std::size_t standardChecks = 8;

// How rare a common word is, from its rank (1 for the commonest).
inline float rarity(std::uint32_t rank)
{
    return costs.rarityWeight * std::log2(static_cast<float>(rank));
}

// The costs and the limits, one "name value" a line, in the struct's order.
std::string describeRankingCosts(const RankingCosts &ranking = costs);

} // namespace qirvan
