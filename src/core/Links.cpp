#include "Links.h"

#include "Utf8.h"

#include "qirvan/BuildSettings.h"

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
    case ProductSite: return {"http", settings::siteHost};
    case LinkRedirector: return {"http", settings::portalHost};
    case Wikipedia: return {"http", settings::wikipediaHost};
    case GoogleSearch: return {"http", settings::googleHost};
    case YouTube: return {"http", settings::youtubeHost};
    case Facebook: return {"https", settings::facebookHost};
    case GoogleTranslate: return {"https", settings::translateHost};
    }
    return {"http", ""};
}

std::u16string ascii(std::string_view s) { return {s.begin(), s.end()}; }

constexpr std::size_t maxLineLength = 4096;

} // namespace

const std::vector<Link> &linkTable() { return table; }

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
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string utf8;
    appendUtf8(utf8, text);
    std::string out;
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-'
                                || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

std::u16string searchUrl(const Link &l, std::u16string_view rawText)
{
    return linkPrefix(l) + ascii(percentEncode(rawText));
}

bool isBlankText(std::u16string_view text)
{
    for (char16_t c : text)
        if (c > u' ')
            return false;
    return true;
}

std::u16string joinDisplayedLines(std::u16string_view wholeText, const std::vector<std::u16string> &lines)
{
    if (isBlankText(wholeText))
        return {};
    std::u16string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += u"%0A";
        std::u16string_view line(lines[i]);
        if (line.size() > maxLineLength) {
            // Cut at 4096 units, but never through a surrogate pair: half a character
            // would reach the browser as a replacement mark.
            const bool splitsPair = isHighSurrogate(line[maxLineLength - 1]);
            line = line.substr(0, splitsPair ? maxLineLength - 1 : maxLineLength);
        }
        out += ascii(percentEncode(line));
    }
    return out;
}

} // namespace qirvan
