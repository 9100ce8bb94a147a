// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Composer.h"
#include "PreferencesFile.h"
#include "SharedFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qirvan::im {

// Keys come as X11 keysyms with X11 modifier masks, which IBus and Fcitx5 both use.
namespace modifier {
inline constexpr std::uint32_t shift = 1u << 0, control = 1u << 2, alt = 1u << 3, mod4 = 1u << 6;
inline constexpr std::uint32_t super = 1u << 26, hyper = 1u << 27, meta = 1u << 28, release = 1u << 30;
} // namespace modifier

// What the input method shows and writes into the application: each framework's engine
// in the programs, a recorder in the benchmarks.
class Surface {
  public:
    virtual ~Surface() = default;
    virtual void commit(const std::u16string &text) = 0;
    // An empty text hides the preedit.
    virtual void showPreedit(const std::u16string &text) = 0;
    // No words hide the list.
    virtual void showCandidates(const std::vector<std::u16string> &words, std::size_t highlighted) = 0;
    // The character just before the caret, when the application tells its text.
    virtual std::optional<char32_t> characterBeforeCaret() = 0;
    // Removes that character.
    virtual void deleteCharacterBeforeCaret() = 0;
};

// What every input context of the process shares: the key table and the switches, the
// preferences file, the words once loaded. Ta3reeb is per process and on at start; the
// other switches and the keyboard file come from the preferences shared with the window.
class SharedState {
  public:
    // `preferencesPath` and `learnedPath`: "" keeps them for this run only.
    SharedState(std::string preferencesPath, std::string learnedPath);

    TypingState typing;
    const std::string &learnedPath() const { return learnedPath_; }
    std::shared_ptr<const Lexicon> lexicon;

    // Reads the preferences again when they changed (a stat when they did not), then the
    // keyboard file they name, when it or its name changed. Returns an error line for the
    // log, or nothing.
    std::optional<std::string> refresh();
    // Turns a shared switch on or off, for this process and in the file.
    std::optional<std::string> setSuggestions(bool on);
    std::optional<std::string> setSpaceTakesFirst(bool on);

  private:
    PreferencesFile preferences_;
    std::string learnedPath_;
    std::string keyboardPath_;
    FileStamp keyboardStamp_;
};

// One input context's typing, on the shared engine: turns key events into the composer's
// keys and its actions into commits, the preedit and the list.
class InputMethod {
  public:
    InputMethod(SharedState &shared, Surface &surface);

    // A key event: its keysym, the modifier masks, and the character it types as the
    // framework's keysym table says (0 for none). True when it was the input method's;
    // false lets the application have it.
    bool processKey(std::uint32_t keyval, std::uint32_t modifiers, char32_t character);
    // A click on the list.
    void pickCandidate(std::size_t index);
    // The word goes in as typed (a shortcut, Ta3reeb switched off).
    void commitWord();
    // The focus left, or the application reset the context: the application has
    // committed the preedit itself (the preedit's mode says so); the word ends.
    void wordTakenByApplication();
    // The shared state changed (the words arrived, a switch, the key table): the list is
    // looked up again.
    void sharedChanged();
    // Whether the application tells its text around the caret.
    void setSurroundingText(bool available) { surroundingText_ = available; }

    const Composer &composer() const { return composer_; }

  private:
    void apply(const Composer::Action &action, const std::u16string &wordBefore);
    bool changeCommittedLetter();
    void show();

    SharedState &shared_;
    Surface &surface_;
    Composer composer_;
    bool surroundingText_ = false;
    std::u16string lookedUpFor_; // the keys the composer's list was last looked up for
    bool lookUpAgain_ = false;
    std::u16string shownPreedit_;
    std::vector<std::u16string> shownCandidates_;
    std::size_t shownHighlight_ = 0;
};

} // namespace qirvan::im
