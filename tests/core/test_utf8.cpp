// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qirvan::textHead;

TEST(TextHead, CutsOnACodePointBoundary)
{
    const std::u16string emoji = u"\U0001F600"; // two code units
    struct Case {
        const char *name;
        std::u16string text;
        std::size_t maxUnits;
        std::u16string head;
    };
    const std::vector<Case> cases = {
        {"shorter than the limit", u"\u0628\u0627", 5, u"\u0628\u0627"},
        {"exactly the limit", u"abc", 3, u"abc"},
        {"cut inside plain text", u"\u0628\u0627\u0628", 2, u"\u0628\u0627"},
        {"limit zero", u"abc", 0, u""},
        {"empty text", u"", 3, u""},
        {"cut after a whole pair", u"a" + emoji + u"b", 3, u"a" + emoji},
        {"cut between the halves drops the high half", u"a" + emoji + u"b", 2, u"a"},
        {"a pair first, limit one", emoji, 1, u""},
        {"an unpaired high half at the cut stays",
         u"a\xD83D"
         u"b",
         2, u"a\xD83D"},
        {"an unpaired low half at the cut stays",
         u"a\xDE00"
         u"b",
         2, u"a\xDE00"},
    };
    for (const Case &c : cases) {
        const std::u16string_view head = textHead(c.text, c.maxUnits);
        EXPECT_EQ(std::u16string(head), c.head) << c.name;
        EXPECT_EQ(head.data(), c.text.data()) << c.name << ": a view of the text itself, no copy";
    }
}
