// SPDX-License-Identifier: GPL-3.0-or-later
// The search over the spellings of the keys: a lattice of the units each key may be read
// as, kept to a bounded number of spellings at each key, cheapest first.
#include "ArabiziWords.h"
#include "RankingCosts.h"
#include "SpellingRules.h"

#include <algorithm>
#include <string>

namespace qirvan {

using namespace search;

namespace {

// A spelling under construction: the lattice keeps the last unit and a link back.
struct Node {
    std::uint32_t parent;
    std::uint16_t length; // of the whole spelling so far
    std::uint8_t unitLength;
    std::uint8_t hamzas; // hamza letters in the whole spelling so far
    char16_t unit[6];
    float cost;
    std::uint64_t hash; // of the whole spelling so far, to merge equal spellings
};

std::uint64_t mix(std::uint64_t h, char16_t c)
{
    // splitmix64 over the running hash and the letter.
    std::uint64_t z = h + 0x9E3779B97F4A7C15ull + c;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::u16string spellOut(const std::vector<Node> &nodes, std::uint32_t index)
{
    std::u16string text(nodes[index].length, u'\0');
    std::size_t end = text.size();
    for (; index != 0; index = nodes[index].parent) {
        const Node &node = nodes[index];
        end -= node.unitLength;
        std::copy(node.unit, node.unit + node.unitLength, text.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return text;
}

// Keeps the cheapest of each spelling, then the `width` cheapest spellings.
void prune(std::vector<Node> &nodes, std::size_t width)
{
    std::sort(nodes.begin(), nodes.end(),
              [](const Node &a, const Node &b) { return a.hash != b.hash ? a.hash < b.hash : a.cost < b.cost; });
    nodes.erase(std::unique(nodes.begin(), nodes.end(), [](const Node &a, const Node &b) { return a.hash == b.hash; }),
                nodes.end());
    const auto cheaper = [](const Node &a, const Node &b) { return a.cost < b.cost; };
    if (nodes.size() > width) {
        std::nth_element(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(width), nodes.end(), cheaper);
        nodes.resize(width);
    }
    std::sort(nodes.begin(), nodes.end(), cheaper);
}

bool isHamza(char16_t c)
{
    return c == u'\u0621' || c == u'\u0623' || c == u'\u0625' || c == u'\u0622' || c == u'\u0624' || c == u'\u0626';
}

} // namespace

bool search::plausibleSpelling(std::u16string_view word)
{
    constexpr char16_t alef = u'\u0627', alefHamzaBelow = u'\u0625', taMarbuta = u'\u0629', alefMaqsura = u'\u0649';
    constexpr std::u16string_view beforeHamzaBelow[] = {u"\u0627\u0644",
                                                        u"\u0648",
                                                        u"\u0641",
                                                        u"\u0628",
                                                        u"\u0644",
                                                        u"\u0648\u0627\u0644",
                                                        u"\u0641\u0627\u0644",
                                                        u"\u0628\u0627\u0644",
                                                        u"\u0643\u0627\u0644"};
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char16_t c = word[i];
        const bool last = i + 1 == word.size();
        if ((c == taMarbuta || c == alefMaqsura) && !last)
            return false;
        if (c == alefHamzaBelow && i > 0 &&
            std::find(std::begin(beforeHamzaBelow), std::end(beforeHamzaBelow), word.substr(0, i)) ==
                std::end(beforeHamzaBelow))
            return false;
        if (i >= 1 && c == alef && word[i - 1] == alef)
            return false;
        if (i >= 2 && c == word[i - 1] && c == word[i - 2])
            return false;
    }
    return true;
}

std::vector<Spelling> arabicSpellings(const KeyTable &table, std::u16string_view keys, std::size_t limit)
{
    const std::size_t n = keys.size();
    if (n == 0 || n > maxSuggestKeys || limit == 0)
        return {};

    // kept: every node that survived pruning, the root first; pending[i]: the nodes that
    // end after key i, not yet pruned.
    std::vector<Node> kept{Node{0, 0, 0, 0, {}, 0.0f, 0}};
    std::vector<std::vector<Node>> pending(n + 1);
    std::size_t first = 0, last = 1; // the kept nodes at the current key
    for (std::size_t at = 0; at < n; ++at) {
        if (at > 0) {
            prune(pending[at], beamWidth);
            first = kept.size();
            kept.insert(kept.end(), pending[at].begin(), pending[at].end());
            last = kept.size();
            std::vector<Node>().swap(pending[at]);
        }
        if (first == last)
            continue;
        for (const Unit &unit : unitsAt(table, keys, at)) {
            std::vector<Node> &into = pending[at + unit.keys];
            const auto unitHamzasAll = static_cast<std::uint8_t>(
                std::count_if(unit.arabic, unit.arabic + unit.length, [](char16_t c) { return isHamza(c); }));
            // The seat of a word's first alef is spelling, not a hamza the keys typed
            // (أصدقائي).
            const bool seatFirst = unit.length > 0 && isHamza(unit.arabic[0]);
            for (std::size_t i = first; i < last; ++i) {
                const Node &from = kept[i];
                if (from.length + unit.length > maxSuggestWordLength)
                    continue;
                const auto unitHamzas = static_cast<std::uint8_t>(unitHamzasAll - (seatFirst && from.length == 0));
                // Few words hold two hamzas: without a cost, the cheap seats of every 2
                // typed would fill the beam (d2aye2: دقايق, not دءيئ).
                const std::uint8_t hamzas = static_cast<std::uint8_t>(std::min(from.hamzas + unitHamzas, 15));
                const float again =
                    from.hamzas > 0 || unitHamzas > 1
                        ? costs.anotherHamza * static_cast<float>(hamzas - std::max<int>(from.hamzas, 1))
                        : 0.0f;
                Node node{static_cast<std::uint32_t>(i),
                          static_cast<std::uint16_t>(from.length + unit.length),
                          unit.length,
                          hamzas,
                          {},
                          from.cost + unit.cost + again,
                          from.hash};
                std::copy(unit.arabic, unit.arabic + unit.length, node.unit);
                for (std::size_t c = 0; c < unit.length; ++c)
                    node.hash = mix(node.hash, unit.arabic[c]);
                into.push_back(node);
            }
        }
        first = last; // nothing more starts here
    }

    std::vector<Node> &ends = pending[n];
    prune(ends, std::min(limit, beamWidth));
    const auto base = static_cast<std::uint32_t>(kept.size());
    kept.insert(kept.end(), ends.begin(), ends.end());
    std::vector<Spelling> out;
    out.reserve(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        std::u16string text = spellOut(kept, base + static_cast<std::uint32_t>(i));
        if (!text.empty())
            out.push_back({std::move(text), ends[i].cost});
    }
    return out;
}

} // namespace qirvan
