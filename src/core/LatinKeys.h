// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KeyTable.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace qirvan {

// The typed keys that give `character` with transliteration on, under the current
// table: what an on-screen key shows so a user learns the layout by looking. At most
// `max` keys, in the order the configuration grid shows their cells: column by column,
// top to bottom (so ص gives S, x, 9 with the built-in layout).
//
// A key gives a character when the first character of its value cell is that character.
// Left out, as they teach nothing: a key that types itself (its cell empty, or holding
// the key), and a capital whose small letter gives the same character (Shift makes no
// difference there). The apostrophe, which changes the last letter, is never a hint. A
// character of more or less than one code unit (a phrase, an editing key) has no keys.
std::vector<char16_t> latinKeysFor(const KeyTable &table, std::u16string_view character, std::size_t max = 3);

} // namespace qirvan
