// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedFile.h"

#include "Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace qirvan {

namespace {

FileStamp stampFrom(const struct stat &st)
{
    return {true, st.st_dev, st.st_ino, st.st_size, static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

// mkdir -p, private to the user as the desktop's folders are.
void makeFolders(const std::string &folder)
{
    if (folder.empty() || ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return;
    if (errno != ENOENT)
        return;
    makeFolders(parentFolder(folder));
    (void)::mkdir(folder.c_str(), 0700);
}

void closeQuietly(int fd)
{
    if (fd >= 0)
        (void)::close(fd);
}

} // namespace

FileStamp stampOf(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? stampFrom(st) : FileStamp{};
}

FileRead readSharedFile(const std::string &path, std::size_t maxBytes)
{
    FileRead result;
    // Non-blocking: opening a pipe would otherwise wait for a writer, for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.error = errno;
        result.status = errno == ENOENT || errno == ENOTDIR ? FileRead::Status::Missing : FileRead::Status::Failed;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = errno;
        result.status = FileRead::Status::Failed;
        closeQuietly(fd);
        return result;
    }
    result.stamp = stampFrom(st);
    if (!S_ISREG(st.st_mode)) {
        result.status = FileRead::Status::NotRegular;
        result.folder = S_ISDIR(st.st_mode);
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        result.status = FileRead::Status::TooBig;
    } else {
        // Read to the end: a file that grew past the cap since the fstat is refused too.
        result.bytes.reserve(std::size_t(st.st_size));
        char buffer[16384];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result.error = errno;
                result.status = FileRead::Status::Failed;
                break;
            }
            if (n == 0) {
                result.status = FileRead::Status::Read;
                break;
            }
            result.bytes.append(buffer, std::size_t(n));
            if (result.bytes.size() > maxBytes) {
                result.status = FileRead::Status::TooBig;
                break;
            }
        }
        if (result.status != FileRead::Status::Read)
            result.bytes.clear();
    }
    closeQuietly(fd);
    return result;
}

std::optional<std::string> replaceFile(const std::string &path, std::string_view bytes, const WriteCalls &calls)
{
    // A link (a user's dotfiles often are) stays a link: its file is replaced.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return describeFileError(EISDIR);
    if (exists && !S_ISREG(st.st_mode))
        return std::string("ce n'est pas un fichier ordinaire");
    makeFolders(parentFolder(target));

    std::string temporary;
    int fd = -1;
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            return describeFileError(errno);
    }
    if (exists)
        (void)::fchmod(fd, st.st_mode & 07777); // who may read it stays the same

    const auto fail = [&](int error) {
        if (fd >= 0)
            closeQuietly(fd);
        (void)::unlink(temporary.c_str());
        return describeFileError(error);
    };
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        done += std::size_t(n);
    }
    if (calls.fsync(fd) != 0)
        return fail(errno);
    const int closed = calls.close(fd);
    const int closeError = errno;
    fd = -1; // closed even when close() reports an error
    if (closed != 0 && closeError != EINTR)
        return fail(closeError);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail(errno);
    // The new name itself on the disk, so that a crash right now keeps the new file.
    if (const int folder = ::open(parentFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        (void)::fsync(folder);
        closeQuietly(folder);
    }
    return std::nullopt;
}

FileLock::FileLock(const std::string &path, std::chrono::milliseconds patience)
{
    makeFolders(parentFolder(path));
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        closeQuietly(fd_);
        fd_ = -1;
    }
    if (fd_ < 0)
        return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return;
    if (errno != EWOULDBLOCK || !waitInTurn(patience)) {
        busy_ = errno == EWOULDBLOCK;
        closeQuietly(fd_);
        fd_ = -1;
    }
}

// Waits for the lock in the system's queue rather than by trying again now and then: a
// program that picks word after word would otherwise take the lock back each time before
// the other tried. The wait is made in a thread of its own, on a copy of the descriptor
// (the lock belongs to the open file, which both share), so that it can be given up.
bool FileLock::waitInTurn(std::chrono::milliseconds patience)
{
    struct Wait {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false, locked = false, gaveUp = false;
    };
    const int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    const auto wait = std::make_shared<Wait>();
    std::thread([wait, copy] {
        int result;
        while ((result = ::flock(copy, LOCK_EX)) != 0 && errno == EINTR) {
        }
        const std::lock_guard guard(wait->mutex);
        if (wait->gaveUp && result == 0)
            (void)::flock(copy, LOCK_UN); // too late: no one holds it for us
        ::close(copy);
        wait->done = true;
        wait->locked = result == 0;
        wait->ended.notify_all();
    }).detach();
    std::unique_lock guard(wait->mutex);
    if (wait->ended.wait_for(guard, patience, [&] { return wait->done; }) && wait->locked)
        return true;
    wait->gaveUp = true;
    errno = wait->done ? EIO : EWOULDBLOCK;
    return false;
}

FileLock::~FileLock()
{
    closeQuietly(fd_); // lets go of the lock
}

std::optional<std::string> setAside(const std::string &path, std::string_view suffix)
{
    for (int n = 1; n <= 100; ++n) {
        std::string aside = path + "." + std::string(suffix);
        if (n > 1)
            aside += "-" + std::to_string(n);
        // link() never replaces a file, so nothing set aside before is lost.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            (void)::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST)
            continue;
        // A file system without hard links: a rename, once the name is seen to be free.
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0)
            continue;
        if (::rename(path.c_str(), aside.c_str()) == 0)
            return aside;
        return std::nullopt;
    }
    return std::nullopt;
}

std::string describeFileError(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "disque plein";
    case EACCES:
    case EPERM:
    case EROFS:
        return "accès refusé";
    case EISDIR:
        return "un dossier porte ce nom";
    case ENOTDIR:
        return "un fichier est à la place d'un dossier";
    case ENOENT:
        return "le dossier n'a pas pu être créé";
    case ENAMETOOLONG:
        return "nom trop long";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts";
    default:
        return "erreur d'entrée-sortie " + std::to_string(error);
    }
}

} // namespace qirvan
