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

// The code point at text[i] and the code units it takes; an unpaired surrogate reads
// as U+FFFD.
struct CodePoint {
    char32_t value;
    std::size_t units;
};
CodePoint codePointAt(std::u16string_view text, std::size_t i)
{
    const char16_t c = text[i];
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
        return {0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00), 2};
    if (isHighSurrogate(c) || isLowSurrogate(c))
        return {0xFFFD, 1};
    return {c, 1};
}

// The code point in UTF-8; returns the number of bytes.
int toUtf8(char32_t cp, unsigned char (&out)[4])
{
    if (cp < 0x80) {
        out[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 4;
}

// The URL's length once the launcher has percent-encoded whatever is not ASCII.
std::size_t launcherLength(std::u16string_view url)
{
    std::size_t length = 0;
    unsigned char utf8[4];
    for (std::size_t i = 0; i < url.size();) {
        const CodePoint cp = codePointAt(url, i);
        const int bytes = toUtf8(cp.value, utf8);
        length += bytes == 1 ? 1 : 3 * static_cast<std::size_t>(bytes);
        i += cp.units;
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
    unsigned char utf8[4];
    while (i < text.size()) {
        if (isUnreserved(text[i])) {
            if (room - length < 1)
                break;
            out.push_back(static_cast<typename Out::value_type>(text[i]));
            ++length;
            ++i;
            continue;
        }
        const CodePoint cp = codePointAt(text, i);
        const int bytes = toUtf8(cp.value, utf8);
        const std::size_t cost = 3 * static_cast<std::size_t>(bytes);
        if (room - length < cost)
            break;
        for (int b = 0; b < bytes; ++b) {
            out.push_back('%');
            out.push_back(hex[utf8[b] >> 4]);
            out.push_back(hex[utf8[b] & 0xF]);
        }
        length += cost;
        i += cp.units;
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
