// SPDX-License-Identifier: GPL-3.0-or-later
// The user's phrases: what was picked after which word, kept in a small file, and how the
// suggestions in context rank with them.
#include "LearnedPairs.h"
#include "LearnedWords.h"
#include "Sentences.h"
#include "TableLexicon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using qirvan::LearnedPairs;
using Words = std::vector<std::u16string>;

namespace {

// Widening the digits one by one into char16_t works because they are ASCII: numbered(12) gives
// w12. A different n gives a different word, so the loop that fills the table makes one new pair
// per step.
std::u16string numbered(int n)
{
    const std::string digits = std::to_string(n);
    return u"w" + std::u16string(digits.begin(), digits.end());
}

} // namespace

TEST(LearnedPairs, PicksAreCountedTakenBackAndForgotten)
{
    LearnedPairs pairs;
    // The count of this pair runs 1, 2, then 1 after takeBack, 2 after the next learn and 0 after
    // forget. The other pair drops from 1 to 0 by takeBack alone, and the final size of 0 shows
    // that such a pair leaves the table too instead of staying with a zero count.
    pairs.learn(u"صباح", u"الخير");
    pairs.learn(u"صباح", u"الخير");
    pairs.learn(u"صباح", u"النور");
    EXPECT_EQ(pairs.count(u"صباح", u"الخير"), 2u);
    EXPECT_EQ(pairs.count(u"الخير", u"صباح"), 0u) << "a pair has an order";
    pairs.takeBack(u"صباح", u"الخير");
    EXPECT_EQ(pairs.count(u"صباح", u"الخير"), 1u) << "an undo takes back one pick";
    pairs.takeBack(u"صباح", u"النور");
    EXPECT_EQ(pairs.count(u"صباح", u"النور"), 0u);
    pairs.learn(u"صباح", u"الخير");
    pairs.forget(u"صباح", u"الخير");
    EXPECT_EQ(pairs.size(), 0u) << "forgetting drops every pick of the pair";

    // Tab separates the fields of a line in the file and a newline ends it, so neither can be part
    // of a word. Each bad string is tried on both sides of a pair; the table is empty before the
    // loop, so a single one let through would show in the size.
    for (const std::u16string &bad : {std::u16string(), std::u16string(u"a\tb"), std::u16string(u"a\nb"),
                                      std::u16string(u"\uFFFD"), std::u16string(LearnedPairs::maxLength + 1, u'a')}) {
        pairs.learn(bad, u"كلمة");
        pairs.learn(u"كلمة", bad);
    }
    EXPECT_EQ(pairs.size(), 0u) << "what the file could not hold is not learned";
}

TEST(LearnedPairs, TheOldestPairsGiveWayFirst)
{
    auto filled = std::make_unique<LearnedPairs>();
    for (int i = 0; i < int(LearnedPairs::maxPairs); ++i)
        filled->learn(numbered(i), u"ك");
    // The source is destroyed before the copy is used, so a pointer or iterator that the copy
    // still held into it would dangle in the calls below.
    LearnedPairs pairs = *filled; // a copy lives on its own
    filled.reset();
    // The table is full here. This pick raises w0 to 2 and makes it the newest, which leaves w1 as
    // the oldest; the new pair then needs one place and takes that of w1. w2, next in line, must
    // still be there: one pair goes, not a batch.
    pairs.learn(numbered(0), u"ك"); // picked again: no longer the oldest
    pairs.learn(u"new", u"ك");
    EXPECT_EQ(pairs.size(), LearnedPairs::maxPairs);
    EXPECT_EQ(pairs.count(numbered(1), u"ك"), 0u) << "the oldest went";
    EXPECT_EQ(pairs.count(numbered(0), u"ك"), 2u);
    EXPECT_EQ(pairs.count(numbered(2), u"ك"), 1u);
    EXPECT_EQ(pairs.count(u"new", u"ك"), 1u);
    EXPECT_EQ(LearnedPairs::parse(pairs.serialize()).size(), LearnedPairs::maxPairs);
}

TEST(LearnedPairs, TheFileKeepsCountsAndOrderAndReadsWhatItCan)
{
    LearnedPairs pairs;
    pairs.learn(u"صباح", u"الخير");
    pairs.learn(u"ok", u"يلا");
    pairs.learn(u"صباح", u"الخير");
    const std::string file = pairs.serialize();
    const LearnedPairs again = LearnedPairs::parse(file);
    EXPECT_EQ(again.count(u"صباح", u"الخير"), 2u);
    // The word of the latest pick comes first: الخير was picked again after يلا. Asking for 9
    // words when two are held gives just the two.
    EXPECT_EQ(again.recentWords(9), (Words{u"الخير", u"يلا"}));
    EXPECT_EQ(again.serialize(), file);
    // Cut short at the disk's cap: the latest pairs are the ones kept.
    const LearnedPairs cut = LearnedPairs::parse(pairs.serialize(file.size() - 1));
    // One byte too few costs a whole line, not its last byte: the older pair is left out and what
    // remains can still be parsed.
    EXPECT_EQ(cut.recentWords(9), Words{u"الخير"});

    const struct {
        const char *what;
        // Held as std::string because the binary case contains NUL bytes; its explicit length of
        // 10 keeps them, where a plain literal would end at the first.
        std::string bytes;
    } bad[] = {
        {"empty", ""},
        {"another file", "qirvan learned words 1\nsalam\tسلام\n"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    for (const auto &b : bad)
        EXPECT_EQ(LearnedPairs::parse(b.bytes).size(), 0u) << b.what;
    const LearnedPairs damaged = LearnedPairs::parse("qirvan learned pairs 1\n"
                                                     "a\tb\n"              // no count
                                                     "a\tb\t0\n"           // no pick
                                                     "a\tb\t-3\n"          // nor a negative one
                                                     "a\tb\t99999999999\n" // nor one out of range
                                                     "a\tb\t2x\n"
                                                     "\xff\tb\t2\n" // not UTF-8
                                                     "c\td\t3\n"
                                                     "e\tf\t1"); // cut short
    // Only the line with c and d counts. It comes after the bad ones, so a bad line is skipped
    // without ending the reading, and the last line is dropped for its missing newline although
    // its fields are complete.
    EXPECT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged.count(u"c", u"d"), 3u);
}

TEST(LearnedPairs, APhrasePickedTwiceLeadsThePicksAndOnceIsABonus)
{
    qirvan::KeyTable table;
    qirvan::setDefaultLayout(table);
    const TableLexicon lexicon({{u"سلام", 1}, {u"سالم", 2}, {u"صباح", 3}, {u"باب", 4}});
    qirvan::SentenceModel model;
    model.finish();
    qirvan::LearnedWords learned;
    learned.learn(u"salam", u"سلام"); // the user's latest pick for these keys
    LearnedPairs pairs;
    // Captures by reference, so every call sees the picks as they stand at that moment. No
    // suggestion at all gives an empty string, which fails the comparison instead of calling
    // front() on an empty vector.
    const auto first = [&](std::vector<std::u16string> before) {
        const auto words = qirvan::suggestInContext(table, u"salam", lexicon, &learned, &model,
                                                    qirvan::WordContext{std::move(before), {}, &pairs});
        return words.empty() ? std::u16string() : words.front();
    };
    ASSERT_EQ(first({u"صباح"}), u"سلام");

    pairs.learn(u"صباح", u"سالم");
    EXPECT_EQ(first({u"صباح"}), u"سلام") << "once: the picks for the keys still lead";
    pairs.learn(u"صباح", u"سالم");
    EXPECT_EQ(first({u"صباح"}), u"سالم") << "twice after this word: first, ahead of the picks";
    EXPECT_EQ(first({u"باب"}), u"سلام") << "only after that word";
    EXPECT_EQ(first({}), u"سلام") << "and not with no word before";

    // A word picked once after this one passes the model's choice, the picks aside.
    learned.forget(u"salam", u"سلام");
    // Both picks of this pair have to go, or it would still lead after صباح in the last check
    // below.
    pairs.forget(u"صباح", u"سالم");
    // The baseline with neither kind of pick in play: the change two lines down can then come only
    // from the one pair learned in between.
    ASSERT_EQ(first({u"باب"}), u"سلام");
    pairs.learn(u"باب", u"سالم");
    EXPECT_EQ(first({u"باب"}), u"سالم");
    EXPECT_EQ(first({u"صباح"}), u"سلام");
}
