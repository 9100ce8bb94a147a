// SPDX-License-Identifier: GPL-3.0-or-later
// Building the search and translate URLs for a long text: what a click on a search or
// translate button costs before anything reaches the browser.
#include "Links.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// About a megabyte of text as a user pastes it: Arabic words, spaces, a line break
// every 80 characters.
std::u16string longText()
{
    std::u16string text;
    const std::u16string word = u"\u0645\u0631\u062D\u0628\u0627 "; // مرحبا
    while (text.size() < 1024 * 1024) {
        text += word;
        if (text.size() % 80 < word.size())
            text += u"\r\n";
    }
    return text;
}

std::vector<std::u16string> displayedLines(const std::u16string &text)
{
    std::vector<std::u16string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(u"\r\n", start), text.size());
        lines.emplace_back(text, start, end - start);
        start = end + 2;
    }
    return lines;
}

void BM_SearchUrl(benchmark::State &state)
{
    const std::u16string text = longText();
    for (auto _ : state)
        benchmark::DoNotOptimize(qirvan::searchUrl(qirvan::link(1), text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

void BM_JoinDisplayedLines(benchmark::State &state)
{
    const std::u16string text = longText();
    const std::vector<std::u16string> lines = displayedLines(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(qirvan::joinDisplayedLines(text, lines));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

// What the window does: the builder fed one displayed line at a time, until it is full.
void BM_TranslateUrlLineByLine(benchmark::State &state)
{
    const std::u16string text = longText();
    const std::vector<std::u16string> lines = displayedLines(text);
    for (auto _ : state) {
        qirvan::UrlBuilder url(qirvan::link(5));
        for (const std::u16string &line : lines)
            if (!url.appendLine(line))
                break;
        benchmark::DoNotOptimize(url.url());
    }
}

} // namespace

BENCHMARK(BM_SearchUrl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JoinDisplayedLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslateUrlLineByLine)->Unit(benchmark::kMicrosecond);
