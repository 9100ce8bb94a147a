// SPDX-License-Identifier: GPL-3.0-or-later
#include "Links.h"

#include "qirvan/BuildSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace qirvan;

namespace {

std::u16string u16(std::string_view ascii)
{
    return {ascii.begin(), ascii.end()};
}

std::string narrow(const std::u16string &s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

} // namespace

TEST(LinkTable, EveryRowWithItsPrefix)
{
    using namespace settings;
    struct Row {
        int row, part;
        std::u16string url;
    };
    const std::u16string http = u"http://", https = u"https://";
    const std::u16string redirector = http + u16(portalHost);
    const std::vector<Row> rows = {
        {1, 1, http + u16(googleHost) + u"/#hl=fr&q="},
        {2, 1, http + u16(youtubeHost) + u"/results?search_type=&search_query="},
        {3, 1, http + u16(wikipediaHost) + u"/w/index.php?title=\u062E\u0627\u0635%3A\u0628\u062D\u062B&search="},
        {4, 1, https + u16(facebookHost) + u"/search.php?q="},
        {5, 1, https + u16(translateHost) + u"/#auto/ar/"},
        {6, 1, https + u16(translateHost) + u"/#auto/fr/"},
        {7, 1, https + u16(translateHost) + u"/#auto/en/"},
        {8, 1, https + u16(translateHost) + u"/#auto/es/"},
        {9, 1, https + u16(translateHost) + u"/#auto/it/"},
        {10, 1, https + u16(translateHost) + u"/#auto/de/"},
        {11, 1, https + u16(translateHost) + u"/#auto/tr/"},
        {12, 1, redirector + u"/go/go-Qirvan.php?go=Qirvan-soutenir"},
        {13, 1, redirector + u"/go/go-Qirvan.php?go=Qirvan-co"},
        {14, 1, redirector + u"/go/go-Mizrana.php?go=mizrana"},
        {15, 1, redirector + u"/go/go-Mizrana.php?go=radio"},
        {16, 1, redirector + u"/go/go-Mizrana.php?go=tv"},
        {17, 1, redirector + u"/go/go-Qirvan.php?go=Qirvan-close1"},
        {17, 2, redirector + u"/go/go-Qirvan.php?go=Qirvan-close2"},
        {18, 1, http + u16(siteHost) + u"/soutenir.php"},
        {19, 1, redirector + u"/go/go-Qirvan.php?go=Qirvan-co-download"},
        {20, 1, redirector + u"/go/go-Qirvan.php?go=Qirvan-co"},
    };
    ASSERT_EQ(linkTable().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        EXPECT_EQ(linkTable()[i].row, r.row) << "rows stand in order";
        EXPECT_EQ(&link(r.row, r.part), &linkTable()[i]);
        EXPECT_EQ(linkPrefix(link(r.row, r.part)), r.url) << "row " << r.row << " part " << r.part;
    }

    // What each row carries after its prefix.
    for (const Link &l : linkTable()) {
        const Appended expected = l.row <= 4    ? Appended::RawText
                                  : l.row <= 11 ? Appended::DisplayedLines
                                                : Appended::Nothing;
        EXPECT_EQ(l.appended, expected) << "row " << l.row;
    }
    EXPECT_EQ(linkPrefix(link(13)), linkPrefix(link(20))) << "the logo and the About link open the same page";
    EXPECT_THROW(link(0), std::out_of_range);
    EXPECT_THROW(link(21), std::out_of_range);
    EXPECT_THROW(link(17, 3), std::out_of_range);
    EXPECT_THROW(link(12, 2), std::out_of_range);
}

// The text of the text area as the search buttons send it (whole text, raw) and as the
// translate buttons send it (displayed lines joined by "%0A").
TEST(LinkUrls, TextIsEncodedAsUtf8AndLinesJoined)
{
    struct Case {
        const char *name;
        std::u16string wholeText;
        std::vector<std::u16string> displayedLines;
        std::u16string search;    // appended by a search button
        std::u16string translate; // appended by a translate button
    };
    const std::u16string a5000(5000, u'a'), a4096(4096, u'a'), a4095(4095, u'a');
    const std::vector<Case> cases = {
        {"empty text", u"", {}, u"", u""},
        {"blank text", u" \t\r\n ", {u" \t", u" "}, u"%20%09%0D%0A%20", u""},
        {"two lines", u"ab\r\ncd", {u"ab", u"cd"}, u"ab%0D%0Acd", u"ab%0Acd"},
        {"trailing break", u"ab\r\n", {u"ab"}, u"ab%0D%0A", u"ab"},
        {"empty inner line", u"ab\r\n\r\ncd", {u"ab", u"", u"cd"}, u"ab%0D%0A%0D%0Acd", u"ab%0A%0Acd"},
        {"spaces kept", u"  Tom  ", {u"  Tom  "}, u"%20%20Tom%20%20", u"%20%20Tom%20%20"},
        {"ampersand", u"Tom & Jerry", {u"Tom & Jerry"}, u"Tom%20%26%20Jerry", u"Tom%20%26%20Jerry"},
        {"hash", u"C# 1", {u"C# 1"}, u"C%23%201", u"C%23%201"},
        {"percent", u"100% %0A", {u"100% %0A"}, u"100%25%20%250A", u"100%25%20%250A"},
        {"plus", u"C++", {u"C++"}, u"C%2B%2B", u"C%2B%2B"},
        {"unreserved kept", u"a-Z_0.9~", {u"a-Z_0.9~"}, u"a-Z_0.9~", u"a-Z_0.9~"},
        {"url syntax", u"?q=/:@", {u"?q=/:@"}, u"%3Fq%3D%2F%3A%40", u"%3Fq%3D%2F%3A%40"},
        {"arabic",
         u"\u0633\u0644\u0627\u0645",
         {u"\u0633\u0644\u0627\u0645"}, // سلام
         u"%D8%B3%D9%84%D8%A7%D9%85",
         u"%D8%B3%D9%84%D8%A7%D9%85"},
        {"beyond the first plane", u"\U0001F600", {u"\U0001F600"}, u"%F0%9F%98%80", u"%F0%9F%98%80"},
        {"half a surrogate pair", u"x\xD83D", {u"x\xD83D"}, u"x%EF%BF%BD", u"x%EF%BF%BD"},
        {"line of 5000 cut at 4096", a5000, {a5000}, a5000, a4096},
        {"cut never splits a pair", a4095 + u"\U0001F600", {a4095 + u"\U0001F600"}, a4095 + u"%F0%9F%98%80", a4095},
        {"each line cut alone", a5000 + u"\r\nb", {a5000, u"b"}, a5000 + u"%0D%0Ab", a4096 + u"%0Ab"},
    };
    const Link &search = link(4);
    for (const Case &c : cases) {
        EXPECT_EQ(narrow(searchUrl(search, c.wholeText)), narrow(linkPrefix(search) + c.search)) << c.name;
        EXPECT_EQ(narrow(joinDisplayedLines(c.wholeText, c.displayedLines)), narrow(c.translate)) << c.name;
    }
}

TEST(LinkUrls, ArabicPrefixStaysAsTheTableGivesIt)
{
    const std::u16string url = searchUrl(link(3), u"\u0643\u062A\u0627\u0628"); // كتاب
    EXPECT_EQ(url, linkPrefix(link(3)) + u"%D9%83%D8%AA%D8%A7%D8%A8");
    EXPECT_NE(url.find(u"title=\u062E\u0627\u0635%3A\u0628\u062D\u062B&search="), std::u16string::npos);
}

namespace {

// The URL's length as the browser receives it: every character outside ASCII as
// percent-escapes of its UTF-8 bytes.
std::size_t sentLength(const std::u16string &url)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < url.size(); ++i) {
        const char16_t c = url[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            length += 12;
            ++i;
        } else {
            length += c < 0x80 ? 1 : c < 0x800 ? 6 : 9;
        }
    }
    return length;
}

} // namespace

// The cut at the length limit falls between two characters, for every width of a
// character in UTF-8; the prefix "p" takes one of the room.
TEST(UrlBuilder, CutsAtTheLimitBetweenTwoCharacters)
{
    const std::u16string emoji = u"\U0001F600";
    struct Case {
        const char *name;
        std::u16string text;
        std::size_t room; // after the prefix
        std::u16string encoded;
        bool full;
    };
    const std::vector<Case> cases = {
        {"ASCII fits exactly", u"abcd", 4, u"abcd", true},
        {"ASCII, one too many", u"abcde", 4, u"abcd", true},
        {"ASCII with room to spare", u"abc", 4, u"abc", false},
        {"an escaped ASCII character is not split", u"ab c", 4, u"ab", true},
        {"2 bytes fit exactly", u"a\u0628", 7, u"a%D8%A8", true},
        {"2 bytes, one short", u"a\u0628", 6, u"a", true},
        {"2 bytes, the first of two", u"\u0628\u0628", 11, u"%D8%A8", true},
        {"3 bytes fit exactly", u"a\u20AC", 10, u"a%E2%82%AC", true},
        {"3 bytes, one short", u"a\u20AC", 9, u"a", true},
        {"4 bytes fit exactly", u"a" + emoji, 13, u"a%F0%9F%98%80", true},
        {"4 bytes, one short: no half pair", u"a" + emoji, 12, u"a", true},
        {"4 bytes, room for a half only", emoji, 6, u"", true},
        {"an unpaired half is a whole U+FFFD", u"a\xD83D", 9, u"a", true},
        {"an unpaired half that fits", u"a\xD83D", 10, u"a%EF%BF%BD", true},
        {"no room at all", u"a", 0, u"", true},
    };
    for (const Case &c : cases) {
        qirvan::UrlBuilder url(u"p", 1 + c.room);
        EXPECT_EQ(url.append(c.text), !c.full) << c.name;
        EXPECT_EQ(narrow(url.url()), narrow(u"p" + c.encoded)) << c.name;
        EXPECT_EQ(url.full(), c.full) << c.name;
        EXPECT_EQ(url.room(), c.full ? 0 : 1 + c.room - url.url().size()) << c.name;
        EXPECT_FALSE(url.append(u"z")) << c.name << ": nothing more goes in";
        EXPECT_EQ(narrow(url.url()), narrow(u"p" + (c.full ? c.encoded : c.encoded + u"z"))) << c.name;
    }
}

TEST(UrlBuilder, LinesStopWhenTheUrlIsFull)
{
    // The separator goes in only with room for it; a line is cut like any text.
    qirvan::UrlBuilder url(u"p", 1 + 7);
    EXPECT_TRUE(url.appendLine(u"ab"));
    EXPECT_TRUE(url.appendLine(u"")); // "%0A": room left, 2
    EXPECT_FALSE(url.appendLine(u"c")) << "no room for another separator";
    EXPECT_EQ(narrow(url.url()), "pab%0A");

    qirvan::UrlBuilder cut(u"p", 1 + 8);
    EXPECT_TRUE(cut.appendLine(u"ab"));
    EXPECT_FALSE(cut.appendLine(u"cdef"));
    EXPECT_EQ(narrow(cut.url()), "pab%0Acde");
}

// A text far past the limit: every search and translate link stays within it, as long
// as it can be, and holds the text's first characters, whole.
TEST(UrlBuilder, LongTextsGiveUrlsWithinTheLimit)
{
    const std::u16string beh(21'900, u'\u0628'); // ب, 131,400 characters once encoded
    std::u16string encodedBeh;
    for (int i = 0; i < 21'900; ++i)
        encodedBeh += u"%D8%A8";
    for (const Link &l : linkTable()) {
        if (l.appended == Appended::Nothing)
            continue;
        const std::u16string prefix = linkPrefix(l);
        const std::u16string url = l.appended == Appended::RawText ? searchUrl(l, beh) : translateUrl(l, beh, {beh});
        const std::u16string expectedText =
            l.appended == Appended::RawText ? encodedBeh : encodedBeh.substr(0, 4096 * 6); // a line's own cut
        EXPECT_LE(sentLength(url), maxUrlLength) << "row " << l.row;
        if (l.appended == Appended::RawText) {
            EXPECT_GT(sentLength(url), maxUrlLength - 6) << "row " << l.row << ": as long as it can be";
        }
        ASSERT_EQ(url.substr(0, prefix.size()), prefix) << "row " << l.row;
        EXPECT_EQ((url.size() - prefix.size()) % 6, 0u) << "row " << l.row << ": whole escapes only";
        EXPECT_EQ(narrow(url.substr(prefix.size())), narrow(expectedText.substr(0, url.size() - prefix.size())))
            << "row " << l.row;
    }

    // Translating many lines: the window can stop asking for lines once the URL is full.
    qirvan::UrlBuilder url(link(5));
    int taken = 0;
    while (url.appendLine(u"\u0645\u0631\u062D\u0628\u0627")) // مرحبا, 30 characters encoded, and "%0A"
        ++taken;
    EXPECT_LE(sentLength(url.url()), maxUrlLength);
    EXPECT_GT(sentLength(url.url()), maxUrlLength - 33);
    EXPECT_LT(taken, 1000);

    // The translate text joined without its prefix fits after every translate prefix.
    const std::u16string joined = joinDisplayedLines(beh, std::vector<std::u16string>(100, beh));
    for (const Link &l : linkTable())
        if (l.appended == Appended::DisplayedLines) {
            EXPECT_LE(sentLength(linkPrefix(l) + joined), maxUrlLength) << "row " << l.row;
        }
    EXPECT_EQ(translateUrl(link(5), u" \r\n", {u" ", u""}), linkPrefix(link(5))) << "blank text: the prefix alone";
}
