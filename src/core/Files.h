// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The core's one POSIX file: every system call on files is here, the rest is standard C++.

#include "KeyboardFile.h"

#include <cstddef>
#include <functional>
#include <string>

namespace qirvan {

// A plain file open for reading: neither a folder nor a device or a pipe, which could
// never end. Errors are qirvan::Error with the French message the user sees.
class InputFile {
  public:
    explicit InputFile(const std::string &path);
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    ~InputFile();
    // Up to size bytes into buffer; 0 at the end of the file.
    std::size_t read(char *buffer, std::size_t size);
    // Closes now, so that an error shows.
    void close();

  private:
    std::string path_;
    int fd_ = -1;
};

// The folder a path names a file in: "." for a bare name, "/" for a file at the root.
std::string parentFolder(const std::string &path);

// Hands the bytes to the file; the chunk is emptied.
using ChunkSink = std::function<void(std::string &chunk)>;

// Writes a file from the chunks that produce hands to its sink, as saveKeyboardFile
// says: through a temporary file that takes the name once whole and synced, through a
// link to its file, straight into a device or a pipe. produce runs only once the name
// has been accepted.
void saveFileAtomically(const std::string &path, SaveMode mode, const std::function<void(const ChunkSink &)> &produce);

} // namespace qirvan
