// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes either load or give a French error, never a crash, a hang or a leak; and
// whatever loads saves to a file that loads back to the very same cells.
#include "Error.h"
#include "KeyboardFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qirvan::KeyTable table;
    qirvan::setDefaultLayout(table);
    try {
        qirvan::readKeyboardFile(table, std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const qirvan::Error &) {
        return 0;
    }

    const std::string saved = qirvan::writeKeyboardFile(table);
    qirvan::KeyTable again;
    qirvan::readKeyboardFile(again, saved); // what we write must always load
    if (again.columnCount() != table.columnCount() || again.rowCount() != table.rowCount()) {
        std::fprintf(stderr, "counts differ after a round trip\n");
        std::abort();
    }
    for (int c = 0; c < table.columnCount(); ++c) {
        for (int r = 0; r < table.rowCount(); ++r) {
            if (again.cell(c, r) != table.cell(c, r)) {
                std::fprintf(stderr, "cell %d,%d differs after a round trip\n", c, r);
                std::abort();
            }
        }
    }
    return 0;
}
