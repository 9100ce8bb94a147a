// SPDX-License-Identifier: GPL-3.0-or-later
#include "DictionaryLexicon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using qirvan::DictionaryLexicon;

namespace {

class TempDir {
  public:
    TempDir() : path_(fs::temp_directory_path() / ("qirvan-words-" + std::to_string(::getpid())))
    {
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path &path() const { return path_; }
    fs::path write(const fs::path &name, const std::string &bytes) const
    {
        const fs::path file = path_ / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

  private:
    fs::path path_;
};

} // namespace

TEST(DictionaryLexicon, RealWordsRankedByTheCommonList)
{
    const auto loaded = DictionaryLexicon::load(qirvan::findWordsData(qirvan::executableDir()));
    ASSERT_TRUE(loaded.lexicon) << loaded.error;
    const DictionaryLexicon &lexicon = *loaded.lexicon;
    EXPECT_GT(lexicon.commonWordCount(), 5000u);
    EXPECT_GT(lexicon.commonRank(u"شكرا"), 0u);
    EXPECT_LT(lexicon.commonRank(u"من"), lexicon.commonRank(u"شكرا"));
    EXPECT_EQ(lexicon.commonRank(u"you"), 0u) << "the list's Latin lines are no Arabic words";
    EXPECT_TRUE(lexicon.isWord(u"عربي"));
    EXPECT_TRUE(lexicon.isWord(u"بئر"));
    EXPECT_FALSE(lexicon.isWord(u"سالام"));
    EXPECT_FALSE(lexicon.isWord(u"123"));
    EXPECT_FALSE(lexicon.isWord(std::u16string(200, u'\u0628')));
}

TEST(DictionaryLexicon, MissingDataGivesOneLineOfError)
{
    const TempDir dir;
    const fs::path list = dir.write("list.txt", "سلام\n");
    for (const auto &paths :
         {qirvan::findWordsData({}, list, dir.path() / "none"), qirvan::findWordsData({}, dir.path() / "none.txt")}) {
        const auto loaded = DictionaryLexicon::load(paths);
        EXPECT_FALSE(loaded.lexicon);
        EXPECT_NE(loaded.error.find("none"), std::string::npos) << loaded.error;
        EXPECT_EQ(loaded.error.find('\n'), std::string::npos);
    }
    // A list with no Arabic word in it is no list.
    const auto empty = DictionaryLexicon::load(qirvan::findWordsData({}, dir.write("latin.txt", "hello\n\xff\n")));
    EXPECT_FALSE(empty.lexicon);
    EXPECT_FALSE(empty.error.empty());
}

TEST(DictionaryLexicon, DataIsFoundGivenInstalledThenInTheSourceTree)
{
    const TempDir dir;
    const fs::path bin = dir.path() / "bin";
    fs::create_directories(bin);
    const fs::path fromSource = qirvan::findWordsData(bin).commonWords;
    EXPECT_TRUE(fs::is_regular_file(fromSource)) << fromSource;

    const fs::path installed = dir.write("share/qirvan/words/ar-common.txt", "سلام\n");
    EXPECT_TRUE(fs::equivalent(qirvan::findWordsData(bin).commonWords, installed));

    const fs::path given = dir.write("mine.txt", "سلام\n");
    const auto paths = qirvan::findWordsData(bin, given, "/somewhere/ar_EG");
    EXPECT_EQ(paths.commonWords, given);
    EXPECT_EQ(paths.dictionaryAff, "/somewhere/ar_EG.aff");
    EXPECT_EQ(paths.dictionaryDic, "/somewhere/ar_EG.dic");
    EXPECT_EQ(qirvan::findWordsData(bin).dictionaryDic, "/usr/share/hunspell/ar.dic");
}
