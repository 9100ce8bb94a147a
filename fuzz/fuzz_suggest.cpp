// SPDX-License-Identifier: GPL-3.0-or-later
// The word-suggestion search on any keys, through any key table, with any learned-words
// file: never a crash, a hang, a leak or a blow-up, and the answer keeps its promises
// (at most `max` distinct, non-empty words, learned picks first). The learned-words file,
// and the same bytes as a learned-pairs file, read back what they write; the user's
// phrases only reorder the words. The same keys as a whole text convert without losing what is
// no Latin word.
#include "ArabiziText.h"
#include "ArabiziWords.h"
#include "LearnedPairs.h"
#include "LearnedWords.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Real words for a few keys, and a pseudo-dictionary that knows one spelling in eight,
// so both ways of ranking run.
class FuzzLexicon : public qirvan::Lexicon {
  public:
    std::uint32_t commonRank(std::u16string_view word) const override
    {
        for (std::uint32_t i = 0; i < std::size(common); ++i)
            if (word == common[i])
                return i + 1;
        return 0;
    }
    bool isWord(std::u16string_view word) const override { return (std::hash<std::u16string_view>{}(word)&7) == 0; }
    // A phrase, a listed Latin spelling and a name, so those ways run too.
    std::u16string shownAs(std::u16string_view word) const override
    {
        return word == u"الحمدلله" ? u"الحمد لله" : std::u16string(word);
    }
    std::vector<std::u16string> listedFor(std::u16string_view latin) const override
    {
        return latin.size() % 5 == 1 ? std::vector<std::u16string>{u"الدار البيضاء"} : std::vector<std::u16string>{};
    }
    bool isName(std::u16string_view word) const override { return word.size() % 3 == 0; }
    // Dialect words and phrases found by their consonants, so those ways run too.
    bool isDialect(std::u16string_view word) const override { return word.size() % 2 == 0; }
    std::vector<std::u16string> listedLike(std::u16string_view latin) const override
    {
        return qirvan::latinSkeleton(latin).size() % 4 == 1 ? std::vector<std::u16string>{u"الحمد لله"}
                                                            : std::vector<std::u16string>{};
    }

  private:
    static constexpr std::u16string_view common[] = {u"سلام", u"مرحبا", u"شكرا",     u"عربي", u"الكتاب",
                                                     u"ملك",  u"ب",     u"الحمدلله", u"عند",  u"كتاب"};
};

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// Keys from bytes: ASCII as it is, the rest into the Arabic block.
char16_t keyOf(std::uint8_t b)
{
    return b < 0x80 ? b : static_cast<char16_t>(0x0600 + (b & 0x7F));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // Layout: [edits] [max] then pairs (key, value) × edits, then "\n"-separated keys and
    // a learned-words file.
    const std::size_t edits = data[0] % 16;
    const std::size_t max = data[1] % 12;
    std::size_t at = 2;
    qirvan::KeyTable table;
    qirvan::setDefaultLayout(table);
    for (std::size_t e = 0; e < edits && at + 2 <= size; ++e, at += 2) {
        if (const auto cell = qirvan::boundCell(keyOf(data[at]))) {
            // Arabic letters, and now and then a character beyond U+FFFF, whole or half.
            const std::uint8_t v = data[at + 1];
            std::u16string value;
            if (v >= 0xF0)
                value = v & 1 ? u"\U0001EE02x" : u"\xD83B";
            else if (v != 0)
                value = std::u16string(1, static_cast<char16_t>(0x0600 + v % 0x60));
            table.setCell(cell->column, cell->row, value);
        }
    }
    const std::string_view rest(reinterpret_cast<const char *>(data + at), size - at);
    const std::size_t newline = std::min(rest.find('\n'), rest.size());
    std::u16string keys;
    for (const char c : rest.substr(0, newline))
        keys.push_back(keyOf(static_cast<std::uint8_t>(c)));
    const std::string_view file = rest.substr(std::min(newline + 1, rest.size()));

    const qirvan::LearnedWords learned = qirvan::LearnedWords::parse(file);
    const std::string saved = learned.serialize();
    check(qirvan::LearnedWords::parse(saved).serialize() == saved, "learned words differ after a round trip");
    const qirvan::LearnedPairs pairs = qirvan::LearnedPairs::parse("qirvan learned pairs 1\n" + std::string(file));
    const std::string pairsSaved = pairs.serialize();
    check(qirvan::LearnedPairs::parse(pairsSaved).serialize() == pairsSaved, "learned pairs differ after a round trip");

    const FuzzLexicon lexicon;
    const auto words = qirvan::suggestWords(table, keys, lexicon, &learned, max);
    check(words.size() <= max, "more words than asked for");
    for (std::size_t i = 0; i < words.size(); ++i) {
        check(!words[i].empty(), "an empty word");
        for (std::size_t j = 0; j < i; ++j)
            check(words[i] != words[j], "a word twice");
    }
    const auto picks = learned.picks(keys);
    for (std::size_t i = 0; i < std::min(picks.size(), words.size()); ++i)
        check(words[i] == picks[i], "learned picks not first");
    auto reordered = words;
    const std::size_t lead = pairs.putFirst(keys, reordered, std::min(picks.size(), words.size()));
    check(lead <= reordered.size() && std::is_permutation(reordered.begin(), reordered.end(), words.begin()),
          "the user's phrases changed the words, not only their order");

    // What is no Latin word comes through the conversion in its place and order.
    const std::u16string text = qirvan::convertArabiziText(table, keys, lexicon, &learned);
    const auto isWordKey = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'\'';
    };
    std::u16string kept;
    for (const char16_t c : keys)
        if (!isWordKey(c) && c < 0x0600)
            kept += c;
    // Words may bring spaces (phrases) and learned picks anything: the kept characters
    // come in order among them.
    std::size_t next = 0;
    for (const char16_t c : text)
        if (next < kept.size() && c == kept[next])
            ++next;
    check(next == kept.size(), "the conversion lost what is no Latin word");
    return 0;
}
