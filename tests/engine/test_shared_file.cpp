// SPDX-License-Identifier: GPL-3.0-or-later
// Files shared between programs: a write that fails leaves the old file whole, reading
// never blocks, and what cannot be used is set aside, never deleted.
#include "PipeReleaser.h"
#include "ProcessCost.h"
#include "SharedFile.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

using namespace qirvan;

namespace {

int threads()
{
    return static_cast<int>(
        std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator{}));
}

int openDescriptors()
{
    return static_cast<int>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{}));
}

WriteCalls failing(int step, int error)
{
    WriteCalls calls;
    if (step == 0) // a full disk: the first write
        calls.write = [error](int, const void *, std::size_t) -> ssize_t {
            errno = error;
            return -1;
        };
    if (step == 1) // a full disk after a part was written
        calls.write = [error, first = std::make_shared<bool>(true)](int fd, const void *data, std::size_t size) {
            if (*first) {
                *first = false;
                return ::write(fd, data, std::min<std::size_t>(size, 3));
            }
            errno = error;
            return ssize_t(-1);
        };
    if (step == 2) // the data cannot reach the disk
        calls.fsync = [error](int) {
            errno = error;
            return -1;
        };
    if (step == 3) // an error reported at close: the descriptor is closed all the same
        calls.close = [error](int fd) {
            ::close(fd);
            errno = error;
            return -1;
        };
    return calls;
}

} // namespace

TEST(SharedFile, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile)
{
    struct Case {
        const char *step;
        int index, error;
        std::string reason;
    };
    const Case cases[] = {
        {"write", 0, ENOSPC, "Disque plein"},
        {"write after a part", 1, ENOSPC, "Disque plein"},
        {"write over quota", 0, EDQUOT, "Disque plein"},
        {"fsync", 2, EIO, "Erreur E/S 5"},
        {"close", 3, EIO, "Erreur E/S 5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        TempFolder folder;
        const std::string path = folder.file("learned-words.txt");
        writeAll(path, "old and whole\n");
        const int descriptors = openDescriptors();
        const int error = writeFileAtomically(path, std::string(100000, 'n'), {.calls = failing(c.index, c.error)});
        EXPECT_EQ(describeFileError(error, path), c.reason);
        EXPECT_EQ(readAll(path), "old and whole\n");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"learned-words.txt"});
        EXPECT_EQ(openDescriptors(), descriptors);
    }
}

TEST(SharedFile, AWriteReplacesTheFileWholeThroughALinkAndKeepsWhoMayReadIt)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "dotfiles");
    const std::string target = folder.file("dotfiles/qirvan.ini");
    writeAll(target, "old");
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, folder.path() / "qirvan.ini");

    EXPECT_EQ(writeFileAtomically(folder.file("qirvan.ini"), "new"), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "qirvan.ini")) << "the link stays a link";
    EXPECT_EQ(readAll(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Missing folders are made when asked; a folder or a pipe under the name is never
    // replaced, and each is called what it is.
    EXPECT_EQ(writeFileAtomically(folder.file("a/b/c.txt"), "made"), ENOENT);
    EXPECT_EQ(writeFileAtomically(folder.file("a/b/c.txt"), "made", {.makeFolders = true}), 0);
    EXPECT_EQ(readAll(folder.file("a/b/c.txt")), "made");
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    EXPECT_EQ(describeFileError(writeFileAtomically(folder.file("a"), "x"), folder.file("a")),
              "« " + folder.file("a") + " » est un dossier, pas un fichier");
    EXPECT_EQ(describeFileError(writeFileAtomically(folder.file("pipe"), "x"), folder.file("pipe")),
              "« " + folder.file("pipe") + " » est un tube, pas un fichier");
    EXPECT_TRUE(std::filesystem::is_fifo(folder.path() / "pipe"));
}

// A real full disk: a small memory file system, mounted in a mount namespace of a child
// process of its own so that nothing outlives the test. Needs root.
TEST(SharedFile, ARealFullDiskLeavesTheOldFileWhole)
{
    TempFolder folder;
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        const auto say = [&](const std::string &text) {
            (void)!::write(report[1], text.data(), text.size());
            ::_exit(0);
        };
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=64k") != 0)
            say("skip");
        const std::string path = folder.file("learned-words.txt");
        writeAll(path, "old and whole\n");
        writeAll(folder.file("filler"), std::string(40000, 'f'));
        const int error = writeFileAtomically(path, std::string(60000, 'n'));
        say((error ? describeFileError(error, path) : "written") + "|" + readAll(path) + "|" +
            std::to_string(folder.names().size()));
    }
    ::close(report[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, std::size_t(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (answer == "skip")
        GTEST_SKIP() << "no memory file system can be mounted here (needs root)";
    EXPECT_EQ(answer, "Disque plein|old and whole\n|2");
}

TEST(SharedFile, ReadingNeverBlocksAndReadsOnlyRegularFilesUnderTheCap)
{
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "folder");
    writeAll(folder.file("small"), "abc");
    {
        std::ofstream big(folder.file("big"));
    }
    std::filesystem::resize_file(folder.file("big"), 99 * 1024 * 1024); // sparse: costs no disk

    struct Case {
        std::string path;
        FileRead::Status status;
        std::string bytes;
    };
    const Case cases[] = {
        {folder.file("absent"), FileRead::Status::Missing, ""},
        {folder.file("absent/under"), FileRead::Status::Missing, ""},
        {folder.file("small"), FileRead::Status::Open, "abc"},
        {folder.file("pipe"), FileRead::Status::NotRegular, ""},
        {folder.file("folder"), FileRead::Status::NotRegular, ""},
        {"/dev/zero", FileRead::Status::NotRegular, ""},
        {folder.file("big"), FileRead::Status::TooBig, ""},
    };
    const PipeReleaser releaser({folder.file("pipe")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // This thread's reads: the releaser's own looks do not count.
        const std::uint64_t before = bytesRead(true);
        const FileRead read = readFile(c.path, 64 * 1024);
        EXPECT_LT(bytesRead(true) - before, 1024u) << "only what is kept is read";
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.stamp, stampOf(c.path));
    }
    EXPECT_FALSE(releaser.aReaderWaited()) << "the pipe was waited for";
}

TEST(SharedFile, SettingAsideNeverReplacesWhatWasSetAsideBefore)
{
    TempFolder folder;
    const std::string path = folder.file("qirvan.ini");
    writeAll(path, "first");
    EXPECT_EQ(setAside(path, "trop-gros"), path + ".trop-gros");
    writeAll(path, "second");
    EXPECT_EQ(setAside(path, "trop-gros"), path + ".trop-gros-2");
    EXPECT_EQ(readAll(path + ".trop-gros"), "first");
    EXPECT_EQ(readAll(path + ".trop-gros-2"), "second");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(setAside(path, "trop-gros")) << "nothing to move";
}

TEST(SharedFile, TheLockIsExclusiveAndWaitsOnlySoLong)
{
    TempFolder folder;
    const std::string path = folder.file("learned-words.txt.lock");
    {
        const FileLock first(path, std::chrono::milliseconds(0));
        EXPECT_FALSE(first.busy());
        const auto start = std::chrono::steady_clock::now();
        const FileLock second(path, std::chrono::milliseconds(100));
        EXPECT_TRUE(second.busy());
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    }
    const FileLock again(path, std::chrono::milliseconds(0));
    EXPECT_FALSE(again.busy()) << "let go with its holder, and the wait given up holds nothing";
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// A wait given up leaves nothing behind: no thread still blocked on the lock, no
// descriptor open, nothing that takes the lock once its holder lets go.
TEST(SharedFile, AWaitGivenUpLeavesNoThreadNorDescriptor)
{
    TempFolder folder;
    const std::string path = folder.file("qirvan.ini.flock");
    const int holder = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const int descriptors = openDescriptors(), threadsBefore = threads();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(FileLock(path, std::chrono::milliseconds(20)).busy());
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(threads(), threadsBefore);

    ::close(holder); // lets go
    const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "no one took the lock meanwhile";
    ::close(other);
}
