// SPDX-License-Identifier: GPL-3.0-or-later
#include "LearnedWords.h"

#include "Utf8.h"

#include <algorithm>

namespace qirvan {

namespace {

// Remembers which words were picked for which typed keys, the latest first, and turns that into
// text and back. byKeys_ maps the keys to their words and to the clock value of the last pick, by
// which forgetOldest and serialize tell old from new. learn does the ordering and enforces the
// limits, and parse replays a file's lines through it, so loaded data meets the same checks as
// live picks.
constexpr std::string_view header = "qirvan learned words 1\n";

bool learnable(std::u16string_view text)
{
    if (text.empty() || text.size() > LearnedWords::maxLength)
        return false;
    // Control characters would break the one-pick-a-line file; U+FFFD is what a broken
    // UTF-8 sequence reads as, so a damaged line is not learned either.
    return std::none_of(text.begin(), text.end(), [](char16_t c) { return c < 0x20 || c == 0x7F || c == 0xFFFD; });
}

} // namespace

void LearnedWords::learn(std::u16string_view latinKeys, std::u16string_view arabic)
{
    if (!learnable(latinKeys) || !learnable(arabic))
        return;
    Entry &entry = byKeys_[std::u16string(latinKeys)];
    auto &words = entry.words;
    // A word picked again moves to the front instead of being listed twice: picking y when x y z
    // are listed gives y x z.
    if (const auto it = std::find(words.begin(), words.end(), arabic); it != words.end())
        words.erase(it);
    words.insert(words.begin(), std::u16string(arabic));
    if (words.size() > maxWordsPerKeys)
        words.pop_back();
    entry.lastPick = ++clock_;
    if (byKeys_.size() > maxKeys)
        forgetOldest();
}

void LearnedWords::forget(std::u16string_view latinKeys, std::u16string_view arabic)
{
    const auto entry = byKeys_.find(std::u16string(latinKeys));
    if (entry == byKeys_.end())
        return;
    std::erase(entry->second.words, arabic);
    // An entry without words would still count toward maxKeys, so it goes with its last word.
    if (entry->second.words.empty())
        byKeys_.erase(entry);
}

// Drops the longest-unused tenth at once, so a long run of picks costs little each.
void LearnedWords::forgetOldest()
{
    std::vector<std::uint64_t> times;
    times.reserve(byKeys_.size());
    for (const auto &[keys, entry] : byKeys_)
        times.push_back(entry.lastPick);
    // If maxKeys were 1000, the 1001st key would make this 1001 - 900 = 101, leaving 900.
    const std::size_t drop = byKeys_.size() - maxKeys * 9 / 10;
    // Puts the drop-th smallest time at its index without a full sort. Each learn advances the
    // clock, so the times are distinct and `<= cut` matches exactly `drop` entries.
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(drop - 1), times.end());
    const std::uint64_t cut = times[drop - 1];
    std::erase_if(byKeys_, [cut](const auto &item) { return item.second.lastPick <= cut; });
}

std::vector<std::u16string> LearnedWords::picks(std::u16string_view latinKeys) const
{
    const auto it = byKeys_.find(std::u16string(latinKeys));
    return it == byKeys_.end() ? std::vector<std::u16string>{} : it->second.words;
}

std::string LearnedWords::serialize(std::size_t maxBytes) const
{
    std::vector<const std::pair<const std::u16string, Entry> *> order;
    order.reserve(byKeys_.size());
    for (const auto &item : byKeys_)
        order.push_back(&item);
    std::sort(order.begin(), order.end(), [](auto a, auto b) { return a->second.lastPick > b->second.lastPick; });

    // Latest pick first while it fits, then turned round: the file lists the oldest
    // first, so parsing it picks them again in the same order.
    std::vector<std::string> lines;
    std::size_t size = header.size();
    const auto fits = [&](const std::u16string &keys, const std::u16string &word) {
        std::string line;
        appendUtf8(line, keys);
        line += '\t';
        appendUtf8(line, word);
        line += '\n';
        if (size + line.size() > maxBytes)
            return false;
        size += line.size();
        lines.push_back(std::move(line));
        return true;
    };
    for (const auto *item : order) {
        const auto &words = item->second.words;
        // all_of goes in order and stops at the first word that does not fit, so an entry can be
        // saved in part, with its latest words. If keys A have x y and the older keys B have z,
        // the file lists B z, A y, A x; learning them in that order puts x in front again.
        if (!std::all_of(words.begin(), words.end(), [&](const auto &word) { return fits(item->first, word); }))
            break;
    }
    std::string out(header);
    out.reserve(size);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        out += *it;
    return out;
}

bool LearnedWords::isLearnedWordsFile(std::string_view bytes)
{
    return bytes.starts_with(header);
}

LearnedWords LearnedWords::parse(std::string_view bytes)
{
    LearnedWords learned;
    if (!bytes.starts_with(header))
        return learned;
    bytes.remove_prefix(header.size());
    for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos; bytes.remove_prefix(end + 1)) {
        const std::string_view line = bytes.substr(0, end);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        // A second tab stays in the word part, where learnable rejects it as a control character.
        learned.learn(decodeUtf8(line.substr(0, tab)), decodeUtf8(line.substr(tab + 1)));
    }
    return learned;
}

} // namespace qirvan
