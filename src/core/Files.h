// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's one file layer: every system call on files is here, the rest is standard
// C++. Files are read without ever blocking and only when they are plain files of a
// sane size; they are written whole, through a temporary file that takes the name once
// it is on the disk; and a failure is told in French, with its true cause.

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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

// Not an error number of the system: the name holds a pipe, a device or a socket, which
// is never read nor replaced.
inline constexpr int notARegularFile = -1;

// Why an operation on the file at path failed, in French, naming the true cause: an error
// number of the system (errno), EFBIG for a file over its cap, or notARegularFile.
std::string describeFileError(int error, const std::string &path);

// A plain file open for reading, at most maxBytes of it: a pipe is never waited for, and
// neither a folder nor a device (an endless /dev/zero) is read.
class InputFile {
  public:
    enum class Status {
        Open,       // readable; then read to the end
        Missing,    // nothing under that name (error: ENOENT or ENOTDIR)
        TooBig,     // a plain file over the cap (error: EFBIG)
        NotRegular, // a folder (error: EISDIR), a pipe, a device... (error: notARegularFile)
        Failed,     // could not be opened or read (error: errno)
    };
    InputFile(const std::string &path, std::size_t maxBytes);
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    ~InputFile();

    Status status() const { return status_; }
    int error() const { return error_; }
    const FileStamp &stamp() const { return stamp_; }

    // Up to size bytes into buffer; 0 at the end of the file, or when the file has just
    // failed (status() then says why: a read error, or a file grown past the cap).
    std::size_t read(char *buffer, std::size_t size);

  private:
    void fail(Status status, int error);

    std::size_t maxBytes_;
    std::size_t readSoFar_ = 0;
    int fd_ = -1;
    Status status_ = Status::Open;
    int error_ = 0;
    FileStamp stamp_;
};

struct FileRead {
    using Status = InputFile::Status;
    Status status = Status::Missing; // Open: bytes holds the whole file
    std::string bytes;
    FileStamp stamp;
    int error = 0; // as InputFile's, for describeFileError
    bool folder() const { return error == EISDIR; }
};

// The whole of a plain file of at most maxBytes.
FileRead readFile(const std::string &path, std::size_t maxBytes);

// The system calls a file is written through. Tests put in failing ones (a full disk, an
// I/O error at the sync) to check that the old file stays whole.
struct WriteCalls {
    std::function<ssize_t(int, const void *, std::size_t)> write = ::write;
    std::function<int(int)> fsync = ::fsync;
    std::function<int(int)> close = ::close;
};

enum class SaveMode {
    Replace,   // create the file, replacing any file of that name
    CreateNew, // refuse a name that exists, atomically, so nothing is ever overwritten
};

struct WriteOptions {
    SaveMode mode = SaveMode::Replace;
    bool makeFolders = false; // mkdir -p, private to the user, as the desktop's folders are
    WriteCalls calls = {};
};

// Puts the bytes that produce returns under the name, whole: they go to a temporary file
// beside it, which is synced and then renamed over the name. On any failure the name keeps
// the file it had (nothing, for a new name) and no temporary file is left. A link is
// written through to its file and stays a link; who may read the file stays the same. A
// folder, a pipe or a device under the name is never written to. produce runs only once
// the name has been accepted. Returns 0, or the error for describeFileError (EEXIST: a
// file took the name that CreateNew wanted).
int writeFileAtomically(const std::string &path, const std::function<std::string()> &produce,
                        const WriteOptions &options = {});
int writeFileAtomically(const std::string &path, std::string_view bytes, const WriteOptions &options = {});

// The folder a path names a file in: "." for a bare name, "/" for a file at the root.
std::string parentFolder(const std::string &path);

// mkdir -p, private to the user as the desktop's folders are.
void makeFolders(const std::string &folder);

// True when something other than a folder exists under that name.
bool fileExists(const std::string &path);

} // namespace qirvan
