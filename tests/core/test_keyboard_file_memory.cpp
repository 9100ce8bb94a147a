// SPDX-License-Identifier: GPL-3.0-or-later
// How much memory loading a keyboard file takes: the heap is counted by replacing the
// global operator new of this test program.
#include "KeyboardFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include <malloc.h>
#include <unistd.h>

// GCC sees the replaced new and delete inlined into each other and takes malloc/free
// for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
size_t liveBytes = 0;
size_t peakBytes = 0;
} // namespace

void *operator new(std::size_t n)
{
    void *p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    liveBytes += malloc_usable_size(p);
    peakBytes = std::max(peakBytes, liveBytes);
    return p;
}
void operator delete(void *p) noexcept
{
    if (!p)
        return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

// A file of about 1 MB: the given counts, every cell the same text.
std::string megabyteFile(int columns, int rows, const std::string &cell)
{
    std::string bytes = std::to_string(columns) + "\r\n" + std::to_string(rows) + "\r\n";
    for (int i = 0; i < columns * rows; ++i)
        bytes += cell + "\r\n";
    return bytes;
}

std::string arabicLetters(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "\xD8\xA8"; // ب
    return s;
}

struct MemoryCase {
    const char *name;
    int columns, rows;
    std::string cell;
    double atMost; // peak heap as a multiple of the file's size
};

} // namespace

TEST(KeyboardFileMemory, LoadingAMegabyteFileTakesAFewTimesItsSize)
{
    const MemoryCase cases[] = {
        // Long cells: the table holds UTF-16, twice the bytes of Latin text, in a pool
        // that grows by doubling.
        {"16 x 10, Latin cells", 16, 10, std::string(6550, 'a'), 3.6},
        {"16 x 10, Arabic cells", 16, 10, arabicLetters(3275), 2.0},
        // One character per cell: 8 bytes of table for 4 bytes of file.
        {"500 x 500, one Arabic letter a cell", 500, 500, "\xD8\xA8", 2.5},
    };
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qirvan-mem-" + std::to_string(::getpid()) + ".clav")).string();
    for (const MemoryCase &c : cases) {
        const std::string bytes = megabyteFile(c.columns, c.rows, c.cell);
        std::ofstream(path, std::ios::binary) << bytes;
        qirvan::KeyTable table;
        const size_t before = liveBytes;
        peakBytes = liveBytes;
        qirvan::loadKeyboardFile(table, path);
        const double ratio = static_cast<double>(peakBytes - before) / static_cast<double>(bytes.size());
        RecordProperty(c.name, std::to_string(ratio));
        std::printf("%s: %zu bytes, peak heap %.2f times the file\n", c.name, bytes.size(), ratio);
        EXPECT_LE(ratio, c.atMost) << c.name;
    }
    std::remove(path.c_str());
}
