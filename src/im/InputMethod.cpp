// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputMethod.h"

#include "Error.h"
#include "KeyboardFile.h"
#include "LastLetterRule.h"

#include <cstdio>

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

} // namespace

SharedState::SharedState(std::string preferencesPath, std::string learnedPath)
    : preferences_(std::move(preferencesPath)), learnedPath_(std::move(learnedPath))
{
    refresh();
}

std::optional<std::string> SharedState::refresh()
{
    preferences_.refresh();
    typing.suggestions = preferences_.value(preferences::wordSuggestions);
    typing.spaceTakesFirst = preferences_.value(preferences::spaceTakesFirstWord);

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
            error = path + ": " + e.what();
            table = KeyTable();
            setDefaultLayout(table);
        }
    }
    typing.table = std::move(table);
    return error;
}

std::optional<std::string> SharedState::setSuggestions(bool on)
{
    typing.suggestions = on;
    return preferences_.setValue(preferences::wordSuggestions, on);
}

std::optional<std::string> SharedState::setSpaceTakesFirst(bool on)
{
    typing.spaceTakesFirst = on;
    return preferences_.setValue(preferences::spaceTakesFirstWord, on);
}

InputMethod::InputMethod(SharedState &shared, Surface &surface)
    : shared_(shared), surface_(surface), composer_(shared.typing, Composer::Style::Preedit, shared.learnedPath())
{
    if (shared_.lexicon)
        composer_.setLexicon(shared_.lexicon);
}

bool InputMethod::processKey(std::uint32_t keyval, std::uint32_t modifiers, char32_t character)
{
    if ((modifiers & modifier::release) != 0 || isModifierKey(keyval))
        return false;
    // Shortcuts are the application's, and so is every key with Ta3reeb off; the word
    // typed so far goes in first, so that the shortcut acts on it.
    if ((modifiers & shortcutModifiers) != 0 || !shared_.typing.transliterating) {
        commitWord();
        return false;
    }
    const std::u16string wordBefore = composer_.word();
    const KeyPress key = keyPressOf(keyval, modifiers, character);
    const Composer::Action action = composer_.press(key);
    if (action.kind == Composer::Action::Kind::PassOn) {
        // A key that types nothing (an arrow, Home) moves the caret: the word stays as typed.
        commitWord();
        return false;
    }
    if (action.kind == Composer::Action::Kind::ChangeLastLetter && !composer_.composing()) {
        // Where the application does not tell its text, or its last character has no
        // relative, the key types itself.
        if (!changeCommittedLetter() && key.named == KeyPress::Named::None)
            surface_.commit(std::u16string(1, key.character));
    } else {
        apply(action, wordBefore);
    }
    show();
    // A key that ended the word and is not the list's (Tab with no list, an arrow) goes
    // on to the application after the word.
    return !action.passKeyOn;
}

void InputMethod::apply(const Composer::Action &action, const std::u16string &wordBefore)
{
    using Kind = Composer::Action::Kind;
    switch (action.kind) {
    case Kind::Insert:
        surface_.commit(action.text);
        break;
    case Kind::EndWord:
        surface_.commit(wordBefore + action.then);
        break;
    case Kind::ReplaceWord:
        surface_.commit(action.text + action.then);
        if (auto error = composer_.takeSaveError())
            std::fprintf(stderr, "ibus-engine-qirvan: %s\n", error->c_str());
        break;
    case Kind::PassOn:
    case Kind::Compose:
    case Kind::ChangeLastLetter:
    case Kind::DropWord:
    case Kind::Handled:
        break; // shown by show(): the preedit and the list follow the composer
    }
}

bool InputMethod::changeCommittedLetter()
{
    if (!surroundingText_)
        return false;
    const std::optional<char32_t> last = surface_.characterBeforeCaret();
    if (!last || *last >= 0x10000)
        return false;
    const auto relative = lastLetterReplacement(char16_t(*last));
    if (!relative)
        return false;
    surface_.deleteCharacterBeforeCaret();
    surface_.commit(std::u16string(*relative));
    return true;
}

void InputMethod::pickCandidate(std::size_t index)
{
    if (index >= composer_.candidates().size())
        return;
    const std::u16string wordBefore = composer_.word();
    apply(composer_.pick(index), wordBefore);
    show();
}

void InputMethod::commitWord()
{
    if (composer_.composing())
        surface_.commit(composer_.word());
    composer_.endWord();
    show();
}

void InputMethod::wordTakenByApplication()
{
    composer_.endWord();
    shownPreedit_.clear();
    show();
}

void InputMethod::sharedChanged()
{
    if (shared_.lexicon && !composer_.hasLexicon())
        composer_.setLexicon(shared_.lexicon);
    lookUpAgain_ = true;
    show();
}

void InputMethod::show()
{
    // The preedit first: the list's search is the slow part.
    const std::u16string &preedit = composer_.composing() ? composer_.word() : std::u16string();
    if (preedit != shownPreedit_) {
        shownPreedit_ = preedit;
        surface_.showPreedit(preedit);
    }
    // The list is looked up once for each new state of the word; moving the highlight
    // needs no search.
    if (lookUpAgain_ || composer_.keys() != lookedUpFor_) {
        composer_.refresh();
        lookedUpFor_ = composer_.keys();
        lookUpAgain_ = false;
    }
    const auto &candidates = composer_.candidates();
    if (candidates != shownCandidates_ || (!candidates.empty() && composer_.highlighted() != shownHighlight_)) {
        shownCandidates_ = candidates;
        shownHighlight_ = composer_.highlighted();
        surface_.showCandidates(candidates, shownHighlight_);
    }
}

} // namespace qirvan::im
