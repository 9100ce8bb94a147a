// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputMethod.h"

#include "Error.h"
#include "KeyboardFile.h"
#include "LastLetterRule.h"

#include <algorithm>
#include <utility>

namespace qirvan::im {

namespace {

// The X11 keysyms of the keys the composer tells apart.
namespace keysym {
constexpr std::uint32_t BackSpace = 0xff08, Tab = 0xff09, Return = 0xff0d, Escape = 0xff1b, Delete = 0xffff;
constexpr std::uint32_t Up = 0xff52, Down = 0xff54, ModeSwitch = 0xff7e, NumLock = 0xff7f;
constexpr std::uint32_t KpTab = 0xff89, KpEnter = 0xff8d, KpUp = 0xff97, KpDown = 0xff99, KpDelete = 0xff9f;
constexpr std::uint32_t IsoLevel3Shift = 0xfe03, IsoLevel5Shift = 0xfe11, IsoLeftTab = 0xfe20, IsoEnter = 0xfe34;
// Shift_L to Hyper_R: shifts, controls, locks, meta, alt, super, hyper.
constexpr std::uint32_t FirstModifier = 0xffe1, LastModifier = 0xffee;
} // namespace keysym

constexpr std::uint32_t shortcutModifiers =
    modifier::control | modifier::alt | modifier::super | modifier::hyper | modifier::meta | modifier::mod4;

bool isModifierKey(std::uint32_t keyval)
{
    switch (keyval) {
    case keysym::NumLock:
    case keysym::IsoLevel3Shift:
    case keysym::IsoLevel5Shift:
    case keysym::ModeSwitch:
        return true;
    default:
        return keyval >= keysym::FirstModifier && keyval <= keysym::LastModifier;
    }
}

KeyPress keyPressOf(std::uint32_t keyval, std::uint32_t modifiers, char32_t c)
{
    const bool shift = (modifiers & modifier::shift) != 0;
    using Named = KeyPress::Named;
    switch (keyval) {
    case keysym::Tab:
    case keysym::KpTab:
        return KeyPress::key(shift ? Named::BackTab : Named::Tab);
    case keysym::IsoLeftTab:
        return KeyPress::key(Named::BackTab);
    case keysym::Up:
    case keysym::KpUp:
        return KeyPress::key(Named::Up);
    case keysym::Down:
    case keysym::KpDown:
        return KeyPress::key(Named::Down);
    case keysym::Escape:
        return KeyPress::key(Named::Escape);
    case keysym::Return:
    case keysym::KpEnter:
    case keysym::IsoEnter:
        return KeyPress::key(Named::Return);
    case keysym::BackSpace:
        return KeyPress::key(Named::Backspace);
    case keysym::Delete:
    case keysym::KpDelete:
        return KeyPress::key(shift ? Named::ShiftDelete : Named::Other);
    default:
        break;
    }
    // The composer types characters of the Basic Multilingual Plane; anything else, and
    // the control characters, are keys that type nothing.
    if (c >= 0x20 && c != 0x7f && c < 0x10000 && (c < 0xd800 || c > 0xdfff))
        return KeyPress::typed(char16_t(c));
    return KeyPress::key(Named::Other);
}

// The letters and marks of an Arabic word, as a word opened again is read from the text.
bool inArabicWord(char16_t c)
{
    return (c >= 0x0621 && c <= 0x065f) || (c >= 0x066e && c <= 0x06d3) || c == 0x06d5;
}

// So many words committed keep the keys that typed them.
constexpr std::size_t typedWordsKept = 8;

// The letters and digits of a word of the text: Arabic as written, Latin as typed.
bool inWordOfText(char16_t c)
{
    if (inArabicWord(c) || c == 0x0640) // with the tatweel
        return true;
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    // Latin-1's and Latin Extended-A's letters (é, ç, œ), not × and ÷.
    return (c >= 0x00c0 && c <= 0x017f && c != 0x00d7 && c != 0x00f7);
}

// What ends a sentence or a line: the words before it say nothing of the next.
bool endsSentence(char16_t c)
{
    switch (c) {
    case u'.':
    case u'!':
    case u'?':
    case u'\n':
    case u'\r':
    case 0x061f: // ؟
    case 0x06d4: // ۔
    case 0x2026: // …
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

// So many words before the caret are all the ranking reads.
constexpr std::size_t wordsBeforeKept = 8;

// The last words of the text, the closest last, back to the sentence's start.
std::vector<std::u16string> lastWordsOf(std::u16string_view text)
{
    std::vector<std::u16string> words;
    std::size_t end = text.size();
    while (end > 0 && words.size() < wordsBeforeKept) {
        const char16_t c = text[end - 1];
        if (endsSentence(c))
            break;
        if (!inWordOfText(c)) {
            --end;
            continue;
        }
        std::size_t start = end;
        while (start > 0 && inWordOfText(text[start - 1]))
            --start;
        words.emplace_back(text.substr(start, end - start));
        end = start;
    }
    std::reverse(words.begin(), words.end());
    return words;
}

bool holdsSentenceEnd(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), endsSentence);
}

} // namespace

std::string sentencesRefused(const std::string &error)
{
    return "Qirvan : les mots autour ne sont pas lus, les suggestions sont faites mot à mot : " + error;
}

SharedState::SharedState(std::string preferencesPath, std::string learnedPath)
    : preferencesPath_(preferencesPath), preferences_(std::move(preferencesPath)), learnedPath_(std::move(learnedPath))
{
    refresh(); // a refusal waits for the front end's reporter
}

std::optional<std::string> SharedState::refresh()
{
    preferences_.refresh();
    typing.suggestions = preferences_.value(preferences::wordSuggestions);
    typing.spaceTakesFirst = preferences_.value(preferences::spaceTakesFirstWord);
    dialect = parseDialect(preferences_.value(preferences::dialect)).value_or(Dialect::Automatic);

    const std::string path = preferences_.value(preferences::keyboardEverywhere);
    const FileStamp stamp = path.empty() ? FileStamp{} : stampOf(path);
    if (path == keyboardPath_ && stamp == keyboardStamp_)
        return std::nullopt;
    keyboardPath_ = path;
    keyboardStamp_ = stamp;
    KeyTable table;
    setDefaultLayout(table);
    std::optional<std::string> error;
    if (!path.empty()) {
        try {
            loadKeyboardFile(table, path);
        } catch (const Error &e) {
            error = "Qirvan : le clavier « " + path + " » n'a pas été chargé : " + e.what() +
                    " (le clavier intégré est utilisé)";
            table = KeyTable();
            setDefaultLayout(table);
        }
    }
    typing.table = std::move(table);
    if (error)
        refuse(Topic::KeyboardFile, *error);
    else
        recovered(Topic::KeyboardFile);
    return error;
}

std::optional<std::string> SharedState::setSwitch(const preferences::Switch &which, bool on)
{
    return saved(preferences_.setValue(which, on));
}

std::optional<std::string> SharedState::saved(std::optional<std::string> error)
{
    if (!error) {
        recovered(Topic::Preferences);
        return std::nullopt;
    }
    error = "Qirvan : les préférences n'ont pas pu être enregistrées dans « " + preferencesPath_ + " » : " + *error;
    refuse(Topic::Preferences, *error);
    return error;
}

std::optional<std::string> SharedState::setSuggestions(bool on)
{
    typing.suggestions = on;
    return setSwitch(preferences::wordSuggestions, on);
}

std::optional<std::string> SharedState::setSpaceTakesFirst(bool on)
{
    typing.spaceTakesFirst = on;
    return setSwitch(preferences::spaceTakesFirstWord, on);
}

std::optional<std::string> SharedState::setDialect(Dialect chosen)
{
    dialect = chosen;
    return saved(preferences_.setValue(preferences::dialect, dialectCode(chosen)));
}

void SharedState::setReporter(Reporter reporter)
{
    reporter_ = std::move(reporter);
    if (!reporter_)
        return;
    for (const std::string &message : std::exchange(unsaid_, {}))
        reporter_(message);
}

void SharedState::refuse(Topic topic, std::string message)
{
    std::optional<std::string> &said = said_[std::size_t(topic)];
    if (said == message)
        return;
    said = message;
    if (reporter_)
        reporter_(message);
    else if (unsaid_.size() < 16) // a front end with no reporter: kept for one, within bounds
        unsaid_.push_back(std::move(message));
}

void SharedState::recovered(Topic topic)
{
    said_[std::size_t(topic)].reset();
}

void SharedState::keepUnsavedPicks(std::unique_ptr<Composer> composer)
{
    unsavedPicks_.push_back(std::move(composer));
}

void SharedState::savePendingPicks()
{
    for (const auto &composer : unsavedPicks_)
        if (auto error = composer->savePicks())
            refuse(Topic::LearnedWords,
                   "Qirvan : les mots choisis n'ont pas pu être enregistrés dans « " + learnedPath_ + " » : " + *error);
    std::erase_if(unsavedPicks_, [](const auto &composer) { return !composer->hasUnsavedPicks(); });
}

InputMethod::InputMethod(SharedState &shared, Surface &surface)
    : shared_(shared), surface_(surface),
      composer_(std::make_unique<Composer>(shared.typing, Composer::Style::Preedit, shared.learnedPath())),
      self_(std::make_shared<InputMethod *>(this))
{
    // The word goes in first; the pick reaches the disk once the loop is idle.
    composer_->setSavePicksLater(true);
    takeShared();
}

InputMethod::~InputMethod()
{
    savePicks();
    if (composer_->hasUnsavedPicks())
        shared_.keepUnsavedPicks(std::move(composer_));
}

bool InputMethod::processKey(std::uint32_t keyval, std::uint32_t modifiers, char32_t character)
{
    if ((modifiers & modifier::release) != 0 || isModifierKey(keyval))
        return false;
    // Alt+Down between words: the word at or before the caret opens again, where the application
    // tells its text; elsewhere the key is the application's.
    if ((keyval == keysym::Down || keyval == keysym::KpDown) && (modifiers & shortcutModifiers) == modifier::alt &&
        !composer_->composing() && shared_.typing.transliterating && reopenWordBeforeCaret()) {
        show();
        return true;
    }
    // Shortcuts are the application's, and so is every key with Ta3reeb off; the word
    // typed so far goes in first, so that the shortcut acts on it.
    if ((modifiers & shortcutModifiers) != 0 || !shared_.typing.transliterating) {
        commitWord();
        caretMayMove(); // the application may move the caret or change the text
        return false;
    }
    const KeyPress key = keyPressOf(keyval, modifiers, character);
    // A word's first key: the keyboard file chosen for every program, or "Mon arabe", may
    // have changed while the user types (a stat or two); the words before it are read.
    if (!composer_->composing() && key.named == KeyPress::Named::None) {
        shared_.refresh();
        takeShared();
        readWordsBefore();
    }
    const TypedWord before{composer_->word(), composer_->keys()};
    const Composer::Action action = composer_->press(key);
    if (action.kind == Composer::Action::Kind::PassOn) {
        // A key that types nothing (an arrow, Home) moves the caret: the word stays as typed.
        commitWord();
        if (key.named != KeyPress::Named::None) {
            caretMayMove();
            return false;
        }
        committedBeforeCaret_.reset(); // a space or a sign, which the application types
        if (endsSentence(key.character))
            composer_->setWordsBefore({});
        return false;
    }
    if (action.kind == Composer::Action::Kind::ChangeLastLetter && !composer_->composing()) {
        // Where the application does not tell its text, or its last character has no
        // relative, the key types the apostrophe it gives.
        if (!changeCommittedLetter() && key.named == KeyPress::Named::None)
            commit(u"'");
    } else {
        apply(action, before);
        // Escape on a word opened again: the text gets it back as it was.
        if (action.kind == Composer::Action::Kind::DropWord && key.named == KeyPress::Named::Escape)
            commit(std::exchange(reopened_, {}));
    }
    show();
    // A key that ended the word and is not the list's (Tab with no list, an arrow) goes
    // on to the application after the word.
    if (action.passKeyOn)
        caretMayMove();
    return !action.passKeyOn;
}

void InputMethod::apply(const Composer::Action &action, const TypedWord &before)
{
    using Kind = Composer::Action::Kind;
    switch (action.kind) {
    case Kind::Insert:
        commit(action.text);
        break;
    case Kind::EndWord:
        remember(before);
        commit(before.word + action.then);
        break;
    case Kind::ReplaceWord:
        remember({action.text, before.keys});
        commit(action.text + action.then);
        later(&InputMethod::savePicks); // the word is in: the disk can wait for the loop
        break;
    case Kind::PassOn:
    case Kind::Compose:
    case Kind::ChangeLastLetter:
    case Kind::DropWord:
    case Kind::Handled:
        break; // shown by show(): the preedit and the list follow the composer
    }
}

void InputMethod::commit(const std::u16string &text)
{
    if (text.empty())
        return;
    surface_.commit(text);
    if (holdsSentenceEnd(text))
        composer_->setWordsBefore({}); // the next word starts a sentence
    const char16_t last = text.back();
    if (last >= 0xd800 && last <= 0xdfff)
        committedBeforeCaret_.reset(); // no relative lies beyond the Basic Multilingual Plane
    else
        committedBeforeCaret_ = last;
}

bool InputMethod::changeCommittedLetter()
{
    if (!surroundingText_)
        return false;
    std::optional<char32_t> last = surface_.characterBeforeCaret();
    // An application asked for its text only now answers later: until then the letter
    // this context has just committed is the one before the caret.
    if (!last && committedBeforeCaret_)
        last = *committedBeforeCaret_;
    if (!last || *last >= 0x10000)
        return false;
    const auto relative = lastLetterReplacement(char16_t(*last));
    if (!relative)
        return false;
    surface_.deleteCharacterBeforeCaret();
    commit(std::u16string(*relative));
    return true;
}

void InputMethod::pickCandidate(std::size_t index)
{
    // The click is on the list on screen, which may still be an earlier state's of the word
    // (the search waits for the loop): it takes the word clicked when the word as typed now
    // lists it too, and else only brings the list up to date. Never another word than the
    // one clicked, never a word learned for keys that do not give it.
    if (!composer_->composing() || index >= shownCandidates_.size())
        return;
    const std::u16string clicked = shownCandidates_[index];
    lookUpListIfDue();
    const auto &candidates = composer_->candidates();
    const auto at = std::find(candidates.begin(), candidates.end(), clicked);
    if (at == candidates.end())
        return;
    const TypedWord before{composer_->word(), composer_->keys()};
    apply(composer_->pick(std::size_t(at - candidates.begin())), before);
    show();
}

void InputMethod::pageCandidates(bool down, std::size_t pageSize)
{
    lookUpListIfDue(); // the pages of the list for the word as typed now
    const std::size_t count = composer_->candidates().size();
    if (count == 0 || pageSize == 0)
        return;
    const std::size_t from = composer_->highlighted();
    const std::size_t page = from / pageSize;
    std::size_t to = 0;
    if (down)
        to = (page + 1) * pageSize < count ? (page + 1) * pageSize : count - 1;
    else
        to = page > 0 ? (page - 1) * pageSize : 0;
    // The composer moves its highlight one word at a time, never past either end here.
    const KeyPress step = KeyPress::key(to > from ? KeyPress::Named::Down : KeyPress::Named::Up);
    for (std::size_t i = from; i != to; i += to > from ? 1 : std::size_t(-1))
        composer_->press(step);
    show();
}

void InputMethod::remember(const TypedWord &typed)
{
    if (typed.word.empty() || typed.keys.empty())
        return;
    typedWords_.push_back(typed);
    if (typedWords_.size() > typedWordsKept)
        typedWords_.pop_front();
}

bool InputMethod::reopenWordBeforeCaret()
{
    if (!surroundingText_ || !shared_.typing.suggestions)
        return false;
    const std::optional<std::u16string> text = surface_.textBeforeCaret();
    if (!text)
        return false;
    std::size_t start = text->size();
    while (start > 0 && inArabicWord((*text)[start - 1]))
        --start;
    // A word the caret is in opens whole.
    const std::u16string after = surface_.textAfterCaret().value_or(std::u16string());
    std::size_t end = 0;
    while (end < after.size() && inArabicWord(after[end]))
        ++end;
    const std::u16string word = text->substr(start) + after.substr(0, end);
    if (start == text->size())
        return false;
    // The keys this context typed it with, when it is one of its last words.
    std::u16string keys;
    for (auto it = typedWords_.rbegin(); it != typedWords_.rend(); ++it)
        if (it->word == word) {
            keys = it->keys;
            break;
        }
    // The words before it rank its list, as they do a word being typed.
    composer_->setWordsBefore(lastWordsOf(std::u16string_view(*text).substr(0, start)));
    if (!composer_->reopen(word, keys))
        return false;
    // Its letters are all of the Basic Multilingual Plane: as many characters as units.
    surface_.deleteAroundCaret(text->size() - start, end);
    committedBeforeCaret_.reset();
    reopened_ = word;
    return true;
}

void InputMethod::commitWord()
{
    if (composer_->composing()) {
        remember({composer_->word(), composer_->keys()});
        commit(composer_->word());
    }
    composer_->endWord();
    show();
}

void InputMethod::savePicks()
{
    if (!composer_->hasUnsavedPicks())
        return;
    if (auto error = composer_->savePicks())
        shared_.refuse(SharedState::Topic::LearnedWords,
                       "Qirvan : les mots choisis n'ont pas pu être enregistrés dans « " + shared_.learnedPath() +
                           " » : " + *error);
    else
        shared_.recovered(SharedState::Topic::LearnedWords);
}

void InputMethod::wordTakenByApplication()
{
    composer_->endWord();
    shownPreedit_.clear();
    caretMayMove(); // and the focus may go to another field
    show();
}

void InputMethod::sharedChanged()
{
    takeShared();
    lookUpAgain_ = true;
    show();
}

void InputMethod::takeShared()
{
    if (shared_.lexicon && !composer_->hasLexicon())
        composer_->setLexicon(shared_.lexicon);
    if (shared_.sentences != sentences_) {
        sentences_ = shared_.sentences;
        composer_->setSentenceModel(sentences_);
    }
    if (shared_.dialect != dialect_) {
        dialect_ = shared_.dialect;
        composer_->setDialect(dialect_);
    }
}

void InputMethod::readWordsBefore()
{
    if (!surroundingText_)
        return; // the words this context committed, as the composer remembers them
    const std::optional<std::u16string> text = surface_.textBeforeCaret();
    // An application asked for its text only now answers later: until then the words
    // this context committed are the ones before the caret.
    if (!text || (committedBeforeCaret_ && (text->empty() || text->back() != *committedBeforeCaret_)))
        return;
    composer_->setWordsBefore(lastWordsOf(*text));
}

void InputMethod::caretMayMove()
{
    committedBeforeCaret_.reset();
    // Where the application tells its text, the words are read again at the next word.
    composer_->setWordsBefore({});
}

void InputMethod::later(void (InputMethod::*work)())
{
    surface_.later([self = std::weak_ptr<InputMethod *>(self_), work] {
        if (const auto alive = self.lock())
            ((**alive).*work)();
    });
}

void InputMethod::show()
{
    if (!composer_->composing())
        reopened_.clear(); // the word opened again has ended
    // The preedit first, at once: the list's search is the slow part, and waits for the
    // loop to be idle, so that the key's answer goes out before it.
    const std::u16string &preedit = composer_->composing() ? composer_->word() : std::u16string();
    if (preedit != shownPreedit_) {
        shownPreedit_ = preedit;
        surface_.showPreedit(preedit);
    }
    if (!composer_->composing()) {
        lookedUpFor_.clear();
        showList(); // hides it
        return;
    }
    // The list is looked up once for each new state of the word; moving the highlight
    // needs no search.
    if (lookUpAgain_ || composer_->keys() != lookedUpFor_) {
        if (!listDue_) {
            listDue_ = true;
            later(&InputMethod::lookUpList);
        }
        return;
    }
    showList();
}

void InputMethod::lookUpListIfDue()
{
    if (composer_->composing() && (lookUpAgain_ || composer_->keys() != lookedUpFor_))
        lookUpList();
}

void InputMethod::lookUpList()
{
    listDue_ = false;
    if (!composer_->composing() || (!lookUpAgain_ && composer_->keys() == lookedUpFor_))
        return;
    composer_->refresh();
    lookedUpFor_ = composer_->keys();
    lookUpAgain_ = false;
    showList();
}

void InputMethod::showList()
{
    const auto &candidates = composer_->candidates();
    // Each new state of the word gets its list told, even with the same words: the list
    // on screen then always comes after the preedit it belongs to.
    const bool forAnotherWord = !candidates.empty() && shownListFor_ != composer_->keys();
    if (candidates != shownCandidates_ || forAnotherWord ||
        (!candidates.empty() && composer_->highlighted() != shownHighlight_)) {
        shownCandidates_ = candidates;
        shownHighlight_ = composer_->highlighted();
        shownListFor_ = candidates.empty() ? std::u16string() : composer_->keys();
        surface_.showCandidates(candidates, shownHighlight_);
    }
}

} // namespace qirvan::im
