// SPDX-License-Identifier: GPL-3.0-or-later
#include "LatinKeys.h"

#include <gtest/gtest.h>

#include <string>

using qirvan::KeyTable;
using qirvan::latinKeysFor;

namespace {

std::u16string keysFor(const KeyTable &table, std::u16string_view character, std::size_t max = 3)
{
    const std::vector<char16_t> keys = latinKeysFor(table, character, max);
    return {keys.begin(), keys.end()};
}

KeyTable defaultTable()
{
    KeyTable table;
    qirvan::setDefaultLayout(table);
    return table;
}

struct Case {
    std::u16string_view character;
    std::u16string_view keys;
};

} // namespace

TEST(LatinKeys, TheBuiltInLayoutInGridOrder)
{
    const KeyTable table = defaultTable();
    const Case cases[] = {
        {u"\u0628", u"bp"},                              // ب: b B p P, the capitals said by their small letters
        {u"\u0635", u"Sx9"},                             // ص: S (s gives س), x X, 9; column by column
        {u"\u0623", u"Ao1"},                             // أ: A in column 1, o in 5, 1 in 15
        {u"\u0639", u"eg3"},                             // ع: e E g G 3
        {u"\u062D", u"H47"},                             // ح: H (h gives ه), 4, 7
        {u"\u0641", u"fv"},                              // ف: f F v V
        {u"\u0637", u"T6"},                              // ط
        {u"\u0621", u"2"},                               // ء: only a digit
        {u"\u060C", u","},                               // ، from the comma
        {u"\u0640", u"_"},                               // tatweel
        {u"\u064B", u"="},                               // fathatan
        {u"\u0651", u"+"},                               // shadda
        {u"\u061F", u"?"},                               // ؟
        {u"\u062B", u""},                                // ث: only through the apostrophe, which is no hint
        {u"0", u""},                                     // 0 types itself
        {u"a", u""},                                     // a Latin letter is typed by nothing
        {u"\u0644\u0627", u""},                          // two letters: a lam-alef key
        {u"\u0634\u0643\u0631\u0627 \u0644\u0643", u""}, // a phrase
        {u"", u""},                                      // an editing key
    };
    for (const Case &c : cases)
        EXPECT_EQ(keysFor(table, c.character), c.keys) << std::string(c.character.begin(), c.character.end());

    EXPECT_EQ(keysFor(table, u"\u0635", 1), u"S");
    EXPECT_EQ(keysFor(table, u"\u0635", 0), u"");
    EXPECT_EQ(keysFor(table, u"\u0635", 10), u"Sx9");
}

TEST(LatinKeys, FollowTheTableAsItIsEdited)
{
    struct Edit {
        int column, row;
        std::u16string_view value;
        Case after[2];
    };
    // Each edit applies on top of the ones before it.
    const Edit edits[] = {
        // x now gives ث: X no longer has its small letter's word for ص
        {9, 6, u"\u062B", {{u"\u0635", u"SX9"}, {u"\u062B", u"x"}}},
        // b emptied types itself: B speaks for ب again
        {1, 2, u"", {{u"\u0628", u"Bp"}, {u"b", u""}}},
        // only the first character of a cell is typed
        {15, 0, u"\u062B\u0627\u0628", {{u"\u062B", u"x0"}, {u"\u0627", u"a"}}},
        // a cell holding its own key types itself
        {7, 2, u"q", {{u"\u0642", u"Q8"}, {u"q", u""}}},
        // a key that yields the apostrophe changes the last letter: no hint; K alone gives ك
        {5, 0, u"'", {{u"'", u""}, {u"\u0643", u"K"}}},
        // a sign's cell, edited to a letter, joins that letter's keys at its place in the grid
        {11, 3, u"\u0635", {{u"\u0635", u"SX,"}, {u"\u060C", u""}}},
        // the label column plays no part
        {8, 6, u"\u0635", {{u"\u0635", u"SX,"}, {u"\u0628", u"Bp"}}},
    };
    KeyTable table = defaultTable();
    for (const Edit &e : edits) {
        table.setCell(e.column, e.row, e.value);
        for (const Case &c : e.after)
            EXPECT_EQ(keysFor(table, c.character), c.keys)
                << "after cell (" << e.column << ", " << e.row << "), for U+" << std::hex << int(c.character[0]);
    }

    // An empty table teaches nothing.
    EXPECT_EQ(keysFor(KeyTable{}, u"\u0628"), u"");
}
