// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8.h"

namespace qirvan {

namespace {

void appendUtf16(std::u16string &out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

} // namespace

namespace {

// UTF-8 to UTF-16. Each maximal ill-formed subsequence becomes one U+FFFD, as the
// Unicode standard recommends (overlong forms and surrogates are ill-formed), or, when
// strict, stops the decoding with false.
bool decodeInto(std::u16string &out, std::string_view s, bool strict)
{
    // One UTF-16 unit per lead byte, two for a four-byte lead: the text's own size for
    // well-formed input, so a loaded cell carries no spare room.
    size_t units = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        units += (b & 0xC0) != 0x80;
        units += b >= 0xF0;
    }
    out.reserve(units);
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int need;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t cp;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            cp = b0 & 0x0F;
            if (b0 == 0xE0)
                lo = 0xA0;
            else if (b0 == 0xED)
                hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            cp = b0 & 0x07;
            if (b0 == 0xF0)
                lo = 0x90;
            else if (b0 == 0xF4)
                hi = 0x8F;
        } else {
            if (strict)
                return false;
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        int k = 1;
        for (; k <= need; ++k) {
            if (i + k >= s.size())
                break;
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF))
                break;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (k <= need) {
            if (strict)
                return false;
            out.push_back(u'\uFFFD');
            i += k;
            continue;
        }
        appendUtf16(out, cp);
        i += need + 1;
    }
    return true;
}

} // namespace

std::u16string decodeUtf8(std::string_view s)
{
    std::u16string out;
    decodeInto(out, s, false);
    return out;
}

std::optional<std::u16string> decodeValidUtf8(std::string_view s)
{
    std::u16string out;
    if (!decodeInto(out, s, true))
        return std::nullopt;
    return out;
}

std::string_view trimmed(std::string_view s, std::string_view blanks)
{
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool isHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

std::u16string_view firstCharacter(std::u16string_view text)
{
    if (text.size() >= 2 && isHighSurrogate(text[0]) && isLowSurrogate(text[1]))
        return text.substr(0, 2);
    return text.substr(0, std::min<std::size_t>(text.size(), 1));
}

std::u16string_view textHead(std::u16string_view text, std::size_t maxUnits)
{
    if (maxUnits >= text.size())
        return text;
    if (maxUnits > 0 && isHighSurrogate(text[maxUnits - 1]) && isLowSurrogate(text[maxUnits]))
        --maxUnits;
    return text.substr(0, maxUnits);
}

// UTF-16 to UTF-8; an unpaired surrogate is written as U+FFFD.
void appendUtf8(std::string &out, std::u16string_view s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (isHighSurrogate(s[i]) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(s[i]) || isLowSurrogate(s[i])) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace qirvan
