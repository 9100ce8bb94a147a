// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qirvan {

struct CellPos {
    int column;
    int row;
    bool operator==(const CellPos &) const = default;
};

// The transliteration table: eight pairs of columns, label (even) then value (odd).
// Cells live apart from the counts: shrinking the counts hides cells, it never clears
// them, and they come back when the counts grow again. The counts only say how much
// the configuration grid shows and how much a keyboard file holds.
class KeyTable {
  public:
    static constexpr int defaultColumnCount = 16;
    static constexpr int defaultRowCount = 10;

    int columnCount() const { return columnCount_; }
    int rowCount() const { return rowCount_; }
    // A count below 1 becomes 1.
    void setColumnCount(int count) { columnCount_ = count < 1 ? 1 : count; }
    void setRowCount(int count) { rowCount_ = count < 1 ? 1 : count; }

    // A cell never written reads empty; negative positions read empty too. The view
    // lasts until the next change to the table.
    std::u16string_view cell(int column, int row) const;
    // Negative positions are ignored.
    void setCell(int column, int row, std::u16string_view text);

    static bool isValueColumn(int column) { return column % 2 == 1; }

  private:
    int columnCount_ = defaultColumnCount;
    int rowCount_ = defaultRowCount;
    // Cells are small: most hold one character. A cell of up to two code units lives
    // in its own 8 bytes; longer text goes to its column's pool. A table loaded from a
    // file therefore takes a few times the file's size, not a string object a cell.
    struct Cell {
        std::uint32_t length = 0;
        union {
            std::uint32_t offset = 0; // into the pool, when length > 2
            char16_t chars[2];        // when length <= 2
        };
    };
    struct Column {
        std::vector<Cell> cells;
        std::u16string pool;
        std::size_t unused = 0; // pool units no cell refers to any more
        void compact();
    };
    std::vector<Column> columns_;
};

// Writes the 140 cells of the built-in layout: columns 0-11 and 14-15. It changes
// neither count and leaves columns 12 and 13 alone.
void setDefaultLayout(KeyTable &table);

// The fixed binding of the 68 handled typed keys (ASCII letters, digits and + , ; = ? _)
// to their value cells. Labels play no part in it.
std::optional<CellPos> boundCell(char16_t key);

// What a typed key yields: the first code unit of its bound value cell. A key with no
// binding, or whose cell is empty, yields itself, so typing always goes on.
char16_t lookupKey(const KeyTable &table, char16_t key);

} // namespace qirvan
