// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreferencesFile.h"

#include "Utf8.h"

#include <glib.h>

#include <algorithm>

namespace qirvan {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";
constexpr char lowerHexDigits[] = "0123456789abcdef";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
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
    // A key written "Encoding" at the head of a file is the key file's own, and one not
    // saying UTF-8 makes it refuse the whole file: its first letter goes escaped.
    const bool encoding = key == "Encoding";
    for (const char16_t c : text) {
        if (encoding && out.empty()) {
            out += "%45";
        } else if (c == u'/') {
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

// Not "qirvan.ini.lock": the former settings kept a lock file of that name, held another
// way, and would take ours for a stale one of theirs.
std::string lockPath(const std::string &path)
{
    return path + ".flock";
}

std::string_view trimmedSpaces(std::string_view s)
{
    return trimmed(s, " \t\n\r\f\v");
}

// Whether a value as written can go to the key file as it is: on a line of its own (see
// standsAlone), and with no control character that the key file would cut it at.
bool keptAsWritten(std::string_view raw)
{
    return standsAlone(raw) && std::none_of(raw.begin(), raw.end(), [](char c) { return c == '\0'; });
}

// A key "group/name" as the file writes it: the group's heading and the name under it.
struct WrittenKey {
    std::string group, name;
};

std::optional<WrittenKey> writtenKey(std::string_view givenKey)
{
    const std::string key = normalizedKey(givenKey);
    if (key.empty())
        return std::nullopt;
    // "group/name" goes under [group]; a key with no group under [General].
    const std::size_t slash = key.find('/');
    if (slash == std::string::npos)
        return WrittenKey{writtenSectionName(""), escapedKey(key)};
    return WrittenKey{writtenSectionName(key.substr(0, slash)), escapedKey(key.substr(slash + 1))};
}

// The group a heading names, decoded: "" for the keys outside any group.
std::string groupNamed(std::string_view heading)
{
    if (equalsIgnoringCase(heading, "general"))
        return {};
    if (equalsIgnoringCase(heading, "%general"))
        return std::string(heading.substr(1));
    return normalizedKey(unescapedKey(heading));
}

// The file in the one form the key file reads, every name in the one form the former
// settings wrote it in: their own looser syntax (comments after ';', values over several
// lines, keys before any group, names escaped another way, lines of nothing) is read as
// they read it.
std::string tidied(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::string out, heading;
    const auto enter = [&](const std::string &written) {
        if (written == heading)
            return;
        out += (out.empty() ? "[" : "\n[") + written + "]\n";
        heading = written;
    };
    std::string group;
    std::size_t pos = 0, equals = 0;
    std::string_view line;
    while (nextLine(bytes, pos, line, equals)) {
        if (line.starts_with('[')) {
            const std::size_t close = line.find(']');
            group = groupNamed(trimmedSpaces(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            enter(writtenSectionName(group));
            continue;
        }
        if (equals == std::string_view::npos)
            continue;
        const std::string name = unescapedKey(trimmedSpaces(line.substr(0, equals)));
        // "a/b" under no group is "b" in the group "a".
        const auto key = writtenKey(group.empty() ? name : group + "/" + name);
        if (!key)
            continue;
        const std::string_view raw = line.substr(equals + 1);
        enter(key->group);
        out += key->name + "=" + (keptAsWritten(raw) ? std::string(raw) : escapedValue(valueText(raw))) + "\n";
    }
    return out;
}

// The decoded "group/name" of a key as the file writes it.
std::string keyOf(std::string_view group, std::string_view name)
{
    const std::string decoded = unescapedKey(name);
    const std::string groupName = groupNamed(group);
    return groupName.empty() ? decoded : groupName + "/" + decoded;
}

} // namespace

void PreferencesFile::Contents::Free::operator()(_GKeyFile *file) const
{
    g_key_file_free(file);
}

PreferencesFile::Contents::Contents() : file_(g_key_file_new())
{
}

PreferencesFile::Contents::~Contents() = default;

std::vector<std::string> PreferencesFile::Contents::keys() const
{
    std::vector<std::string> out;
    gchar **groups = g_key_file_get_groups(file_.get(), nullptr);
    for (gchar **group = groups; *group; ++group) {
        gchar **names = g_key_file_get_keys(file_.get(), *group, nullptr, nullptr);
        for (gchar **name = names; name && *name; ++name)
            out.push_back(keyOf(*group, *name));
        g_strfreev(names);
    }
    g_strfreev(groups);
    return out;
}

PreferencesFile::Contents PreferencesFile::parse(std::string_view bytes)
{
    Contents contents;
    // The file is text: a byte that is no UTF-8 reads as U+FFFD, so that what is written
    // back is UTF-8 too (GKeyFile refuses a whole file over one bad byte).
    std::string valid;
    appendUtf8(valid, decodeUtf8(bytes));
    const std::string text = tidied(valid);
    // The tidied form always loads; were it ever refused, the preferences start afresh.
    if (!g_key_file_load_from_data(contents.file_.get(), text.data(), text.size(), G_KEY_FILE_KEEP_COMMENTS, nullptr))
        return Contents();
    // A group with no key is not written again, as before.
    gchar **groups = g_key_file_get_groups(contents.file_.get(), nullptr);
    for (gchar **group = groups; *group; ++group) {
        gsize keys = 0;
        g_strfreev(g_key_file_get_keys(contents.file_.get(), *group, &keys, nullptr));
        if (keys == 0)
            g_key_file_remove_group(contents.file_.get(), *group, nullptr);
    }
    g_strfreev(groups);
    return contents;
}

std::string PreferencesFile::serialize(const Contents &contents)
{
    gsize length = 0;
    gchar *data = g_key_file_to_data(contents.file_.get(), &length, nullptr);
    std::string out(data, length);
    g_free(data);
    return out;
}

std::optional<std::string> PreferencesFile::find(const Contents &contents, std::string_view givenKey)
{
    const auto key = writtenKey(givenKey);
    if (!key)
        return std::nullopt;
    gchar *raw = g_key_file_get_value(contents.file_.get(), key->group.c_str(), key->name.c_str(), nullptr);
    if (!raw)
        return std::nullopt;
    std::string text = valueText(raw);
    g_free(raw);
    return text;
}

void PreferencesFile::set(Contents &contents, std::string_view givenKey, std::string_view value)
{
    if (const auto key = writtenKey(givenKey))
        g_key_file_set_value(contents.file_.get(), key->group.c_str(), key->name.c_str(), escapedValue(value).c_str());
}

bool PreferencesFile::isOn(std::string_view value)
{
    return !(value.empty() || value == "0" || equalsIgnoringCase(value, "false"));
}

PreferencesFile::PreferencesFile(std::string path, WriteCalls calls)
    : file_(path, lockPath(path), maxBytes, "préférences", std::move(calls))
{
    refresh();
}

void PreferencesFile::load(const FileRead &read)
{
    contents_ = read.status == FileRead::Status::Open ? parse(read.bytes) : Contents();
    // A huge file is set aside at once, so that no program reads it again.
    file_.setAsideIfTooBig(read);
}

bool PreferencesFile::refresh()
{
    const auto read = file_.readIfChanged();
    if (!read)
        return false;
    load(*read);
    return true;
}

std::optional<std::string> PreferencesFile::value(std::string_view key)
{
    refresh();
    return find(contents_, key);
}

std::optional<std::string> PreferencesFile::setValue(std::string_view key, std::string_view value)
{
    if (file_.path().empty()) {
        set(contents_, key, value);
        return std::nullopt;
    }
    // Applied to the file as it is now, so that another program's change is kept.
    std::optional<Contents> made;
    const auto error = file_.update([&](std::string_view now) {
        made = parse(now);
        set(*made, key, value);
        return std::optional<std::string>(serialize(*made));
    });
    if (made)
        contents_ = std::move(*made);
    else
        set(contents_, key, value);
    return error;
}

bool PreferencesFile::value(const preferences::Switch &which)
{
    const auto text = value(which.key);
    return text ? isOn(*text) : which.byDefault;
}

std::string PreferencesFile::value(const preferences::Text &which)
{
    return value(which.key).value_or(std::string());
}

std::optional<std::string> PreferencesFile::setValue(const preferences::Switch &which, bool on)
{
    return setValue(which.key, on ? PreferencesFile::on : PreferencesFile::off);
}

std::optional<std::string> PreferencesFile::setValue(const preferences::Text &which, std::string_view text)
{
    return setValue(which.key, text);
}

} // namespace qirvan
