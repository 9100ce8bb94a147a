// SPDX-License-Identifier: GPL-3.0-or-later
#include "LearnedWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qirvan::LearnedWords;
using Words = std::vector<std::u16string>;

TEST(LearnedWords, LatestPickFirstAndBounded)
{
    LearnedWords learned;
    learned.learn(u"salam", u"سلام");
    learned.learn(u"salam", u"سالم");
    learned.learn(u"salam", u"سلام");
    EXPECT_EQ(learned.picks(u"salam"), (Words{u"سلام", u"سالم"}));
    EXPECT_TRUE(learned.picks(u"Salam").empty());

    for (int i = 0; i < 20; ++i)
        learned.learn(u"x", std::u16string(1, static_cast<char16_t>(u'\u0628' + i)));
    EXPECT_EQ(learned.picks(u"x").size(), LearnedWords::maxWordsPerKeys);
    EXPECT_EQ(learned.picks(u"x").front(), std::u16string(1, u'\u0628' + 19));

    // What the file could not hold, or no word is, is not learned.
    for (const std::u16string &bad : {std::u16string(), std::u16string(u"a\tb"), std::u16string(u"a\nb"),
                                      std::u16string(u"\uFFFD"), std::u16string(LearnedWords::maxLength + 1, u'a')}) {
        learned.learn(bad, u"كلمة");
        learned.learn(u"kalima", bad);
    }
    EXPECT_EQ(learned.size(), 2u);
}

TEST(LearnedWords, LongestUnusedKeysGiveWayFirst)
{
    LearnedWords learned;
    for (std::size_t i = 0; i <= LearnedWords::maxKeys; ++i) {
        const std::string number = std::to_string(i);
        learned.learn(u"k" + std::u16string(number.begin(), number.end()), u"ك");
    }
    EXPECT_LE(learned.size(), LearnedWords::maxKeys);
    EXPECT_GT(learned.size(), LearnedWords::maxKeys / 2);
    EXPECT_TRUE(learned.picks(u"k0").empty());
    EXPECT_EQ(learned.picks(u"k5000"), Words{u"ك"});
}

TEST(LearnedWords, FileRoundTripKeepsTheOrder)
{
    LearnedWords learned;
    learned.learn(u"malik", u"ملك");
    learned.learn(u"salam", u"سلام");
    learned.learn(u"malik", u"مالك");
    const std::string file = learned.serialize();
    EXPECT_EQ(file.back(), '\n');
    const LearnedWords again = LearnedWords::parse(file);
    EXPECT_EQ(again.picks(u"malik"), (Words{u"مالك", u"ملك"}));
    EXPECT_EQ(again.picks(u"salam"), Words{u"سلام"});
    EXPECT_EQ(again.serialize(), file);
}

TEST(LearnedWords, DamagedFilesGiveWhatCanBeRead)
{
    LearnedWords learned;
    learned.learn(u"salam", u"سلام");
    learned.learn(u"malik", u"ملك");
    const std::string good = learned.serialize();
    const std::string header = good.substr(0, good.find('\n') + 1);

    struct Case {
        std::string bytes;
        Words salam, malik;
    };
    const Case cases[] = {
        {"", {}, {}},                                     // missing or empty file
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR" + good, {}, {}}, // not such a file at all
        {good.substr(0, good.size() - 3), {u"سلام"}, {}}, // cut short: the last line is dropped
        {header + "malik\n\tملك\nno tab here\nsalam\t\xff\xfe\nmalik\tملك\n", {}, {u"ملك"}}, // bad lines skipped
        {header + std::string("sa\0lam\t\xd8\xb3\n", 10) + "salam\tسلام\n", {u"سلام"}, {}},
        {header + std::string(100000, '\t') + "\nsalam\tسلام\n", {u"سلام"}, {}},
    };
    for (const Case &c : cases) {
        const LearnedWords parsed = LearnedWords::parse(c.bytes);
        EXPECT_EQ(parsed.picks(u"salam"), c.salam) << c.bytes.size();
        EXPECT_EQ(parsed.picks(u"malik"), c.malik) << c.bytes.size();
    }
}
