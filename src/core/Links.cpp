// SPDX-License-Identifier: GPL-3.0-or-later
#include "Links.h"

#include "Utf8.h"

#include "qirvan/BuildSettings.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace qirvan {

namespace {

using enum Endpoint;
using enum Appended;

// Row 17 opens two pages, close1 then close2, and so stands twice.
const std::vector<Link> table = {
    {1, GoogleSearch, u"/#hl=fr&q=", RawText},
    {2, YouTube, u"/results?search_type=&search_query=", RawText},
    {3, Wikipedia, u"/w/index.php?title=\u062E\u0627\u0635%3A\u0628\u062D\u062B&search=", RawText}, // خاص%3Aبحث
    {4, Facebook, u"/search.php?q=", RawText},
    {5, GoogleTranslate, u"/#auto/ar/", DisplayedLines},
    {6, GoogleTranslate, u"/#auto/fr/", DisplayedLines},
    {7, GoogleTranslate, u"/#auto/en/", DisplayedLines},
    {8, GoogleTranslate, u"/#auto/es/", DisplayedLines},
    {9, GoogleTranslate, u"/#auto/it/", DisplayedLines},
    {10, GoogleTranslate, u"/#auto/de/", DisplayedLines},
    {11, GoogleTranslate, u"/#auto/tr/", DisplayedLines},
    {12, LinkRedirector, u"/go/go-Qirvan.php?go=Qirvan-soutenir", Nothing},
    {13, LinkRedirector, u"/go/go-Qirvan.php?go=Qirvan-co", Nothing},
    {14, LinkRedirector, u"/go/go-Mizrana.php?go=mizrana", Nothing},
    {15, LinkRedirector, u"/go/go-Mizrana.php?go=radio", Nothing},
    {16, LinkRedirector, u"/go/go-Mizrana.php?go=tv", Nothing},
    {17, LinkRedirector, u"/go/go-Qirvan.php?go=Qirvan-close1", Nothing},
    {17, LinkRedirector, u"/go/go-Qirvan.php?go=Qirvan-close2", Nothing},
    {18, ProductSite, u"/soutenir.php", Nothing},
    {19, LinkRedirector, u"/go/go-Qirvan.php?go=Qirvan-co-download", Nothing},
    {20, LinkRedirector, u"/go/go-Qirvan.php?go=Qirvan-co", Nothing},
};

struct EndpointInfo {
    const char *scheme;
    const char *host;
};

EndpointInfo endpointInfo(Endpoint e)
{
    switch (e) {
    case ProductSite:
        return {"http", settings::siteHost};
    case LinkRedirector:
        return {"http", settings::portalHost};
    case Wikipedia:
        return {"http", settings::wikipediaHost};
    case GoogleSearch:
        return {"http", settings::googleHost};
    case YouTube:
        return {"http", settings::youtubeHost};
    case Facebook:
        return {"https", settings::facebookHost};
    case GoogleTranslate:
        return {"https", settings::translateHost};
    }
    return {"http", ""};
}

std::u16string ascii(std::string_view s)
{
    return {s.begin(), s.end()};
}

constexpr std::size_t maxLineLength = 4096;

bool isUnreserved(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
           c == u'_' || c == u'~';
}

// The code units of the character at text[i]: 2 for a surrogate pair, else 1.
std::size_t characterUnits(std::u16string_view text, std::size_t i)
{
    return isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]) ? 2 : 1;
}

// The URL's length once the launcher has percent-encoded whatever is not ASCII.
std::size_t launcherLength(std::u16string_view url)
{
    std::size_t length = 0;
    std::string utf8;
    for (std::size_t i = 0, units; i < url.size(); i += units) {
        units = characterUnits(url, i);
        utf8.clear();
        appendUtf8(utf8, url.substr(i, units));
        length += utf8.size() == 1 ? 1 : 3 * utf8.size();
    }
    return length;
}

struct EncodeResult {
    std::size_t consumed; // code units of the text
    std::size_t length;   // characters appended
};

// Appends the encoding of the text, character by character, while the next character
// fits whole in `room`.
template <typename Out> EncodeResult encodeWithin(Out &out, std::u16string_view text, std::size_t room)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::size_t i = 0, length = 0;
    std::string utf8; // one character: short enough never to allocate
    while (i < text.size()) {
        if (isUnreserved(text[i])) {
            if (room - length < 1)
                break;
            out.push_back(static_cast<typename Out::value_type>(text[i]));
            ++length;
            ++i;
            continue;
        }
        const std::size_t units = characterUnits(text, i);
        utf8.clear();
        appendUtf8(utf8, text.substr(i, units));
        const std::size_t cost = 3 * utf8.size();
        if (room - length < cost)
            break;
        for (const char c : utf8) {
            const auto b = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(hex[b >> 4]);
            out.push_back(hex[b & 0xF]);
        }
        length += cost;
        i += units;
    }
    return {i, length};
}

} // namespace

const std::vector<Link> &linkTable()
{
    return table;
}

const Link &link(int row, int part)
{
    for (const Link &l : table)
        if (l.row == row && --part == 0)
            return l;
    throw std::out_of_range("no such link row");
}

std::u16string linkPrefix(const Link &l)
{
    const EndpointInfo info = endpointInfo(l.endpoint);
    return ascii(info.scheme) + u"://" + ascii(info.host) + std::u16string(l.path);
}

std::string percentEncode(std::u16string_view text)
{
    std::string out;
    encodeWithin(out, text, std::numeric_limits<std::size_t>::max());
    return out;
}

UrlBuilder::UrlBuilder(std::u16string_view prefix, std::size_t maxLength)
    : url_(prefix), length_(launcherLength(prefix)), maxLength_(maxLength)
{
}

UrlBuilder::UrlBuilder(const Link &l, std::size_t maxLength) : UrlBuilder(linkPrefix(l), maxLength)
{
}

bool UrlBuilder::append(std::u16string_view text)
{
    const std::size_t room = this->room();
    const EncodeResult r = encodeWithin(url_, text, room);
    length_ += r.length;
    if (r.consumed < text.size())
        full_ = true;
    return !full();
}

bool UrlBuilder::appendLine(std::u16string_view line)
{
    if (!firstLine_) {
        if (room() < 3) {
            full_ = true;
            return false;
        }
        url_ += u"%0A";
        length_ += 3;
    }
    firstLine_ = false;
    return append(textHead(line, maxLineLength));
}

std::u16string searchUrl(const Link &l, std::u16string_view rawText)
{
    UrlBuilder url(l);
    url.append(rawText);
    return url.url();
}

bool isBlankText(std::u16string_view text)
{
    for (char16_t c : text)
        if (c > u' ')
            return false;
    return true;
}

namespace {

std::u16string joinWithin(UrlBuilder url, std::u16string_view wholeText, const std::vector<std::u16string> &lines)
{
    if (!isBlankText(wholeText))
        for (const std::u16string &line : lines)
            if (!url.appendLine(line))
                break;
    return url.url();
}

} // namespace

std::u16string translateUrl(const Link &l, std::u16string_view wholeText, const std::vector<std::u16string> &lines)
{
    return joinWithin(UrlBuilder(l), wholeText, lines);
}

std::u16string joinDisplayedLines(std::u16string_view wholeText, const std::vector<std::u16string> &lines)
{
    std::size_t longestPrefix = 0;
    for (const Link &l : table)
        if (l.appended == DisplayedLines)
            longestPrefix = std::max(longestPrefix, launcherLength(linkPrefix(l)));
    return joinWithin(UrlBuilder(u"", maxUrlLength - longestPrefix), wholeText, lines);
}

} // namespace qirvan
