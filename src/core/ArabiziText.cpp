// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArabiziText.h"

#include <unordered_map>

namespace qirvan {

namespace {

bool isWordKey(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'\'';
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
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (!isWordKey(text[at]) || text[at] == u'\'') {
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
        if (digitsOnly) {
            out += word;
            continue;
        }
        auto found = converted.find(word);
        if (found == converted.end()) {
            const auto words = suggestWords(table, word, lexicon, learned, 1);
            found = converted.emplace(word, words.empty() ? std::u16string(word) : words.front()).first;
        }
        out += found->second;
    }
    return out;
}

} // namespace qirvan
