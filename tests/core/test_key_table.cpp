// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using qirvan::CellPos;
using qirvan::KeyTable;

TEST(KeyTable, CellsLiveApartFromTheCounts)
{
    KeyTable table;
    EXPECT_EQ(table.columnCount(), 16);
    EXPECT_EQ(table.rowCount(), 10);
    EXPECT_EQ(table.cell(3, 4), u"");
    EXPECT_EQ(table.cell(100000, 100000), u""); // never written, reads empty

    table.setCell(20, 30, u"سش");
    table.setColumnCount(2);
    table.setRowCount(3);
    EXPECT_EQ(table.cell(20, 30), u"سش") << "shrinking the counts must not clear a cell";
    table.setColumnCount(40);
    EXPECT_EQ(table.cell(20, 30), u"سش");

    table.setCell(-1, 0, u"x");
    EXPECT_EQ(table.cell(-1, 0), u"");
}

TEST(KeyTable, CountsNeverFallBelowOne)
{
    for (int count : {0, -3, -2147483647 - 1}) {
        KeyTable table;
        table.setColumnCount(count);
        table.setRowCount(count);
        EXPECT_EQ(table.columnCount(), 1) << count;
        EXPECT_EQ(table.rowCount(), 1) << count;
    }
}

TEST(DefaultLayout, WritesExactly140CellsAndLeavesColumns12And13)
{
    KeyTable table;
    table.setColumnCount(2);
    table.setRowCount(3);
    for (int r = 0; r < 10; ++r) {
        table.setCell(12, r, u"keep");
        table.setCell(13, r, u"keep");
    }
    table.setCell(1, 0, u"stale");
    table.setCell(10, 8, u"stale");
    qirvan::setDefaultLayout(table);

    EXPECT_EQ(table.columnCount(), 2) << "the defaults change no count";
    EXPECT_EQ(table.rowCount(), 3);
    int oneChar = 0, empty = 0;
    for (int c = 0; c < 16; ++c) {
        for (int r = 0; r < 10; ++r) {
            const auto &cell = table.cell(c, r);
            if (c == 12 || c == 13) {
                EXPECT_EQ(cell, u"keep") << c << "," << r;
                continue;
            }
            EXPECT_LE(cell.size(), 1u) << c << "," << r;
            (cell.empty() ? empty : oneChar)++;
        }
    }
    EXPECT_EQ(oneChar, 136);
    EXPECT_EQ(empty, 4);
    EXPECT_EQ(table.cell(10, 8), u"");
    EXPECT_EQ(table.cell(11, 9), u"");
    EXPECT_EQ(table.cell(10, 10), u"") << "nothing written past row 9";
}

// Every bound value cell sits right of its own label in the default layout, which ties
// the binding rule and the layout table together.
TEST(DefaultLayout, EachBoundValueCellHasItsKeyAsLabel)
{
    KeyTable table;
    qirvan::setDefaultLayout(table);
    std::set<std::pair<int, int>> used;
    int handled = 0;
    for (char16_t key = 0; key < 0x80; ++key) {
        const auto pos = qirvan::boundCell(key);
        if (!pos)
            continue;
        ++handled;
        EXPECT_TRUE(KeyTable::isValueColumn(pos->column));
        EXPECT_EQ(table.cell(pos->column - 1, pos->row), std::u16string(1, key)) << char(key);
        EXPECT_TRUE(used.insert({pos->column, pos->row}).second) << "two keys share a cell";
        EXPECT_EQ(table.cell(pos->column, pos->row).size(), 1u) << char(key);
    }
    EXPECT_EQ(handled, 68);
    EXPECT_FALSE(used.count({11, 8}) || used.count({11, 9}));
}

TEST(KeyBinding, FollowsTheFixedCells)
{
    struct Case {
        char16_t key;
        CellPos cell;
    };
    const Case cases[] = {
        {u'a', {1, 0}},  {u'e', {1, 8}},  {u'A', {1, 1}},  {u'E', {1, 9}},  {u'f', {3, 0}},
        {u'J', {3, 9}},  {u'o', {5, 8}},  {u'T', {7, 9}},  {u'y', {9, 8}},  {u'z', {11, 0}},
        {u'Z', {11, 1}}, {u'?', {11, 2}}, {u',', {11, 3}}, {u';', {11, 4}}, {u'_', {11, 5}},
        {u'=', {11, 6}}, {u'+', {11, 7}}, {u'0', {15, 0}}, {u'9', {15, 9}},
    };
    for (const Case &c : cases) {
        const auto pos = qirvan::boundCell(c.key);
        ASSERT_TRUE(pos.has_value()) << char(c.key);
        EXPECT_EQ(*pos, c.cell) << char(c.key);
    }
}

TEST(KeyLookup, DefaultLayoutYields)
{
    KeyTable table;
    qirvan::setDefaultLayout(table);
    struct Case {
        char16_t key;
        char16_t yields;
    };
    const Case cases[] = {
        {u'a', u'\u0627'},
        {u'A', u'\u0623'},
        {u'e', u'\u0639'},
        {u'E', u'\u0639'},
        {u'g', u'\u0639'},
        {u'G', u'\u0639'},
        {u'3', u'\u0639'},
        {u'c', u'\u0634'},
        {u'C', u'\u0634'},
        {u'x', u'\u0635'},
        {u'X', u'\u0635'},
        {u'S', u'\u0635'},
        {u'9', u'\u0635'},
        {u'0', u'0'},
        {u'=', u'\u064B'},
        {u'+', u'\u0651'},
        {u't', u'\u062A'},
        {u'T', u'\u0637'},
        {u'u', u'\u0649'},
        {u'U', u'\u0626'},
        // not handled: back as typed
        {u' ', u' '},
        {u'\'', u'\''},
        {u'.', u'.'},
        {u'-', u'-'},
        {u'\u00E9', u'\u00E9'},
        {u'\u0628', u'\u0628'},
        {u'\b', u'\b'},
        {u'\r', u'\r'},
        {u'@', u'@'},
        {u'`', u'`'},
        {u'{', u'{'},
        {u'\xD83D', u'\xD83D'},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qirvan::lookupKey(table, c.key), c.yields) << "key U+" << std::hex << int(c.key);
}

TEST(KeyLookup, ReadsOnlyTheBoundValueCell)
{
    KeyTable table;
    qirvan::setDefaultLayout(table);
    table.setCell(1, 4, u"سش"); // c
    EXPECT_EQ(qirvan::lookupKey(table, u'c'), u'\u0633') << "only the first code unit counts";

    table.setCell(0, 0, u"q"); // a label never moves a binding
    table.setCell(1, 0, u"\u0642");
    EXPECT_EQ(qirvan::lookupKey(table, u'a'), u'\u0642');
    EXPECT_EQ(qirvan::lookupKey(table, u'q'), u'\u0642');

    table.setCell(7, 2, u"");
    EXPECT_EQ(qirvan::lookupKey(table, u'q'), u'q') << "an empty cell lets the typed key through";

    table.setColumnCount(2);
    table.setRowCount(3);
    EXPECT_EQ(qirvan::lookupKey(table, u'9'), u'\u0635') << "the lookup ignores the counts";

    table.setCell(13, 0, u"x");
    table.setCell(11, 8, u"x");
    EXPECT_EQ(qirvan::lookupKey(table, u'x'), u'\u0635');
}

TEST(KeyTable, RewritingCellsKeepsEveryOtherCell)
{
    KeyTable table;
    const std::u16string longText(50, u'\u0628');
    for (int r = 0; r < 20; ++r)
        table.setCell(3, r, longText + std::u16string(1, char16_t(u'a' + r)));
    // Rewrite one long cell often enough that its column's storage is compacted.
    for (int i = 0; i < 500; ++i)
        table.setCell(3, 7, std::u16string(40 + i % 30, u'\u0633'));
    table.setCell(3, 7, u"\u0633\u0634\u0635");
    for (int r = 0; r < 20; ++r) {
        if (r == 7)
            continue;
        EXPECT_EQ(table.cell(3, r), longText + std::u16string(1, char16_t(u'a' + r))) << r;
    }
    EXPECT_EQ(table.cell(3, 7), u"\u0633\u0634\u0635");

    // A cell written from a view of the table itself, short and long, also across growth.
    table.setCell(3, 7, table.cell(3, 7).substr(0, 1));
    EXPECT_EQ(table.cell(3, 7), u"\u0633");
    table.setCell(3, 0, table.cell(3, 1).substr(1));
    EXPECT_EQ(table.cell(3, 0), longText.substr(1) + u"b");
    table.setCell(900, 900, table.cell(3, 7));
    table.setCell(3, 5000, table.cell(3, 2));
    EXPECT_EQ(table.cell(900, 900), u"\u0633");
    EXPECT_EQ(table.cell(3, 5000), longText + u"c");
    table.setCell(3, 5000, u"");
    EXPECT_EQ(table.cell(3, 5000), u"");
}
