// SPDX-License-Identifier: GPL-3.0-or-later
#include "Typing.h"

#include <gtest/gtest.h>

using qirvan::TypedKey;
using qirvan::TypedKeyAction;

TEST(TypingRule, WhatEachKindOfKeyDoes)
{
    qirvan::KeyTable table;
    qirvan::setDefaultLayout(table);
    table.setCell(9, 0, u"'");                // 'u' now yields the apostrophe
    table.setCell(3, 2, u"");                 // 'g' has an empty value cell
    table.setCell(5, 4, u"\U0001EE01\u0628"); // 'm': a character beyond U+FFFF first
    table.setCell(3, 8, u"\U0001F600");       // 'j': an emoji

    struct Case {
        bool on;
        char16_t key;
        TypedKey result;
    };
    const Case cases[] = {
        {true, u'b', {TypedKeyAction::Insert, u"\u0628"}},
        {true, u's', {TypedKeyAction::Insert, u"\u0633"}},
        {true, u'\'', {TypedKeyAction::ChangeLastLetter, {}}},
        {true, u'u', {TypedKeyAction::ChangeLastLetter, {}}},
        {true, u'g', {}},      // empty cell: the key itself
        {true, u'!', {}},      // not a bound key
        {true, u'\u0628', {}}, // Arabic typed on an Arabic layout
        {true, 8, {}},         // backspace
        {true, 13, {}},        // return
        {true, u'm', {TypedKeyAction::Insert, u"\U0001EE01"}},
        {true, u'j', {TypedKeyAction::Insert, u"\U0001F600"}},
        {false, u'b', {}},
        {false, u'\'', {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qirvan::typedKey(table, c.on, c.key), c.result)
            << "key U+" << std::hex << int(c.key) << " on=" << c.on;
}

TEST(TypingRule, FirstCharacterKeepsSurrogatePairsWhole)
{
    EXPECT_EQ(qirvan::firstCharacter(u""), u"");
    EXPECT_EQ(qirvan::firstCharacter(u"ab"), u"a");
    EXPECT_EQ(qirvan::firstCharacter(u"\U0001F600x"), u"\U0001F600");
    EXPECT_EQ(qirvan::firstCharacter(std::u16string_view(u"\xD83D", 1)), std::u16string_view(u"\xD83D", 1))
        << "a lone high surrogate stays one unit";
    EXPECT_EQ(qirvan::firstCharacter(u"\xDE00x"), std::u16string_view(u"\xDE00", 1));
}
