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
