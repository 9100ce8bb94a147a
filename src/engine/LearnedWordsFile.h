// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LearnedFile.h"
#include "LearnedPairs.h"
#include "LearnedWords.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qirvan {

// The learned words and the file they are kept in (learned-words.txt), with the rules of
// every LearnedFile: shared by the user's programs, changed under a lock, set aside when
// unreadable, kept for the run when the disk refuses.
class LearnedWordsFile {
  public:
    static constexpr std::size_t maxBytes = LearnedFile<LearnedWords>::maxBytes;

    // "" keeps the words for this run only.
    explicit LearnedWordsFile(std::string path, WriteCalls calls = {});

    const LearnedWords &words() const { return file_.data(); }
    const std::string &path() const { return file_.path(); }

    // Re-reads the file when another program has changed it; a stat when none did.
    // True when it was re-read.
    bool refresh() { return file_.refresh(); }

    // Records a pick, or takes one back (the word loses its learned place for these
    // keys). Returns why the file could not be written, in French; nothing when it was.
    std::optional<std::string> learn(std::u16string_view keys, std::u16string_view word);
    std::optional<std::string> forget(std::u16string_view keys, std::u16string_view word);
    // A pick kept in memory now and written by saveUnsaved(), for a front end that puts
    // the word in before it touches the disk.
    void learnLater(std::u16string_view keys, std::u16string_view word);
    // Writes the changes not yet on the disk (kept for later, or refused before): when a
    // context closes, or the program ends. Returns why they could not be written.
    std::optional<std::string> saveUnsaved() { return file_.saveUnsaved(); }
    bool hasUnsaved() const { return file_.hasUnsaved(); }

  private:
    LearnedFile<LearnedWords> file_;
};

// The user's phrases, which word was picked after which (learned-pairs.txt, beside the
// learned words), with the same rules.
class LearnedPairsFile {
  public:
    static constexpr std::size_t maxBytes = LearnedFile<LearnedPairs>::maxBytes;

    // "" keeps the pairs for this run only.
    explicit LearnedPairsFile(std::string path, WriteCalls calls = {});

    const LearnedPairs &pairs() const { return file_.data(); }
    const std::string &path() const { return file_.path(); }
    std::uint64_t version() const { return file_.version(); }
    bool refresh() { return file_.refresh(); }

    // `word` picked after `before`; the pair forgotten; one such pick taken back.
    std::optional<std::string> learn(std::u16string_view before, std::u16string_view word);
    std::optional<std::string> forget(std::u16string_view before, std::u16string_view word);
    std::optional<std::string> takeBack(std::u16string_view before, std::u16string_view word);
    void learnLater(std::u16string_view before, std::u16string_view word);
    std::optional<std::string> saveUnsaved() { return file_.saveUnsaved(); }
    bool hasUnsaved() const { return file_.hasUnsaved(); }

  private:
    LearnedFile<LearnedPairs> file_;
};

} // namespace qirvan
