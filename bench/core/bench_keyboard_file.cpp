// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading keyboard files: the default table and a 1000 × 1000 table, the
// largest a file may hold.
#include "KeyboardFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

qirvan::KeyTable benchTable(int columns, int rows)
{
    qirvan::KeyTable table;
    table.setColumnCount(columns);
    table.setRowCount(rows);
    if (columns == qirvan::KeyTable::defaultColumnCount && rows == qirvan::KeyTable::defaultRowCount) {
        qirvan::setDefaultLayout(table);
        return table;
    }
    // Labels and Arabic values, like a real table, only larger.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            table.setCell(c, r, std::u16string(1, c % 2 ? char16_t(u'\u0628' + r % 20) : char16_t(u'a' + r % 26)));
    return table;
}

std::string benchFile(const benchmark::State &state)
{
    return (std::filesystem::temp_directory_path() /
            ("qirvan-bench-" + std::to_string(::getpid()) + "-" + std::to_string(state.range(0)) + ".clav"))
        .string();
}

void BM_SaveKeyboardFile(benchmark::State &state)
{
    qirvan::KeyTable table = benchTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = benchFile(state);
    for (auto _ : state)
        qirvan::saveKeyboardFile(table, path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
    std::remove(path.c_str());
}

// Each load fills a fresh table, so the cost of storing every cell is counted.
void BM_LoadKeyboardFile(benchmark::State &state)
{
    qirvan::KeyTable source = benchTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = benchFile(state);
    qirvan::saveKeyboardFile(source, path);
    for (auto _ : state) {
        qirvan::KeyTable table;
        qirvan::loadKeyboardFile(table, path);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_SaveKeyboardFile)->Args({16, 10})->Args({1000, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadKeyboardFile)->Args({16, 10})->Args({1000, 1000})->Unit(benchmark::kMicrosecond);
