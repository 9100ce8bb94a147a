// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KeyTable.h"
#include "Lexicon.h"
#include "SentenceModel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qirvan {

class LearnedPairsFile;
struct WordContext;
class LearnedWordsFile;

// What every front end of a process types with: the key table and the switches. The
// window's Session is its Qt face; an input method holds one of its own.
struct TypingState {
    TypingState(); // the built-in layout, Ta3reeb on, suggestions on
    KeyTable table;
    bool transliterating = true;  // Ta3reeb
    bool suggestions = true;      // the word list under the word
    bool spaceTakesFirst = false; // "Espace choisit le premier mot"
};

// A key as a front end hands it over.
struct KeyPress {
    enum class Named : std::uint8_t {
        None,    // a key that types `character`
        Tab,     // alone
        BackTab, // Shift+Tab
        Up,
        Down,
        Escape,
        Return, // Return or Enter, alone
        Backspace,
        ShiftDelete,
        Other, // any other key that types nothing (arrows aside, Home, F1...)
    };
    Named named = Named::None;
    char16_t character = 0; // for None: the character typed (' ' for the space)
    bool shortcut = false;  // Ctrl or Alt held: never the composer's

    static KeyPress typed(char16_t c) { return {Named::None, c, false}; }
    static KeyPress key(Named n) { return {n, 0, false}; }
};

// Where the key goes, as the front end knows it.
struct KeyContext {
    bool atTextEnd = true;     // the caret is at the end of the whole text
    bool hasSelection = false; // some text is selected (the key replaces it)
};

// The typing engine of every front end: it takes keys and says what to do with them,
// holds the word being typed (its Latin keys and the Arabic they typed) and its
// candidates, picks and learns. Two styles of front end share it:
// - Inline (the window): the Arabic of each key goes into the text at once; a pick
//   replaces those letters.
// - Preedit (an input method): the word stays in the preedit until it is committed.
class Composer {
  public:
    enum class Style : std::uint8_t { Inline, Preedit };

    // What the front end does with a key.
    struct Action {
        enum class Kind : std::uint8_t {
            PassOn,           // not the composer's: the front end handles the key as it always does
            Insert,           // `text` goes in at the caret, as typed; no word is open
            Compose,          // the word goes on: `text` is what this key added at its end (Inline
                              // inserts it as typed; Preedit shows word())
            ChangeLastLetter, // the last character becomes its relative: the word's last letter when
                              // a word is open (Preedit: shown in word()), else the text's last one
            EndWord,          // the word ends as it is; then `then` goes in (may be empty). Preedit
                              // commits the preedit it showed + then (word() is already empty)
            ReplaceWord,      // the word's letters give way to `text`, then `then`, as one undo step;
                              // the word ends. Preedit commits text + then
            DropWord,         // Preedit: the word and its preedit are dropped
            Handled,          // the key was the list's (highlight moved, list hidden, pick forgotten)
        };
        Kind kind = Kind::PassOn;
        std::u16string text;
        std::u16string then;
        // Preedit, with EndWord: the key itself goes on to the application after the commit
        // (an arrow, Tab with no list, a shortcut).
        bool passKeyOn = false;
        bool operator==(const Action &) const = default;
    };

    // `learnedPath`: the learned-words file shared by every front end ("" keeps the picks
    // for this run only). What the user picks after a word is learned beside it, in
    // learned-pairs.txt: the same pick after the same word twice comes first the third time.
    Composer(const TypingState &state, Style style, const std::string &learnedPath);
    ~Composer();
    Composer(const Composer &) = delete;
    Composer &operator=(const Composer &) = delete;

    // The words to look in. Until one is given the composer types letters and shows no list.
    void setLexicon(std::shared_ptr<const Lexicon> lexicon);
    bool hasLexicon() const { return lexicon_ != nullptr; }

    // Reading the words around: with a model, the candidates are ranked by the words
    // before the word and the dialect (the setting, or what those words say), and the keys
    // as typed are always among them (first when they are rather English or French).
    // Without one, the candidates are the words alone, as before.
    void setSentenceModel(std::shared_ptr<const SentenceModel> model);
    void setDialect(Dialect dialect);
    // The words before the caret, as the front end reads them from its text (the closest
    // last). Until it tells, the composer remembers the words it ended itself.
    void setWordsBefore(std::vector<std::u16string> words);
    const std::vector<std::u16string> &wordsBefore() const { return wordsBefore_; }
    // The dialect the candidates are ranked with now: the setting, unless it is Automatic;
    // then what the words before say, or when they say too little (a message's first
    // words), the dialect the user's latest picks lean to; Automatic when nothing says one.
    Dialect detectedDialect() const;

    Action press(const KeyPress &key, const KeyContext &context = {});
    // Takes candidate `index` for the word (a click, or Tab on the highlighted one).
    Action pick(std::size_t index);
    // Candidate `index` loses its learned place for the word's keys, and after the word
    // before; it stays a candidate.
    void forget(std::size_t index);
    // The word ends where it is (the caret moved, a click, focus left). Preedit: the front end
    // commits word() first if it wants it kept.
    void endWord();
    // Opens again a word already in the text, to mend it: `word` is what the text holds,
    // `keys` the Latin keys that typed it, or "" to read them back from the word with the
    // table. Its list then shows as for a word being typed; a pick replaces the word (the
    // front end knows where it is). False, and no word open, when no keys come of it.
    bool reopen(std::u16string_view word, std::u16string_view keys = {});
    // The Latin keys that type `text` with the table: for each character the key that gives
    // it, or the one that gives its relative followed by apostrophes; Latin letters and
    // digits stay; what no key types is left out.
    std::u16string keysTyping(std::u16string_view text) const;
    // The last pick was undone before any key that types or acts on a word: it is not
    // learned after all. The front end says when the undo takes back the pick itself.
    void takeBackPick();

    // Looks the candidates up for the word as it is now. Cheap enough after every key; the
    // window calls it once the key is shown.
    void refresh();

    bool composing() const { return !keys_.empty(); }
    const std::u16string &keys() const { return keys_; } // Latin keys of the word
    const std::u16string &word() const { return word_; } // the Arabic they typed
    // The list: empty when none shows (no word, no lexicon, switched off, Escape, no candidates).
    const std::vector<std::u16string> &candidates() const { return candidates_; }
    std::size_t highlighted() const { return highlighted_; }
    // Picked for these keys, or after the word before.
    bool isLearned(std::size_t index) const;
    const TypingState &state() const { return state_; }

    // A whole text in Latin letters, each word its first candidate (the rest stays).
    std::u16string convertText(std::u16string_view text) const;

    // Why the last pick or forget could not be kept on disk (in French); reading clears it.
    std::optional<std::string> takeSaveError();
    // Picks are then written by savePicks() instead of with the pick, so that an input
    // method commits the word before it touches the disk.
    void setSavePicksLater(bool later) { savePicksLater_ = later; }
    // Writes the picks not yet on the disk; returns why they could not be.
    std::optional<std::string> savePicks();
    bool hasUnsavedPicks() const;

  private:
    Action typeCharacter(char16_t c, const KeyContext &context);
    Action namedKey(const KeyPress &key);
    // The key is not the word's: Inline lets it through, Preedit commits the word first.
    Action notForTheWord();
    // Space, Return or a sign ending a word: the highlighted candidate takes the letters'
    // place when the user moved the highlight (learned, as a pick), or with "Espace choisit
    // le premier mot".
    std::optional<Action> takeHighlighted(std::u16string then);
    void learn(const std::u16string &word);
    const std::u16string *wordBefore() const { return wordsBefore_.empty() ? nullptr : &wordsBefore_.back(); }
    bool pickedForKeys(const std::u16string &word) const;
    bool pickedAfterWordBefore(const std::u16string &word) const;
    // The keys the word is looked up and learned under: an article typed apart is read
    // with the word after it.
    std::u16string searchKeys() const;
    void keepJoinedAsTyped(const std::u16string &joined, const WordContext &context);
    bool listShown() const { return !candidates_.empty(); }
    void ensureCandidates();
    void retypeWord();
    void clearWord();
    // A word that went into the text, for the next word's context.
    void remember(std::u16string word);

    const TypingState &state_;
    Style style_;
    std::unique_ptr<LearnedWordsFile> learned_;
    std::unique_ptr<LearnedPairsFile> pairs_;
    std::shared_ptr<const Lexicon> lexicon_;
    std::shared_ptr<const SentenceModel> sentences_;
    Dialect dialect_ = Dialect::Automatic;
    std::vector<std::u16string> wordsBefore_;
    std::u16string keys_;
    std::u16string word_;
    std::vector<std::u16string> candidates_;
    std::u16string candidatesFor_; // the keys the candidates were looked up for
    std::size_t highlighted_ = 0;
    bool dismissed_ = false; // Escape: no list until the word ends
    bool moved_ = false;     // the user moved the highlight in this list
    // The last pick learned, until the next key: undone at once, it is taken back.
    struct Pick {
        std::u16string keys, word;
        bool wasLearned = false;
        std::optional<std::u16string> before; // the pair learned with it, after this word
    };
    std::optional<Pick> lastPick_;
    std::optional<std::string> saveError_;
    bool savePicksLater_ = false;
    // The dialect of the user's latest picks, for the pairs as they were then.
    mutable std::optional<std::pair<std::uint64_t, Dialect>> picksDialect_;
};

} // namespace qirvan
