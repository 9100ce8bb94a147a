// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qirvan {

// Every outbound link of the program, one row each, in one table.
enum class Endpoint { ProductSite, LinkRedirector, Wikipedia, GoogleSearch, YouTube, Facebook, GoogleTranslate };

// What a link carries after its prefix.
enum class Appended { Nothing, RawText, DisplayedLines };

struct Link {
    int row; // the row number users and developers refer to (1 to 20)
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

// The longest URL the program hands to the browser launcher, counted in characters as
// the browser receives it (every character outside ASCII percent-encoded). Linux
// refuses any single program argument over 128 KiB, and the launcher hands the URL on
// as one argument, from program to program; a quarter of that leaves room for every
// step. It still holds some 5,400 Arabic letters, more than the translation page takes.
constexpr std::size_t maxUrlLength = 32 * 1024;

// Percent-encodes text as UTF-8 for a URL: everything but the unreserved ASCII
// characters, so "&", "#", "+" and "%" stay part of the text. An unpaired surrogate
// is sent as U+FFFD. No length limit: URLs go through UrlBuilder.
std::string percentEncode(std::u16string_view text);

// Builds a URL a piece at a time: the prefix, then text percent-encoded as above until
// the URL would pass its maximum length. The text is cut there between two characters,
// never inside a %-escape nor between the halves of a surrogate pair, and the encoding
// stops, so a megabyte of text costs no more than the part that fits.
class UrlBuilder {
  public:
    explicit UrlBuilder(std::u16string_view prefix, std::size_t maxLength = maxUrlLength);
    explicit UrlBuilder(const Link &link, std::size_t maxLength = maxUrlLength);

    // Appends the text, as much of it as fits. Returns false once the URL is full:
    // anything appended later would be dropped, so the caller may stop producing it.
    bool append(std::u16string_view text);
    // A displayed line for the translate links: "%0A" first unless it is the first
    // line, then the line cut to its first 4096 characters (4095 where the 4096th
    // would split a surrogate pair). Returns false once the URL is full.
    bool appendLine(std::u16string_view line);

    bool full() const { return full_ || length_ >= maxLength_; }
    // Characters still free, as the browser counts them.
    std::size_t room() const { return full_ || length_ >= maxLength_ ? 0 : maxLength_ - length_; }
    const std::u16string &url() const { return url_; }

  private:
    std::u16string url_;
    std::size_t length_ = 0; // of url_ once its prefix is encoded by the browser launcher
    std::size_t maxLength_;
    bool full_ = false;
    bool firstLine_ = true;
};

// The prefix followed by the raw text, encoded, within maxUrlLength.
std::u16string searchUrl(const Link &link, std::u16string_view rawText);

// True when the text holds nothing but characters up to U+0020 (spaces, tabs, breaks).
bool isBlankText(std::u16string_view text);

// The prefix followed by the displayed lines joined by "%0A" (UrlBuilder::appendLine),
// within maxUrlLength. Blank text (only characters up to U+0020) gives the prefix alone.
std::u16string translateUrl(const Link &link, std::u16string_view wholeText, const std::vector<std::u16string> &lines);

// What translateUrl puts after the prefix, cut so that it fits after the prefix of any
// translate link.
std::u16string joinDisplayedLines(std::u16string_view wholeText, const std::vector<std::u16string> &lines);

} // namespace qirvan
