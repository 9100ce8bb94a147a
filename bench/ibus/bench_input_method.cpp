// SPDX-License-Identifier: GPL-3.0-or-later
// The input method's own cost for a key: from the IBus key event to what it hands to
// IBus (the preedit, the list, the commit), without the bus. The bus's share is timed
// by tests/ibus/test_engine.sh --bench.
#include "DictionaryLexicon.h"
#include "InputMethod.h"

#include <benchmark/benchmark.h>
#include <ibus.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qirvan;

// Keeps what a real surface would send, so nothing is optimised away.
class RecordingSurface final : public im::Surface {
  public:
    void commit(const std::u16string &text) override { committed += text.size(); }
    void showPreedit(const std::u16string &text) override { preedit = text; }
    void showCandidates(const std::vector<std::u16string> &words, std::size_t) override { listed += words.size(); }
    std::optional<char32_t> characterBeforeCaret() override { return std::nullopt; }
    void deleteCharacterBeforeCaret() override {}
    std::size_t committed = 0;
    std::size_t listed = 0;
    std::u16string preedit;
};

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
            const std::uint32_t keyval = c == ' ' ? IBUS_KEY_space : std::uint32_t(c);
            benchmark::DoNotOptimize(input.processKey(keyval, 0, char32_t(c)));
        }
        keys += typed.size();
    }
    benchmark::DoNotOptimize(surface.committed);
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
