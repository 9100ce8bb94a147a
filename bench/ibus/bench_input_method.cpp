// SPDX-License-Identifier: GPL-3.0-or-later
// The input method's own cost for a key: from the key event to what it hands to the
// framework (the preedit, the list, the commit), without the bus. The bus's share is
// timed by tests/ibus/test_engine.sh --bench.
#include "DictionaryLexicon.h"
#include "InputMethod.h"
#include "RecordingSurface.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace qirvan;

// Chat words as they are typed, each ended by a space.
const std::string typed = "salam sabah marhaba shukran habibi kifak inshallah yalla 3arabi ma3a ";

void typeWords(benchmark::State &state, std::shared_ptr<const Lexicon> lexicon)
{
    im::SharedState shared("", "");
    shared.lexicon = std::move(lexicon);
    RecordingSurface surface;
    im::InputMethod input(shared, surface);
    input.sharedChanged();
    std::size_t keys = 0;
    for (auto _ : state) {
        for (const char c : typed) {
            // X11 keysyms of ASCII characters are their codes (the space too).
            benchmark::DoNotOptimize(input.processKey(std::uint32_t(c), 0, char32_t(c)));
            surface.runLater(); // the list, as the loop would look it up once idle
        }
        keys += typed.size();
        benchmark::DoNotOptimize(surface.text.size());
        surface.text.clear();
    }
    state.counters["per_key"] =
        benchmark::Counter(double(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_KeyWithoutSuggestions(benchmark::State &state)
{
    typeWords(state, nullptr);
}
BENCHMARK(BM_KeyWithoutSuggestions)->Unit(benchmark::kMicrosecond);

void BM_KeyWithSuggestions(benchmark::State &state)
{
    static const std::shared_ptr<const Lexicon> lexicon = [] {
        auto loaded = DictionaryLexicon::load(findWordsData(executableDir()));
        return std::shared_ptr<const Lexicon>(std::move(loaded.lexicon));
    }();
    if (!lexicon) {
        state.SkipWithError("no word data");
        return;
    }
    typeWords(state, lexicon);
}
BENCHMARK(BM_KeyWithSuggestions)->Unit(benchmark::kMillisecond);

} // namespace
