// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files.h"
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
// A real keyboard file is a few kilobytes: a larger one is refused before it is read.
constexpr std::size_t maxKeyboardFileBytes = 1024 * 1024;

// Writes the table to a file, through a temporary file in the same folder that takes
// the name only once it is whole and synced: after a failure the name holds what it
// held before (nothing, for a new name) and no temporary file is left. A symbolic link
// is saved through to its file; a folder, a device or a pipe is refused. A cell within the counts that holds more
// than one character is first cut to its first character, in the table itself; a character outside the Basic
// Multilingual Plane is kept whole (both halves of its pair).
void saveKeyboardFile(KeyTable &table, const std::string &path, SaveMode mode = SaveMode::Replace);

// Reads a file into the table: both counts, then every cell within them; cells outside
// the counts are not touched. A file over maxKeyboardFileBytes, or a cell that is not
// UTF-8, is refused with the table as it was; so is any failure among the cells. A bad
// second count leaves the first one set.
void loadKeyboardFile(KeyTable &table, const std::string &path);

// The same reader and writer on bytes in memory.
void readKeyboardFile(KeyTable &table, std::string_view bytes);
std::string writeKeyboardFile(KeyTable &table);

// The window's own refusals; the reader also says "n'existe pas" of a folder.
inline constexpr const char *keyboardFileMissingMessage = "Le fichier du clavier n'existe pas!";
inline constexpr const char *keyboardFileExistsMessage =
    "Un fichier clavier du meme nom existe déjà veuillez le suprimer ou changer de nom!";
// A save that ran out of room (a full disk or an exhausted quota).
inline constexpr const char *keyboardFileDiskFullMessage = "Disque plein : le fichier clavier n'a pas été enregistré";
inline constexpr const char *keyboardFileTooBigMessage =
    "Fichier clavier trop grand : plus de 1 Mo (un fichier clavier fait quelques Ko)";

} // namespace qirvan
