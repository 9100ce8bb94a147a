// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArabiziWords.h"
#include "KeyTable.h"
#include "SentenceModel.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qirvan {

class LearnedPairs;
class LearnedWords;

// What is known around the word being typed.
struct WordContext {
    // The words already written before it, the closest last: Arabic words as written,
    // Latin words as typed.
    std::vector<std::u16string> before;
    // The user's setting; Automatic reads the dialect from `before`.
    Dialect dialect = Dialect::Automatic;
    // The user's own phrases, ahead even of the picks for the keys (see LearnedPairs).
    const LearnedPairs *pairs = nullptr;
};

// Up to `max` candidates for the Latin keys in their context: suggestWords' Arabic words
// (the user's phrases, then picks, stay first), re-ranked by the word before them and by
// the dialect, and the keys as typed, which are always among them: first when the keys
// are rather an English or French word than Arabizi (meeting, fatigué), last otherwise.
// With no model, suggestWords' words and the keys as typed last.
std::vector<std::u16string> suggestInContext(const KeyTable &table, std::u16string_view latinKeys,
                                             const Lexicon &lexicon, const LearnedWords *learned,
                                             const SentenceModel *model, const WordContext &context,
                                             std::size_t max = 9);

// The dialect the words say: the setting itself unless it is Automatic.
Dialect dialectOf(const SentenceModel *model, const WordContext &context);

// A whole text typed in Latin letters, turned into Arabic a sentence at a time: every
// Latin word's candidates, and the word kept as typed, are weighed together with their
// neighbours (a best path through them), under the dialect the setting gives or the
// text's words say. Web and e-mail addresses, numbers and times, hashtags and signs stay
// as they are; an English or French word stays in Latin letters; an article, a
// conjunction or a preposition typed apart (el beit, w ba3den, l dar, f ddar, b hal
// tariqa) is joined to its word as Arabic writes it, and hal is the dialects' joined
// "this" before a noun (هالشهر) or the question's هل. Arabic already there stays. A sentence's first capital is only
// the sentence's. With no model, each word becomes its first suggestion.
std::u16string convertSentences(const KeyTable &table, std::u16string_view text, const Lexicon &lexicon,
                                const LearnedWords *learned, const SentenceModel *model,
                                Dialect dialect = Dialect::Automatic);

// An article or a conjunction typed apart joins the word after it, as Arabic writes it:
// whether `keys` are one (el, l, w, bel...), and the keys such a pair is read from
// ("el beit" gives elbeit, "w ba3den" wba3den, "l dar" leldar).
bool joinsWordAfter(std::u16string_view keys);
std::u16string keysJoinedApart(std::u16string_view keys);

} // namespace qirvan
