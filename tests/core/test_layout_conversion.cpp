// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutConversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using qirvan::arabicLayoutToLatin;
using qirvan::latinLayoutToArabic;

namespace {

// Code units in hexadecimal, so a failure shows which character differs.
std::string units(const std::u16string &s)
{
    std::string out;
    char buf[8];
    for (char16_t c : s) {
        std::snprintf(buf, sizeof buf, "%04X ", unsigned(c));
        out += buf;
    }
    return out;
}

} // namespace

// Each row holds both ways: the Latin text turns into the Arabic text and back.
TEST(LayoutConversion, BothWays)
{
    struct Case {
        const char *name;
        std::u16string latin;
        std::u16string arabic;
    };
    const std::vector<Case> cases = {
        {"a word", u"lvpfh", u"\u0645\u0631\u062D\u0628\u0627"}, // مرحبا
        {"a sentence", u"lvpfh fhguhgl",
         u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"}, // مرحبا بالعالم
        {"the top row", u"`1234567890-=", u"\u06301234567890-="},                       // ذ
        {"the top row shifted", u"~!@#$%^&*()_+", u"\u0651!@#$%^&*)(_+"},               // shadda, parentheses swapped
        {"the harakat", u"QWERASX", u"\u064E\u064B\u064F\u064C\u0650\u064D\u0652"},
        {"shifted letters", u"YHNJKPUIOM", u"\u0625\u0623\u0622\u0640\u060C\u061B\u2018\u00F7\u00D7\u2019"},
        {"brackets", u"[]{}DFCV", u"\u062C\u062F<>][}{"},
        {"punctuation keys", u";:'\",<.>/?\\|ZL", u"\u0643:\u0637\"\u0648,\u0632.\u0638\u061F\\|~/"},
        {"lam-alef", u"b", u"\u0644\u0627"},
        {"lam-alef with madda", u"B", u"\u0644\u0622"},
        {"lam-alef with hamza above", u"G", u"\u0644\u0623"},
        {"lam-alef with hamza below", u"T", u"\u0644\u0625"},
        {"lam-alef inside words", u"sbl", u"\u0633\u0644\u0627\u0645"}, // سلام
        {"lam then another letter", u"gf", u"\u0644\u0628"},
        {"what no key types stays", u"\u00E9 \r\n\t\u0100", u"\u00E9 \r\n\t\u0100"},
        {"empty", u"", u""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(units(latinLayoutToArabic(c.latin)), units(c.arabic)) << c.name;
        EXPECT_EQ(units(arabicLayoutToLatin(c.arabic)), units(c.latin)) << c.name;
    }
}

TEST(LayoutConversion, OneWayOnly)
{
    struct Case {
        const char *name;
        std::u16string from;
        std::u16string to;
    };
    // Latin to Arabic: Arabic text was typed on no Latin key, so it stays.
    const std::vector<Case> toArabic = {
        {"Arabic stays", u"\u0645\u0631", u"\u0645\u0631"},
        {"the lam and alef keys one after the other", u"gh", u"\u0644\u0627"},
    };
    // Arabic to Latin: Latin letters were typed on no Arabic key; a lam before an alef
    // is the lam-alef key; presentation forms are the keys that give them.
    const std::vector<Case> toLatin = {
        {"Latin letters stay", u"abc", u"abc"},
        {"characters no key types stay", u"`';?\u0660", u"`';?\u0660"},
        {"lam and alef read as one key", u"\u0644\u0627", u"b"},
        {"a lam at the end", u"\u0628\u0644", u"fg"},
        {"lam, lam-alef", u"\u0644\u0644\u0627", u"gb"},
        {"isolated and final lam-alef forms", u"\uFEFB\uFEFC\uFEF5\uFEF6\uFEF7\uFEF8\uFEF9\uFEFA", u"bbBBGGTT"},
    };
    for (const Case &c : toArabic)
        EXPECT_EQ(units(latinLayoutToArabic(c.from)), units(c.to)) << c.name;
    for (const Case &c : toLatin)
        EXPECT_EQ(units(arabicLayoutToLatin(c.from)), units(c.to)) << c.name;
}

// Every character a US key types comes back from its Arabic, alone and in a text; the
// only text that does not is a g before h, H, Y or N (read back as one lam-alef key).
TEST(LayoutConversion, RoundTrips)
{
    std::u16string all;
    for (char16_t c = 0x21; c < 0x7F; ++c) {
        const std::u16string one(1, c);
        EXPECT_EQ(units(arabicLayoutToLatin(latinLayoutToArabic(one))), units(one)) << char(c);
        if (c != u'g')
            all += c;
    }
    EXPECT_EQ(units(arabicLayoutToLatin(latinLayoutToArabic(all))), units(all));

    const std::u16string arabicText =
        u"\u0643\u062A\u0627\u0628\u064C \u0644\u0623\u0646\u0651 "
        u"\u0627\u0644\u0633\u0651\u064E\u0644\u0627\u0645\u064F\u061F"; // كتابٌ لأنّ السَّلامُ؟
    EXPECT_EQ(units(latinLayoutToArabic(arabicLayoutToLatin(arabicText))), units(arabicText));
}
