// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArabiziText.h"

#include <unordered_map>
#include <unordered_set>

namespace qirvan {

namespace {

bool isWordKey(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'\'';
}

bool isSentenceEnd(char16_t c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u'\u061F'; // ؟
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::u16string convertArabiziText(const KeyTable &table, std::u16string_view text, const Lexicon &lexicon,
                                  const LearnedWords *learned)
{
    std::unordered_map<std::u16string_view, std::u16string> converted;
    // Words lowered at a sentence's start, kept while their views are in use.
    std::unordered_set<std::u16string> lowerCase;
    std::u16string lowered;
    const auto first = [&](std::u16string_view word) -> const std::u16string & {
        auto found = converted.find(word);
        if (found == converted.end()) {
            const auto words = suggestWords(table, word, lexicon, learned, 1);
            found = converted.emplace(word, words.empty() ? std::u16string(word) : words.front()).first;
        }
        return found->second;
    };
    // Apostrophes after a word are a quote, unless they change it (t' is ث).
    const auto convert = [&](std::u16string_view word) {
        std::u16string_view bare = word;
        while (!bare.empty() && bare.back() == u'\'')
            bare.remove_suffix(1);
        if (bare.size() == word.size())
            return first(word);
        const std::u16string &plain = first(bare);
        if (first(word) != plain)
            return first(word);
        return plain + std::u16string(word.substr(bare.size()));
    };
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    bool sentenceStart = true;
    while (at < text.size()) {
        if (!isWordKey(text[at]) || text[at] == u'\'') {
            if (isSentenceEnd(text[at]))
                sentenceStart = true;
            out += text[at++];
            continue;
        }
        std::size_t end = at;
        bool digitsOnly = true;
        while (end < text.size() && isWordKey(text[end])) {
            digitsOnly = digitsOnly && isDigit(text[end]);
            ++end;
        }
        const std::u16string_view word = text.substr(at, end - at);
        at = end;
        const bool capitalOfSentence = sentenceStart;
        sentenceStart = false;
        if (digitsOnly) {
            out += word;
            continue;
        }
        // A sentence's first capital is only the sentence's: the word is read as if in
        // lower case, so that Salam stays سلام and does not become the name سالم.
        if (capitalOfSentence && word.front() >= u'A' && word.front() <= u'Z' &&
            !(word.size() > 1 && word[1] >= u'A' && word[1] <= u'Z')) {
            lowered.assign(word);
            lowered.front() = static_cast<char16_t>(lowered.front() - u'A' + u'a');
            out += convert(*lowerCase.insert(lowered).first);
            continue;
        }
        out += convert(word);
    }
    return out;
}

} // namespace qirvan
