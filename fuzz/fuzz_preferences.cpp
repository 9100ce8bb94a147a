// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences file on any bytes: never a crash, a hang or a blow-up; what it writes it
// reads back, both the file it was given and any text set in it.
#include "PreferencesFile.h"
#include "Utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

bool validUtf8(std::string_view s)
{
    std::string again;
    qirvan::appendUtf8(again, qirvan::decodeUtf8(s));
    return again == s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using qirvan::PreferencesFile;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    auto sections = PreferencesFile::parse(bytes);

    // Written out and read again, every key holds what it held.
    const auto again = PreferencesFile::parse(PreferencesFile::serialize(sections));
    for (const std::string &key : sections.keys())
        check(PreferencesFile::find(again, key) == PreferencesFile::find(sections, key),
              "a key reads the same once written");

    // Any text set (the input's second half) reads back as it was set.
    const std::string_view value = bytes.substr(size / 2);
    if (validUtf8(value)) {
        PreferencesFile::set(sections, "files/lastFolder", value);
        check(PreferencesFile::find(sections, "files/lastFolder") == value, "a set text reads back");
        const auto written = PreferencesFile::parse(PreferencesFile::serialize(sections));
        check(PreferencesFile::find(written, "files/lastFolder") == value, "a set text reads back from the file");
    }
    return 0;
}
