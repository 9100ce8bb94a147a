// SPDX-License-Identifier: GPL-3.0-or-later
#include "Typing.h"

#include "Utf8.h"

namespace qirvan {

TypedKey typedKey(const KeyTable &table, bool transliterating, char16_t key)
{
    if (!transliterating)
        return {};
    std::u16string_view yielded(&key, 1);
    if (const auto pos = boundCell(key)) {
        if (const std::u16string_view value = table.cell(pos->column, pos->row); !value.empty())
            yielded = firstCharacter(value);
    }
    if (yielded == u"'")
        return {TypedKeyAction::ChangeLastLetter, {}};
    if (yielded.size() == 1 && yielded.front() == key)
        return {};
    return {TypedKeyAction::Insert, std::u16string(yielded)};
}

} // namespace qirvan
