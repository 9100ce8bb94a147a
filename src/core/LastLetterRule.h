// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace qirvan {

// The last-letter rule: what the apostrophe turns the last character of the text into.
// Nothing for a character without a rule.
std::optional<std::u16string_view> lastLetterReplacement(char16_t last);

} // namespace qirvan
