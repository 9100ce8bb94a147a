// SPDX-License-Identifier: GPL-3.0-or-later
#include "SentenceModel.h"

#include "TextLines.h"
#include "Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdlib>

namespace qirvan {

namespace fs = std::filesystem;

namespace {

struct DialectName {
    Dialect dialect;
    std::string_view label, code;
};
constexpr DialectName dialectNames[] = {
    {Dialect::Automatic, "Automatique", "auto"}, {Dialect::Standard, "Standard", "msa"},
    {Dialect::Moroccan, "Marocain", "ma"},       {Dialect::Algerian, "Algérien", "dz"},
    {Dialect::Tunisian, "Tunisien", "tn"},       {Dialect::Egyptian, "Égyptien", "eg"},
    {Dialect::Levantine, "Levantin", "lev"},     {Dialect::Gulf, "Golfe", "gulf"},
};

// A variety's place in the counts: the dialect's, less Automatic's.
std::size_t varietyOf(Dialect dialect)
{
    return static_cast<std::size_t>(dialect) - 1;
}

std::optional<std::size_t> varietyOfCode(std::string_view code)
{
    // The hand-written list also tags Libyan and Iraqi words: the nearest varieties counted.
    if (code == "ly")
        return varietyOf(Dialect::Tunisian);
    if (code == "iq")
        return varietyOf(Dialect::Gulf);
    for (const DialectName &d : dialectNames)
        if (d.code == code && d.dialect != Dialect::Automatic)
            return varietyOf(d.dialect);
    return std::nullopt;
}

std::uint64_t fnv(std::uint64_t h, char16_t c)
{
    if (c == u'\u0623' || c == u'\u0625' || c == u'\u0622')
        c = u'\u0627';
    h ^= c;
    return h * 1099511628211ull;
}

constexpr std::uint64_t fnvStart = 1469598103934665603ull;

template <typename T> bool number(std::string_view text, T &value)
{
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

// The whole file, read into a string of its size at once: a stream's buffer would grow
// by doubling, and the word pairs are megabytes.
std::optional<std::string> readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size))
        return std::nullopt;
    return bytes;
}

template <typename Pair> void sortUnique(std::vector<Pair> &v)
{
    std::stable_sort(v.begin(), v.end(), [](const Pair &a, const Pair &b) { return a.first < b.first; });
    v.erase(std::unique(v.begin(), v.end(), [](const Pair &a, const Pair &b) { return a.first == b.first; }), v.end());
}

// Adds up the values of equal keys of a sorted vector, in place, and frees its spare room.
template <typename Pair, typename Add> void mergeEqualKeys(std::vector<Pair> &v, Add add)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (out > 0 && v[out - 1].first == v[i].first)
            add(v[out - 1].second, v[i].second);
        else
            v[out++] = v[i];
    }
    v.resize(out);
    v.shrink_to_fit();
}

// Room for a list of `text`'s lines, so that reading it does not grow it again and again.
template <typename T> void reserveLines(std::vector<T> &v, std::string_view text)
{
    v.reserve(v.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
}

template <typename Pair> const Pair *findKey(const std::vector<Pair> &v, std::uint64_t key)
{
    const auto it =
        std::lower_bound(v.begin(), v.end(), key, [](const Pair &p, std::uint64_t k) { return p.first < k; });
    return it != v.end() && it->first == key ? &*it : nullptr;
}

// A variety's counts are smoothed twice: with pseudo-words of the whole corpora, so that a
// small corpus' few sightings say little (its counts are drawn towards the word's rate in
// all of them), and with sightings spread over the varieties by their sizes, as if every
// variety wrote the word alike, so that a word seen three times says little of its variety
// and one seen three thousand times says much.
constexpr double smoothingWords = 20000.0;
constexpr double priorCount = 1.0;
// What a tag of the hand-written list says for its dialects, and against the others.
constexpr float taggedLean = 0.7f;
constexpr float untaggedLean = -1.2f;
constexpr float maxLean = 2.5f;
// Detection: the best dialect must lead the next by this much.
constexpr float detectMargin = 1.0f;
// The Standard texts are news and encyclopaedia: a message's words (I, you, a verb's
// first person) are rarer there than in any dialect's chat, so that a message in
// Standard Arabic would read as a dialect and lose its hamzas. A dialect must lead
// Standard by this much more for each word the texts count, else nothing is detected.
constexpr float standardLean = 0.8f;

} // namespace

std::string_view dialectLabel(Dialect dialect)
{
    return dialectNames[static_cast<std::size_t>(dialect)].label;
}

std::string_view dialectCode(Dialect dialect)
{
    return dialectNames[static_cast<std::size_t>(dialect)].code;
}

std::optional<Dialect> parseDialect(std::string_view text)
{
    const auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            if (lower(a[i]) != lower(b[i]))
                return false;
        }
        return true;
    };
    for (const DialectName &d : dialectNames)
        if (same(text, d.label) || same(text, d.code))
            return d.dialect;
    return std::nullopt;
}

std::uint64_t sentenceKey(std::u16string_view word)
{
    std::uint64_t h = fnvStart;
    for (const char16_t c : word)
        h = fnv(h, c);
    return h;
}

std::uint64_t sentenceKey(std::u16string_view first, std::u16string_view second)
{
    std::uint64_t h = fnvStart;
    for (const char16_t c : first)
        h = fnv(h, c);
    h = fnv(h, u' ');
    for (const char16_t c : second)
        h = fnv(h, c);
    return h;
}

SentenceModel::Loaded SentenceModel::load(const fs::path &wordsDir, const fs::path &lexiconDir)
{
    auto model = std::make_unique<SentenceModel>();
    for (const char *name : {"ar-pairs.txt", "ar-varieties.txt", "latin-words.txt"}) {
        const auto text = readFile(wordsDir / name);
        if (!text)
            return {nullptr, "Word data not found: " + (wordsDir / name).string()};
        const std::string_view n = name;
        if (n == "ar-pairs.txt")
            model->addPairs(*text);
        else if (n == "ar-varieties.txt")
            model->addVarieties(*text);
        else
            model->addLatinWords(*text);
    }
    if (!lexiconDir.empty())
        if (const auto tags = readFile(lexiconDir / "dialects.tsv"))
            model->addDialectTags(*tags);
    model->finish();
#ifdef __GLIBC__
    // The files' texts are read and gone: their heap goes back to the system.
    malloc_trim(0);
#endif
    return {std::move(model), {}};
}

void SentenceModel::addPairs(std::string_view text)
{
    reserveLines(pairs_, text);
    forEachLine(text, [&](std::string_view line) {
        const auto f = splitFields(line, '\t');
        const std::size_t space = f[0].find(' ');
        std::uint32_t count = 0;
        if (f.size() < 2 || space == std::string_view::npos || !number(f[1], count))
            return;
        const std::u16string first = decodeUtf8(f[0].substr(0, space)), second = decodeUtf8(f[0].substr(space + 1));
        pairs_.emplace_back(sentenceKey(first, second), count);
    });
}

void SentenceModel::addVarieties(std::string_view text)
{
    reserveLines(words_, text);
    // The first line names the columns; "#total" gives each corpus' size.
    std::array<std::size_t, varietyCount> column{};
    for (std::size_t v = 0; v < varietyCount; ++v)
        column[v] = v;
    forEachLine(text, [&](std::string_view line) {
        const auto f = splitFields(line, '\t');
        if (f.size() < 2)
            return;
        const auto values = splitFields(f[1], ' ');
        if (f[0] == "#") {
            for (std::size_t i = 0; i < values.size() && i < varietyCount; ++i)
                if (const auto v = varietyOfCode(values[i]))
                    column[*v] = i;
            return;
        }
        Counts counts{};
        for (std::size_t v = 0; v < varietyCount; ++v)
            if (column[v] < values.size())
                number(values[column[v]], counts[v]);
        if (f[0] == "#total") {
            for (std::size_t v = 0; v < varietyCount; ++v)
                totals_[v] += counts[v];
            return;
        }
        words_.emplace_back(sentenceKey(decodeUtf8(f[0])), counts);
    });
}

void SentenceModel::addLatinWords(std::string_view text)
{
    forEachLine(text, [&](std::string_view line) {
        const auto f = splitFields(line, '\t');
        float en = 0, fr = 0;
        if (f.size() < 3 || !number(f[1], en) || !number(f[2], fr))
            return;
        latin_.emplace_back(sentenceKey(decodeUtf8(f[0])), std::pair{en, fr});
    });
}

void SentenceModel::addDialectTags(std::string_view dialectsTsv)
{
    forEachLine(dialectsTsv, [&](std::string_view line) {
        if (line.starts_with('#'))
            return;
        const auto f = splitFields(line, '\t');
        if (f.size() < 2)
            return;
        std::uint8_t bits = 0;
        for (std::string_view code : splitFields(f[1], ','))
            if (const auto v = varietyOfCode(code))
                bits = static_cast<std::uint8_t>(bits | (1u << *v));
        std::u16string word;
        for (const char16_t c : decodeUtf8(f[0]))
            if (c != u' ')
                word += c;
        if (bits && !word.empty())
            tags_.push_back({sentenceKey(word), bits});
    });
}

void SentenceModel::finish()
{
    // Keys that fold together (أنا, انا) add up. In place, and no spare capacity kept: the
    // pairs are the most of the program's memory.
    std::sort(words_.begin(), words_.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    mergeEqualKeys(words_, [](Counts &into, const Counts &from) {
        for (std::size_t v = 0; v < varietyCount; ++v)
            into[v] += from[v];
    });
    std::sort(pairs_.begin(), pairs_.end());
    mergeEqualKeys(pairs_, [](std::uint32_t &into, std::uint32_t from) { into += from; });
    sortUnique(latin_);
    // A word tagged twice (انا, أنا fold together) is written in all its tags' dialects.
    std::sort(tags_.begin(), tags_.end(), [](const Tagged &a, const Tagged &b) { return a.key < b.key; });
    std::vector<Tagged> tags;
    for (const Tagged &t : tags_) {
        if (!tags.empty() && tags.back().key == t.key)
            tags.back().varieties |= t.varieties;
        else
            tags.push_back(t);
    }
    tags_ = std::move(tags);
    // Totals missing from the file: the sums of the counts.
    bool noTotals = true;
    for (const double t : totals_)
        noTotals = noTotals && t == 0;
    if (noTotals)
        for (const auto &w : words_)
            for (std::size_t v = 0; v < varietyCount; ++v)
                totals_[v] += w.second[v];
    allWords_ = 0;
    for (const double t : totals_)
        allWords_ += t;
}

const SentenceModel::Counts *SentenceModel::countsOf(std::u16string_view word) const
{
    const auto *found = findKey(words_, sentenceKey(word));
    return found ? &found->second : nullptr;
}

std::uint8_t SentenceModel::tagsOf(std::u16string_view word) const
{
    const std::uint64_t key = sentenceKey(word);
    const auto it =
        std::lower_bound(tags_.begin(), tags_.end(), key, [](const Tagged &t, std::uint64_t k) { return t.key < k; });
    return it != tags_.end() && it->key == key ? it->varieties : 0;
}

float SentenceModel::perMillion(std::u16string_view word, Dialect dialect) const
{
    const Counts *counts = countsOf(word);
    if (!counts || allWords_ <= 0)
        return 0.0f;
    if (dialect != Dialect::Automatic) {
        const std::size_t v = varietyOf(dialect);
        return totals_[v] > 0 ? static_cast<float>((*counts)[v] * 1e6 / totals_[v]) : 0.0f;
    }
    double sum = 0;
    for (const std::uint32_t c : *counts)
        sum += c;
    return static_cast<float>(sum * 1e6 / allWords_);
}

float SentenceModel::pairBonus(std::u16string_view before, std::u16string_view word) const
{
    const auto *pair = findKey(pairs_, sentenceKey(before, word));
    if (!pair)
        return 0.0f;
    const Counts *a = countsOf(before);
    const Counts *b = countsOf(word);
    if (!a || !b)
        return 0.0f;
    double ca = 0, cb = 0;
    for (std::size_t v = 0; v < varietyCount; ++v) {
        ca += (*a)[v];
        cb += (*b)[v];
    }
    if (ca <= 0 || cb <= 0)
        return 0.0f;
    // Pointwise mutual information, with the pair's count lowered a little so that a
    // pair of rare words seen twice or three times does not outweigh a common pair.
    const double ratio = (static_cast<double>(pair->second) - 1.5) * allWords_ / (ca * cb);
    return ratio > 1.0 ? static_cast<float>(std::log(ratio)) : 0.0f;
}

bool SentenceModel::shares(std::u16string_view word, std::array<float, varietyCount> &out) const
{
    const Counts *counts = countsOf(word);
    if (!counts || allWords_ <= 0)
        return false;
    double sum = 0;
    for (const std::uint32_t c : *counts)
        sum += c;
    const double overall = sum / allWords_;
    double all = 0;
    std::array<double, varietyCount> p{};
    for (std::size_t v = 0; v < varietyCount; ++v) {
        p[v] = ((*counts)[v] + priorCount * totals_[v] / allWords_ + smoothingWords * overall) /
               (totals_[v] + smoothingWords);
        all += p[v];
    }
    for (std::size_t v = 0; v < varietyCount; ++v)
        out[v] = static_cast<float>(p[v] / all);
    return true;
}

float SentenceModel::dialectLean(std::u16string_view word, Dialect dialect) const
{
    if (dialect == Dialect::Automatic)
        return 0.0f;
    const std::size_t v = varietyOf(dialect);
    float lean = 0.0f;
    std::array<float, varietyCount> share{};
    if (shares(word, share))
        lean = std::log(share[v] * static_cast<float>(varietyCount));
    if (const std::uint8_t tags = tagsOf(word))
        lean += (tags >> v) & 1u ? taggedLean : untaggedLean;
    return std::clamp(lean, -maxLean, maxLean);
}

Dialect SentenceModel::detect(std::span<const std::u16string> words) const
{
    std::array<float, varietyCount> evidence{};
    bool any = false;
    std::size_t countedWords = 0;
    for (const std::u16string &word : words) {
        std::array<float, varietyCount> share{};
        const bool counted = shares(word, share);
        const std::uint8_t tags = tagsOf(word);
        if (!counted && !tags)
            continue;
        any = true;
        countedWords += counted;
        for (std::size_t v = 0; v < varietyCount; ++v) {
            float e = counted ? std::log(share[v] * static_cast<float>(varietyCount)) : 0.0f;
            if (tags)
                e += (tags >> v) & 1u ? taggedLean : untaggedLean;
            evidence[v] += std::clamp(e, -maxLean, maxLean);
        }
    }
    if (!any)
        return Dialect::Automatic;
    std::size_t best = 0;
    for (std::size_t v = 1; v < varietyCount; ++v)
        if (evidence[v] > evidence[best])
            best = v;
    // The Maghreb's three dialects write much alike: the words that tell the Maghreb from
    // the East seldom tell its countries apart, so the lead that counts is over the others.
    const auto maghrebi = [](std::size_t v) {
        const auto d = static_cast<Dialect>(v + 1);
        return d == Dialect::Moroccan || d == Dialect::Algerian || d == Dialect::Tunisian;
    };
    float second = -1e9f;
    for (std::size_t v = 0; v < varietyCount; ++v)
        if (v != best && !(maghrebi(v) && maghrebi(best)))
            second = std::max(second, evidence[v]);
    if (evidence[best] - second < detectMargin)
        return Dialect::Automatic;
    const std::size_t standard = static_cast<std::size_t>(Dialect::Standard) - 1;
    if (best != standard &&
        evidence[best] - evidence[standard] < detectMargin + standardLean * static_cast<float>(countedWords))
        return Dialect::Automatic;
    return static_cast<Dialect>(best + 1);
}

std::pair<float, float> SentenceModel::latinPerMillion(std::u16string_view word) const
{
    const auto *found = findKey(latin_, sentenceKey(word));
    return found ? found->second : std::pair{0.0f, 0.0f};
}

} // namespace qirvan
