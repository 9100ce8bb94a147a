// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Every preference that the window and the input method keep in qirvan.ini, with its
// default: the one place their names and defaults are written.
namespace qirvan::preferences {

// A switch: "true" or "false" in the file.
struct Switch {
    std::string_view key; // "group/name"
    bool byDefault;
};

// A text, "" when the file has none.
struct Text {
    std::string_view key;
};

inline constexpr Switch wordSuggestions{"text/wordSuggestions", true};
// The space (or Return) that ends a word takes the highlighted word.
inline constexpr Switch spaceTakesFirstWord{"text/spaceTakesFirstWord", false};
// "Mon arabe": the code of the dialect the user writes (auto, msa, ma, dz, tn, eg, lev,
// gulf: dialectCode()); none, or one no dialect has, is Automatique.
inline constexpr Text dialect{"text/dialect"};
inline constexpr Switch latinKeyHints{"keyboard/latinKeyHints", true};
// The folder of the keyboard file last opened or saved.
inline constexpr Text keyboardFileFolder{"keyboard/fileFolder"};
// The keyboard file every application types with, through the input method.
inline constexpr Text keyboardEverywhere{"keyboard/everywhere"};
// The keyboard file last opened or saved in the window, which the next start types with.
inline constexpr Text keyboardLastFile{"keyboard/lastFile"};

} // namespace qirvan::preferences
