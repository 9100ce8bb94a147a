// SPDX-License-Identifier: GPL-3.0-or-later
#include "LearnedWordsFile.h"

namespace qirvan {

namespace {

// So many changes wait for a disk that has room again; the oldest go first.
constexpr std::size_t maxUnsaved = 1000;

bool isOurs(std::string_view bytes)
{
    return bytes.empty() || LearnedWords::isLearnedWordsFile(bytes);
}

} // namespace

void LearnedWordsFile::Change::applyTo(LearnedWords &words) const
{
    if (learn)
        words.learn(keys, word);
    else
        words.forget(keys, word);
}

LearnedWordsFile::LearnedWordsFile(std::string path, WriteCalls calls)
    : file_(path, path + ".lock", maxBytes, "mots appris", std::move(calls))
{
    refresh();
}

LearnedWords LearnedWordsFile::withUnsaved(LearnedWords words) const
{
    for (const Change &change : unsaved_)
        change.applyTo(words);
    return words;
}

bool LearnedWordsFile::refresh()
{
    const auto read = file_.readIfChanged();
    if (!read)
        return false;
    // A file that cannot be used reads as no words; it is set aside at the next pick.
    const bool usable = read->status == FileRead::Status::Open && isOurs(read->bytes);
    words_ = withUnsaved(usable ? LearnedWords::parse(read->bytes) : LearnedWords{});
    return true;
}

std::optional<std::string> LearnedWordsFile::learn(std::u16string_view keys, std::u16string_view word)
{
    return make({true, std::u16string(keys), std::u16string(word)});
}

std::optional<std::string> LearnedWordsFile::forget(std::u16string_view keys, std::u16string_view word)
{
    return make({false, std::u16string(keys), std::u16string(word)});
}

void LearnedWordsFile::learnLater(std::u16string_view keys, std::u16string_view word)
{
    Change change{true, std::u16string(keys), std::u16string(word)};
    change.applyTo(words_);
    if (!file_.path().empty())
        remember(std::move(change));
}

std::optional<std::string> LearnedWordsFile::saveUnsaved()
{
    if (unsaved_.empty())
        return std::nullopt;
    // The last change made again on the file as it is now brings every earlier one with it.
    Change last = std::move(unsaved_.back());
    unsaved_.pop_back();
    return make(std::move(last));
}

void LearnedWordsFile::remember(Change change)
{
    unsaved_.push_back(std::move(change));
    if (unsaved_.size() > maxUnsaved)
        unsaved_.erase(unsaved_.begin());
}

std::optional<std::string> LearnedWordsFile::make(Change change)
{
    if (file_.path().empty()) {
        change.applyTo(words_);
        return std::nullopt;
    }
    // The change is made on the file as it is now, with every other program's picks.
    std::optional<LearnedWords> made;
    const auto error = file_.update([&](std::string_view now) -> std::optional<std::string> {
        if (!isOurs(now))
            return std::nullopt;
        made = withUnsaved(LearnedWords::parse(now));
        change.applyTo(*made);
        return made->serialize(maxBytes);
    });
    if (made)
        words_ = std::move(*made);
    else
        change.applyTo(words_);
    if (error) {
        remember(std::move(change));
        return error;
    }
    unsaved_.clear();
    return std::nullopt;
}

} // namespace qirvan
