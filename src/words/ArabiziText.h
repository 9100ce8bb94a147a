// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArabiziWords.h"
#include "KeyTable.h"

#include <string>
#include <string_view>

namespace qirvan {

class LearnedWords;

// A whole text typed in Latin letters, turned into Arabic word by word: each Latin word
// (a run of ASCII letters, digits and apostrophes, not digits alone) becomes its first
// suggestion. Everything else stays exactly as it is: spaces, line breaks, punctuation,
// numbers, Arabic already there, and the Latin words no Arabic word is found for.
// Apostrophes before a word are punctuation, not part of it. A sentence's first word is
// read as if its capital were lower case (a capital there says nothing of a name).
// Repeated words are looked up once.
std::u16string convertArabiziText(const KeyTable &table, std::u16string_view text, const Lexicon &lexicon,
                                  const LearnedWords *learned);

} // namespace qirvan
