// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Composer.h"
#include "PreferencesFile.h"
#include "SentenceModel.h"
#include "SharedFile.h"

#include <cstdint>
#include <deque>
#include <functional>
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
    // The application's text from its start (or as much as it tells) to the caret, when it
    // tells its text; nothing when it does not.
    virtual std::optional<std::u16string> textBeforeCaret() { return std::nullopt; }
    // The same from the caret on (as much as the application tells).
    virtual std::optional<std::u16string> textAfterCaret() { return std::nullopt; }
    // Removes `before` characters before the caret and `after` after it.
    virtual void deleteAroundCaret(std::size_t before, std::size_t after)
    {
        (void)after; // no text after the caret is told by default
        for (std::size_t i = 0; i < before; ++i)
            deleteCharacterBeforeCaret();
    }
    // Runs `work` once the key's answer has gone out, when the framework's loop is idle
    // (the list's search, saving a pick). By default at once.
    virtual void later(std::function<void()> work) { work(); }
};

// What every input context of the process shares: the key table and the switches, the
// preferences file, the words and the words' model once loaded. Ta3reeb is per process and
// on at start; the other switches, "Mon arabe" and the keyboard file come from the
// preferences shared with the window.
class SharedState {
  public:
    // `preferencesPath` and `learnedPath`: "" keeps them for this run only.
    SharedState(std::string preferencesPath, std::string learnedPath);

    TypingState typing;
    const std::string &learnedPath() const { return learnedPath_; }
    std::shared_ptr<const Lexicon> lexicon;
    // Which words go together, which dialect writes them, which Latin words are English or
    // French: null until loaded (or when it could not be), and the lists are word by word.
    std::shared_ptr<const SentenceModel> sentences;
    // "Mon arabe".
    Dialect dialect = Dialect::Automatic;

    // Reads the preferences again when they changed (a stat when they did not), then the
    // keyboard file they name, when it or its name changed. Returns the refusal, which is
    // also said (see setReporter), or nothing.
    std::optional<std::string> refresh();
    // Turns a shared switch on or off, for this process and in the file.
    std::optional<std::string> setSuggestions(bool on);
    std::optional<std::string> setSpaceTakesFirst(bool on);
    std::optional<std::string> setDialect(Dialect chosen);

    // Where refusals are said: each front end shows them to the user and writes them to
    // the system log. The refusals met before it is set (the first keyboard file) are said
    // when it is. A refusal is said once: again only after its file worked in between.
    using Reporter = std::function<void(const std::string &message)>;
    void setReporter(Reporter reporter);
    enum class Topic : std::uint8_t { KeyboardFile, Preferences, LearnedWords, Words, Sentences };
    void refuse(Topic topic, std::string message);
    void recovered(Topic topic);

    // The picks of a closed context that could not be written yet: written at exit.
    void keepUnsavedPicks(std::unique_ptr<Composer> composer);
    void savePendingPicks();

  private:
    std::optional<std::string> setSwitch(const preferences::Switch &which, bool on);
    std::optional<std::string> saved(std::optional<std::string> error);

    std::string preferencesPath_;
    PreferencesFile preferences_;
    std::string learnedPath_;
    std::string keyboardPath_;
    FileStamp keyboardStamp_;
    Reporter reporter_;
    std::vector<std::string> unsaid_;
    std::optional<std::string> said_[5]; // by topic: the last refusal said
    std::vector<std::unique_ptr<Composer>> unsavedPicks_;
};

// What is said when the words' model could not be read: the lists are then word by word.
std::string sentencesRefused(const std::string &error);

// One input context's typing, on the shared engine: turns key events into the composer's
// keys and its actions into commits, the preedit and the list.
class InputMethod {
  public:
    InputMethod(SharedState &shared, Surface &surface);
    // Picks not yet written are written now, or kept by the shared state until exit.
    ~InputMethod();
    InputMethod(const InputMethod &) = delete;
    InputMethod &operator=(const InputMethod &) = delete;

    // A key event: its keysym, the modifier masks, and the character it types as the
    // framework's keysym table says (0 for none). True when it was the input method's;
    // false lets the application have it.
    bool processKey(std::uint32_t keyval, std::uint32_t modifiers, char32_t character);
    // A click on the list.
    void pickCandidate(std::size_t index);
    // The word goes in as typed (a shortcut, Ta3reeb switched off, the context disabled or
    // closing, the program told to quit).
    void commitWord();
    // The list's page arrows: the highlight goes to the next or the previous page of
    // `pageSize` words (to the last or the first word when there is none).
    void pageCandidates(bool down, std::size_t pageSize);
    // Writes the picks not yet on the disk (the program is quitting).
    void savePicks();
    // The focus left, or the application reset the context: the application has
    // committed the preedit itself (the preedit's mode says so); the word ends.
    void wordTakenByApplication();
    // The shared state changed (the words arrived, a switch, the key table): the list is
    // looked up again.
    void sharedChanged();
    // Whether the application tells its text around the caret.
    void setSurroundingText(bool available) { surroundingText_ = available; }

    const Composer &composer() const { return *composer_; }

  private:
    // The word typed so far and the keys that typed it, before a key or a pick acts on it.
    struct TypedWord {
        std::u16string word, keys;
    };
    void apply(const Composer::Action &action, const TypedWord &before);
    // Alt+Down: the word at or just before the caret, taken out of the application's text, opens
    // again as the word being typed, with its list. False where there is none to open.
    bool reopenWordBeforeCaret();
    void remember(const TypedWord &typed);
    void commit(const std::u16string &text);
    bool changeCommittedLetter();
    void show();
    void showList();
    void lookUpList();
    // The lexicon, the words' model and "Mon arabe", as the shared state has them now.
    void takeShared();
    // The words before the caret, from the application's text where it tells it.
    void readWordsBefore();
    // A key the application has, or the focus leaving: what lies before the caret is no
    // longer known.
    void caretMayMove();
    // Looks the list up now, when the one shown is not yet for the word as it is (a click
    // or a page arrow came before the loop was idle).
    void lookUpListIfDue();
    // Runs `work` on this input method later, unless it is gone by then.
    void later(void (InputMethod::*work)());

    SharedState &shared_;
    Surface &surface_;
    std::unique_ptr<Composer> composer_;
    std::shared_ptr<InputMethod *> self_;            // the deferred calls' way back, gone with this
    std::shared_ptr<const SentenceModel> sentences_; // given to the composer
    Dialect dialect_ = Dialect::Automatic;
    bool surroundingText_ = false;
    // The last character this context committed, while the caret is known to follow it:
    // the apostrophe's letter when the application has not told its text yet.
    std::optional<char16_t> committedBeforeCaret_;
    // The last words this context committed with the keys that typed them: a word opened
    // again is read from its own keys where one of them is it.
    std::deque<TypedWord> typedWords_;
    // The word opened again as it was in the text: Escape puts it back.
    std::u16string reopened_;
    bool listDue_ = false;       // a search of the list waits for the loop
    std::u16string lookedUpFor_; // the keys the composer's list was last looked up for
    bool lookUpAgain_ = false;
    std::u16string shownPreedit_;
    std::vector<std::u16string> shownCandidates_;
    std::u16string shownListFor_; // the keys the list shown was looked up for
    std::size_t shownHighlight_ = 0;
};

} // namespace qirvan::im
