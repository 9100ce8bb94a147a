// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArabiziWords.h"

#include "LastLetterRule.h"
#include "LearnedWords.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qirvan {

namespace {

// Where in the word a spelling applies.
enum class Where : std::uint8_t {
    Anywhere,
    Start,  // the word's first keys
    Middle, // neither the first nor the last keys
    End,    // the word's last keys
};

struct Rule {
    std::string_view keys; // lower case; matched without regard to case
    Where where;
    std::u16string_view arabic;
    float cost; // added to the path; the key's own cell costs 0
};

// How Arabic is commonly typed in Latin letters, besides the key table. Costs are
// relative: a key's cell in the table costs 0, a two-key sound below 0 beats its two
// keys read one by one.
constexpr Rule rules[] = {
    // two-key sounds
    {"sh", Where::Anywhere, u"\u0634", -1.0f}, // ش
    {"ch", Where::Anywhere, u"\u0634", -0.8f}, // ش
    {"kh", Where::Anywhere, u"\u062E", -1.0f}, // خ
    {"gh", Where::Anywhere, u"\u063A", -1.0f}, // غ
    {"th", Where::Anywhere, u"\u062B", -1.0f}, // ث
    {"th", Where::Anywhere, u"\u0630", -0.6f}, // ذ
    {"dh", Where::Anywhere, u"\u0630", -1.0f}, // ذ
    {"dh", Where::Anywhere, u"\u0636", -0.6f}, // ض
    {"dh", Where::Anywhere, u"\u0638", -0.6f}, // ظ
    // long vowels written twice, or the French way
    {"aa", Where::Anywhere, u"\u0627", -0.5f},    // ا
    {"aa", Where::Start, u"\u0622", -0.3f},       // آ
    {"ee", Where::Anywhere, u"\u064A", -0.5f},    // ي
    {"ii", Where::Anywhere, u"\u064A", -0.5f},    // ي
    {"oo", Where::Anywhere, u"\u0648", -0.5f},    // و
    {"uu", Where::Anywhere, u"\u0648", -0.5f},    // و
    {"ou", Where::Anywhere, u"\u0648", -0.5f},    // و
    {"ou", Where::Start, u"\u0623\u0648", -0.2f}, // أو
    // the endings: tanween and ta marbuta
    {"an", Where::End, u"\u0627", -0.5f}, // ا  (shukran: شكرا)
    {"ah", Where::End, u"\u0629", -0.6f}, // ة
    {"eh", Where::End, u"\u0629", -0.4f}, // ة
    {"at", Where::End, u"\u0629", 0.4f},  // ة
    // vowels: short (no letter) or long; a word never starts with a short vowel
    {"a", Where::Middle, u"", 0.1f},
    {"a", Where::End, u"", 1.0f},
    {"a", Where::Anywhere, u"\u0627", 0.3f}, // ا
    {"a", Where::Anywhere, u"\u0639", 2.0f}, // ع
    {"a", Where::Start, u"\u0623", 0.0f},    // أ
    {"a", Where::Start, u"\u0625", 1.0f},    // إ
    {"a", Where::Start, u"\u0639", 1.2f},    // ع
    {"a", Where::Start, u"\u0622", 1.2f},    // آ
    {"a", Where::End, u"\u0629", -0.1f},     // ة
    {"a", Where::End, u"\u0649", 0.4f},      // ى
    {"a", Where::End, u"\u0647", 1.0f},      // ه
    {"e", Where::Middle, u"", 0.0f},
    {"e", Where::Anywhere, u"\u064A", 0.5f}, // ي
    {"e", Where::Anywhere, u"\u0627", 0.8f}, // ا
    {"e", Where::Start, u"\u0625", 0.2f},    // إ
    {"e", Where::Start, u"\u0623", 0.4f},    // أ
    {"e", Where::Start, u"\u0627", 0.5f},    // ا
    {"e", Where::End, u"\u0629", 0.3f},      // ة
    {"e", Where::End, u"\u0647", 0.8f},      // ه
    {"e", Where::End, u"\u064A", 0.2f},      // ي
    {"e", Where::End, u"", 0.6f},
    {"i", Where::Middle, u"", 0.5f},
    {"i", Where::Anywhere, u"\u064A", 0.1f}, // ي
    {"i", Where::Start, u"\u0625", 0.0f},    // إ
    {"i", Where::Start, u"\u0627", 0.3f},    // ا
    {"i", Where::Start, u"\u0623", 0.8f},    // أ
    {"i", Where::End, u"\u064A", -0.2f},     // ي
    {"i", Where::End, u"", 0.6f},
    {"o", Where::Middle, u"", 0.3f},
    {"o", Where::Anywhere, u"\u0648", 0.1f}, // و
    {"o", Where::Start, u"\u0623", 0.0f},    // أ
    {"o", Where::Start, u"\u0627", 0.5f},    // ا
    {"u", Where::Middle, u"", 0.5f},
    {"u", Where::End, u"", 0.6f},
    {"u", Where::Anywhere, u"\u0648", 0.1f}, // و
    {"u", Where::Start, u"\u0623", 0.0f},    // أ
    {"u", Where::Start, u"\u0627", 0.5f},    // ا
    {"y", Where::Anywhere, u"\u064A", 0.0f}, // ي
    {"y", Where::End, u"\u0649", 0.4f},      // ى
    {"w", Where::Anywhere, u"\u0648", 0.0f}, // و
    // consonants Latin letters do not tell apart
    {"h", Where::Anywhere, u"\u062D", 0.6f}, // ح
    {"h", Where::End, u"\u0629", 0.6f},      // ة
    {"t", Where::Anywhere, u"\u0637", 0.8f}, // ط
    {"t", Where::End, u"\u0629", 1.0f},      // ة
    {"d", Where::Anywhere, u"\u0636", 0.8f}, // ض
    {"s", Where::Anywhere, u"\u0635", 0.8f}, // ص
    {"z", Where::Anywhere, u"\u0638", 1.0f}, // ظ
    {"z", Where::Anywhere, u"\u0630", 1.0f}, // ذ
    {"k", Where::Anywhere, u"\u0642", 1.2f}, // ق
    {"q", Where::Anywhere, u"\u0643", 1.2f}, // ك
    {"g", Where::Anywhere, u"\u063A", 0.3f}, // غ
    {"g", Where::Anywhere, u"\u062C", 0.6f}, // ج
    {"g", Where::Anywhere, u"\u0642", 1.0f}, // ق
    {"j", Where::Anywhere, u"\u062C", 0.0f}, // ج
    {"c", Where::Anywhere, u"\u0643", 0.8f}, // ك
    {"c", Where::Anywhere, u"\u0633", 1.2f}, // س
    {"x", Where::Anywhere, u"\u062E", 1.0f}, // خ
    {"p", Where::Anywhere, u"\u0628", 0.0f}, // ب
    {"v", Where::Anywhere, u"\u0641", 0.0f}, // ف
    // digits that stand for letters Latin has not
    {"2", Where::Anywhere, u"\u0621", 0.0f}, // ء
    {"2", Where::Anywhere, u"\u0623", 0.1f}, // أ
    {"2", Where::Anywhere, u"\u0625", 0.4f}, // إ
    {"2", Where::Anywhere, u"\u0626", 0.2f}, // ئ
    {"2", Where::Anywhere, u"\u0624", 0.2f}, // ؤ
    {"2", Where::Anywhere, u"\u0622", 0.6f}, // آ
    {"3", Where::Anywhere, u"\u0639", 0.0f}, // ع
    {"3", Where::Anywhere, u"\u063A", 2.5f}, // غ
    {"5", Where::Anywhere, u"\u062E", 0.0f}, // خ
    {"6", Where::Anywhere, u"\u0637", 0.0f}, // ط
    {"6", Where::Anywhere, u"\u0638", 1.0f}, // ظ
    {"7", Where::Anywhere, u"\u062D", 0.0f}, // ح
    {"8", Where::Anywhere, u"\u0642", 0.0f}, // ق
    {"8", Where::Anywhere, u"\u063A", 0.5f}, // غ
    {"9", Where::Anywhere, u"\u0635", 0.0f}, // ص
    {"9", Where::Anywhere, u"\u0642", 0.5f}, // ق
    {"9", Where::Anywhere, u"\u0636", 1.0f}, // ض
    // hamza sits on the letter of the vowel next to it: kasra ئ, damma ؤ
    {"i2", Where::Anywhere, u"\u0626", -0.3f}, // ئ
    {"2i", Where::Middle, u"\u0626", -0.3f},   // ئ
    {"e2", Where::Anywhere, u"\u0626", -0.3f}, // ئ
    {"u2", Where::Anywhere, u"\u0624", -0.3f}, // ؤ
    {"o2", Where::Anywhere, u"\u0624", -0.3f}, // ؤ
    {"2u", Where::Middle, u"\u0624", -0.3f},   // ؤ
    // the apostrophe alone: a hamza, an ain, or a mere separator
    {"'", Where::Anywhere, u"", 0.5f},
    {"'", Where::Anywhere, u"\u0621", 0.3f}, // ء
    {"'", Where::Anywhere, u"\u0623", 0.5f}, // أ
    {"'", Where::Anywhere, u"\u0626", 0.5f}, // ئ
    {"'", Where::Anywhere, u"\u0624", 0.5f}, // ؤ
    {"'", Where::Anywhere, u"\u0639", 1.0f}, // ع
    {"-", Where::Anywhere, u"", 0.0f},
};

// A doubled consonant is one letter (with shadda, which nobody types).
constexpr float doubledCost = -0.6f;
// A vowel key's cell is one of its readings, no likelier than the short vowel.
constexpr float vowelCellCost = 0.2f;
// A capital that is only a capital: the lower-case key's cell.
constexpr float capitalCost = 0.2f;
// An apostrophe after a letter turns it into its relative (t' ث, 7' خ, 3' غ, ...), once
// or twice round the program's own cycle.
constexpr float relativeCost = -0.5f;
constexpr float secondRelativeCost = 0.3f;
// The article: al-, el-, il- at the start, or after one of the one-letter words that
// cling to it (w-, b-, f-, k-, l-).
constexpr float articleCost = -1.0f;
constexpr std::u16string_view article = u"\u0627\u0644"; // ال
constexpr std::u16string_view lam = u"\u0644";           // ل: l- + al- is written لل
constexpr std::string_view cliticsBeforeArticle[] = {"w", "wa", "b", "bi", "f", "fa", "k", "ka", "l", "li"};
// Sun letters take the article's l into themselves: ash-shams, as-salam, ad-dar.
constexpr std::string_view sunLetterKeys[] = {"th", "dh", "sh", "t", "d", "r", "z", "s", "n", "l", "6", "9"};

// How many spellings the search keeps at each key, and how many of the final ones
// that are not common words it asks the dictionary about.
constexpr std::size_t beamWidth = 192;
constexpr std::size_t dictionaryChecks = 12;
// Ranking: spelling cost plus how rare the word is.
constexpr float rarityWeight = 0.3f;
constexpr float uncommonWordCost = 5.0f;

char16_t lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool matchesAt(std::u16string_view keys, std::size_t at, std::string_view pattern)
{
    if (keys.size() - at < pattern.size())
        return false;
    for (std::size_t k = 0; k < pattern.size(); ++k)
        if (lower(keys[at + k]) != static_cast<unsigned char>(pattern[k]))
            return false;
    return true;
}

bool isVowelKey(char16_t c)
{
    c = lower(c);
    return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u';
}

// One step of the lattice: so many keys read as so many Arabic letters.
struct Unit {
    std::uint8_t keys;
    std::uint8_t length;
    char16_t arabic[6];
    float cost;
};

class UnitList {
  public:
    explicit UnitList(std::vector<Unit> &out) : out_(out) {}
    void add(std::size_t keys, std::u16string_view arabic, float cost)
    {
        if (arabic.size() > std::size(Unit{}.arabic))
            return;
        for (Unit &u : out_) {
            if (u.keys == keys && std::u16string_view(u.arabic, u.length) == arabic) {
                u.cost = std::min(u.cost, cost);
                return;
            }
        }
        Unit u{static_cast<std::uint8_t>(keys), static_cast<std::uint8_t>(arabic.size()), {}, cost};
        std::copy(arabic.begin(), arabic.end(), u.arabic);
        out_.push_back(u);
    }

  private:
    std::vector<Unit> &out_;
};

// The cell a key gives, or nothing when the key has no cell or an empty one.
std::optional<char16_t> cellOf(const KeyTable &table, char16_t key)
{
    if (!boundCell(key))
        return std::nullopt;
    const char16_t value = lookupKey(table, key);
    if (value == key && !(key >= u'0' && key <= u'9'))
        return std::nullopt;
    return value;
}

bool articleMayStartAt(std::u16string_view keys, std::size_t at)
{
    if (at == 0)
        return true;
    for (std::string_view clitic : cliticsBeforeArticle)
        if (clitic.size() == at && matchesAt(keys, 0, clitic))
            return true;
    return false;
}

// The spellings of the keys that start at `at`, apostrophe relatives aside.
void plainUnitsAt(const KeyTable &table, std::u16string_view keys, std::size_t at, UnitList &units)
{
    const char16_t key = keys[at];
    const std::size_t n = keys.size();

    // The live table first, exactly as typing would give.
    if (const auto cell = cellOf(table, key))
        units.add(1, std::u16string_view(&*cell, 1), isVowelKey(key) ? vowelCellCost : 0.0f);
    else if (key != u'\'' && key != u'-')
        units.add(1, std::u16string_view(&key, 1), 0.0f); // a key of no cell stands for itself
    if (lower(key) != key)
        if (const auto cell = cellOf(table, lower(key)))
            units.add(1, std::u16string_view(&*cell, 1), (isVowelKey(key) ? vowelCellCost : 0.0f) + capitalCost);

    for (const Rule &rule : rules) {
        if (!matchesAt(keys, at, rule.keys))
            continue;
        if (rule.where == Where::Start && at != 0)
            continue;
        const bool last = at + rule.keys.size() == n;
        if ((rule.where == Where::End && !last) || (rule.where == Where::Middle && (at == 0 || last)))
            continue;
        units.add(rule.keys.size(), rule.arabic, rule.cost);
    }

    // The article, and the article swallowed by a sun letter.
    if (articleMayStartAt(keys, at) && isVowelKey(key)) {
        const std::u16string_view written = at > 0 && lower(keys[0]) == u'l' ? lam : article;
        if (at + 1 < n && lower(keys[at + 1]) == u'l') {
            const bool hyphen = at + 2 < n && keys[at + 2] == u'-';
            units.add(hyphen ? 3 : 2, written, articleCost);
        }
        for (std::string_view sun : sunLetterKeys) {
            const std::size_t after = at + 1 + sun.size();
            const std::size_t again = after < n && keys[after] == u'-' ? after + 1 : after;
            if (matchesAt(keys, at + 1, sun) && matchesAt(keys, again, sun))
                units.add(again - at, written, articleCost);
        }
    }
}

// Every spelling of the keys that start at `at`.
std::vector<Unit> unitsAt(const KeyTable &table, std::u16string_view keys, std::size_t at)
{
    std::vector<Unit> out;
    UnitList units(out);
    plainUnitsAt(table, keys, at, units);

    // A doubled consonant is one letter: read the pair as one key.
    if (at + 1 < keys.size() && lower(keys[at]) == lower(keys[at + 1]) && !isVowelKey(keys[at]) && keys[at] != u'\'' &&
        keys[at] != u'-') {
        const std::size_t singles = out.size();
        for (std::size_t u = 0; u < singles; ++u) {
            const Unit single = out[u];
            if (single.keys == 1 && single.length > 0)
                units.add(2, std::u16string_view(single.arabic, single.length), single.cost + doubledCost);
        }
    }

    // An apostrophe right after a spelling turns its last letter into its relative.
    const std::size_t plain = out.size();
    for (std::size_t u = 0; u < plain; ++u) {
        const Unit base = out[u];
        const std::size_t next = at + base.keys;
        if (base.length == 0 || next >= keys.size() || keys[next] != u'\'')
            continue;
        std::u16string text(base.arabic, base.length);
        float cost = base.cost + relativeCost;
        for (int step = 0; step < 2; ++step) {
            const auto relative = lastLetterReplacement(text.back());
            if (!relative)
                break;
            text.pop_back();
            text += *relative;
            units.add(base.keys + 1u, text, cost);
            cost = base.cost + secondRelativeCost;
        }
    }
    return out;
}

// A spelling under construction: the lattice keeps the last unit and a link back.
struct Node {
    std::uint32_t parent;
    std::uint16_t length; // of the whole spelling so far
    std::uint8_t unitLength;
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

// Spellings standard Arabic never writes, so the dictionary need not be asked: ta
// marbuta and alef maqsura end a word; hamza under alef starts one, or follows a
// one-letter word or the article clinging to it (فإن، بالإضافة); no letter comes
// three times in a row, nor alef twice.
bool plausibleSpelling(std::u16string_view word)
{
    constexpr char16_t alef = u'\u0627', alefHamzaBelow = u'\u0625', taMarbuta = u'\u0629', alefMaqsura = u'\u0649';
    constexpr std::u16string_view beforeHamzaBelow[] = {u"\u0627\u0644",
                                                        u"\u0648",
                                                        u"\u0641",
                                                        u"\u0628",
                                                        u"\u0644",
                                                        u"\u0643",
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

float rarity(std::uint32_t rank)
{
    return rarityWeight * std::log2(static_cast<float>(rank));
}

} // namespace

std::vector<Spelling> arabicSpellings(const KeyTable &table, std::u16string_view keys, std::size_t limit)
{
    const std::size_t n = keys.size();
    if (n == 0 || n > maxSuggestKeys || limit == 0)
        return {};

    // kept: every node that survived pruning, the root first; pending[i]: the nodes that
    // end after key i, not yet pruned.
    std::vector<Node> kept{Node{0, 0, 0, {}, 0.0f, 0}};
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
            for (std::size_t i = first; i < last; ++i) {
                const Node &from = kept[i];
                if (from.length + unit.length > maxSuggestWordLength)
                    continue;
                Node node{static_cast<std::uint32_t>(i),
                          static_cast<std::uint16_t>(from.length + unit.length),
                          unit.length,
                          {},
                          from.cost + unit.cost,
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

std::vector<std::u16string> suggestWords(const KeyTable &table, std::u16string_view latinKeys, const Lexicon &lexicon,
                                         const LearnedWords *learned, std::size_t max)
{
    std::vector<std::u16string> words;
    if (latinKeys.empty() || max == 0)
        return words;
    if (learned)
        words = learned->picks(latinKeys);
    if (words.size() >= max) {
        words.resize(max);
        return words;
    }

    struct Ranked {
        std::u16string word;
        float score;
        std::size_t order;
    };
    std::vector<Ranked> found;
    std::size_t checks = 0;
    for (Spelling &s : arabicSpellings(table, latinKeys, beamWidth)) {
        if (const std::uint32_t rank = lexicon.commonRank(s.arabic)) {
            found.push_back({std::move(s.arabic), s.cost + rarity(rank), found.size()});
        } else if (checks < dictionaryChecks && plausibleSpelling(s.arabic)) {
            ++checks;
            if (lexicon.isWord(s.arabic))
                found.push_back({std::move(s.arabic), s.cost + uncommonWordCost, found.size()});
        }
    }
    // Equal scores keep the spelling order (std::stable_sort would do, but its buffer
    // trips AddressSanitizer's new/delete check with libstdc++ 12).
    std::sort(found.begin(), found.end(), [](const Ranked &a, const Ranked &b) {
        return a.score != b.score ? a.score < b.score : a.order < b.order;
    });
    for (Ranked &r : found) {
        if (words.size() >= max)
            break;
        if (std::find(words.begin(), words.end(), r.word) == words.end())
            words.push_back(std::move(r.word));
    }
    return words;
}

} // namespace qirvan
