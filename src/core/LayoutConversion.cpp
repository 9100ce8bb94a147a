// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutConversion.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

namespace qirvan {

namespace {

// One row a key, left to right and top to bottom as on the keyboard.
struct LayoutKey {
    char16_t latin;
    std::u16string_view arabic;
    char16_t latinShifted;
    std::u16string_view arabicShifted;
};

// clang-format off
constexpr LayoutKey layout[] = {
    // Latin  Arabic                 Latin shifted  Arabic shifted
    {u'`',   u"\u0630",              u'~',  u"\u0651"},       // ذ   shadda ّ
    {u'1',   u"1",                   u'!',  u"!"},
    {u'2',   u"2",                   u'@',  u"@"},
    {u'3',   u"3",                   u'#',  u"#"},
    {u'4',   u"4",                   u'$',  u"$"},
    {u'5',   u"5",                   u'%',  u"%"},
    {u'6',   u"6",                   u'^',  u"^"},
    {u'7',   u"7",                   u'&',  u"&"},
    {u'8',   u"8",                   u'*',  u"*"},
    {u'9',   u"9",                   u'(',  u")"},            // the parentheses swap: Arabic runs right to left
    {u'0',   u"0",                   u')',  u"("},
    {u'-',   u"-",                   u'_',  u"_"},
    {u'=',   u"=",                   u'+',  u"+"},

    {u'q',   u"\u0636",              u'Q',  u"\u064E"},       // ض   fatha َ
    {u'w',   u"\u0635",              u'W',  u"\u064B"},       // ص   fathatan ً
    {u'e',   u"\u062B",              u'E',  u"\u064F"},       // ث   damma ُ
    {u'r',   u"\u0642",              u'R',  u"\u064C"},       // ق   dammatan ٌ
    {u't',   u"\u0641",              u'T',  u"\u0644\u0625"}, // ف   lam-alef with hamza below لإ
    {u'y',   u"\u063A",              u'Y',  u"\u0625"},       // غ   إ
    {u'u',   u"\u0639",              u'U',  u"\u2018"},       // ع   ‘
    {u'i',   u"\u0647",              u'I',  u"\u00F7"},       // ه   ÷
    {u'o',   u"\u062E",              u'O',  u"\u00D7"},       // خ   ×
    {u'p',   u"\u062D",              u'P',  u"\u061B"},       // ح   Arabic semicolon ؛
    {u'[',   u"\u062C",              u'{',  u"<"},            // ج   <
    {u']',   u"\u062F",              u'}',  u">"},            // د   >
    {u'\\',  u"\\",                  u'|',  u"|"},

    {u'a',   u"\u0634",              u'A',  u"\u0650"},       // ش   kasra ِ
    {u's',   u"\u0633",              u'S',  u"\u064D"},       // س   kasratan ٍ
    {u'd',   u"\u064A",              u'D',  u"]"},            // ي   ]
    {u'f',   u"\u0628",              u'F',  u"["},            // ب   [
    {u'g',   u"\u0644",              u'G',  u"\u0644\u0623"}, // ل   lam-alef with hamza above لأ
    {u'h',   u"\u0627",              u'H',  u"\u0623"},       // ا   أ
    {u'j',   u"\u062A",              u'J',  u"\u0640"},       // ت   tatweel ـ
    {u'k',   u"\u0646",              u'K',  u"\u060C"},       // ن   Arabic comma ،
    {u'l',   u"\u0645",              u'L',  u"/"},            // م   /
    {u';',   u"\u0643",              u':',  u":"},            // ك   :
    {u'\'',  u"\u0637",              u'"',  u"\""},           // ط   "

    {u'z',   u"\u0626",              u'Z',  u"~"},            // ئ   ~
    {u'x',   u"\u0621",              u'X',  u"\u0652"},       // ء   sukun ْ
    {u'c',   u"\u0624",              u'C',  u"}"},            // ؤ   }
    {u'v',   u"\u0631",              u'V',  u"{"},            // ر   {
    {u'b',   u"\u0644\u0627",        u'B',  u"\u0644\u0622"}, // lam-alef لا   lam-alef with madda لآ
    {u'n',   u"\u0649",              u'N',  u"\u0622"},       // ى   آ
    {u'm',   u"\u0629",              u'M',  u"\u2019"},       // ة   ’
    {u',',   u"\u0648",              u'<',  u","},            // و   ,
    {u'.',   u"\u0632",              u'>',  u"."},            // ز   .
    {u'/',   u"\u0638",              u'?',  u"\u061F"},       // ظ   Arabic question mark ؟
};

// The lam-alef presentation forms, isolated and final, read back as their keys.
struct ExtraReading {
    char16_t arabic;
    char16_t latin;
};
constexpr ExtraReading presentationForms[] = {
    {u'\uFEFB', u'b'}, {u'\uFEFC', u'b'}, // ﻻ
    {u'\uFEF5', u'B'}, {u'\uFEF6', u'B'}, // ﻵ
    {u'\uFEF7', u'G'}, {u'\uFEF8', u'G'}, // ﻷ
    {u'\uFEF9', u'T'}, {u'\uFEFA', u'T'}, // ﻹ
};
// clang-format on

struct ToArabic {
    std::array<std::u16string_view, 128> byLatin{};
    ToArabic()
    {
        for (const LayoutKey &k : layout) {
            byLatin[k.latin] = k.arabic;
            byLatin[k.latinShifted] = k.arabicShifted;
        }
    }
};

struct ToLatin {
    std::unordered_map<char16_t, char16_t> single;
    std::unordered_map<std::uint32_t, char16_t> pairs; // two code units, the first in the high half
    ToLatin()
    {
        const auto add = [this](std::u16string_view arabic, char16_t latin) {
            if (arabic.size() == 1)
                single.emplace(arabic[0], latin);
            else if (arabic.size() == 2)
                pairs.emplace(std::uint32_t(arabic[0]) << 16 | arabic[1], latin);
            else
                throw std::logic_error("a key types one or two characters");
        };
        for (const LayoutKey &k : layout) {
            add(k.arabic, k.latin);
            add(k.arabicShifted, k.latinShifted);
        }
        for (const ExtraReading &r : presentationForms)
            single.emplace(r.arabic, r.latin);
    }
};

} // namespace

std::u16string latinLayoutToArabic(std::u16string_view text)
{
    static const ToArabic table;
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c < table.byLatin.size() && !table.byLatin[c].empty())
            out += table.byLatin[c];
        else
            out += c;
    }
    return out;
}

std::u16string arabicLayoutToLatin(std::u16string_view text)
{
    static const ToLatin table;
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i + 1 < text.size()) {
            if (const auto it = table.pairs.find(std::uint32_t(text[i]) << 16 | text[i + 1]); it != table.pairs.end()) {
                out += it->second;
                ++i;
                continue;
            }
        }
        const auto it = table.single.find(text[i]);
        out += it != table.single.end() ? it->second : text[i];
    }
    return out;
}

} // namespace qirvan
