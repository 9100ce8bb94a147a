// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

#include <atomic>
#include <chrono>
#include <cstdlib>

#include <fcntl.h>

namespace qirvan {

namespace {

FileStamp stampFrom(const struct stat &st)
{
    return {true, st.st_dev, st.st_ino, st.st_size, static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

void closeQuietly(int fd)
{
    if (fd >= 0)
        (void)::close(fd);
}

bool isFolder(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string quoted(const std::string &path)
{
    return "« " + path + " »";
}

// The error a name that is no plain file gives: a folder, or anything else.
int notPlainError(const struct stat &st)
{
    return S_ISDIR(st.st_mode) ? EISDIR : notARegularFile;
}

// The first folder on the path that is not one, for ENOTDIR.
std::string notAFolderOn(const std::string &path)
{
    std::string folder = parentFolder(path);
    std::string culprit = folder;
    while (folder != "." && folder != "/") {
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            culprit = folder;
        folder = parentFolder(folder);
    }
    return culprit;
}

// A new file beside the target, removed again on every failure that leaves it.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string &folder)
    {
        static std::atomic<unsigned> counter = 0;
        for (int attempt = 0;; ++attempt) {
            // Hidden, short (whatever the length of the target's name, so never too long a
            // name where the target's fits) and unlikely to meet another program's file.
            const auto stamp =
                static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
            name_ = folder + "/.qirvan-" + std::to_string(::getpid()) + "-" + std::to_string(stamp % 1000000007ULL) +
                    "-" + std::to_string(++counter) + ".tmp";
            // 0666 less the umask, as a file the program creates directly; never through a
            // link someone put under the name.
            fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd_ >= 0)
                return;
            error_ = errno;
            if (error_ != EEXIST || attempt == 100) {
                name_.clear();
                return;
            }
        }
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        closeQuietly(fd_);
        if (!name_.empty())
            ::unlink(name_.c_str());
    }
    int fd() const { return fd_; }
    int error() const { return error_; }
    const std::string &name() const { return name_; }

    int writeAll(std::string_view bytes, const WriteCalls &calls)
    {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = calls.write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            done += std::size_t(n);
        }
        return 0;
    }

    // Puts the bytes on the disk: a full disk may only show here, on some file systems.
    int syncAndClose(const WriteCalls &calls)
    {
        if (calls.fsync(fd_) != 0)
            return errno;
        const int fd = fd_;
        fd_ = -1; // closed even when close() reports an error
        if (calls.close(fd) != 0 && errno != EINTR)
            return errno;
        return 0;
    }

    // Gives the file its name. CreateNew never replaces a file that appeared meanwhile.
    int moveTo(const std::string &target, SaveMode mode)
    {
        if (mode == SaveMode::Replace) {
            if (::rename(name_.c_str(), target.c_str()) != 0)
                return errno;
        } else if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno != EINVAL && errno != ENOSYS)
                return errno;
            // A file system without renameat2: a link fails just as atomically when the
            // name exists; the temporary name is then dropped.
            if (::link(name_.c_str(), target.c_str()) != 0)
                return errno;
            ::unlink(name_.c_str());
        }
        name_.clear();
        // The new name itself reaches the disk with its folder, so that a crash right now
        // keeps the new file.
        if (const int folder = ::open(parentFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
            (void)::fsync(folder);
            closeQuietly(folder);
        }
        return 0;
    }

  private:
    std::string name_;
    int fd_ = -1;
    int error_ = 0;
};

} // namespace

FileStamp stampOf(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? stampFrom(st) : FileStamp{};
}

std::string describeFileError(int error, const std::string &path)
{
    switch (error) {
    case ENOENT:
        if (isFolder(parentFolder(path)))
            return "Impossible de trouver le fichier spécifié";
        return "Nom de fichier incorrect - le dossier " + quoted(parentFolder(path)) + " n'existe pas";
    case ENOTDIR:
        return "Nom de fichier incorrect - " + quoted(notAFolderOn(path)) + " n'est pas un dossier";
    case ENAMETOOLONG:
        return "Nom de fichier incorrect - nom trop long";
    case ELOOP:
        return "Nom de fichier incorrect - " + quoted(path) + " est une boucle de liens symboliques";
    case EMFILE:
    case ENFILE:
        return "Trop de fichiers ouverts";
    case ENOSPC:
    case EDQUOT:
        return "Disque plein";
    case EACCES:
    case EPERM:
        return "Accès au fichier refusé";
    case EROFS:
        return "Accès au fichier refusé : le disque est en lecture seule";
    case EISDIR:
        return quoted(path) + " est un dossier, pas un fichier";
    case EFBIG:
        return quoted(path) + " est trop gros";
    case notARegularFile: {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
            return quoted(path) + " est un tube, pas un fichier";
        if (::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)))
            return quoted(path) + " est un périphérique, pas un fichier";
        return quoted(path) + " n'est pas un fichier ordinaire";
    }
    default:
        return "Erreur E/S " + std::to_string(error);
    }
}

InputFile::InputFile(const std::string &path, std::size_t maxBytes) : maxBytes_(maxBytes)
{
    // Non-blocking: opening a pipe would otherwise wait for a writer, for ever.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        const int error = errno;
        fail(error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Failed, error);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail(Status::Failed, errno);
        return;
    }
    stamp_ = stampFrom(st);
    if (!S_ISREG(st.st_mode))
        fail(Status::NotRegular, notPlainError(st));
    else if (static_cast<unsigned long long>(st.st_size) > maxBytes_)
        fail(Status::TooBig, EFBIG);
}

InputFile::~InputFile()
{
    closeQuietly(fd_);
}

void InputFile::fail(Status status, int error)
{
    status_ = status;
    error_ = error;
    closeQuietly(fd_);
    fd_ = -1;
}

std::size_t InputFile::read(char *buffer, std::size_t size)
{
    if (status_ != Status::Open || fd_ < 0)
        return 0;
    ssize_t n;
    do
        n = ::read(fd_, buffer, size);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        fail(Status::Failed, errno);
        return 0;
    }
    readSoFar_ += std::size_t(n);
    // A file that grew past the cap since it was measured is refused too.
    if (readSoFar_ > maxBytes_) {
        fail(Status::TooBig, EFBIG);
        return 0;
    }
    if (n == 0) {
        closeQuietly(fd_);
        fd_ = -1;
    }
    return std::size_t(n);
}

FileRead readFile(const std::string &path, std::size_t maxBytes)
{
    InputFile file(path, maxBytes);
    FileRead result;
    result.stamp = file.stamp();
    if (file.status() == InputFile::Status::Open) {
        result.bytes.reserve(std::size_t(file.stamp().size));
        char buffer[16384];
        while (const std::size_t n = file.read(buffer, sizeof buffer))
            result.bytes.append(buffer, n);
    }
    result.status = file.status();
    result.error = file.error();
    if (result.status != InputFile::Status::Open)
        result.bytes.clear();
    return result;
}

namespace {

// The writer, with what to write left to writeBytes(temporary).
template <typename WriteBytes>
int writeThroughTemporary(const std::string &path, const WriteOptions &options, const WriteBytes &writeBytes)
{
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    // Checked before anything is produced, so a refused name changes nothing; the final
    // move checks again, atomically.
    if (exists && options.mode == SaveMode::CreateNew)
        return EEXIST;

    // Saving over a link (a user's dotfiles often are) saves over the file it points to.
    std::string target = path;
    if (exists && S_ISLNK(st.st_mode)) {
        if (char *resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    const bool targetExists = ::stat(target.c_str(), &st) == 0;
    if (targetExists && !S_ISREG(st.st_mode))
        return notPlainError(st);
    if (options.makeFolders)
        makeFolders(parentFolder(target));

    TemporaryFile temporary(parentFolder(target));
    if (temporary.fd() < 0)
        return temporary.error();
    if (targetExists)
        (void)::fchmod(temporary.fd(), st.st_mode & 07777); // who may read the file stays the same
    if (const int error = writeBytes(temporary))
        return error;
    if (const int error = temporary.syncAndClose(options.calls))
        return error;
    return temporary.moveTo(target, options.mode);
}

} // namespace

int writeFileAtomically(const std::string &path, const std::function<std::string()> &produce,
                        const WriteOptions &options)
{
    return writeThroughTemporary(
        path, options, [&](TemporaryFile &temporary) { return temporary.writeAll(produce(), options.calls); });
}

int writeFileAtomically(const std::string &path, std::string_view bytes, const WriteOptions &options)
{
    return writeThroughTemporary(path, options,
                                 [&](TemporaryFile &temporary) { return temporary.writeAll(bytes, options.calls); });
}

std::string parentFolder(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void makeFolders(const std::string &folder)
{
    if (folder.empty() || ::mkdir(folder.c_str(), 0700) == 0 || errno != ENOENT)
        return;
    makeFolders(parentFolder(folder));
    (void)::mkdir(folder.c_str(), 0700);
}

bool fileExists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace qirvan
