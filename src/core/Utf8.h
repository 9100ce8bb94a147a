// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qirvan {

bool isHighSurrogate(char16_t u);
bool isLowSurrogate(char16_t u);

// The first maxUnits code units of the text, one fewer where the cut would fall between
// the two halves of a surrogate pair: what a cell's drawing shows of a long text.
std::u16string_view textHead(std::u16string_view text, std::size_t maxUnits);
// The first whole character of a text: one code unit, or both halves of a surrogate pair
// (a lone half stays one unit); empty for an empty text.
std::u16string_view firstCharacter(std::u16string_view text);

// The value of a hexadecimal digit (either case), or -1 for any other character.
int hexDigitValue(char c);

// UTF-8 to UTF-16. Each maximal ill-formed subsequence becomes one U+FFFD.
std::u16string decodeUtf8(std::string_view s);

// UTF-8 to UTF-16, or nothing when any byte of it is not well-formed UTF-8.
std::optional<std::u16string> decodeValidUtf8(std::string_view s);

// UTF-16 to UTF-8, appended to out; an unpaired surrogate is written as U+FFFD.
void appendUtf8(std::string &out, std::u16string_view s);

// The text without the blanks at either end (spaces and tabs, unless told others).
std::string_view trimmed(std::string_view s, std::string_view blanks = " \t");

} // namespace qirvan
