// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

#include "Error.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qirvan {

namespace {

// Closes the file on every path; the success paths close it themselves to see errors.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Hands the descriptor over, open.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now; returns 0 or the error number.
    int close()
    {
        const int fd = fd_;
        fd_ = -1;
        // On Linux the descriptor is gone even when close() is interrupted.
        return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    }

  private:
    int fd_;
};

bool isFolder(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The operating system's error as the user reads it.
[[noreturn]] void throwFileError(int err, const std::string &path)
{
    switch (err) {
    case ENOENT:
        if (isFolder(parentFolder(path)))
            throw Error("Impossible de trouver le fichier spécifié");
        [[fallthrough]];
    case ENOTDIR:
        throw Error("Nom de fichier incorrect - le dossier « " + parentFolder(path) + " » n'existe pas");
    case ENAMETOOLONG:
        throw Error("Nom de fichier incorrect - nom trop long");
    case EMFILE:
    case ENFILE:
        throw Error("Trop de fichiers ouverts");
    case ENOSPC:
    case EDQUOT:
        throw Error(keyboardFileDiskFullMessage);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        throw Error("Accès au fichier refusé");
    default:
        throw Error("Erreur E/S " + std::to_string(err));
    }
}

void writeAll(int fd, const std::string &bytes, const std::string &path)
{
    const char *p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(errno, path);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// A new file beside the one being saved, removed again on every failure.
class TemporaryFile {
  public:
    // `path` is the name the user gave, for the messages.
    TemporaryFile(const std::string &folder, const std::string &path) : path_(path)
    {
        static std::atomic<unsigned> counter = 0;
        for (int attempt = 0;; ++attempt) {
            // Hidden, short (whatever the length of the user's name) and unlikely to
            // meet another program's file; a clash only means another try.
            const auto stamp =
                static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
            name_ = folder + "/.qirvan-" + std::to_string(::getpid()) + "-" + std::to_string(stamp % 1000000007ULL) +
                    "-" + std::to_string(++counter) + ".tmp";
            // 0666 less the umask, as a file the program creates directly.
            fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0)
                return;
            if (errno != EEXIST || attempt == 100) {
                name_.clear();
                throwFileError(errno, path_);
            }
        }
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty())
            ::unlink(name_.c_str());
    }
    int fd() const { return fd_; }

    // Puts the bytes on the disk: a full disk may only show here, on some file systems.
    void syncAndClose()
    {
        if (::fsync(fd_) != 0 && errno != EINVAL)
            throwFileError(errno, path_);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throwFileError(errno, path_);
    }

    // Gives the file its name. CreateNew never replaces a file that appeared meanwhile.
    void moveTo(const std::string &target, SaveMode mode)
    {
        if (mode == SaveMode::Replace) {
            if (::rename(name_.c_str(), target.c_str()) != 0)
                throwFileError(errno, path_);
        } else if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                throw Error(keyboardFileExistsMessage);
            if (errno != EINVAL && errno != ENOSYS)
                throwFileError(errno, path_);
            // A file system without renameat2: a link fails just as atomically when the
            // name exists; the temporary name is then dropped.
            if (::link(name_.c_str(), target.c_str()) != 0) {
                if (errno == EEXIST)
                    throw Error(keyboardFileExistsMessage);
                throwFileError(errno, path_);
            }
            ::unlink(name_.c_str());
        }
        name_.clear();
        // The new name itself reaches the disk with its folder.
        FileDescriptor folder(::open(parentFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() >= 0)
            (void)::fsync(folder.get());
    }

  private:
    std::string path_;
    std::string name_;
    int fd_ = -1;
};

} // namespace

std::string parentFolder(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

InputFile::InputFile(const std::string &path) : path_(path)
{
    // Non-blocking so that a pipe cannot hang the open; only plain files are read, so
    // that neither a folder nor an endless device such as /dev/zero can be loaded.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        throwFileError(errno, path);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        throwFileError(errno, path);
    if (!S_ISREG(st.st_mode))
        throwFileError(S_ISDIR(st.st_mode) ? EISDIR : EACCES, path);
    fd_ = file.release();
}

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t InputFile::read(char *buffer, std::size_t size)
{
    ssize_t n;
    do
        n = ::read(fd_, buffer, size);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        throwFileError(errno, path_);
    return static_cast<std::size_t>(n);
}

void InputFile::close()
{
    FileDescriptor file(fd_);
    fd_ = -1;
    if (const int err = file.close())
        throwFileError(err, path_);
}

void saveFileAtomically(const std::string &path, SaveMode mode, const std::function<void(const ChunkSink &)> &produce)
{
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    // Checked before anything is produced, so a refused name changes nothing;
    // the final move checks again, atomically.
    if (exists && mode == SaveMode::CreateNew)
        throw Error(keyboardFileExistsMessage);

    // Saving over a link saves over the file it points to, and leaves the link a link.
    std::string target = path;
    if (exists && S_ISLNK(st.st_mode)) {
        if (char *resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
            if (::stat(target.c_str(), &st) != 0)
                throwFileError(errno, path);
        }
    }
    if (exists && S_ISDIR(st.st_mode))
        throwFileError(EISDIR, path);
    const auto writeTo = [&](int fd) {
        produce([&](std::string &chunk) {
            writeAll(fd, chunk, path);
            chunk.clear();
        });
    };
    if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        // A device or a pipe has no file to swap in: write to it as it is.
        FileDescriptor file(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK));
        if (file.get() < 0)
            throwFileError(errno, path);
        writeTo(file.get());
        if (const int err = file.close())
            throwFileError(err, path);
        return;
    }

    // Everything goes to a temporary file in the same folder, which takes the name only
    // once it is whole and on the disk: the name holds the old file, the new file, or
    // (for a new name) nothing, never a part.
    TemporaryFile temporary(parentFolder(target), path);
    if (exists && S_ISREG(st.st_mode))
        (void)::fchmod(temporary.fd(), st.st_mode & 07777); // keep who may read the file
    writeTo(temporary.fd());
    temporary.syncAndClose();
    temporary.moveTo(target, mode);
}

bool fileExists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace qirvan
