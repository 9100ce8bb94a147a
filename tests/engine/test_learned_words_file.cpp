// SPDX-License-Identifier: GPL-3.0-or-later
// The learned words shared by two programs: no pick is lost when both pick at once, each
// sees the other's, and a hostile file (too big, not ours, a pipe, a folder) neither
// blocks nor is silently lost.
#include "LearnedWordsFile.h"
#include "PipeReleaser.h"
#include "TempFolder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

using qirvan::LearnedPairsFile;
using qirvan::LearnedWords;
using qirvan::LearnedWordsFile;
using Words = std::vector<std::u16string>;

namespace {

std::u16string numbered(const char16_t *prefix, int n)
{
    const std::string digits = std::to_string(n);
    return prefix + std::u16string(digits.begin(), digits.end());
}

} // namespace

TEST(LearnedWordsFile, TwoProgramsPickingAtOnceLoseNothing)
{
    TempFolder folder;
    const std::string path = folder.file("qirvan.com/learned-words.txt");
    constexpr int picks = 200;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (const char16_t *prefix : {u"a", u"b"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(go[1]);
            char ignored;
            (void)!::read(go[0], &ignored, 1); // both start together
            LearnedWordsFile file(path);
            int failed = 0;
            for (int i = 0; i < picks; ++i) {
                file.refresh();
                failed += file.learn(numbered(prefix, i), u"كلمة").has_value();
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every pick said it was kept";
    }
    const LearnedWords onDisk = LearnedWords::parse(readAll(path));
    int missing = 0;
    for (const char16_t *prefix : {u"a", u"b"})
        for (int i = 0; i < picks; ++i)
            missing += onDisk.picks(numbered(prefix, i)) != Words{u"كلمة"};
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(onDisk.size(), std::size_t(2 * picks));
}

TEST(LearnedWordsFile, EachProgramSeesTheOthersPicksAndForgets)
{
    TempFolder folder;
    const std::string path = folder.file("learned-words.txt");
    LearnedWordsFile window(path), inputMethod(path);
    EXPECT_FALSE(window.learn(u"salam", u"سالم"));
    EXPECT_FALSE(inputMethod.learn(u"salam", u"سلام"));
    EXPECT_TRUE(window.refresh());
    EXPECT_EQ(window.words().picks(u"salam"), (Words{u"سلام", u"سالم"}));
    EXPECT_FALSE(window.refresh()) << "nothing changed: no re-reading";

    EXPECT_FALSE(window.forget(u"salam", u"سلام"));
    EXPECT_TRUE(inputMethod.refresh());
    EXPECT_EQ(inputMethod.words().picks(u"salam"), Words{u"سالم"});
    EXPECT_EQ(LearnedWordsFile(path).words().picks(u"salam"), Words{u"سالم"}) << "and so does the next run";
}

TEST(LearnedWordsFile, APickThatCouldNotBeWrittenIsKeptForTheRunAndWrittenWithTheNext)
{
    TempFolder folder;
    const std::string path = folder.file("learned-words.txt");
    LearnedWordsFile{path}.learn(u"malik", u"ملك");
    const std::string before = readAll(path);

    bool diskFull = true;
    qirvan::WriteCalls calls;
    calls.write = [&diskFull](int fd, const void *data, std::size_t size) -> ssize_t {
        if (diskFull) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
    LearnedWordsFile file(path, calls);
    EXPECT_EQ(file.learn(u"salam", u"سلام"), "Disque plein");
    EXPECT_EQ(readAll(path), before) << "the old file is whole";
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"learned-words.txt", "learned-words.txt.lock"}));
    EXPECT_EQ(file.words().picks(u"salam"), Words{u"سلام"}) << "this run still has the pick";
    EXPECT_FALSE(file.refresh());
    EXPECT_EQ(file.words().picks(u"salam"), Words{u"سلام"});

    diskFull = false;
    EXPECT_FALSE(file.learn(u"kitab", u"كتاب"));
    const LearnedWordsFile next(path);
    EXPECT_EQ(next.words().picks(u"salam"), Words{u"سلام"}) << "written with the next pick";
    EXPECT_EQ(next.words().picks(u"kitab"), Words{u"كتاب"});
    EXPECT_EQ(next.words().picks(u"malik"), Words{u"ملك"});
}

TEST(LearnedWordsFile, AnUnreadableFileIsSetAsideBeforeTheFirstPickReplacesIt)
{
    struct Case {
        const char *name;
        std::string bytes; // "" with bigBytes: a sparse file that large
        std::size_t bigBytes;
        const char *asideName;
    };
    const Case cases[] = {
        {"not a learned-words file", std::string("\x89PNG\r\n\x1a\n\0\0", 10) + "salam\tسلام\n", 0,
         "learned-words.txt.illisible"},
        {"over the cap", "", LearnedWordsFile::maxBytes + 1, "learned-words.txt.trop-gros"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("learned-words.txt");
        writeAll(path, c.bytes);
        if (c.bigBytes)
            std::filesystem::resize_file(path, c.bigBytes);
        LearnedWordsFile file(path);
        EXPECT_EQ(file.words().size(), 0u);
        EXPECT_EQ(std::filesystem::file_size(path), c.bigBytes ? c.bigBytes : c.bytes.size()) << "untouched on reading";

        testing::internal::CaptureStderr();
        EXPECT_FALSE(file.learn(u"kitab", u"كتاب"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(c.asideName), std::string::npos) << said;
        EXPECT_EQ(LearnedWordsFile(path).words().picks(u"kitab"), Words{u"كتاب"});
        const std::string aside = folder.file(c.asideName);
        EXPECT_EQ(std::filesystem::file_size(aside), c.bigBytes ? c.bigBytes : c.bytes.size());
        if (!c.bigBytes) {
            EXPECT_EQ(readAll(aside), c.bytes);
        }
    }
}

TEST(LearnedWordsFile, APipeOrAFolderAtThePathNeitherBlocksNorIsReplaced)
{
    TempFolder folder;
    const std::string pipe = folder.file("pipe.txt"), dir = folder.file("folder.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(dir);
    const PipeReleaser releaser({pipe});
    for (const auto &[path, reason] : {std::pair{pipe, "« " + pipe + " » est un tube, pas un fichier"},
                                       std::pair{dir, "« " + dir + " » est un dossier, pas un fichier"}}) {
        LearnedWordsFile file(path);
        EXPECT_EQ(file.learn(u"salam", u"سلام"), reason);
        EXPECT_EQ(file.words().picks(u"salam"), Words{u"سلام"}) << "kept for this run";
        EXPECT_FALSE(file.refresh());
    }
    EXPECT_FALSE(releaser.aReaderWaited()) << "the pipe was waited for";
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

// The writer could hold more than the reader takes (5,000 keys of 9 long words): what is
// written stays under the cap, so the next run reads it.
TEST(LearnedWordsFile, AFullFileStaysUnderTheCapTheOldestPicksGoFirst)
{
    TempFolder folder;
    const std::string path = folder.file("learned-words.txt");
    LearnedWords full;
    for (int i = 0; i < int(LearnedWords::maxKeys); ++i)
        for (std::size_t w = 0; w < LearnedWords::maxWordsPerKeys; ++w)
            full.learn(numbered(std::u16string(50, u'k').c_str(), i),
                       std::u16string(LearnedWords::maxLength, static_cast<char16_t>(u'\u0628' + w)));
    writeAll(path, full.serialize(LearnedWordsFile::maxBytes));

    LearnedWordsFile file(path);
    ASSERT_GT(file.words().size(), 1000u);
    EXPECT_FALSE(file.learn(u"jadid", u"جديد"));
    EXPECT_LE(std::filesystem::file_size(path), LearnedWordsFile::maxBytes);
    const LearnedWordsFile next(path);
    EXPECT_EQ(next.words().picks(u"jadid"), Words{u"جديد"});
    EXPECT_EQ(next.words().picks(numbered(std::u16string(50, u'k').c_str(), 4999)).size(),
              LearnedWords::maxWordsPerKeys);
    EXPECT_EQ(folder.names().size(), 2u) << "nothing set aside";
}

// The user's phrases, at their cap: the next pair pushes out the one picked longest ago,
// whatever order the file had them in.
TEST(LearnedPairsFile, AFullFileLetsItsOldestPairGo)
{
    TempFolder folder;
    const std::string path = folder.file("learned-pairs.txt");
    qirvan::LearnedPairs full;
    for (int i = 0; i < int(qirvan::LearnedPairs::maxPairs); ++i)
        full.learn(numbered(u"w", i), u"كلمة");
    full.learn(u"w0", u"كلمة"); // picked again: the latest
    writeAll(path, full.serialize());

    LearnedPairsFile file(path);
    EXPECT_EQ(file.pairs().size(), qirvan::LearnedPairs::maxPairs);
    EXPECT_FALSE(file.learn(u"جديد", u"كلمة"));
    const auto onDisk = qirvan::LearnedPairs::parse(readAll(path));
    EXPECT_EQ(onDisk.size(), qirvan::LearnedPairs::maxPairs);
    EXPECT_EQ(onDisk.count(u"w1", u"كلمة"), 0u) << "the oldest went";
    EXPECT_EQ(onDisk.count(u"w0", u"كلمة"), 2u);
    EXPECT_EQ(onDisk.count(u"w2", u"كلمة"), 1u);
    EXPECT_EQ(onDisk.count(u"جديد", u"كلمة"), 1u);
}
