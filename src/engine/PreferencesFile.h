// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PreferenceKeys.h"
#include "SharedFile.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _GKeyFile;

namespace qirvan {

// The switches and the few words a user sets in the menus (qirvan.ini under the
// configuration folder), shared by every program of the user. The file is the INI form
// the preferences have always had, with the same escapes and quotes, kept by GLib's key
// files:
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

    // The preferences of the table, with their defaults.
    bool value(const preferences::Switch &which);
    std::string value(const preferences::Text &which);
    std::optional<std::string> setValue(const preferences::Switch &which, bool on);
    std::optional<std::string> setValue(const preferences::Text &which, std::string_view text);

    // A switch as it has always been read: on unless empty, "0" or "false".
    static bool isOn(std::string_view value);
    static constexpr std::string_view on = "true", off = "false";

    // The INI form, on bytes in memory: every group and key of the file, its comments
    // too, in their order.
    class Contents {
      public:
        Contents();
        Contents(Contents &&) noexcept = default;
        Contents &operator=(Contents &&) noexcept = default;
        ~Contents();
        // The keys, "group/name" decoded.
        std::vector<std::string> keys() const;

      private:
        friend class PreferencesFile;
        struct Free {
            void operator()(_GKeyFile *file) const;
        };
        std::unique_ptr<_GKeyFile, Free> file_;
    };
    static Contents parse(std::string_view bytes);
    static std::string serialize(const Contents &contents);
    static std::optional<std::string> find(const Contents &contents, std::string_view key);
    static void set(Contents &contents, std::string_view key, std::string_view value);

  private:
    void load(const FileRead &read);

    SharedFile file_;
    Contents contents_;
};

} // namespace qirvan
