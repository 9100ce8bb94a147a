// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArabiziText.h"
#include "LearnedWords.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A few common words; counts how often the search is run.
class CountingLexicon : public qirvan::Lexicon {
  public:
    std::uint32_t commonRank(std::u16string_view word) const override
    {
        ++questions;
        static const std::map<std::u16string, std::uint32_t, std::less<>> common = {
            {u"سلام", 1}, {u"كتاب", 2}, {u"ثلج", 3}, {u"أنا", 4}, {u"الباب", 5}, {u"سالم", 6}};
        const auto it = common.find(word);
        return it == common.end() ? 0 : it->second;
    }
    bool isWord(std::u16string_view) const override { return false; }
    bool isName(std::u16string_view word) const override { return word == u"سالم"; }
    mutable int questions = 0;
};

qirvan::KeyTable defaultTable()
{
    qirvan::KeyTable table;
    qirvan::setDefaultLayout(table);
    return table;
}

} // namespace

TEST(ArabiziText, WordsChangeAndEverythingElseStays)
{
    const qirvan::KeyTable table = defaultTable();
    const CountingLexicon lexicon;
    struct Case {
        std::u16string_view text, converted;
    };
    const Case cases[] = {
        {u"salam", u"سلام"},
        {u"Salam, ana!", u"سلام, أنا!"},
        // spaces, tabs and line breaks exactly, CR LF too
        {u"  salam\t\tkitab\r\n\nana  ", u"  سلام\t\tكتاب\r\n\nأنا  "},
        // numbers alone stay; a word with digits in it is a word
        {u"2024 salam 3 12.5", u"2024 سلام 3 12.5"},
        // Arabic already there, and Latin words with no Arabic word, stay as typed
        {u"سلام xqxqxq salam", u"سلام xqxqxq سلام"},
        // the apostrophe belongs to the word it follows (t'alj: ثلج), quotes around it do not
        {u"t'alj 'kitab'", u"ثلج 'كتاب'"},
        // a hyphen is punctuation between two words
        {u"salam-kitab", u"سلام-كتاب"},
        // a sentence's capital is no name's: Salam is سلام there, the name سالم elsewhere
        {u"Salam, Salam. Salam!\nSalam", u"سلام, سالم. سلام!\nسلام"},
        {u"", u""},
        {u"...", u"..."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qirvan::convertArabiziText(table, c.text, lexicon, nullptr), c.converted)
            << std::string(c.text.begin(), c.text.end());
}

TEST(ArabiziText, LearnedPicksLeadAndRepeatedWordsAreLookedUpOnce)
{
    const qirvan::KeyTable table = defaultTable();
    const CountingLexicon lexicon;
    qirvan::LearnedWords learned;
    learned.learn(u"kitab", u"كتب");
    EXPECT_EQ(qirvan::convertArabiziText(table, u"kitab salam", lexicon, &learned), u"كتب سلام");

    lexicon.questions = 0;
    qirvan::convertArabiziText(table, u"salam", lexicon, nullptr);
    const int once = lexicon.questions;
    lexicon.questions = 0;
    qirvan::convertArabiziText(table, u"salam salam salam, salam", lexicon, nullptr);
    EXPECT_EQ(lexicon.questions, once);
}
