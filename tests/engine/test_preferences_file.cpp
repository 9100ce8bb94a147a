// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences file: the INI form the preferences have always been kept in (read and
// written as before, byte for byte), shared by two programs, and safe from a huge file
// or a pipe under its name.
#include "PipeReleaser.h"
#include "PreferencesFile.h"
#include "ProcessCost.h"
#include "TempFolder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using qirvan::PreferencesFile;

namespace {

// What the former settings (the toolkit's INI writer) wrote for these values.
const std::string writtenBefore = "[General]\n"
                                  "top=top level\n"
                                  "\n"
                                  "[%General]\n"
                                  "g=in General\n"
                                  "\n"
                                  "[files]\n"
                                  "at=@@home\n"
                                  "deep\\key%20name=x\n"
                                  "empty=\n"
                                  "escapes=tab\\there\\nline \\\"q\\\" back\\\\slash \\x1\\x31\\x65nd\n"
                                  "lastFolder=\"/home/x/mes textes, 2024; a=b/عربي é\"\n"
                                  "spaces=\"  deux espaces  \"\n"
                                  "\n"
                                  "[keyboard]\n"
                                  "latinKeyHints=false\n"
                                  "\n"
                                  "[text]\n"
                                  "wordSuggestions=true\n";

struct Value {
    std::string key, value;
};
const std::vector<Value> writtenValues = {
    {"top", "top level"},
    {"General/g", "in General"},
    {"files/at", "@home"},
    {"files/deep/key name", "x"},
    {"files/empty", ""},
    {"files/escapes", "tab\there\nline \"q\" back\\slash \x01"
                      "1end"},
    {"files/lastFolder", "/home/x/mes textes, 2024; a=b/عربي é"},
    {"files/spaces", "  deux espaces  "},
    {"keyboard/latinKeyHints", "false"},
    {"text/wordSuggestions", "true"},
};

} // namespace

TEST(PreferencesFile, ReadsAndWritesTheFormTheFormerSettingsUsed)
{
    const auto sections = PreferencesFile::parse(writtenBefore);
    for (const Value &v : writtenValues)
        EXPECT_EQ(PreferencesFile::find(sections, v.key), v.value) << v.key;
    EXPECT_EQ(PreferencesFile::find(sections, "text/absent"), std::nullopt);

    PreferencesFile::Contents fresh;
    for (const Value &v : writtenValues)
        PreferencesFile::set(fresh, v.key, v.value);
    EXPECT_EQ(PreferencesFile::serialize(fresh), writtenBefore) << "byte for byte";
}

// A file written by hand, read as the former settings read it (each value checked
// against them): comments, spaces, quotes, escapes, continued lines, CR LF, a BOM.
TEST(PreferencesFile, ReadsAHandWrittenFileAsBefore)
{
    const std::string file = "\xEF\xBB\xBF; a comment\r\n"
                             "[text]\r\n"
                             "  wordSuggestions = false  \r\n"
                             "wordSuggestions=0\r\n"
                             "[keyboard] ; trailing\n"
                             "latinKeyHints = \"on\" ; comment after\n"
                             "quoted = a \"b  c\" d  \n"
                             "list = a, b\n"
                             "single = \"x,y\"\n"
                             "hex=\\x41\\102C\n"
                             "cont=one\\\n"
                             "two\n"
                             "noequals\n"
                             "[Text]\n"
                             "wordSuggestions=yes\n"
                             "[general]\n"
                             "plain=@Invalid()\n"
                             "bytes=@ByteArray(abc)\n"
                             "FALSE=FALSE\n";
    const auto sections = PreferencesFile::parse(file);
    const std::vector<Value> read = {
        {"text/wordSuggestions", "0"}, // the last one counts
        {"Text/wordSuggestions", "yes"},
        {"keyboard/latinKeyHints", "on"},
        {"keyboard/quoted", "a b  cd  "},
        {"keyboard/list", ""},
        {"keyboard/single", "x,y"},
        {"keyboard/hex", "ABC"},
        {"keyboard/cont", "onetwo"},
        {"plain", ""},
        {"bytes", "abc"},
        {"FALSE", "FALSE"},
    };
    for (const Value &v : read)
        EXPECT_EQ(PreferencesFile::find(sections, v.key), v.value) << v.key;
    EXPECT_EQ(PreferencesFile::find(sections, "keyboard/noequals"), std::nullopt);

    for (const auto &[value, on] : std::vector<std::pair<std::string, bool>>{
             {"true", true}, {"false", false}, {"FALSE", false}, {"0", false}, {"", false}, {"yes", true}, {"1", true}})
        EXPECT_EQ(PreferencesFile::isOn(value), on) << value;
}

// Found by fuzzing: a quote left open, a backslash at the end or a key ending in "/"
// would take in the lines written after them.
TEST(PreferencesFile, WhatAHandWrittenFileLeftOpenDoesNotSwallowTheNextLines)
{
    for (const std::string file : {"[s]\nk=\"open", "[s]\nk=end\\", "[s]\nk/=v", "[s]\nk=\"two\nlines\""}) {
        SCOPED_TRACE(file);
        auto sections = PreferencesFile::parse(file);
        const auto before = PreferencesFile::find(sections, "s/k");
        EXPECT_TRUE(before.has_value());
        PreferencesFile::set(sections, "t/x", "1");
        const auto again = PreferencesFile::parse(PreferencesFile::serialize(sections));
        EXPECT_EQ(PreferencesFile::find(again, "t/x"), "1");
        EXPECT_EQ(PreferencesFile::find(again, "s/k"), before);
    }
}

TEST(PreferencesFile, AChangeKeepsEverythingElseAndWhatAnotherProgramWrote)
{
    TempFolder folder;
    const std::string path = folder.file("qirvan/qirvan.ini");
    std::filesystem::create_directory(folder.path() / "qirvan");
    writeAll(path, writtenBefore);
    PreferencesFile window(path), inputMethod(path);
    EXPECT_EQ(window.value("text/wordSuggestions"), "true");

    EXPECT_FALSE(inputMethod.setValue("keyboard/latinKeyHints", "true"));
    EXPECT_FALSE(window.setValue("text/wordSuggestions", "false"));
    std::string expected = writtenBefore;
    expected.replace(expected.find("latinKeyHints=false"), 19, "latinKeyHints=true");
    expected.replace(expected.find("wordSuggestions=true"), 20, "wordSuggestions=false");
    EXPECT_EQ(readAll(path), expected);
    EXPECT_EQ(inputMethod.value("text/wordSuggestions"), "false") << "re-read once changed";
}

TEST(PreferencesFile, TwoProgramsSettingAtOnceLoseNothing)
{
    TempFolder folder;
    const std::string path = folder.file("qirvan.ini");
    constexpr int keys = 60;
    std::vector<pid_t> children;
    for (const char *group : {"a", "b"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PreferencesFile file(path);
            int failed = 0;
            for (int i = 0; i < keys; ++i)
                failed += file.setValue(std::string(group) + "/k" + std::to_string(i), "true").has_value();
            ::_exit(failed);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    PreferencesFile file(path);
    int missing = 0;
    for (const char *group : {"a", "b"})
        for (int i = 0; i < keys; ++i)
            missing += file.value(std::string(group) + "/k" + std::to_string(i)) != "true";
    EXPECT_EQ(missing, 0);
}

TEST(PreferencesFile, AHugeFileIsSetAsideAtOnceAndThePreferencesStartAfresh)
{
    TempFolder folder;
    const std::string path = folder.file("qirvan.ini");
    writeAll(path, "[text]\nwordSuggestions=false\n");
    std::filesystem::resize_file(path, 99 * 1024 * 1024);

    testing::internal::CaptureStderr();
    const std::uint64_t before = bytesRead();
    PreferencesFile file(path);
    EXPECT_EQ(file.value("text/wordSuggestions"), std::nullopt);
    EXPECT_LT(bytesRead() - before, 4096u) << "the file was read";
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("qirvan.ini.trop-gros"), std::string::npos) << said;
    EXPECT_EQ(std::filesystem::file_size(path + ".trop-gros"), 99u * 1024 * 1024) << "set aside, not deleted";
    EXPECT_FALSE(std::filesystem::exists(path));

    EXPECT_FALSE(file.setValue("text/wordSuggestions", "true"));
    EXPECT_EQ(readAll(path), "[text]\nwordSuggestions=true\n");
}

TEST(PreferencesFile, APipeAtThePathIsNeitherWaitedForNorReplaced)
{
    TempFolder folder;
    const std::string path = folder.file("qirvan.ini");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const PipeReleaser releaser({path});
    PreferencesFile file(path);
    EXPECT_EQ(file.value("text/wordSuggestions"), std::nullopt);
    EXPECT_EQ(file.setValue("text/wordSuggestions", "false"), "« " + path + " » est un tube, pas un fichier");
    EXPECT_EQ(file.value("text/wordSuggestions"), "false") << "kept for this run";
    EXPECT_FALSE(releaser.aReaderWaited()) << "the pipe was waited for";
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

// qirvan.ini as the program wrote it before its preferences were kept by GLib's key files,
// and as the former settings (the toolkit's own) wrote it: every preference of the table
// reads as it was written, and setting one changes that line and no other byte.
TEST(PreferencesFile, FilesWrittenByEarlierProgramsReadTheSame)
{
    namespace keys = qirvan::preferences;
    const std::string folderWritten = "/home/amal/Mes claviers, 2024; \"été\"/عربي \\ tab\there ";
    struct Fixture {
        const char *name;
        std::optional<std::string> everywhere;
    };
    const Fixture fixtures[] = {
        {"written-now.ini", "/home/amal/Mes claviers, 2024; \"été\"/maghreb.clav"},
        {"written-by-former-settings.ini", std::nullopt},
    };
    for (const Fixture &fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        const std::string original = readAll(std::string(QIRVAN_PREFERENCES_FIXTURES) + "/" + fixture.name);
        ASSERT_FALSE(original.empty());
        TempFolder folder;
        const std::string path = folder.file("qirvan.ini");
        writeAll(path, original);
        PreferencesFile file(path);
        EXPECT_FALSE(file.value(keys::wordSuggestions));
        EXPECT_TRUE(file.value(keys::spaceTakesFirstWord));
        EXPECT_FALSE(file.value(keys::latinKeyHints));
        EXPECT_EQ(file.value(keys::keyboardFileFolder), folderWritten);
        EXPECT_EQ(file.value(keys::keyboardEverywhere.key), fixture.everywhere);

        EXPECT_FALSE(file.setValue(keys::latinKeyHints, false));
        EXPECT_EQ(readAll(path), original) << "written back byte for byte";
        EXPECT_FALSE(file.setValue(keys::latinKeyHints, true));
        std::string expected = original;
        expected.replace(expected.find("latinKeyHints=false"), 19, "latinKeyHints=true");
        EXPECT_EQ(readAll(path), expected);
        EXPECT_EQ(PreferencesFile(path).value(keys::keyboardFileFolder), folderWritten);
    }
}

// The defaults of the table hold where the file says nothing.
TEST(PreferencesFile, ThePreferencesOfTheTableHaveTheirDefaults)
{
    namespace keys = qirvan::preferences;
    PreferencesFile file("");
    EXPECT_TRUE(file.value(keys::wordSuggestions));
    EXPECT_FALSE(file.value(keys::spaceTakesFirstWord));
    EXPECT_TRUE(file.value(keys::latinKeyHints));
    EXPECT_EQ(file.value(keys::keyboardEverywhere), "");
    EXPECT_FALSE(file.setValue(keys::wordSuggestions, false));
    EXPECT_FALSE(file.value(keys::wordSuggestions));
    EXPECT_EQ(file.value(keys::wordSuggestions.key), "false");
}

TEST(PreferencesFile, AGroupCalledGeneralInAnyCaseStaysAGroup)
{
    using qirvan::PreferencesFile;
    for (const std::string_view bytes : {"[general/]\nplain=1\n", "[GENERAL/]\nplain=1\n", "[%general]\nplain=1\n"}) {
        const auto sections = PreferencesFile::parse(bytes);
        const auto key = PreferencesFile::find(sections, "general/plain") ? "general/plain" : "GENERAL/plain";
        ASSERT_EQ(PreferencesFile::find(sections, key), "1") << bytes;
        const auto again = PreferencesFile::parse(PreferencesFile::serialize(sections));
        EXPECT_EQ(PreferencesFile::find(again, key), "1") << "written and read again: " << bytes;
        EXPECT_FALSE(PreferencesFile::find(again, "plain")) << bytes;
    }
}

// Found by the fuzzer: a key named Encoding heading a group, and bytes that are no UTF-8,
// made the file that was written back unreadable as a whole.
TEST(PreferencesFile, WhatIsWrittenReadsTheSameEvenWithAnEncodingKeyOrBadBytes)
{
    using qirvan::PreferencesFile;
    for (const std::string_view bytes : {std::string_view("[text]\r\nEncoding=latin\r\nwordSuggestions=false\r\n"),
                                         std::string_view("[text]\nlastFolder=/tmp/\xC6op\x9F\nwordSuggestions=true\n"),
                                         std::string_view("Encoding=x\n[keyboard]\nfileFolder=/a\n")}) {
        const auto read = PreferencesFile::parse(bytes);
        ASSERT_FALSE(read.keys().empty()) << bytes;
        const auto again = PreferencesFile::parse(PreferencesFile::serialize(read));
        for (const std::string &key : read.keys())
            EXPECT_EQ(PreferencesFile::find(again, key), PreferencesFile::find(read, key)) << key << " in " << bytes;
    }
}
