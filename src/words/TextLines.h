// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

// Reading the word data's text files: lines, and the fields of a line.
namespace qirvan {

// Calls `line` with each line of the text, without its end of line (LF or CR LF), empty
// lines included.
template <typename F> void forEachLine(std::string_view text, F &&line)
{
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view l = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        line(l);
    }
}

// What lies between the separators: one field for a line without any.
inline std::vector<std::string_view> splitFields(std::string_view line, char separator)
{
    std::vector<std::string_view> out;
    while (true) {
        const std::size_t end = line.find(separator);
        out.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            return out;
        line.remove_prefix(end + 1);
    }
}

} // namespace qirvan
