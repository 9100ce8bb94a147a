#pragma once

#include <optional>
#include <string>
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

    // A cell never written reads empty; negative positions read empty too.
    const std::u16string &cell(int column, int row) const;
    // Negative positions are ignored.
    void setCell(int column, int row, std::u16string text);

    static bool isValueColumn(int column) { return column % 2 == 1; }

private:
    int columnCount_ = defaultColumnCount;
    int rowCount_ = defaultRowCount;
    std::vector<std::vector<std::u16string>> columns_;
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
