// SPDX-License-Identifier: GPL-3.0-or-later
#include "LatinKeys.h"

#include "Typing.h"

#include <algorithm>
#include <span>
#include <utility>

namespace qirvan {

namespace {

// The 68 handled typed keys in the order of their value cells in the grid. Derived from
// the binding, so the two can never disagree.
std::span<const char16_t> keysInGridOrder()
{
    static const auto keys = [] {
        std::vector<std::pair<CellPos, char16_t>> bound;
        for (char16_t key = 0x21; key < 0x7F; ++key)
            if (const auto pos = boundCell(key))
                bound.emplace_back(*pos, key);
        std::ranges::sort(bound, [](const auto &a, const auto &b) {
            return std::pair(a.first.column, a.first.row) < std::pair(b.first.column, b.first.row);
        });
        std::vector<char16_t> order;
        for (const auto &entry : bound)
            order.push_back(entry.second);
        return order;
    }();
    return keys;
}

} // namespace

std::vector<char16_t> latinKeysFor(const KeyTable &table, std::u16string_view character, std::size_t max)
{
    std::vector<char16_t> keys;
    if (character.size() != 1)
        return keys;
    const auto gives = [&](char16_t key) {
        const TypedKey typed = typedKey(table, true, key);
        return typed.action == TypedKeyAction::Insert && typed.text == character;
    };
    for (const char16_t key : keysInGridOrder()) {
        if (keys.size() >= max)
            break;
        const bool capital = key >= u'A' && key <= u'Z';
        if (gives(key) && !(capital && gives(char16_t(key - u'A' + u'a'))))
            keys.push_back(key);
    }
    return keys;
}

} // namespace qirvan
