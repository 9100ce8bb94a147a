// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KeyTable.h"

#include <string>
#include <string_view>

namespace qirvan {

// Keyboard files (.clav): the column count, the row count, then one UTF-8 line per
// cell, column by column, every line ending in CR LF. Errors are qirvan::Error with
// the French message the user sees.

// A file may describe at most this many cells (columns × rows). Larger counts are
// refused before the table is touched: a few bytes of file must not make us fill
// billions of cells.
constexpr long long maxKeyboardFileCells = 1'000'000;

enum class SaveMode {
    Replace,   // create the file, replacing any file of that name
    CreateNew, // refuse a name that exists, atomically, so nothing is ever overwritten
};

// Writes the table to a file, through a temporary file in the same folder that takes
// the name only once it is whole and synced: after a failure the name holds what it
// held before (nothing, for a new name) and no temporary file is left. A symbolic link
// is saved through to its file; a device or a pipe is written to directly. A cell within the counts that holds more
// than one character is first cut to its first character, in the table itself; a character outside the Basic
// Multilingual Plane is kept whole (both halves of its pair).
void saveKeyboardFile(KeyTable &table, const std::string &path, SaveMode mode = SaveMode::Replace);

// Reads a file into the table: both counts, then every cell within them. Each count is
// set as soon as it is read; cells outside the counts are not touched. After a failure
// the table holds what was read up to it.
void loadKeyboardFile(KeyTable &table, const std::string &path);

// The same reader and writer on bytes in memory.
void readKeyboardFile(KeyTable &table, std::string_view bytes);
std::string writeKeyboardFile(KeyTable &table);

// True when something other than a folder exists under that name.
bool fileExists(const std::string &path);

// The window's own refusals; the reader also says "n'existe pas" of a folder.
inline constexpr const char *keyboardFileMissingMessage = "Le fichier du clavier n'existe pas!";
inline constexpr const char *keyboardFileExistsMessage =
    "Un fichier clavier du meme nom existe déjà veuillez le suprimer ou changer de nom!";
// A save that ran out of room (a full disk or an exhausted quota).
inline constexpr const char *keyboardFileDiskFullMessage = "Disque plein : le fichier clavier n'a pas été enregistré";

} // namespace qirvan
