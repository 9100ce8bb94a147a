// SPDX-License-Identifier: GPL-3.0-or-later
#include "Composer.h"

#include "ArabiziText.h"
#include "LastLetterRule.h"
#include "LearnedWordsFile.h"
#include "Sentences.h"
#include "Typing.h"
#include "UserFolders.h"

#include <algorithm>
#include <utility>

namespace qirvan {

namespace {

// The keys that spell a word in Latin letters: letters, the digits that stand for Arabic
// letters, and the apostrophe that changes the letter before it.
bool isWordKey(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'\'';
}

// A word starts with a letter or a digit, never with the apostrophe.
bool startsWord(char16_t c)
{
    return isWordKey(c) && c != u'\'';
}

// The signs that end a sentence or a clause: typed after a word they end it as the space
// does.
bool endsWordAsSpace(char16_t c)
{
    switch (c) {
    case u' ':
    case u',':
    case u'.':
    case u'?':
    case u'!':
    case u';':
    case u':':
    case u'\u060C': // ،
    case u'\u061B': // ؛
    case u'\u061F': // ؟
        return true;
    default:
        return false;
    }
}

void changeLastLetterOf(std::u16string &text)
{
    if (text.empty())
        return;
    if (const auto relative = lastLetterReplacement(text.back())) {
        text.pop_back();
        text += *relative;
    }
}

} // namespace

TypingState::TypingState()
{
    setDefaultLayout(table);
}

Composer::Composer(const TypingState &state, Style style, const std::string &learnedPath)
    : state_(state), style_(style), learned_(std::make_unique<LearnedWordsFile>(learnedPath)),
      pairs_(std::make_unique<LearnedPairsFile>(learnedPairsPath(learnedPath)))
{
}

Composer::~Composer() = default;

void Composer::setLexicon(std::shared_ptr<const Lexicon> lexicon)
{
    lexicon_ = std::move(lexicon);
    candidatesFor_.clear(); // look again with the words
}

void Composer::setSentenceModel(std::shared_ptr<const SentenceModel> model)
{
    sentences_ = std::move(model);
    picksDialect_.reset();
    candidatesFor_.clear();
}

void Composer::setDialect(Dialect dialect)
{
    dialect_ = dialect;
    candidatesFor_.clear();
}

void Composer::setWordsBefore(std::vector<std::u16string> words)
{
    wordsBefore_ = std::move(words);
    candidatesFor_.clear();
}

Dialect Composer::detectedDialect() const
{
    if (dialect_ != Dialect::Automatic || !sentences_)
        return dialect_;
    if (const Dialect said = dialectOf(sentences_.get(), WordContext{wordsBefore_, Dialect::Automatic});
        said != Dialect::Automatic)
        return said;
    // So many of the latest picked words: a few messages' worth, so that the lean follows
    // a user who changes whom they write to.
    constexpr std::size_t recentPicks = 40;
    pairs_->refresh();
    if (!picksDialect_ || picksDialect_->first != pairs_->version())
        picksDialect_.emplace(pairs_->version(),
                              dialectOf(sentences_.get(), WordContext{pairs_->pairs().recentWords(recentPicks)}));
    return picksDialect_->second;
}

void Composer::remember(std::u16string word)
{
    // A few words are all the ranking reads.
    constexpr std::size_t kept = 8;
    if (word.empty())
        return;
    if (wordsBefore_.size() >= kept)
        wordsBefore_.erase(wordsBefore_.begin());
    wordsBefore_.push_back(std::move(word));
}

Composer::Action Composer::press(const KeyPress &key, const KeyContext &context)
{
    // A key that types or acts on a word comes after the pick: undoing then undoes that key.
    // A modifier, a shortcut or a caret move leave the pick the last thing done.
    if (!key.shortcut && key.named != KeyPress::Named::Other)
        lastPick_.reset();
    if (key.shortcut || !state_.transliterating)
        return notForTheWord();
    if (key.named != KeyPress::Named::None)
        return namedKey(key);
    return typeCharacter(key.character, context);
}

Composer::Action Composer::typeCharacter(char16_t c, const KeyContext &context)
{
    const TypedKey typed = typedKey(state_.table, true, c);
    const bool wordKey = isWordKey(c) && typed.action != TypedKeyAction::InsertAsTyped;

    if (typed.action == TypedKeyAction::ChangeLastLetter) {
        // The preedit's last letter; inline, the word's only when it is being typed where the
        // text ends (the rule changes the end of the whole text).
        const bool inWord = style_ == Style::Preedit || (wordKey && context.atTextEnd && !context.hasSelection);
        if (composing() && inWord) {
            keys_ += c;
            changeLastLetterOf(word_);
            candidatesFor_.clear();
            moved_ = false; // the highlight was the list's of the word before this key
            return {Action::Kind::ChangeLastLetter, {}, {}};
        }
        clearWord();
        return {Action::Kind::ChangeLastLetter, {}, {}};
    }

    if (wordKey && (composing() || startsWord(c))) {
        keys_ += c;
        word_ += typed.text;
        moved_ = false;
        return {Action::Kind::Compose, typed.text, {}};
    }

    // With "Espace choisit le premier mot", an article or a conjunction typed apart waits
    // for the word after it, and the two are taken together as Arabic writes them
    // (el beit: البيت, w ba3den: وبعدين).
    if (composing() && c == u' ' && state_.spaceTakesFirst && !moved_ && !dismissed_ && joinsWordAfter(keys_)) {
        keys_ += c;
        word_ += c;
        candidatesFor_.clear();
        return {Action::Kind::Compose, u" ", {}};
    }

    const std::u16string text = typed.action == TypedKeyAction::Insert ? typed.text : std::u16string(1, c);
    if (composing()) {
        if (endsWordAsSpace(c))
            if (auto taken = takeHighlighted(text))
                return *taken;
        remember(word_);
        clearWord();
        return {Action::Kind::EndWord, {}, text};
    }
    if (typed.action == TypedKeyAction::Insert)
        return {Action::Kind::Insert, text, {}};
    return {};
}

Composer::Action Composer::namedKey(const KeyPress &key)
{
    using Named = KeyPress::Named;
    if (!composing())
        return {};
    switch (key.named) {
    case Named::Tab:
        ensureCandidates();
        if (listShown())
            return pick(highlighted_);
        break;
    case Named::BackTab:
    case Named::Up:
    case Named::Down:
        ensureCandidates();
        if (listShown()) {
            const std::size_t n = candidates_.size();
            highlighted_ = key.named == Named::Down ? (highlighted_ + 1) % n : (highlighted_ + n - 1) % n;
            moved_ = true;
            return {Action::Kind::Handled, {}, {}};
        }
        break;
    case Named::ShiftDelete:
        if (listShown()) {
            forget(highlighted_);
            return {Action::Kind::Handled, {}, {}};
        }
        break;
    case Named::Escape:
        if (style_ == Style::Preedit) {
            clearWord();
            return {Action::Kind::DropWord, {}, {}};
        }
        if (listShown()) {
            candidates_.clear();
            dismissed_ = true;
            return {Action::Kind::Handled, {}, {}};
        }
        break;
    case Named::Return:
        if (auto taken = takeHighlighted(u"\n"))
            return *taken;
        if (style_ == Style::Preedit) {
            clearWord();
            return {Action::Kind::EndWord, {}, {}}; // the word as it is, and no line break
        }
        break;
    case Named::Backspace:
        if (style_ == Style::Preedit) {
            keys_.pop_back();
            retypeWord();
            if (!composing())
                return {Action::Kind::DropWord, {}, {}};
            return {Action::Kind::Compose, {}, {}};
        }
        break;
    case Named::None:
    case Named::Other:
        break;
    }
    return notForTheWord();
}

Composer::Action Composer::notForTheWord()
{
    // Inline, the word goes on until the key moves the caret or edits the text, which the
    // front end tells with endWord(); a modifier alone, or a shortcut that copies, keeps it.
    if (!composing() || style_ == Style::Inline)
        return {};
    clearWord();
    Action commit{Action::Kind::EndWord, {}, {}};
    commit.passKeyOn = true;
    return commit;
}

std::optional<Composer::Action> Composer::takeHighlighted(std::u16string then)
{
    if ((!state_.spaceTakesFirst && !moved_) || dismissed_)
        return std::nullopt;
    ensureCandidates();
    if (!listShown())
        return std::nullopt;
    // An article still waiting for its word is taken alone, with the space typed after it.
    if (keys_.back() == u' ')
        then.insert(then.begin(), u' ');
    Action taken{Action::Kind::ReplaceWord, candidates_[highlighted_], std::move(then)};
    if (moved_) // chosen, as with Tab
        learn(taken.text);
    remember(taken.text);
    clearWord();
    return taken;
}

Composer::Action Composer::pick(std::size_t index)
{
    if (!composing() || index >= candidates_.size())
        return {Action::Kind::Handled, {}, {}};
    const std::u16string word = candidates_[index];
    learn(word);
    remember(word);
    clearWord();
    return {Action::Kind::ReplaceWord, word, {}};
}

void Composer::learn(const std::u16string &word)
{
    const std::u16string keys = searchKeys();
    lastPick_ = Pick{keys, word, pickedForKeys(word), std::nullopt};
    if (const std::u16string *before = wordBefore())
        lastPick_->before = *before;
    // An input method writes the pick once the word is in: the commit never waits for the disk.
    if (savePicksLater_) {
        learned_->learnLater(keys, word);
        if (lastPick_->before)
            pairs_->learnLater(*lastPick_->before, word);
        return;
    }
    if (auto error = learned_->learn(keys, word))
        saveError_ = std::move(error);
    if (lastPick_->before)
        if (auto error = pairs_->learn(*lastPick_->before, word))
            saveError_ = std::move(error);
}

void Composer::takeBackPick()
{
    const auto pick = std::exchange(lastPick_, std::nullopt);
    if (!pick)
        return;
    // The pair counts one pick fewer: one learned before stays, as it was.
    if (pick->before)
        if (auto error = pairs_->takeBack(*pick->before, pick->word))
            saveError_ = std::move(error);
    if (pick->wasLearned) // learned before: it keeps its place
        return;
    if (auto error = learned_->forget(pick->keys, pick->word))
        saveError_ = std::move(error);
}

void Composer::forget(std::size_t index)
{
    if (!isLearned(index))
        return;
    const std::u16string word = candidates_[index];
    if (pickedForKeys(word))
        if (auto error = learned_->forget(searchKeys(), word))
            saveError_ = std::move(error);
    if (pickedAfterWordBefore(word))
        if (auto error = pairs_->forget(*wordBefore(), word))
            saveError_ = std::move(error);
    candidatesFor_.clear();
    refresh();
}

bool Composer::isLearned(std::size_t index) const
{
    if (!composing() || index >= candidates_.size())
        return false;
    return pickedForKeys(candidates_[index]) || pickedAfterWordBefore(candidates_[index]);
}

bool Composer::pickedForKeys(const std::u16string &word) const
{
    const auto picks = learned_->words().picks(searchKeys());
    return std::find(picks.begin(), picks.end(), word) != picks.end();
}

bool Composer::pickedAfterWordBefore(const std::u16string &word) const
{
    const std::u16string *before = wordBefore();
    return before && pairs_->pairs().count(*before, word) > 0;
}

void Composer::endWord()
{
    clearWord();
}

bool Composer::reopen(std::u16string_view word, std::u16string_view keys)
{
    clearWord();
    keys_ = keys.empty() ? keysTyping(word) : std::u16string(keys);
    if (keys_.empty() || !startsWord(keys_.front())) {
        clearWord();
        return false;
    }
    word_ = word;
    return true;
}

std::u16string Composer::keysTyping(std::u16string_view text) const
{
    // The keys a writer of Latin-letter Arabic would try first: lowercase letters, then the
    // digits that stand for letters, then capitals (a capital first favours names).
    static constexpr std::u16string_view preferred = u"abdfhjklmnqrstwyz3725SDTZ986Acegiopuvx14BCEFGHIJKLMNOPQRUVWXY";
    auto keyFor = [&](char16_t letter) -> char16_t {
        for (const char16_t key : preferred) {
            const TypedKey typed = typedKey(state_.table, true, key);
            if (typed.action == TypedKeyAction::Insert && typed.text == std::u16string_view(&letter, 1))
                return key;
        }
        return 0;
    };
    std::u16string keys;
    for (const char16_t c : text) {
        if (isWordKey(c) && c != u'\'') { // Latin letters and digits type themselves back
            keys += c;
            continue;
        }
        if (const char16_t key = keyFor(c)) {
            keys += key;
            continue;
        }
        // A relative: the letter whose apostrophes lead to it (ت ' gives ث, ت '' gives ة).
        for (const char16_t key : preferred) {
            const TypedKey typed = typedKey(state_.table, true, key);
            if (typed.action != TypedKeyAction::Insert || typed.text.size() != 1)
                continue;
            std::u16string letter = typed.text;
            std::u16string apostrophes;
            for (int step = 0; step < 3 && letter != std::u16string_view(&c, 1); ++step) {
                const auto next = lastLetterReplacement(letter.back());
                if (!next || next->size() != 1)
                    break;
                letter = *next;
                apostrophes += u'\'';
            }
            if (letter == std::u16string_view(&c, 1)) {
                keys += key;
                keys += apostrophes;
                break;
            }
        }
    }
    return keys;
}

void Composer::refresh()
{
    // The same word keeps its highlight where it can; a new one starts at the top.
    const bool sameWord = candidatesFor_ == keys_;
    const std::size_t highlighted = highlighted_;
    candidates_.clear();
    highlighted_ = 0;
    candidatesFor_ = keys_;
    const bool moved = std::exchange(moved_, false);
    if (!composing() || !lexicon_ || !state_.suggestions || !state_.transliterating || dismissed_)
        return;
    learned_->refresh(); // another program may have learned since
    pairs_->refresh();
    if (sentences_) {
        const std::u16string keys = searchKeys();
        const WordContext context{wordsBefore_, detectedDialect(), &pairs_->pairs()};
        candidates_ = suggestInContext(state_.table, keys, *lexicon_, &learned_->words(), sentences_.get(), context);
        if (keys != keys_)
            keepJoinedAsTyped(keys, context);
    } else {
        candidates_ = suggestWords(state_.table, searchKeys(), *lexicon_, &learned_->words());
        if (const std::u16string *before = wordBefore())
            pairs_->pairs().putFirst(*before, candidates_, 0);
    }
    if (sameWord && highlighted < candidates_.size()) {
        highlighted_ = highlighted;
        moved_ = moved;
    }
}

void Composer::keepJoinedAsTyped(const std::u16string &joined, const WordContext &context)
{
    // The Latin of an article typed apart and its word is the two as typed (el class), never
    // the keys run together; first when the word is English or French, as the converter
    // keeps such a pair in Latin letters.
    std::erase(candidates_, joined);
    const std::u16string word = keys_.substr(keys_.find(u' ') + 1);
    if (word.empty()) {
        candidates_.push_back(keys_.substr(0, keys_.size() - 1));
        return;
    }
    const auto alone = suggestInContext(state_.table, word, *lexicon_, nullptr, sentences_.get(), context, 2);
    // Alone, the word's list is the Latin and an Arabic word when it has one: a word with
    // no Arabic reading of its own (naharda, read only with its article) is no Latin word.
    if (alone.size() > 1 && alone.front() == word)
        candidates_.insert(candidates_.begin(), keys_);
    else
        candidates_.push_back(keys_);
}

std::u16string Composer::searchKeys() const
{
    return keys_.find(u' ') == std::u16string::npos ? keys_ : keysJoinedApart(keys_);
}

void Composer::ensureCandidates()
{
    if (candidatesFor_ != keys_ || (candidates_.empty() && !dismissed_))
        refresh();
}

// The word typed again from its keys, as the table gives them now.
void Composer::retypeWord()
{
    word_.clear();
    for (const char16_t key : keys_) {
        const TypedKey typed = typedKey(state_.table, true, key);
        if (typed.action == TypedKeyAction::ChangeLastLetter)
            changeLastLetterOf(word_);
        else
            word_ += typed.action == TypedKeyAction::Insert ? typed.text : std::u16string(1, key);
    }
    candidates_.clear();
    candidatesFor_.clear();
    highlighted_ = 0;
    moved_ = false;
    if (keys_.empty())
        clearWord();
}

void Composer::clearWord()
{
    keys_.clear();
    word_.clear();
    candidates_.clear();
    candidatesFor_.clear();
    highlighted_ = 0;
    dismissed_ = false;
    moved_ = false;
}

std::u16string Composer::convertText(std::u16string_view text) const
{
    if (!lexicon_)
        return std::u16string(text);
    learned_->refresh();
    if (sentences_)
        return convertSentences(state_.table, text, *lexicon_, &learned_->words(), sentences_.get(), dialect_);
    return convertArabiziText(state_.table, text, *lexicon_, &learned_->words());
}

std::optional<std::string> Composer::savePicks()
{
    auto error = learned_->saveUnsaved();
    if (auto pairsError = pairs_->saveUnsaved(); pairsError && !error)
        error = std::move(pairsError);
    return error;
}

bool Composer::hasUnsavedPicks() const
{
    return learned_->hasUnsaved() || pairs_->hasUnsaved();
}

std::optional<std::string> Composer::takeSaveError()
{
    return std::exchange(saveError_, std::nullopt);
}

} // namespace qirvan
