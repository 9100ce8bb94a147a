// SPDX-License-Identifier: GPL-3.0-or-later
#include "Version.h"

#include "Utf8.h"

#include <algorithm>

namespace qirvan {

namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Reads a parameter value at the start of s (a token or a quoted string) and
// advances s past it.
std::string readValue(std::string_view &s)
{
    std::string value;
    if (!s.empty() && s.front() == '"') {
        std::size_t i = 1;
        for (; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] == '\\' && i + 1 < s.size())
                ++i;
            value += s[i];
        }
        s.remove_prefix(std::min(i + 1, s.size()));
        return value;
    }
    const std::size_t end = s.find(';');
    value = std::string(trimmed(s.substr(0, end)));
    s.remove_prefix(end == std::string_view::npos ? s.size() : end);
    return value;
}

} // namespace

std::string versionFileUrl(std::string_view siteHost)
{
    std::string url = "http://";
    url += siteHost;
    url += '/';
    url += siteHost;
    url += ".lastversion.txt";
    return url;
}

bool offersOtherVersion(std::u16string_view fetchedText)
{
    return fetchedText != versionText;
}

std::optional<std::string> contentTypeCharset(std::string_view contentType)
{
    // The media type comes first; each parameter follows a ';'.
    std::size_t semicolon = contentType.find(';');
    std::string_view rest = contentType;
    while (semicolon != std::string_view::npos) {
        rest = trimmed(rest.substr(semicolon + 1));
        const std::size_t equals = rest.find('=');
        semicolon = rest.find(';');
        if (equals == std::string_view::npos || equals > semicolon)
            continue; // a parameter without a value
        const std::string_view name = trimmed(rest.substr(0, equals));
        rest = trimmed(rest.substr(equals + 1));
        std::string value = readValue(rest);
        if (equalsIgnoringAsciiCase(name, "charset"))
            return value;
        semicolon = rest.find(';');
    }
    return std::nullopt;
}

} // namespace qirvan
