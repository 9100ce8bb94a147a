// SPDX-License-Identifier: GPL-3.0-or-later
#include "LearnedPairs.h"

#include "Utf8.h"

#include <algorithm>
#include <charconv>

namespace qirvan {

namespace {

// Counts which word is picked right after which, lets those counts reorder and score suggestions,
// and turns them into text and back. Two maps hold the same pairs: byPair_ finds an entry by its
// joined key, and byAge_ lists the keys by the clock value of their latest pick. learn and parse
// both go through put, which keeps the maps in step and evicts the oldest pair; removals go
// through erase for the same reason. putFirst, bonus, recentWords and serialize change neither
// map.
constexpr std::string_view header = "qirvan learned pairs 1\n";

// A count that cannot overflow however long the file lives.
constexpr std::uint32_t maxCount = 1000000;

// Tab and line end count as control characters here, so a stored key holds exactly one tab and a
// saved line splits back without escaping. The length is in UTF-16 units.
bool learnable(std::u16string_view text)
{
    if (text.empty() || text.size() > LearnedPairs::maxLength)
        return false;
    // Control characters would break the one-pair-a-line file; U+FFFD is what a broken
    // UTF-8 sequence reads as.
    return std::none_of(text.begin(), text.end(), [](char16_t c) { return c < 0x20 || c == 0x7F || c == 0xFFFD; });
}

std::u16string keyOf(std::u16string_view before, std::u16string_view word)
{
    std::u16string key(before);
    key += u'\t';
    key += word;
    return key;
}

// The view points into `key`, so it lasts only as long as that string does.
std::u16string_view wordOf(const std::u16string &key)
{
    return std::u16string_view(key).substr(key.find(u'\t') + 1);
}

} // namespace

void LearnedPairs::erase(Pairs::iterator it)
{
    // Goes first: lastPick is read through the iterator, which the next line makes invalid.
    byAge_.erase(it->second.lastPick);
    byPair_.erase(it);
}

void LearnedPairs::put(std::u16string_view before, std::u16string_view word, std::uint32_t count)
{
    auto [it, added] = byPair_.try_emplace(keyOf(before, word));
    // A known pair still has an age entry under its old lastPick. It must go before lastPick is
    // overwritten, or byAge_ would list the pair twice.
    if (!added)
        byAge_.erase(it->second.lastPick);
    it->second.count = std::min(count, maxCount);
    it->second.lastPick = ++clock_;
    byAge_.emplace(clock_, it->first);
    // The pair just put has the highest clock value, so the front of byAge_ is another, older one.
    if (byPair_.size() > maxPairs)
        erase(byPair_.find(byAge_.begin()->second));
}

void LearnedPairs::learn(std::u16string_view before, std::u16string_view word)
{
    if (!learnable(before) || !learnable(word))
        return;
    // put caps the stored count, so adding one cannot wrap: a pair at 1000000 stays there but
    // still becomes the latest.
    put(before, word, count(before, word) + 1);
}

void LearnedPairs::forget(std::u16string_view before, std::u16string_view word)
{
    if (const auto it = byPair_.find(keyOf(before, word)); it != byPair_.end())
        erase(it);
}

void LearnedPairs::takeBack(std::u16string_view before, std::u16string_view word)
{
    const auto it = byPair_.find(keyOf(before, word));
    if (it == byPair_.end())
        return;
    // lastPick is left alone when only the count drops, so the pair keeps its place by age.
    if (it->second.count <= 1)
        erase(it);
    else
        --it->second.count;
}

std::uint32_t LearnedPairs::count(std::u16string_view before, std::u16string_view word) const
{
    const auto it = byPair_.find(keyOf(before, word));
    return it == byPair_.end() ? 0 : it->second.count;
}

std::size_t LearnedPairs::putFirst(std::u16string_view before, std::vector<std::u16string> &words,
                                   std::size_t picked) const
{
    if (byPair_.empty())
        return picked;
    struct Phrase {
        Entry entry;
        std::size_t at;
    };
    std::vector<Phrase> phrases;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (const auto it = byPair_.find(keyOf(before, words[i])); it != byPair_.end())
            if (it->second.count >= firstAfter)
                phrases.push_back({it->second, i});
    if (phrases.empty())
        return picked;
    std::sort(phrases.begin(), phrases.end(), [](const Phrase &a, const Phrase &b) {
        if (a.entry.count != b.entry.count)
            return a.entry.count > b.entry.count;
        return a.entry.lastPick > b.entry.lastPick;
    });
    std::vector<std::u16string> ordered;
    ordered.reserve(words.size());
    std::vector<bool> moved(words.size(), false);
    std::size_t movedPicks = 0;
    for (const Phrase &p : phrases) {
        ordered.push_back(std::move(words[p.at]));
        // The string at this place has been moved from; the flag keeps the next loop from adding
        // it again.
        moved[p.at] = true;
        movedPicks += p.at < picked;
    }
    for (std::size_t i = 0; i < words.size(); ++i)
        if (!moved[i])
            ordered.push_back(std::move(words[i]));
    words = std::move(ordered);
    // A word that is both a phrase and a pick must count once. With words a b c d, picked 2, and
    // phrases d (5 times) and b (2 times), the order becomes d b a c and the result is 2 + 2 - 1 =
    // 3.
    return phrases.size() + std::min(picked, words.size()) - movedPicks;
}

float LearnedPairs::bonus(std::u16string_view before, std::u16string_view word) const
{
    return count(before, word) > 0 ? onceBonus : 0.0f;
}

std::vector<std::u16string> LearnedPairs::recentWords(std::size_t n) const
{
    std::vector<std::u16string> out;
    for (auto it = byAge_.rbegin(); it != byAge_.rend() && out.size() < n; ++it) {
        const std::u16string_view word = wordOf(it->second);
        // One word can follow several others and so turn up under several keys; its latest pick
        // sets its place.
        if (std::find(out.begin(), out.end(), word) == out.end())
            out.emplace_back(word);
    }
    return out;
}

std::string LearnedPairs::serialize(std::size_t maxBytes) const
{
    // The latest first while it fits, then turned round: the file lists the oldest first,
    // so parsing it learns them again in the same order.
    std::vector<std::string> lines;
    std::size_t size = header.size();
    for (auto it = byAge_.rbegin(); it != byAge_.rend(); ++it) {
        const std::u16string &key = it->second;
        std::string line;
        appendUtf8(line, key); // before TAB word
        line += '\t';
        line += std::to_string(byPair_.at(key).count);
        line += '\n';
        // Stops at the first line that does not fit instead of trying older, shorter ones, so what
        // is saved is an unbroken run of the latest pairs.
        if (size + line.size() > maxBytes)
            break;
        size += line.size();
        lines.push_back(std::move(line));
    }
    std::string out(header);
    out.reserve(size);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        out += *it;
    return out;
}

bool LearnedPairs::isLearnedPairsFile(std::string_view bytes)
{
    return bytes.starts_with(header);
}

LearnedPairs LearnedPairs::parse(std::string_view bytes)
{
    LearnedPairs pairs;
    if (!bytes.starts_with(header))
        return pairs;
    bytes.remove_prefix(header.size());
    for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos; bytes.remove_prefix(end + 1)) {
        const std::string_view line = bytes.substr(0, end);
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos)
            continue;
        const std::string_view digits = line.substr(second + 1);
        std::uint32_t count = 0;
        const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
        // from_chars stops at the first non-digit without an error, so "12x" would pass as 12 but
        // for the check on ptr. A number too big for 32 bits is an error.
        if (error != std::errc() || ptr != digits.data() + digits.size() || count == 0)
            continue;
        const std::u16string before = decodeUtf8(line.substr(0, first));
        const std::u16string word = decodeUtf8(line.substr(first + 1, second - first - 1));
        // put sets the count as read, so of two lines for one pair the later wins. The clock is
        // not saved: the order of the lines rebuilds the ages.
        if (learnable(before) && learnable(word))
            pairs.put(before, word, count);
    }
    return pairs;
}

} // namespace qirvan
