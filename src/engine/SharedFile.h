// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Small files that several programs of the same user read and write at once (the window
// and the input method): read without ever blocking, changed under a lock, replaced
// whole and atomically, re-read when another program has changed them.
namespace qirvan {

// What a file was when it was read; another program's write changes at least one of these
// (each write puts a new file in place).
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeSeconds = 0;
    long mtimeNanoseconds = 0;
    bool operator==(const FileStamp &) const = default;
};

// The file under that name now (links followed).
FileStamp stampOf(const std::string &path);

struct FileRead {
    enum class Status {
        Missing,    // nothing under that name
        Read,       // bytes holds the whole file
        TooBig,     // a regular file over the cap: nothing was read
        NotRegular, // a folder, a pipe, a device...: never read
        Failed,     // could not be opened or read: error holds errno
    };
    Status status = Status::Missing;
    std::string bytes;
    FileStamp stamp;
    bool folder = false; // NotRegular: a folder
    int error = 0;
};

// Reads a regular file of at most maxBytes. Never blocks: a pipe or a device under the
// name is not read at all.
FileRead readSharedFile(const std::string &path, std::size_t maxBytes);

// The system calls a file is written through. Tests put in failing ones (a full disk, an
// I/O error at the sync) to check that the old file stays whole.
struct WriteCalls {
    std::function<ssize_t(int, const void *, std::size_t)> write = ::write;
    std::function<int(int)> fsync = ::fsync;
    std::function<int(int)> close = ::close;
};

// Replaces the file with these bytes: a temporary file in the same folder, synced, then
// renamed over the name. On any failure the name keeps the file it had and no temporary
// file is left. A link is written through to its file. Missing folders are made.
// Returns why the file could not be written, in French; nothing when it was.
std::optional<std::string> replaceFile(const std::string &path, std::string_view bytes, const WriteCalls &calls = {});

// An exclusive lock (flock) on a small file beside the shared one, held while the shared
// file is read, changed and replaced. Waits at most `patience` for another program to
// let go.
class FileLock {
  public:
    FileLock(const std::string &lockPath, std::chrono::milliseconds patience);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    // Another program kept the lock all that time. (A lock file that cannot be made,
    // in a folder that cannot be written, does not count: the write then says why.)
    bool busy() const { return busy_; }

  private:
    bool waitInTurn(std::chrono::milliseconds patience);

    int fd_ = -1;
    bool busy_ = false;
};

// Moves a file that cannot be used out of the way, under its name + "." + suffix (then
// "-2", "-3"... so that nothing set aside before is lost). Returns the new name, or
// nothing when it could not be moved.
std::optional<std::string> setAside(const std::string &path, std::string_view suffix);

// The reason a file could not be written, as the user reads it (French).
std::string describeFileError(int error);

} // namespace qirvan
