// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the engine's composer until it is merged: enough to build and drive the
// input method. Deleted once src/engine/Composer.cpp exists.
#include "Composer.h"

#include "LastLetterRule.h"
#include "LearnedWordsFile.h"
#include "Typing.h"

namespace qirvan {

// Turns key presses into a Latin-key word and its Arabic text, and tells the caller through an
// Action what to put into the application. press() sends characters to typeCharacter() and named
// keys to listKey(), and both work on the word held in keys_ and word_. A press does not search
// for new candidates: the caller runs refresh() afterwards, and pick() takes from the list it
// left. Ending a word clears it here, so a caller that needs its text must copy it before press().
TypingState::TypingState()
{
    setDefaultLayout(table);
}

Composer::Composer(const TypingState &state, Style style, const std::string &learnedPath)
    : state_(state), style_(style), learned_(std::make_unique<LearnedWordsFile>(learnedPath))
{
}

Composer::~Composer() = default;

void Composer::setLexicon(std::shared_ptr<const Lexicon> lexicon)
{
    lexicon_ = std::move(lexicon);
}

// The list and dismissed_ go with the word, so a list closed with Escape can show again for the
// next one.
void Composer::clearWord()
{
    keys_.clear();
    word_.clear();
    candidates_.clear();
    candidatesFor_.clear();
    highlighted_ = 0;
    dismissed_ = false;
}

void Composer::endWord()
{
    clearWord();
}

Composer::Action Composer::endWith(std::u16string then, bool takeWord)
{
    // pick() clears the word and leaves `then` empty, so the ending text is put in afterwards: a
    // space commits the highlighted word and the space together.
    if (takeWord && !candidates_.empty())
        return [&] {
            Action a = pick(highlighted_);
            a.then = then;
            return a;
        }();
    clearWord();
    // The word itself is not in the action; InputMethod::apply() puts its own copy before `then`.
    return {Action::Kind::EndWord, {}, std::move(then)};
}

void Composer::startOrExtend(char16_t key, std::u16string_view text)
{
    keys_ += key;
    word_ += text;
}

Composer::Action Composer::typeCharacter(char16_t c, const KeyContext &)
{
    if (c == u' ')
        return composing() ? endWith(u" ", state_.spaceTakesFirst) : Action{Action::Kind::PassOn, {}, {}};
    const TypedKey typed = typedKey(state_.table, state_.transliterating, c);
    if (typed.action == TypedKeyAction::ChangeLastLetter) {
        // With no letter here to change, the action goes back alone, and InputMethod tries the
        // character before the caret.
        if (!composing() || word_.empty())
            return {Action::Kind::ChangeLastLetter, {}, {}};
        const auto relative = lastLetterReplacement(word_.back());
        if (relative) {
            word_.pop_back();
            word_ += *relative;
        }
        // The key joins keys_ though it adds no letter; the changed keys make InputMethod::show()
        // search again.
        keys_ += c;
        return {Action::Kind::ChangeLastLetter, {}, {}};
    }
    const std::u16string text = typed.action == TypedKeyAction::Insert ? typed.text : std::u16string(1, c);
    const bool wordKey = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    // Other characters end the word as typed, even with a list open, and their text follows it.
    if (!wordKey) {
        if (composing())
            return endWith(text, false);
        return {Action::Kind::Insert, text, {}};
    }
    startOrExtend(c, text);
    return {Action::Kind::Compose, text, {}};
}

Composer::Action Composer::listKey(const KeyPress &key)
{
    using Named = KeyPress::Named;
    const bool list = !candidates_.empty();
    switch (key.named) {
    case Named::Tab:
        return list ? pick(highlighted_) : (composing() ? Action{Action::Kind::Handled, {}, {}} : Action{});
    case Named::BackTab:
    case Named::Down:
        if (!list)
            return {};
        // The highlight wraps: with 3 words, Down from 2 gives 3 % 3 = 0. The check for an empty
        // list also prevents a division by zero.
        highlighted_ = (highlighted_ + 1) % candidates_.size();
        return {Action::Kind::Handled, {}, {}};
    case Named::Up:
        if (!list)
            return {};
        // Adding the size first keeps the index from going below zero: with 3 words, Up from 0
        // gives (0 + 3 - 1) % 3 = 2.
        highlighted_ = (highlighted_ + candidates_.size() - 1) % candidates_.size();
        return {Action::Kind::Handled, {}, {}};
    case Named::Escape:
        if (list) {
            // The first Escape closes only the list, and dismissed_ keeps refresh() from filling
            // it until the word is cleared; a second one drops the word.
            dismissed_ = true;
            candidates_.clear();
            return {Action::Kind::Handled, {}, {}};
        }
        if (composing()) {
            clearWord();
            return {Action::Kind::DropWord, {}, {}};
        }
        return {};
    case Named::Return:
        return composing() ? endWith({}, false) : Action{};
    case Named::Backspace:
        if (!composing())
            return {};
        keys_.pop_back();
        if (!word_.empty())
            word_.pop_back();
        if (keys_.empty()) {
            clearWord();
            return {Action::Kind::DropWord, {}, {}};
        }
        return {Action::Kind::Compose, {}, {}};
    default:
        return composing() ? endWith({}, false) : Action{};
    }
}

Composer::Action Composer::press(const KeyPress &key, const KeyContext &context)
{
    if (key.shortcut)
        return {};
    if (key.named == KeyPress::Named::None)
        return typeCharacter(key.character, context);
    return listKey(key);
}

Composer::Action Composer::pick(std::size_t index)
{
    if (index >= candidates_.size())
        return {Action::Kind::Handled, {}, {}};
    std::u16string word = candidates_[index];
    // Learning needs keys_, and the word is copied out of the list, so both come before
    // clearWord(). A failed save does not stop the pick; its error waits for takeSaveError().
    if (auto error = learned_->learn(keys_, word))
        saveError_ = error;
    clearWord();
    return {Action::Kind::ReplaceWord, std::move(word), {}};
}

void Composer::forget(std::size_t index)
{
    if (index < candidates_.size())
        saveError_ = learned_->forget(keys_, candidates_[index]);
}

void Composer::refresh()
{
    if (!composing() || !lexicon_ || !state_.suggestions || dismissed_) {
        candidates_.clear();
        candidatesFor_.clear();
        return;
    }
    if (candidatesFor_ == keys_ && !candidates_.empty())
        return;
    learned_->refresh();
    candidates_ = suggestWords(state_.table, keys_, *lexicon_, &learned_->words(), 9);
    candidatesFor_ = keys_;
    // The new list may be shorter than the old one, so the highlight goes back to the first word.
    highlighted_ = 0;
}

bool Composer::isLearned(std::size_t) const
{
    return false;
}

std::u16string Composer::convertText(std::u16string_view text) const
{
    return std::u16string(text);
}

std::optional<std::string> Composer::takeSaveError()
{
    auto e = std::move(saveError_);
    // A moved-from optional still counts as holding a value; without the reset the next call would
    // report an error again.
    saveError_.reset();
    return e;
}

} // namespace qirvan
