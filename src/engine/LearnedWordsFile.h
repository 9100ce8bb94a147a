// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LearnedWords.h"
#include "SharedFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qirvan {

// The learned words and the file they are kept in (learned-words.txt), shared by every
// program of the user that suggests words: each pick is made on the file as it is at that
// moment, under a lock, so that two programs picking at once lose nothing; refresh()
// brings in what the others picked.
//
// A file that is no learned-words file, or one over maxBytes, is set aside (renamed,
// never deleted) before the first pick replaces it. A change that cannot be written is
// still kept for this run, and written with the next change that can be.
class LearnedWordsFile {
  public:
    static constexpr std::size_t maxBytes = 4 * 1024 * 1024;

    // "" keeps the words for this run only.
    explicit LearnedWordsFile(std::string path, WriteCalls calls = {});

    const LearnedWords &words() const { return words_; }
    const std::string &path() const { return file_.path(); }

    // Re-reads the file when another program has changed it; a stat when none did.
    // True when it was re-read.
    bool refresh();

    // Records a pick, or takes one back (the word loses its learned place for these
    // keys). Returns why the file could not be written, in French; nothing when it was.
    std::optional<std::string> learn(std::u16string_view keys, std::u16string_view word);
    std::optional<std::string> forget(std::u16string_view keys, std::u16string_view word);
    // A pick kept in memory now and written by saveUnsaved(), for a front end that puts
    // the word in before it touches the disk.
    void learnLater(std::u16string_view keys, std::u16string_view word);
    // Writes the changes not yet on the disk (kept for later, or refused before): when a
    // context closes, or the program ends. Returns why they could not be written.
    std::optional<std::string> saveUnsaved();
    bool hasUnsaved() const { return !unsaved_.empty(); }

  private:
    struct Change {
        bool learn;
        std::u16string keys, word;
        void applyTo(LearnedWords &words) const;
    };
    std::optional<std::string> make(Change change);
    void remember(Change change);
    LearnedWords withUnsaved(LearnedWords words) const;

    SharedFile file_;
    LearnedWords words_;
    std::vector<Change> unsaved_; // made in this run, not yet on the disk
};

} // namespace qirvan
