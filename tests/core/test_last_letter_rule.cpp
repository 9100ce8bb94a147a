// SPDX-License-Identifier: GPL-3.0-or-later
#include "Error.h"
#include "LastLetterRule.h"

#include <gtest/gtest.h>

#include <string>

// Applies the rule the way the apostrophe does, on a whole text.
static std::u16string applyRule(std::u16string text)
{
    if (text.empty())
        return text;
    if (const auto r = qirvan::lastLetterReplacement(text.back())) {
        text.pop_back();
        text += *r;
    }
    return text;
}

TEST(LastLetterRule, AllTwentyOnePairs)
{
    const std::pair<char16_t, std::u16string> pairs[] = {
        {u'\u062B', u"\u0629"}, {u'\u062A', u"\u062B"},       {u'\u0629', u"\u062A"},
        {u'\u062D', u"\u062E"}, {u'\u0630', u"\u0636"},       {u'\u062F', u"\u0630"},
        {u'\u0637', u"\u0638"}, {u'\u0635', u"\u0636"},       {u'\u0633', u"\u0634"},
        {u'\u0639', u"\u063A"}, {u'\u0627', u"\u0627\u064B"}, {u'\u0623', u"\u0622"},
        {u'\u0622', u"\u0627"}, {u'\u062C', u"\u0686"},       {u'\u0631', u"\u0632"},
        {u'\u0648', u"\u0624"}, {u'\u064A', u"\u0649"},       {u'\u0649', u"\u0626"},
        {u'\u0626', u"\u064A"}, {u'\u0644', u"\u0644\u0651"}, {u'\u0647', u"\u0627\u0644\u0644\u0647"},
    };
    int withRule = 0;
    for (const auto &[last, replacement] : pairs) {
        const auto r = qirvan::lastLetterReplacement(last);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(std::u16string(*r), replacement);
    }
    for (char32_t c = 0; c < 0x10000; ++c)
        withRule += qirvan::lastLetterReplacement(char16_t(c)).has_value();
    EXPECT_EQ(withRule, 21) << "no character outside the table has a rule";
}

TEST(LastLetterRule, Chains)
{
    struct Case {
        std::u16string start;
        int presses;
        std::u16string result;
    };
    const Case cases[] = {
        {u"\u062A", 1, u"\u062B"},
        {u"\u062A", 2, u"\u0629"},
        {u"\u062A", 3, u"\u062A"}, // ت ث ة ت
        {u"\u064A", 3, u"\u064A"}, // ي ى ئ ي
        {u"\u0623", 3, u"\u0627\u064B"},
        {u"\u0627", 5, u"\u0627\u064B"},                               // أ آ ا اً
        {u"\u062F", 2, u"\u0636"},                                     // د ذ ض
        {u"\u0644", 4, u"\u0644\u0651"},                               // ل لّ
        {u"\u0647", 1, u"\u0627\u0644\u0644\u0647"},                   // ه الله
        {u"\u0647", 2, u"\u0627\u0644\u0644\u0627\u0644\u0644\u0647"}, // اللالله
        {u"abc", 1, u"abc"},
        {u"1\r\n", 1, u"1\r\n"},
        {u"", 1, u""},
    };
    for (const Case &c : cases) {
        std::u16string text = c.start;
        for (int i = 0; i < c.presses; ++i)
            text = applyRule(text);
        EXPECT_EQ(text, c.result) << "presses: " << c.presses;
    }
}

TEST(ErrorBox, AddsAFullStopOnlyAfterACharacterAboveIt)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"Le fichier du clavier n'existe pas!", u"Le fichier du clavier n'existe pas!"},
        {u"Saisie numérique incorrecte", u"Saisie numérique incorrecte."},
        {u"Erreur E/S 5", u"Erreur E/S 5."}, // '5' lies above '.'
        {u"Fin.", u"Fin."},
        {u"Fin-", u"Fin-"}, // '-' lies below '.'
        {u"", u""},
        {u"خطأ", u"خطأ."},
    };
    for (const auto &[message, shown] : cases)
        EXPECT_EQ(qirvan::errorBoxText(message), shown);
}
