// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyTable.h"

#include <array>
#include <stdexcept>

namespace qirvan {

namespace {

struct DefaultCell {
    int column;
    int row;
    char16_t label; // 0: the cell is written empty
    char16_t value; // 0: the cell is written empty
};

// The built-in layout, as a user reads it off the configuration grid: label → value.
// Columns 12 and 13 are not part of it.
constexpr DefaultCell defaultLayout[] = {
    // columns 0, 1
    {0, 0, u'a', u'\u0627'}, // ا
    {0, 1, u'A', u'\u0623'}, // أ
    {0, 2, u'b', u'\u0628'}, // ب
    {0, 3, u'B', u'\u0628'}, // ب
    {0, 4, u'c', u'\u0634'}, // ش
    {0, 5, u'C', u'\u0634'}, // ش
    {0, 6, u'd', u'\u062F'}, // د
    {0, 7, u'D', u'\u0636'}, // ض
    {0, 8, u'e', u'\u0639'}, // ع
    {0, 9, u'E', u'\u0639'}, // ع
    // columns 2, 3
    {2, 0, u'f', u'\u0641'}, // ف
    {2, 1, u'F', u'\u0641'}, // ف
    {2, 2, u'g', u'\u0639'}, // ع
    {2, 3, u'G', u'\u0639'}, // ع
    {2, 4, u'h', u'\u0647'}, // ه
    {2, 5, u'H', u'\u062D'}, // ح
    {2, 6, u'i', u'\u0625'}, // إ
    {2, 7, u'I', u'\u0625'}, // إ
    {2, 8, u'j', u'\u062C'}, // ج
    {2, 9, u'J', u'\u062C'}, // ج
    // columns 4, 5
    {4, 0, u'k', u'\u0643'}, // ك
    {4, 1, u'K', u'\u0643'}, // ك
    {4, 2, u'l', u'\u0644'}, // ل
    {4, 3, u'L', u'\u0644'}, // ل
    {4, 4, u'm', u'\u0645'}, // م
    {4, 5, u'M', u'\u0645'}, // م
    {4, 6, u'n', u'\u0646'}, // ن
    {4, 7, u'N', u'\u0646'}, // ن
    {4, 8, u'o', u'\u0623'}, // أ
    {4, 9, u'O', u'\u0624'}, // ؤ
    // columns 6, 7
    {6, 0, u'p', u'\u0628'}, // ب
    {6, 1, u'P', u'\u0628'}, // ب
    {6, 2, u'q', u'\u0642'}, // ق
    {6, 3, u'Q', u'\u0642'}, // ق
    {6, 4, u'r', u'\u0631'}, // ر
    {6, 5, u'R', u'\u0631'}, // ر
    {6, 6, u's', u'\u0633'}, // س
    {6, 7, u'S', u'\u0635'}, // ص
    {6, 8, u't', u'\u062A'}, // ت
    {6, 9, u'T', u'\u0637'}, // ط
    // columns 8, 9
    {8, 0, u'u', u'\u0649'}, // ى
    {8, 1, u'U', u'\u0626'}, // ئ
    {8, 2, u'v', u'\u0641'}, // ف
    {8, 3, u'V', u'\u0641'}, // ف
    {8, 4, u'w', u'\u0648'}, // و
    {8, 5, u'W', u'\u0648'}, // و
    {8, 6, u'x', u'\u0635'}, // ص
    {8, 7, u'X', u'\u0635'}, // ص
    {8, 8, u'y', u'\u064A'}, // ي
    {8, 9, u'Y', u'\u064A'}, // ي
    // columns 10, 11
    {10, 0, u'z', u'\u0632'}, // ز
    {10, 1, u'Z', u'\u0638'}, // ظ
    {10, 2, u'?', u'\u061F'}, // ؟
    {10, 3, u',', u'\u060C'}, // ،
    {10, 4, u';', u'\u061B'}, // ؛
    {10, 5, u'_', u'\u0640'}, // ـ tatweel
    {10, 6, u'=', u'\u064B'}, // fathatan
    {10, 7, u'+', u'\u0651'}, // shadda
    {10, 8, 0, 0},
    {10, 9, 0, 0},
    // columns 14, 15: the digits; 0 stays the digit 0
    {14, 0, u'0', u'0'},
    {14, 1, u'1', u'\u0623'}, // أ
    {14, 2, u'2', u'\u0621'}, // ء
    {14, 3, u'3', u'\u0639'}, // ع
    {14, 4, u'4', u'\u062D'}, // ح
    {14, 5, u'5', u'\u062E'}, // خ
    {14, 6, u'6', u'\u0637'}, // ط
    {14, 7, u'7', u'\u062D'}, // ح
    {14, 8, u'8', u'\u0642'}, // ق
    {14, 9, u'9', u'\u0635'}, // ص
};

std::u16string oneChar(char16_t c)
{
    return c ? std::u16string(1, c) : std::u16string();
}

// The six signs that have a cell of their own in column 11, in row order.
constexpr std::u16string_view boundSigns = u"?,;_=+";

} // namespace

std::u16string_view KeyTable::cell(int column, int row) const
{
    if (column < 0 || row < 0 || static_cast<size_t>(column) >= columns_.size())
        return {};
    const Column &col = columns_[static_cast<size_t>(column)];
    if (static_cast<size_t>(row) >= col.cells.size())
        return {};
    const Cell &cell = col.cells[static_cast<size_t>(row)];
    if (cell.length <= 2)
        return {cell.chars, cell.length};
    return {col.pool.data() + cell.offset, cell.length};
}

void KeyTable::setCell(int column, int row, std::u16string_view view)
{
    if (column < 0 || row < 0)
        return;
    // The text may point into this very table, which the writes below can move.
    const std::u16string text(view);
    const auto c = static_cast<size_t>(column);
    const auto r = static_cast<size_t>(row);
    if (c >= columns_.size()) {
        if (text.empty())
            return; // an unwritten cell already reads empty
        columns_.resize(c + 1);
    }
    Column &col = columns_[c];
    if (r >= col.cells.size()) {
        if (text.empty())
            return;
        col.cells.resize(r + 1);
    }
    if (text.size() > 2 && col.pool.size() + text.size() > UINT32_MAX)
        throw std::length_error("key table column too long");

    Cell &cell = col.cells[r];
    const std::uint32_t oldLength = cell.length;
    if (text.size() <= 2) {
        cell.chars[0] = text.size() > 0 ? text[0] : u'\0';
        cell.chars[1] = text.size() > 1 ? text[1] : u'\0';
    } else {
        cell.offset = static_cast<std::uint32_t>(col.pool.size());
        col.pool += text;
    }
    cell.length = static_cast<std::uint32_t>(text.size());
    if (oldLength > 2)
        col.unused += oldLength;
    if (col.unused > 4096 && col.unused > col.pool.size() / 2)
        col.compact();
}

void KeyTable::Column::compact()
{
    std::u16string fresh;
    fresh.reserve(pool.size() - unused);
    for (Cell &cell : cells) {
        if (cell.length <= 2)
            continue;
        const auto start = static_cast<std::uint32_t>(fresh.size());
        fresh.append(pool, cell.offset, cell.length);
        cell.offset = start;
    }
    pool = std::move(fresh);
    unused = 0;
}

void setDefaultLayout(KeyTable &table)
{
    for (const DefaultCell &d : defaultLayout) {
        table.setCell(d.column, d.row, oneChar(d.label));
        table.setCell(d.column + 1, d.row, oneChar(d.value));
    }
}

std::optional<CellPos> boundCell(char16_t key)
{
    if (key >= u'a' && key <= u'z') {
        const int n = key - u'a';
        return CellPos{2 * (n / 5) + 1, 2 * (n % 5)};
    }
    if (key >= u'A' && key <= u'Z') {
        const int n = key - u'A';
        return CellPos{2 * (n / 5) + 1, 2 * (n % 5) + 1};
    }
    if (key >= u'0' && key <= u'9')
        return CellPos{15, key - u'0'};
    if (const auto i = boundSigns.find(key); i != std::u16string_view::npos)
        return CellPos{11, static_cast<int>(i) + 2};
    return std::nullopt;
}

char16_t lookupKey(const KeyTable &table, char16_t key)
{
    const auto pos = boundCell(key);
    if (!pos)
        return key;
    const std::u16string_view value = table.cell(pos->column, pos->row);
    return value.empty() ? key : value.front();
}

} // namespace qirvan
