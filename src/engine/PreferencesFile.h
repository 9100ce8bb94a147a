// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qirvan {

// The switches and the few words a user sets in the menus (qirvan.ini under the
// configuration folder), shared by every program of the user. The file is the INI form
// the preferences have always had, with the same escapes and quotes:
//
//     [text]
//     wordSuggestions=true
//
// Keys are "group/name". A file over maxBytes is no preferences file of ours: it is set
// aside (renamed, never deleted) and the preferences start afresh, with one line on the
// error output.
class PreferencesFile {
  public:
    static constexpr std::size_t maxBytes = 64 * 1024;

    // "" keeps the preferences for this run only.
    explicit PreferencesFile(std::string path, WriteCalls calls = {});

    // The value under that key, as the file has it now; nothing when the key is absent.
    std::optional<std::string> value(std::string_view key);
    // Sets the value on the file as it is now (another program's changes are kept).
    // Returns why the file could not be written, in French; the value holds for this run
    // either way.
    std::optional<std::string> setValue(std::string_view key, std::string_view value);
    // Re-reads the file when another program changed it (a stat, when it did not).
    bool refresh();

    // A switch as it has always been read: on unless empty, "0" or "false".
    static bool isOn(std::string_view value);
    static constexpr std::string_view on = "true", off = "false";

    // The INI form, on bytes in memory.
    struct Entry {
        std::string key;      // "group/name", decoded
        std::string rawKey;   // as it is written in the file
        std::string rawValue; // as it is written, escapes and quotes included
    };
    struct Section {
        std::string name; // decoded; "" for keys outside any group
        std::string rawName;
        std::vector<Entry> entries;
    };
    static std::vector<Section> parse(std::string_view bytes);
    static std::string serialize(const std::vector<Section> &sections);
    static std::optional<std::string> find(const std::vector<Section> &sections, std::string_view key);
    static void set(std::vector<Section> &sections, std::string_view key, std::string_view value);

  private:
    void load(const FileRead &read);

    std::string path_;
    WriteCalls calls_;
    std::vector<Section> sections_;
    FileStamp stamp_;
};

} // namespace qirvan
