// SPDX-License-Identifier: GPL-3.0-or-later
#include "LearnedWordsFile.h"

#include <cerrno>
#include <cstdio>

namespace qirvan {

namespace {

// So many changes wait for a disk that has room again; the oldest go first.
constexpr std::size_t maxUnsaved = 1000;

bool usable(const FileRead &read)
{
    return read.status != FileRead::Status::TooBig && (read.status != FileRead::Status::Read || read.bytes.empty() ||
                                                       LearnedWords::isLearnedWordsFile(read.bytes));
}

LearnedWords wordsOf(const FileRead &read)
{
    return read.status == FileRead::Status::Read ? LearnedWords::parse(read.bytes) : LearnedWords{};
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
    : path_(std::move(path)), calls_(std::move(calls))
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
    if (path_.empty() || stampOf(path_) == stamp_)
        return false;
    const FileRead read = readSharedFile(path_, maxBytes);
    // A file that cannot be used reads as no words; it is set aside at the next pick.
    words_ = withUnsaved(usable(read) ? wordsOf(read) : LearnedWords{});
    stamp_ = read.stamp;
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
    if (!path_.empty())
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
    const auto keepForLater = [&](std::string why) {
        change.applyTo(words_);
        remember(std::move(change));
        return why;
    };
    if (path_.empty()) {
        change.applyTo(words_);
        return std::nullopt;
    }
    const FileLock lock(path_ + ".lock", std::chrono::seconds(2));
    if (lock.busy())
        return keepForLater("le fichier est verrouillé par un autre programme");
    // The change is made on the file as it is now, with every other program's picks.
    const FileRead read = readSharedFile(path_, maxBytes);
    if (read.status == FileRead::Status::Failed)
        return keepForLater(describeFileError(read.error));
    if (read.status == FileRead::Status::NotRegular)
        return keepForLater(read.folder ? describeFileError(EISDIR) : "ce n'est pas un fichier ordinaire");
    if (!usable(read)) {
        const auto aside = setAside(path_, read.status == FileRead::Status::TooBig ? "trop-gros" : "illisible");
        std::fprintf(stderr, "qirvan : mots appris illisibles dans %s : %s\n", path_.c_str(),
                     aside ? ("mis de côté sous " + *aside).c_str() : "remplacés");
    }
    LearnedWords words = withUnsaved(usable(read) ? wordsOf(read) : LearnedWords{});
    change.applyTo(words);
    words_ = std::move(words);
    const auto error = replaceFile(path_, words_.serialize(maxBytes), calls_);
    stamp_ = stampOf(path_);
    if (error) {
        remember(std::move(change));
        return error;
    }
    unsaved_.clear();
    return std::nullopt;
}

} // namespace qirvan
