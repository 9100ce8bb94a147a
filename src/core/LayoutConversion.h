// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace qirvan {

// Text typed with the wrong keyboard layout, put right: the standard Arabic (101) PC
// layout against US QWERTY, key for key, shifted keys included. Characters that no key
// of the source layout types pass through unchanged (line breaks, spaces, letters of
// other scripts).

// What the Arabic layout types with the keys that typed this Latin text: "lvpfh" gives
// مرحبا. The lam-alef keys (B, and shifted B, G and T) give two characters, lam then
// the alef (U+0644 U+0627 for B), never a presentation form.
std::u16string latinLayoutToArabic(std::u16string_view text);

// What US QWERTY types with the keys that typed this Arabic text: مرحبا gives "lvpfh".
// ASCII punctuation the Arabic layout types is read as the key that typed it, so "["
// gives "F". Lam followed by an alef (ا أ إ آ) is read as the lam-alef key, one key
// being likelier than two: لا gives "b", not "gh". The lam-alef presentation forms that
// some systems type (U+FEF5 to U+FEFC) are read as the same keys.
std::u16string arabicLayoutToLatin(std::u16string_view text);

} // namespace qirvan
