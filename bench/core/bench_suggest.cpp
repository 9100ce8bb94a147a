// SPDX-License-Identifier: GPL-3.0-or-later
// Word suggestions after a key: the Latin word so far (4, 8, 12 and 64 keys) against the
// real dictionary and word lists. Loading them is timed once, with the resident memory it
// adds. And a whole Arabizi text of 10,000 words turned into Arabic at once. The same with
// the words around (the sentence model: word pairs, dialects, Latin words), its loading and
// memory included.
#include "ArabiziText.h"
#include "ArabiziWords.h"
#include "DictionaryLexicon.h"
#include "SentenceModel.h"
#include "Sentences.h"
#include "Utf8.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Resident memory of this process, in kB, from /proc/self/status.
long residentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

qirvan::DictionaryLexicon::Loaded loadWords()
{
    return qirvan::DictionaryLexicon::load(qirvan::findWordsData(qirvan::executableDir()));
}

// Runs first: the process has loaded no dictionary yet, so the resident memory it adds
// is the dictionary's and the list's own.
void BM_LoadWords(benchmark::State &state)
{
    static long extraKb = -1;
    for (auto _ : state) {
        const long before = residentKb();
        auto loaded = loadWords();
        if (extraKb < 0)
            extraKb = residentKb() - before;
        if (!loaded.lexicon) {
            state.SkipWithError(loaded.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(loaded.lexicon.get());
    }
    state.counters["extra_rss_MB"] = static_cast<double>(extraKb) / 1024.0;
}
BENCHMARK(BM_LoadWords)->Iterations(3)->Unit(benchmark::kMillisecond);

const qirvan::Lexicon *sharedLexicon()
{
    static const auto loaded = loadWords();
    return loaded.lexicon.get();
}

qirvan::SentenceModel::Loaded loadSentenceModel()
{
    const auto paths = qirvan::findWordsData(qirvan::executableDir());
    return qirvan::SentenceModel::load(paths.commonWords.parent_path(), paths.lexiconDir);
}

// The memory the sentence model adds to the words'.
void BM_LoadSentenceModel(benchmark::State &state)
{
    static long extraKb = -1;
    for (auto _ : state) {
        const long before = residentKb();
        auto loaded = loadSentenceModel();
        if (extraKb < 0)
            extraKb = residentKb() - before;
        if (!loaded.model) {
            state.SkipWithError(loaded.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(loaded.model.get());
    }
    state.counters["extra_rss_MB"] = static_cast<double>(extraKb) / 1024.0;
}
BENCHMARK(BM_LoadSentenceModel)->Iterations(3)->Unit(benchmark::kMillisecond);

const qirvan::SentenceModel *sharedSentenceModel()
{
    static const auto loaded = loadSentenceModel();
    return loaded.model.get();
}

// A Latin word of exactly `keys` keys: everyday words, and a run-on of words for 64.
std::u16string latinWord(std::size_t keys)
{
    switch (keys) {
    case 4:
        return u"kalb";
    case 8:
        return u"almadina";
    case 12:
        return u"wal3arabiyya";
    default:
        std::u16string run;
        while (run.size() < keys)
            run += u"wal3arabiyya";
        run.resize(keys);
        return run;
    }
}

void BM_Suggest(benchmark::State &state)
{
    const qirvan::Lexicon *lexicon = sharedLexicon();
    if (!lexicon) {
        state.SkipWithError("no dictionary");
        return;
    }
    qirvan::KeyTable table;
    qirvan::setDefaultLayout(table);
    const std::u16string keys = latinWord(static_cast<std::size_t>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        const auto words = qirvan::suggestWords(table, keys, *lexicon, nullptr);
        found = words.size();
        benchmark::DoNotOptimize(words.data());
    }
    state.counters["words"] = static_cast<double>(found);
}
BENCHMARK(BM_Suggest)->Arg(4)->Arg(8)->Arg(12)->Arg(64)->Unit(benchmark::kMicrosecond);

// The same key's suggestions in context: two words before, the dialect read from them.
void BM_SuggestInContext(benchmark::State &state)
{
    const qirvan::Lexicon *lexicon = sharedLexicon();
    const qirvan::SentenceModel *model = sharedSentenceModel();
    if (!lexicon || !model) {
        state.SkipWithError("no dictionary or sentence model");
        return;
    }
    qirvan::KeyTable table;
    qirvan::setDefaultLayout(table);
    const std::u16string keys = latinWord(static_cast<std::size_t>(state.range(0)));
    const qirvan::WordContext context{{u"\u0623\u0646\u0627", u"\u0631\u062d"}, qirvan::Dialect::Automatic}; // أنا رح
    std::size_t found = 0;
    for (auto _ : state) {
        const auto words = qirvan::suggestInContext(table, keys, *lexicon, nullptr, model, context);
        found = words.size();
        benchmark::DoNotOptimize(words.data());
    }
    state.counters["words"] = static_cast<double>(found);
}
BENCHMARK(BM_SuggestInContext)->Arg(4)->Arg(8)->Arg(12)->Arg(64)->Unit(benchmark::kMicrosecond);

// The Latin words of the development lists (about a thousand everyday words, Standard
// and dialect, names and places), drawn so that a few come far more often than the rest,
// as in any text; sentences of 9 words with punctuation between them.
std::u16string arabiziText(std::size_t words)
{
    std::vector<std::u16string> vocabulary;
    for (const char *name : {"arabizi-dev.tsv", "dev/msa.tsv", "dev/maghrebi.tsv", "dev/egyptian-levantine.tsv",
                             "dev/names-places.tsv", "dev/spelling-habits.tsv"}) {
        std::ifstream list(std::string(QIRVAN_BENCH_DIR "/") + name);
        for (std::string line; std::getline(list, line);)
            if (!line.empty() && line[0] != '#')
                vocabulary.push_back(qirvan::decodeUtf8(line.substr(0, line.find('\t'))));
    }
    if (vocabulary.empty())
        return {};
    std::u16string text;
    std::uint32_t seed = 12345;
    for (std::size_t w = 0; w < words; ++w) {
        seed = seed * 1664525u + 1013904223u;
        const double r = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
        text += vocabulary[static_cast<std::size_t>(r * r * static_cast<double>(vocabulary.size()))];
        text += (w % 9 == 8) ? u". " : u" ";
    }
    return text;
}

void BM_ConvertText(benchmark::State &state)
{
    const qirvan::Lexicon *lexicon = sharedLexicon();
    if (!lexicon) {
        state.SkipWithError("no dictionary");
        return;
    }
    qirvan::KeyTable table;
    qirvan::setDefaultLayout(table);
    const std::u16string text = arabiziText(static_cast<std::size_t>(state.range(0)));
    if (text.empty()) {
        state.SkipWithError("no development lists");
        return;
    }
    for (auto _ : state) {
        const std::u16string arabic = qirvan::convertArabiziText(table, text, *lexicon, nullptr);
        benchmark::DoNotOptimize(arabic.data());
    }
}
BENCHMARK(BM_ConvertText)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same text read a sentence at a time: pairs, dialects, Latin words, addresses.
void BM_ConvertSentences(benchmark::State &state)
{
    const qirvan::Lexicon *lexicon = sharedLexicon();
    const qirvan::SentenceModel *model = sharedSentenceModel();
    if (!lexicon || !model) {
        state.SkipWithError("no dictionary or sentence model");
        return;
    }
    qirvan::KeyTable table;
    qirvan::setDefaultLayout(table);
    const std::u16string text = arabiziText(static_cast<std::size_t>(state.range(0)));
    if (text.empty()) {
        state.SkipWithError("no development lists");
        return;
    }
    for (auto _ : state) {
        const std::u16string arabic = qirvan::convertSentences(table, text, *lexicon, nullptr, model);
        benchmark::DoNotOptimize(arabic.data());
    }
}
BENCHMARK(BM_ConvertSentences)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
