// SPDX-License-Identifier: GPL-3.0-or-later
#include "LearnedWordsFile.h"

namespace qirvan {

LearnedWordsFile::LearnedWordsFile(std::string path, WriteCalls calls)
    : file_(std::move(path), &LearnedWords::isLearnedWordsFile, "mots appris", std::move(calls))
{
}

std::optional<std::string> LearnedWordsFile::learn(std::u16string_view keys, std::u16string_view word)
{
    return file_.make(
        [keys = std::u16string(keys), word = std::u16string(word)](LearnedWords &words) { words.learn(keys, word); });
}

std::optional<std::string> LearnedWordsFile::forget(std::u16string_view keys, std::u16string_view word)
{
    return file_.make(
        [keys = std::u16string(keys), word = std::u16string(word)](LearnedWords &words) { words.forget(keys, word); });
}

void LearnedWordsFile::learnLater(std::u16string_view keys, std::u16string_view word)
{
    file_.makeLater(
        [keys = std::u16string(keys), word = std::u16string(word)](LearnedWords &words) { words.learn(keys, word); });
}

LearnedPairsFile::LearnedPairsFile(std::string path, WriteCalls calls)
    : file_(std::move(path), &LearnedPairs::isLearnedPairsFile, "paires apprises", std::move(calls))
{
}

std::optional<std::string> LearnedPairsFile::learn(std::u16string_view before, std::u16string_view word)
{
    return file_.make([before = std::u16string(before), word = std::u16string(word)](LearnedPairs &pairs) {
        pairs.learn(before, word);
    });
}

std::optional<std::string> LearnedPairsFile::forget(std::u16string_view before, std::u16string_view word)
{
    return file_.make([before = std::u16string(before), word = std::u16string(word)](LearnedPairs &pairs) {
        pairs.forget(before, word);
    });
}

std::optional<std::string> LearnedPairsFile::takeBack(std::u16string_view before, std::u16string_view word)
{
    return file_.make([before = std::u16string(before), word = std::u16string(word)](LearnedPairs &pairs) {
        pairs.takeBack(before, word);
    });
}

void LearnedPairsFile::learnLater(std::u16string_view before, std::u16string_view word)
{
    file_.makeLater([before = std::u16string(before), word = std::u16string(word)](LearnedPairs &pairs) {
        pairs.learn(before, word);
    });
}

} // namespace qirvan
