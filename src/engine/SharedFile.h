// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Small files that several programs of the same user read and write at once (the window
// and the input method): read without ever blocking, changed under a lock on the file as
// it is on the disk at that moment, replaced whole, re-read when another program changed
// them.
namespace qirvan {

// An exclusive lock (flock) on a small file beside the shared one, held while the shared
// file is read, changed and replaced. Waits at most `patience` for another program to
// let go, then gives up and leaves nothing behind.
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
    int fd_ = -1;
    bool busy_ = false;
};

// Moves a file that cannot be used out of the way, under its name + "." + suffix (then
// "-2", "-3"... so that nothing set aside before is lost). Returns the new name, or
// nothing when it could not be moved.
std::optional<std::string> setAside(const std::string &path, std::string_view suffix);

// One shared file: what is read from it, and every change made to it, go through here.
class SharedFile {
  public:
    // `what` names the file's content in the error output ("mots appris"). "" for the
    // path keeps nothing on the disk.
    SharedFile(std::string path, std::string lockPath, std::size_t maxBytes, std::string what, WriteCalls calls = {});

    const std::string &path() const { return path_; }
    std::size_t maxBytes() const { return maxBytes_; }

    // The file as it is now, when another program changed it since it was last read or
    // written here; nothing when it did not (a stat).
    std::optional<FileRead> readIfChanged();

    // The new content, made from the bytes on the disk now ("" for no file); nothing when
    // those bytes are no such file.
    using Change = std::function<std::optional<std::string>(std::string_view now)>;

    // Locks the file, reads what is on the disk now, changes it and writes it whole, so
    // that what another program wrote meanwhile is kept. A file that is over the cap, or
    // no such file, is set aside (never deleted) and the change is made on nothing.
    // Returns why the file could not be written, in French; nothing when it was.
    std::optional<std::string> update(const Change &change);

    // Sets the file aside at once when it is over the cap, and still the very file that
    // was read (a program that has just written a good one in its place keeps it).
    void setAsideIfTooBig(const FileRead &read);

  private:
    void setAsideAndSay(const FileRead &read, std::string_view suffix);

    std::string path_, lockPath_;
    std::size_t maxBytes_;
    std::string what_;
    WriteCalls calls_;
    FileStamp stamp_;
};

} // namespace qirvan
