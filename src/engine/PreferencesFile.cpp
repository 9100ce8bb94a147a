// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreferencesFile.h"

#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_map>

namespace qirvan {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";
constexpr char lowerHexDigits[] = "0123456789abcdef";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

// The next logical line: a quoted value may run over several lines, a backslash at the
// end of a line carries on, and a line starting with ';' is a comment. `equals` is the
// first '=' outside quotes, from the line's start (npos when there is none).
bool nextLine(std::string_view data, std::size_t &pos, std::string_view &line, std::size_t &equals)
{
    bool inQuotes = false;
    equals = std::string_view::npos;
    std::size_t start = pos;
    while (start < data.size() && isSpace(data[start]))
        ++start;
    std::size_t i = start;
    while (i < data.size()) {
        const char c = data[i++];
        if (c == '=') {
            if (!inQuotes && equals == std::string_view::npos)
                equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1)
                ++start;
            else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < data.size()) {
                const char next = data[i++];
                if (i < data.size() && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) { // a comment: to the end of the line
                while (i < data.size() && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < data.size() && isSpace(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line = data.substr(start, i - start);
    if (equals != std::string_view::npos)
        equals -= start;
    return !line.empty();
}

// Keys and group names: "\" stands for "/", "%XX" for a Latin-1 character and "%UXXXX"
// for any other.
std::string unescapedKey(std::string_view key)
{
    std::u16string out;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (c == '\\') {
            out += u'/';
            continue;
        }
        const std::size_t digits = i + 1 < key.size() && key[i + 1] == 'U' ? 4 : 2;
        const std::size_t first = digits == 4 ? i + 2 : i + 1;
        if (c != '%' || first + digits > key.size()) {
            out += char16_t(static_cast<unsigned char>(c));
            continue;
        }
        char16_t value = 0;
        bool valid = true;
        for (std::size_t d = 0; d < digits; ++d) {
            const int v = hexDigitValue(key[first + d]);
            valid = valid && v >= 0;
            value = char16_t(value * 16 + (v < 0 ? 0 : v));
        }
        if (!valid) {
            out += u'%';
            continue;
        }
        out += value;
        i = first + digits - 1;
    }
    std::string utf8;
    appendUtf8(utf8, out);
    return utf8;
}

std::string escapedKey(std::string_view key)
{
    const std::u16string text = decodeUtf8(key);
    std::string out;
    for (const char16_t c : text) {
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                   c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hexDigits[c / 16];
            out += hexDigits[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hexDigits[(c >> shift) & 0xF];
        }
    }
    return out;
}

// A value: C escapes (\n, \t, \", \\, \xHH..., \ooo), double quotes around parts that
// keep their spaces, commas between the items of a list. Nothing for a list.
std::optional<std::u16string> unescapedValue(std::string_view s)
{
    std::u16string result;
    bool list = false, inQuotes = false, quoted = false;
    std::size_t i = 0;
    std::size_t keep = 0; // trailing spaces before this are the value's own
    const auto skipSpaces = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    };
    const auto chopSpaces = [&] {
        while (result.size() > keep && (result.back() == u' ' || result.back() == u'\t'))
            result.pop_back();
    };
    skipSpaces();
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\\') {
            if (++i >= s.size())
                break;
            const char e = s[i++];
            static constexpr std::string_view codes = "a\ab\bf\fn\nr\rt\tv\v\"\"?\?''\\\\";
            bool known = false;
            for (std::size_t k = 0; k < codes.size(); k += 2)
                if (codes[k] == e) {
                    result += char16_t(codes[k + 1]);
                    known = true;
                    break;
                }
            if (!known && (e == 'x' || (e >= '0' && e <= '7'))) {
                const int base = e == 'x' ? 16 : 8;
                char16_t value = e == 'x' ? 0 : char16_t(e - '0');
                bool any = e != 'x';
                for (int v; i < s.size() && (v = hexDigitValue(s[i])) >= 0 && v < base; ++i, any = true)
                    value = char16_t(value * base + v);
                if (any)
                    result += value;
            } else if (!known && (e == '\n' || e == '\r')) {
                if (i < s.size() && (s[i] == '\n' || s[i] == '\r') && s[i] != e)
                    ++i;
            }
            keep = result.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (c == ',' && !inQuotes) {
            list = true;
            ++i;
            if (!quoted)
                chopSpaces();
            result.clear();
            keep = 0;
            quoted = false;
            skipSpaces();
        } else {
            std::size_t j = i + 1;
            while (j < s.size() && s[j] != '\\' && s[j] != '"' && s[j] != ',')
                ++j;
            result += decodeUtf8(s.substr(i, j - i));
            if (inQuotes)
                keep = result.size();
            i = j;
        }
    }
    if (!quoted)
        chopSpaces();
    if (list)
        return std::nullopt;
    return result;
}

std::string escapedValue(std::string_view value)
{
    std::string out;
    // A leading "@" marks a typed value: a text's own is doubled.
    if (value.starts_with('@'))
        out += '@';
    bool needsQuotes = false, escapeNextIfHex = false;
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeNextIfHex && hexDigitValue(ch) >= 0) {
            out += "\\x";
            out += lowerHexDigits[c / 16];
            out += lowerHexDigits[c % 16];
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
        case '\0':
            out += "\\0";
            escapeNextIfHex = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += ch;
            break;
        default:
            if (c <= 0x1F) {
                out += "\\x";
                if (c >= 16)
                    out += lowerHexDigits[c / 16];
                out += lowerHexDigits[c % 16];
                escapeNextIfHex = true;
            } else {
                out += ch;
            }
        }
    }
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) {
        out.insert(0, 1, '"');
        out += '"';
    }
    return out;
}

// The text a value stands for. A value of another kind (a list, an invalid or typed
// value) reads as "", as the former settings read it: an empty text, a switch off.
std::string valueText(std::string_view raw)
{
    const auto text = unescapedValue(raw);
    if (!text)
        return {};
    std::u16string_view v = *text;
    if (v.starts_with(u"@@"))
        v.remove_prefix(1);
    else if (v.starts_with(u"@ByteArray(") && v.ends_with(u')'))
        v = v.substr(11, v.size() - 12);
    else if (v.starts_with(u'@'))
        return {};
    std::string utf8;
    appendUtf8(utf8, v);
    return utf8;
}

// A group's name as written, in the one form the file has always used for it.
std::string writtenSectionName(std::string_view name)
{
    // A group that is called general in any case would read as no group: it is marked.
    return name.empty() ? "General" : equalsIgnoringCase(name, "general") ? "%" + std::string(name) : escapedKey(name);
}

// Whether a value as written reads the same once written back on a line of its own: a
// quote left open or a backslash at its very end would take the lines after it in.
bool standsAlone(std::string_view raw)
{
    bool inQuotes = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\n' || c == '\r')
            return false;
        if (c == '"')
            inQuotes = !inQuotes;
        if (c != '\\')
            continue;
        if (++i == raw.size() || raw[i] == '\n' || raw[i] == '\r')
            return false; // the backslash escapes the character after it
    }
    return !inQuotes;
}

PreferencesFile::Section &sectionNamed(std::vector<PreferencesFile::Section> &sections, std::string_view name,
                                       std::string_view rawName)
{
    const auto it =
        std::find_if(sections.begin(), sections.end(), [&](const auto &section) { return section.name == name; });
    if (it != sections.end())
        return *it;
    return sections.emplace_back(PreferencesFile::Section{std::string(name), std::string(rawName), {}});
}

std::string joinKey(std::string_view section, std::string_view name)
{
    return section.empty() ? std::string(name) : std::string(section) + "/" + std::string(name);
}

// "a//b/" is "a/b", as the former settings read a key: no empty group, no slash at an end.
std::string normalizedKey(std::string_view key)
{
    std::string out;
    for (const char c : key)
        if (c != '/' || (!out.empty() && out.back() != '/'))
            out += c;
    if (!out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}

// The key's name within its group, as it is written under the group's heading.
std::string_view nameIn(std::string_view section, std::string_view key)
{
    return section.empty() ? key : key.substr(std::min(key.size(), section.size() + 1));
}

// Not "qirvan.ini.lock": the former settings kept a lock file of that name, held another
// way, and would take ours for a stale one of theirs.
std::string lockPath(const std::string &path)
{
    return path + ".flock";
}

void printSetAside(const std::string &path, const FileStamp &stamp, const std::optional<std::string> &aside)
{
    std::fprintf(stderr, "qirvan : préférences trop grandes (%lld octets) dans %s : %s, réglages par défaut\n",
                 static_cast<long long>(stamp.size), path.c_str(),
                 aside ? ("mises de côté sous " + *aside).c_str() : "ignorées");
}

} // namespace

std::vector<PreferencesFile::Section> PreferencesFile::parse(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::vector<Section> sections;
    // Indexes, so that a file of thousands of lines costs no more than its reading.
    std::unordered_map<std::string, std::size_t> sectionAt;
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> entryAt;
    // Names and keys are written back in their one form (as the former settings did), and
    // values as they were unless that would change what they read.
    const auto enter = [&](std::string name) {
        const auto [it, added] = sectionAt.try_emplace(name, sections.size());
        if (added)
            sections.push_back({name, writtenSectionName(name), {}});
        return it->second;
    };
    std::size_t current = enter("");
    std::size_t pos = 0, equals = 0;
    std::string_view line;
    while (nextLine(bytes, pos, line, equals)) {
        if (line.starts_with('[')) {
            const std::size_t close = line.find(']');
            const std::string_view raw =
                trimmed(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            if (equalsIgnoringCase(raw, "general"))
                current = enter("");
            else if (equalsIgnoringCase(raw, "%general"))
                current = enter(std::string(raw.substr(1)));
            else
                current = enter(normalizedKey(unescapedKey(raw)));
            continue;
        }
        if (equals == std::string_view::npos)
            continue;
        std::string key = normalizedKey(joinKey(sections[current].name, unescapedKey(trimmed(line.substr(0, equals)))));
        const std::string name(nameIn(sections[current].name, key));
        const std::string_view written = line.substr(equals + 1);
        std::string rawValue = standsAlone(written) ? std::string(written) : escapedValue(valueText(written));
        auto &entries = sections[current].entries;
        const auto [it, added] = entryAt.try_emplace(key, current, entries.size());
        if (added)
            entries.push_back({std::move(key), escapedKey(name), std::move(rawValue)});
        else // the last one counts
            sections[it->second.first].entries[it->second.second].rawValue = std::move(rawValue);
    }
    return sections;
}

std::string PreferencesFile::serialize(const std::vector<Section> &sections)
{
    std::string out;
    for (const Section &section : sections) {
        if (section.entries.empty())
            continue;
        if (!out.empty())
            out += '\n';
        out += '[' + section.rawName + "]\n";
        for (const Entry &entry : section.entries)
            out += entry.rawKey + '=' + entry.rawValue + '\n';
    }
    return out;
}

std::optional<std::string> PreferencesFile::find(const std::vector<Section> &sections, std::string_view givenKey)
{
    const std::string key = normalizedKey(givenKey);
    for (const Section &section : sections)
        for (const Entry &entry : section.entries)
            if (entry.key == key)
                return valueText(entry.rawValue);
    return std::nullopt;
}

void PreferencesFile::set(std::vector<Section> &sections, std::string_view givenKey, std::string_view value)
{
    const std::string key = normalizedKey(givenKey);
    for (Section &section : sections)
        for (Entry &entry : section.entries)
            if (entry.key == key) {
                entry.rawValue = escapedValue(value);
                return;
            }
    // "group/name" goes under [group]; a key with no group under [General].
    const std::size_t slash = key.find('/');
    const std::string group = slash == key.npos ? std::string() : key.substr(0, slash);
    sectionNamed(sections, group, writtenSectionName(group))
        .entries.push_back({key, escapedKey(nameIn(group, key)), escapedValue(value)});
}

bool PreferencesFile::isOn(std::string_view value)
{
    return !(value.empty() || value == "0" || equalsIgnoringCase(value, "false"));
}

PreferencesFile::PreferencesFile(std::string path, WriteCalls calls) : path_(std::move(path)), calls_(std::move(calls))
{
    if (path_.empty())
        return;
    load(readSharedFile(path_, maxBytes));
}

void PreferencesFile::load(const FileRead &read)
{
    sections_ = read.status == FileRead::Status::Read ? parse(read.bytes) : std::vector<Section>{};
    stamp_ = read.stamp;
    if (read.status != FileRead::Status::TooBig)
        return;
    // Set aside under the lock, and only the very file that was measured: a program that
    // has just written good preferences in its place keeps them.
    const FileLock lock(lockPath(path_), std::chrono::milliseconds(0));
    if (lock.busy() || stampOf(path_) != read.stamp)
        return;
    printSetAside(path_, read.stamp, setAside(path_, "trop-gros"));
    stamp_ = stampOf(path_);
}

bool PreferencesFile::refresh()
{
    if (path_.empty() || stampOf(path_) == stamp_)
        return false;
    load(readSharedFile(path_, maxBytes));
    return true;
}

std::optional<std::string> PreferencesFile::value(std::string_view key)
{
    refresh();
    return find(sections_, key);
}

std::optional<std::string> PreferencesFile::setValue(std::string_view key, std::string_view value)
{
    if (path_.empty()) {
        set(sections_, key, value);
        return std::nullopt;
    }
    const FileLock lock(lockPath(path_), std::chrono::seconds(2));
    if (lock.busy()) {
        set(sections_, key, value);
        return std::string("le fichier est verrouillé par un autre programme");
    }
    // Applied to the file as it is now, so that another program's change is kept.
    FileRead read = readSharedFile(path_, maxBytes);
    if (read.status == FileRead::Status::NotRegular || read.status == FileRead::Status::Failed) {
        set(sections_, key, value);
        return read.status == FileRead::Status::Failed ? describeFileError(read.error)
               : read.folder                           ? describeFileError(EISDIR)
                                                       : std::string("ce n'est pas un fichier ordinaire");
    }
    if (read.status == FileRead::Status::TooBig)
        printSetAside(path_, read.stamp, setAside(path_, "trop-gros"));
    sections_ = read.status == FileRead::Status::Read ? parse(read.bytes) : std::vector<Section>{};
    set(sections_, key, value);
    const auto error = replaceFile(path_, serialize(sections_), calls_);
    stamp_ = stampOf(path_);
    return error;
}

} // namespace qirvan
