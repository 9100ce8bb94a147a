// SPDX-License-Identifier: GPL-3.0-or-later
#include "OnScreenKeys.h"

#include <array>

namespace qirvan {

namespace {

using enum KeyAction;
using enum FaceStyle;
using enum FaceSymbol;

// Letter keys read right to left in alphabetical order, as on a printed Arabic keyboard.
// Digit keys show Arabic-Indic digits but type the ASCII digits. The parenthesis keys
// type the logical character whose mirror image the right-to-left text shows, so the
// face and the text look alike.
constexpr std::array<OnScreenKey, 91> keys = {{
    // Row 1: diacritics and signs.
    {1, 1, 4, 4, 47, 21, Append, u"\u0652", Dark, Mark, u"\u0652", u"Soukoun"},
    {2, 1, 54, 4, 47, 21, Append, u"\u0651", Dark, Mark, u"\u0651", u"Chadda"},
    {3, 1, 104, 4, 47, 21, Append, u"\u064C", Dark, Mark, u"\u064C", u"Dammatane"},
    {4, 1, 155, 4, 47, 21, Append, u"\u064D", Dark, Mark, u"\u064D", u"Kasratane"},
    {5, 1, 205, 4, 47, 21, Append, u"\u064B", Dark, Mark, u"\u064B", u"Fathatane"},
    {6, 1, 254, 4, 47, 21, Append, u"\u064F", Dark, Mark, u"\u064F", u"Damma"},
    {7, 1, 304, 4, 47, 21, Append, u"\u0650", Dark, Mark, u"\u0650", u"Kasra"},
    {8, 1, 354, 4, 47, 21, Append, u"\u064E", Dark, Mark, u"\u064E", u"Fatha"},
    {9, 1, 403, 4, 47, 21, Append, u"+", Dark, Text, u"+", u"Plus"},
    {10, 1, 454, 4, 47, 21, Append, u"-", Dark, Text, u"-", u"Moins"},
    {11, 1, 504, 4, 47, 21, Append, u"=", Dark, Text, u"=", u"Égal"},
    {12, 1, 555, 4, 47, 21, Append, u"\u00A3", Dark, Text, u"\u00A3", u"Livre sterling"},
    {13, 1, 603, 4, 47, 21, Append, u"\u00A5", Dark, Text, u"\u00A5", u"Yen"},
    {14, 1, 652, 4, 47, 21, Append, u"$", Dark, Text, u"$", u"Dollar"},
    {15, 1, 701, 4, 23, 21, Clear, u"", Dark, ClearDisc, u"C", u"Effacer (C)"},

    // Row 2: digits and signs.
    {16, 2, 4, 29, 47, 45, Append, u"1", LightGrey, Text, u"\u0661", u"1"},
    {17, 2, 54, 29, 47, 45, Append, u"2", LightGrey, Text, u"\u0662", u"2"},
    {18, 2, 103, 29, 47, 45, Append, u"3", LightGrey, Text, u"\u0663", u"3"},
    {19, 2, 153, 29, 47, 45, Append, u"4", LightGrey, Text, u"\u0664", u"4"},
    {20, 2, 203, 29, 47, 45, Append, u"5", LightGrey, Text, u"\u0665", u"5"},
    {21, 2, 254, 30, 47, 45, Append, u"6", LightGrey, Text, u"\u0666", u"6"},
    {22, 2, 304, 30, 47, 45, Append, u"7", LightGrey, Text, u"\u0667", u"7"},
    {23, 2, 354, 30, 47, 45, Append, u"8", LightGrey, Text, u"\u0668", u"8"},
    {24, 2, 404, 30, 47, 45, Append, u"9", LightGrey, Text, u"\u0669", u"9"},
    {25, 2, 454, 30, 47, 45, Append, u"0", LightGrey, Text, u"\u0660", u"0"},
    {26, 2, 504, 30, 47, 45, Append, u"@", LightGrey, Text, u"@", u"Arobase"},
    {27, 2, 554, 29, 47, 45, Append, u"\u061F", LightGrey, Text, u"\u061F", u"Point d'interrogation"}, // ؟
    {28, 2, 604, 30, 47, 45, Append, u"!", LightGrey, Text, u"!", u"Point d'exclamation"},
    {29, 2, 655, 31, 70, 45, Backspace, u"", Dark, BackspaceArrow, u"", u"Retour arrière"},

    // Row 3: the clear key and the letters from ش (left) to ا (right).
    {30, 3, 4, 80, 70, 45, Clear, u"", Beige, Cross, u"", u"Effacer"},
    {31, 3, 78, 79, 47, 45, Append, u"\u0634", LightRed, Text, u"\u0634", u"\u0634"},  // ش
    {32, 3, 129, 78, 47, 45, Append, u"\u0633", LightRed, Text, u"\u0633", u"\u0633"}, // س
    {33, 3, 178, 79, 47, 45, Append, u"\u0632", LightRed, Text, u"\u0632", u"\u0632"}, // ز
    {34, 3, 229, 79, 47, 45, Append, u"\u0631", LightRed, Text, u"\u0631", u"\u0631"}, // ر
    {35, 3, 279, 79, 47, 45, Append, u"\u0630", LightRed, Text, u"\u0630", u"\u0630"}, // ذ
    {36, 3, 329, 79, 47, 45, Append, u"\u062F", LightRed, Text, u"\u062F", u"\u062F"}, // د
    {37, 3, 379, 79, 47, 45, Append, u"\u062E", LightRed, Text, u"\u062E", u"\u062E"}, // خ
    {38, 3, 429, 78, 47, 45, Append, u"\u062D", LightRed, Text, u"\u062D", u"\u062D"}, // ح
    {39, 3, 479, 79, 47, 45, Append, u"\u062C", LightRed, Text, u"\u062C", u"\u062C"}, // ج
    {40, 3, 529, 79, 47, 45, Append, u"\u062B", LightRed, Text, u"\u062B", u"\u062B"}, // ث
    {41, 3, 579, 79, 47, 45, Append, u"\u062A", LightRed, Text, u"\u062A", u"\u062A"}, // ت
    {42, 3, 629, 79, 47, 45, Append, u"\u0628", LightRed, Text, u"\u0628", u"\u0628"}, // ب
    {43, 3, 679, 79, 47, 45, Append, u"\u0627", LightRed, Text, u"\u0627", u"\u0627"}, // ا

    // Row 4: lam-alef pairs (two letters, the font joins them), the letters from م to ص, return.
    {44, 4, 5, 130, 16, 43, Append, u"\u0644\u0627", Dark, Text, u"\u0644\u0627", u"\u0644\u0627"},  // لا
    {45, 4, 27, 130, 16, 43, Append, u"\u0644\u0622", Dark, Text, u"\u0644\u0622", u"\u0644\u0622"}, // لآ
    {46, 4, 49, 130, 16, 43, Append, u"\u0644\u0625", Dark, Text, u"\u0644\u0625", u"\u0644\u0625"}, // لإ
    {47, 4, 71, 130, 16, 43, Append, u"\u0644\u0623", Dark, Text, u"\u0644\u0623", u"\u0644\u0623"}, // لأ
    {48, 4, 91, 129, 47, 45, Append, u"\u0645", LightRed, Text, u"\u0645", u"\u0645"},               // م
    {49, 4, 141, 129, 47, 45, Append, u"\u0644", LightRed, Text, u"\u0644", u"\u0644"},              // ل
    {50, 4, 191, 128, 47, 45, Append, u"\u0643", LightRed, Text, u"\u0643", u"\u0643"},              // ك
    {51, 4, 241, 129, 47, 45, Append, u"\u0642", LightRed, Text, u"\u0642", u"\u0642"},              // ق
    {52, 4, 292, 128, 47, 45, Append, u"\u0641", LightRed, Text, u"\u0641", u"\u0641"},              // ف
    {53, 4, 342, 128, 47, 45, Append, u"\u063A", LightRed, Text, u"\u063A", u"\u063A"},              // غ
    {54, 4, 392, 128, 47, 45, Append, u"\u0639", LightRed, Text, u"\u0639", u"\u0639"},              // ع
    {55, 4, 442, 128, 47, 45, Append, u"\u0638", LightRed, Text, u"\u0638", u"\u0638"},              // ظ
    {56, 4, 492, 128, 47, 45, Append, u"\u0637", LightRed, Text, u"\u0637", u"\u0637"},              // ط
    {57, 4, 542, 128, 47, 45, Append, u"\u0636", LightRed, Text, u"\u0636", u"\u0636"},              // ض
    {58, 4, 591, 129, 47, 45, Append, u"\u0635", LightRed, Text, u"\u0635", u"\u0635"},              // ص
    {59, 4, 642, 130, 82, 42, Return, u"", Dark, ReturnArrow, u"Entrée", u"Entrée"},

    // Row 5: alef forms, hamza carriers, further letters and forms, select all.
    {60, 5, 5, 181, 16, 43, Append, u"\u0627", Dark, Text, u"\u0627", u"\u0627"},                          // ا
    {61, 5, 26, 180, 16, 43, Append, u"\u0622", Dark, Text, u"\u0622", u"\u0622"},                         // آ
    {62, 5, 49, 179, 16, 43, Append, u"\u0625", Dark, Text, u"\u0625", u"\u0625"},                         // إ
    {63, 5, 72, 180, 16, 43, Append, u"\u0623", Dark, Text, u"\u0623", u"\u0623"},                         // أ
    {64, 5, 92, 181, 33, 42, Append, u"\u0624", Dark, Text, u"\u0624", u"\u0624"},                         // ؤ
    {65, 5, 129, 180, 33, 42, Append, u"\u0626", Dark, Text, u"\u0626", u"\u0626"},                        // ئ
    {66, 5, 166, 178, 47, 45, Append, u"\u0627\u0644", LightGrey, Text, u"\u0627\u0644", u"\u0627\u0644"}, // ال
    {67, 5, 217, 178, 47, 45, Append, u"\u0640", LightGrey, BarMiddle, u"", u"Tatwil"},
    {68, 5, 267, 178, 47, 45, Append, u"\u0649", LightGrey, Text, u"\u0649", u"\u0649"}, // ى
    {69, 5, 317, 178, 47, 45, Append, u"\u0629", LightRed, Text, u"\u0629", u"\u0629"},  // ة
    {70, 5, 366, 179, 47, 45, Append, u"\u0621", LightRed, Text, u"\u0621", u"\u0621"},  // ء
    {71, 5, 417, 179, 47, 45, Append, u"\u064A", LightRed, Text, u"\u064A", u"\u064A"},  // ي
    {72, 5, 467, 179, 47, 45, Append, u"\u0648", LightRed, Text, u"\u0648", u"\u0648"},  // و
    {73, 5, 517, 179, 47, 45, Append, u"\u0647", LightRed, Text, u"\u0647", u"\u0647"},  // ه
    {74, 5, 566, 179, 47, 45, Append, u"\u0646", LightRed, Text, u"\u0646", u"\u0646"},  // ن
    {75, 5, 618, 180, 106, 43, SelectAll, u"", Dark, Text, u"SÉLECTIONNER", u"Sélectionner tout"},

    // Row 6: phrases, space and punctuation; 82 to 91 are half-height keys in two lines.
    {76, 6, 4, 229, 53, 24, Append, u"شكرا لك", Brown, Text, u"شكر", u"شكرا لك"},
    {77, 6, 61, 229, 53, 24, Append,
     u"الحمد لله والصلاة والسلام على رسول الله ، وعلى آله وصحبه ومن اتبع هداه ، أما بعد :", Brown, Text, u"بادئة",
     u"بادئة"},
    {78, 6, 117, 229, 71, 24, Append, u"السلام عليكم ورحمة الله وبركاته", Brown, Text, u"السلام", u"السلام عليكم"},
    {79, 6, 191, 229, 72, 24, Append, u"بسم الله الرحمن الرحيم", Brown, Text, u"البسملة", u"البسملة"},
    {80, 6, 267, 229, 246, 45, Append, u" ", LightGrey, Text, u"مسافة", u"Espace"},
    {81, 6, 517, 230, 47, 45, Append, u"\u0640", Dark, BarLow, u"", u"Tatwil"},
    {82, 6, 567, 230, 45, 18, Append, u",", Dark, Text, u",", u"Virgule"},
    {83, 6, 568, 254, 45, 18, Append, u".", Dark, Text, u".", u"Point"},
    {84, 6, 617, 228, 22, 20, Append, u"\u060C", Dark, Text, u"\u060C", u"Virgule arabe"}, // ،
    {85, 6, 617, 252, 22, 20, Append, u":", Dark, Text, u":", u"Deux-points"},
    {86, 6, 646, 229, 22, 20, Append, u")", Dark, Text, u"(", u"Parenthèse fermante"},
    {87, 6, 645, 253, 22, 20, Append, u"\u2039", Dark, Text, u"\u2039", u"Guillemet simple ouvrant"},
    {88, 6, 673, 229, 22, 20, Append, u"(", Dark, Text, u")", u"Parenthèse ouvrante"},
    {89, 6, 674, 253, 22, 20, Append, u"\u203A", Dark, Text, u"\u203A", u"Guillemet simple fermant"},
    {90, 6, 701, 230, 22, 20, Append, u"\u00D7", Dark, Text, u"\u00D7", u"Multiplié par"},
    {91, 6, 701, 253, 22, 20, Append, u"&", Dark, Text, u"&", u"Esperluette"},
}};

} // namespace

std::span<const OnScreenKey> onScreenKeys()
{
    return keys;
}

} // namespace qirvan
