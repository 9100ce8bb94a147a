// SPDX-License-Identifier: GPL-3.0-or-later
#include "Version.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(Version, VersionFileIsNamedAfterTheSiteHost)
{
    EXPECT_EQ(qirvan::versionFileUrl("qirvan.com"), "http://qirvan.com/qirvan.com.lastversion.txt");
}

TEST(Version, OnlyTheExactVersionTextIsOurs)
{
    struct Case {
        std::u16string fetched;
        bool other;
    };
    const Case cases[] = {
        {u"2.6.0.0", false},
        {u"2.6.0.0\r\n", true}, // a line break after it
        {u"2.6.0.0\n", true},
        {u" 2.6.0.0", true},      // not trimmed
        {u"\uFEFF2.6.0.0", true}, // a byte-order mark before it
        {u"2.6.0.1", true},       // newer
        {u"2.5.5.5", true},       // older offers the update just the same
        {u"2.6.0", true},
        {u"", true},
        {u"<html>Not Found</html>", true},
        {u"2\uFF0E6.0.0", true}, // a look-alike full stop
    };
    for (const auto &c : cases)
        EXPECT_EQ(qirvan::offersOtherVersion(c.fetched), c.other) << std::string(c.fetched.begin(), c.fetched.end());
}

TEST(Version, CharsetOfContentType)
{
    struct Case {
        const char *contentType;
        std::optional<std::string> charset;
    };
    const Case cases[] = {
        {"text/plain", std::nullopt},
        {"", std::nullopt},
        {"text/plain; charset=UTF-8", "UTF-8"},
        {"text/plain;charset=iso-8859-1", "iso-8859-1"},
        {"text/plain; CharSet = utf-16le ", "utf-16le"},
        {"text/plain; format=flowed; charset=koi8-r; delsp=yes", "koi8-r"},
        {"text/plain; charset=\"utf-8\"", "utf-8"},
        {"text/plain; name=\"a;charset=x\"; charset=utf-8", "utf-8"}, // ';' inside a quoted value
        {"text/plain; flowed; charset=utf-8", "utf-8"},               // a parameter without a value
        {"text/plain; charset=", ""},
        {"text/plain; charset=\"\"", ""},
        {"text/plain; mycharset=utf-8", std::nullopt},
        {"text/charset=utf-8", std::nullopt}, // not a parameter
    };
    for (const auto &c : cases)
        EXPECT_EQ(qirvan::contentTypeCharset(c.contentType), c.charset) << c.contentType;
}
