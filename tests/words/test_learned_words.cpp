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
    // The third call moves سلام back to the front and adds no second entry, so there are two
    // words, not three. Keys are compared with their case, hence nothing for Salam.
    EXPECT_EQ(learned.picks(u"salam"), (Words{u"سلام", u"سالم"}));
    EXPECT_TRUE(learned.picks(u"Salam").empty());

    // Twenty different words, U+0628 to U+063B, are more than one key string may hold. The list
    // must end up exactly full, with the twentieth in front.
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
    // size() counts key strings, not words: salam and x. Neither kalima, which was only given bad
    // words, nor a bad key string has left an entry behind.
    EXPECT_EQ(learned.size(), 2u);
}

TEST(LearnedWords, LongestUnusedKeysGiveWayFirst)
{
    LearnedWords learned;
    // Note the <=: this learns one key string more than fits, so something has to give way. The
    // checks below leave open how many go at once, as long as more than half stay and k0, the
    // oldest, is gone.
    for (std::size_t i = 0; i <= LearnedWords::maxKeys; ++i) {
        const std::string number = std::to_string(i);
        learned.learn(u"k" + std::u16string(number.begin(), number.end()), u"ك");
    }
    EXPECT_LE(learned.size(), LearnedWords::maxKeys);
    EXPECT_GT(learned.size(), LearnedWords::maxKeys / 2);
    EXPECT_TRUE(learned.picks(u"k0").empty());
    // With maxKeys at 5000 this is the last one learned. Under a smaller limit the loop would
    // never reach it and the check would fail.
    EXPECT_EQ(learned.picks(u"k5000"), Words{u"ك"});
}

TEST(LearnedWords, FileRoundTripKeepsTheOrder)
{
    LearnedWords learned;
    learned.learn(u"malik", u"ملك");
    learned.learn(u"salam", u"سلام");
    learned.learn(u"malik", u"مالك");
    const std::string file = learned.serialize();
    // The reader takes a last line without a newline as cut short and drops it, so the writer has
    // to end every file with one.
    EXPECT_EQ(file.back(), '\n');
    const LearnedWords again = LearnedWords::parse(file);
    EXPECT_EQ(again.picks(u"malik"), (Words{u"مالك", u"ملك"}));
    EXPECT_EQ(again.picks(u"salam"), Words{u"سلام"});
    // Equal bytes also prove that the order of the key strings survived, which picks() cannot
    // show.
    EXPECT_EQ(again.serialize(), file);
}

TEST(LearnedWords, DamagedFilesGiveWhatCanBeRead)
{
    LearnedWords learned;
    learned.learn(u"salam", u"سلام");
    learned.learn(u"malik", u"ملك");
    const std::string good = learned.serialize();
    // The first line with its newline, put before the bad lines below so that they are judged as
    // lines and not refused for want of a header.
    const std::string header = good.substr(0, good.find('\n') + 1);

    struct Case {
        std::string bytes;
        Words salam, malik;
    };
    // Taking 3 bytes off the good file removes the newline and the two bytes of ك. What is left of
    // that line, malik with مل, is valid UTF-8 but the wrong word, so it must be dropped and not
    // learned.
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
        // The size tells which case failed without printing binary bytes.
        EXPECT_EQ(parsed.picks(u"salam"), c.salam) << c.bytes.size();
        EXPECT_EQ(parsed.picks(u"malik"), c.malik) << c.bytes.size();
    }
}

TEST(LearnedWords, AForgottenWordLosesItsPlace)
{
    LearnedWords learned;
    learned.learn(u"salam", u"سالم");
    learned.learn(u"salam", u"سلام");
    learned.learn(u"malik", u"ملك");
    learned.forget(u"salam", u"سلام");
    EXPECT_EQ(learned.picks(u"salam"), Words{u"سالم"});
    // ملك is learned, but for malik. Forgetting it under salam must not reach across, which the
    // last two checks confirm.
    learned.forget(u"salam", u"ملك");  // not learned for these keys: nothing changes
    learned.forget(u"kitab", u"كتاب"); // keys never typed
    EXPECT_EQ(learned.picks(u"salam"), Words{u"سالم"});
    learned.forget(u"salam", u"سالم");
    EXPECT_TRUE(learned.picks(u"salam").empty());
    EXPECT_EQ(learned.size(), 1u) << "keys with no word left are gone";
    EXPECT_EQ(LearnedWords::parse(learned.serialize()).picks(u"malik"), Words{u"ملك"});
    EXPECT_EQ(LearnedWords::parse(learned.serialize()).size(), 1u);
}

// The reader refuses a file over its cap: what is written stays under it, and the
// picks made longest ago are the ones left out.
TEST(LearnedWords, AFileWrittenUnderACapKeepsTheLatestPicks)
{
    LearnedWords full;
    // Fills every place with nearly the longest keys and the longest words, whose letters take two
    // bytes each in UTF-8. Five characters are kept free for the number, so that no key string
    // passes maxLength and is refused.
    for (std::size_t i = 0; i < LearnedWords::maxKeys; ++i) {
        const std::string number = std::to_string(i);
        for (std::size_t w = 0; w < LearnedWords::maxWordsPerKeys; ++w)
            full.learn(std::u16string(LearnedWords::maxLength - 5, u'k') + std::u16string(number.begin(), number.end()),
                       std::u16string(LearnedWords::maxLength, static_cast<char16_t>(u'\u0628' + w)));
    }
    // Without this the larger cap might cut nothing, and the loop would pass without testing it.
    ASSERT_GT(full.serialize().size(), 4u * 1024 * 1024) << "the writer can exceed the reader's cap";
    for (const std::size_t cap : {std::size_t(4 * 1024 * 1024), std::size_t(1000)}) {
        SCOPED_TRACE(cap);
        const std::string file = full.serialize(cap);
        EXPECT_LE(file.size(), cap);
        // The slack is for a line that no longer fitted whole.
        EXPECT_GT(file.size(), cap - 400) << "filled up to the cap";
        const LearnedWords again = LearnedWords::parse(file);
        const std::u16string latest = std::u16string(LearnedWords::maxLength - 5, u'k') + u"4999";
        ASSERT_FALSE(again.picks(latest).empty());
        // Only the first word is compared: under the small cap the older picks for the same keys
        // may be left out as well.
        EXPECT_EQ(again.picks(latest).front(), full.picks(latest).front());
        EXPECT_TRUE(again.picks(std::u16string(LearnedWords::maxLength - 5, u'k') + u"0").empty());
    }
}
