// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

namespace qirvan {

// The keyboard panel the keys are placed in, bevel included.
constexpr int keyboardPanelWidth = 729;
constexpr int keyboardPanelHeight = 279;

enum class KeyAction { Append, Backspace, Return, Clear, SelectAll };

// How a key looks; the window picks the colours.
enum class FaceStyle {
    LightRed,  // light grey key, the symbol in red (the letters of the alphabet)
    LightGrey, // light grey key, the symbol in dark grey
    Dark,      // dark grey key, letters in white, signs in light grey, marks in yellow
    Brown,     // the phrase keys
    Beige,     // the wide clear key
};

// What is drawn on the face.
enum class FaceSymbol {
    Text,           // the symbol text itself
    Mark,           // a combining mark, shown on a dotted circle
    BarMiddle,      // the tatweel as a short bar at mid height
    BarLow,         // the tatweel as a short bar near the bottom
    ClearDisc,      // a disc with the symbol letter circled
    Cross,          // an X
    BackspaceArrow, // a long arrow pointing right
    ReturnArrow,    // the symbol word and a return arrow pointing left
};

struct OnScreenKey {
    int number;                   // 1 to 91: the control is SpeedButton<number>
    int row;                      // 1 to 6, top to bottom
    int left, top, width, height; // relative to the keyboard panel
    KeyAction action;
    std::u16string_view text; // appended by an Append key; empty for the editing keys
    FaceStyle style;
    FaceSymbol symbolKind;
    std::u16string_view symbol; // shown on the face
    std::u16string_view name;   // what a screen reader says: the character or the function
};

// The 91 keys in their order, key n at index n - 1.
std::span<const OnScreenKey> onScreenKeys();

} // namespace qirvan
