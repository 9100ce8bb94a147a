#include "Typing.h"

namespace qirvan {

std::u16string_view firstCharacter(std::u16string_view text)
{
    if (text.size() >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
        return text.substr(0, 2);
    return text.substr(0, text.empty() ? 0 : 1);
}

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
