#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qirvan {

// Every outbound link of the program, one row each, in one table.
enum class Endpoint { ProductSite, LinkRedirector, Wikipedia, GoogleSearch, YouTube, Facebook, GoogleTranslate };

// What a link carries after its prefix.
enum class Appended { Nothing, RawText, DisplayedLines };

struct Link {
    int row;            // the row number users and developers refer to (1 to 20)
    Endpoint endpoint;
    std::u16string_view path;
    Appended appended;
};

// The link of a row; row 17 has two pages, so its second page is asked for as part 2.
const Link &link(int row, int part = 1);
// All rows, in order (row 17 twice).
const std::vector<Link> &linkTable();

// Scheme, "://", host and path: the URL of a link that carries nothing.
std::u16string linkPrefix(const Link &link);

// Percent-encodes text as UTF-8 for a URL: everything but the unreserved ASCII
// characters, so "&", "#", "+" and "%" stay part of the text. An unpaired surrogate
// is sent as U+FFFD.
std::string percentEncode(std::u16string_view text);

// The prefix followed by the raw text, encoded.
std::u16string searchUrl(const Link &link, std::u16string_view rawText);

// True when the text holds nothing but characters up to U+0020 (spaces, tabs, breaks).
bool isBlankText(std::u16string_view text);

// The displayed lines joined by "%0A", each encoded and cut to its first 4096
// characters (4095 where the 4096th would split a surrogate pair). Blank text (only
// characters up to U+0020) gives the empty string.
std::u16string joinDisplayedLines(std::u16string_view wholeText, const std::vector<std::u16string> &lines);

} // namespace qirvan
