// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace qirvan {

namespace {

void closeQuietly(int fd)
{
    if (fd >= 0)
        (void)::close(fd);
}

} // namespace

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
    // Waits in turn: a program that writes again and again would otherwise take the lock
    // back each time before the other tried. A place in the queue (a lock on the first
    // byte of the same file, independent of the flock) is taken first, the flock then, and
    // the place given up; whoever lets go of the flock finds the other in the queue.
    // Both are tried again and again until the deadline, in this thread: when it gives
    // up, nothing is left waiting and no descriptor stays open.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    struct flock place {};
    place.l_whence = SEEK_SET;
    place.l_start = 0;
    place.l_len = 1;
    const auto tryUntilDeadline = [&](const auto &attempt) {
        for (auto pause = std::chrono::milliseconds(1);; pause = std::min(pause * 2, std::chrono::milliseconds(4))) {
            if (attempt() == 0)
                return true;
            if (errno == EINTR)
                continue;
            const auto now = std::chrono::steady_clock::now();
            if ((errno != EWOULDBLOCK && errno != EACCES && errno != EAGAIN) || now >= deadline) {
                busy_ = errno == EWOULDBLOCK || errno == EACCES || errno == EAGAIN;
                return false;
            }
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        }
    };
    place.l_type = F_WRLCK;
    const bool queued = tryUntilDeadline([&] { return ::fcntl(fd_, F_OFD_SETLK, &place); });
    // A file system without such locks still has the flock: only the turn is lost.
    if ((queued || !busy_) && tryUntilDeadline([&] { return ::flock(fd_, LOCK_EX | LOCK_NB); })) {
        place.l_type = F_UNLCK;
        (void)::fcntl(fd_, F_OFD_SETLK, &place);
        busy_ = false;
        return;
    }
    closeQuietly(fd_);
    fd_ = -1;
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

SharedFile::SharedFile(std::string path, std::string lockPath, std::size_t maxBytes, std::string what, WriteCalls calls)
    : path_(std::move(path)), lockPath_(std::move(lockPath)), maxBytes_(maxBytes), what_(std::move(what)),
      calls_(std::move(calls))
{
}

std::optional<FileRead> SharedFile::readIfChanged()
{
    if (path_.empty() || stampOf(path_) == stamp_)
        return std::nullopt;
    FileRead read = readFile(path_, maxBytes_);
    stamp_ = read.stamp;
    return read;
}

void SharedFile::setAsideAndSay(const FileRead &read, std::string_view suffix)
{
    const auto aside = setAside(path_, suffix);
    const std::string why = read.status == FileRead::Status::TooBig
                                ? "trop gros (" + std::to_string(static_cast<long long>(read.stamp.size)) + " octets)"
                                : std::string("illisible");
    std::fprintf(stderr, "qirvan : %s : %s %s, %s\n", what_.c_str(), path_.c_str(), why.c_str(),
                 aside ? ("mis de côté sous " + *aside).c_str() : "remplacé");
}

void SharedFile::setAsideIfTooBig(const FileRead &read)
{
    if (path_.empty() || read.status != FileRead::Status::TooBig)
        return;
    const FileLock lock(lockPath_, std::chrono::milliseconds(0));
    if (lock.busy() || stampOf(path_) != read.stamp)
        return;
    setAsideAndSay(read, "trop-gros");
    stamp_ = stampOf(path_);
}

std::optional<std::string> SharedFile::update(const Change &change)
{
    const FileLock lock(lockPath_, std::chrono::seconds(2));
    if (lock.busy())
        return "« " + path_ + " » est verrouillé par un autre programme";
    const FileRead read = readFile(path_, maxBytes_);
    if (read.status == FileRead::Status::Failed || read.status == FileRead::Status::NotRegular)
        return describeFileError(read.error, path_);
    std::optional<std::string> bytes;
    if (read.status == FileRead::Status::TooBig) {
        setAsideAndSay(read, "trop-gros");
    } else if (!(bytes = change(read.bytes))) {
        setAsideAndSay(read, "illisible");
    }
    if (!bytes)
        bytes = change({});
    if (!bytes)
        return describeFileError(EINVAL, path_);
    const int error = writeFileAtomically(path_, *bytes, {.makeFolders = true, .calls = calls_});
    stamp_ = stampOf(path_);
    if (error)
        return describeFileError(error, path_);
    return std::nullopt;
}

} // namespace qirvan
