// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KeyTable.h"
#include "Utf8.h"

#include <string>

namespace qirvan {

// What the text area does with one typed character.
enum class TypedKeyAction {
    InsertAsTyped,    // the character itself, as the box would insert it
    Insert,           // the text instead of the character
    ChangeLastLetter, // nothing inserted: the last character of the text becomes its relative
};

struct TypedKey {
    TypedKeyAction action = TypedKeyAction::InsertAsTyped;
    std::u16string text; // for Insert: one whole character (both halves of a surrogate pair)
    bool operator==(const TypedKey &) const = default;
};

// The typing rule. With transliteration off every key types as itself. With it on, a
// bound key types the first character of its value cell (a key whose cell is empty
// types itself), and a key that yields the apostrophe changes the last letter.
TypedKey typedKey(const KeyTable &table, bool transliterating, char16_t key);

} // namespace qirvan
