// SPDX-License-Identifier: GPL-3.0-or-later
#include "DictionaryLexicon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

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
    // Dialect words count though the dictionary does not know them.
    EXPECT_FALSE(lexicon.isWord(u"كيفاش"));
    EXPECT_GT(lexicon.commonRank(u"كيفاش"), 0u);
    // A loose spelling ranks below the full one people write more often.
    EXPECT_LT(lexicon.commonRank(u"أكل"), lexicon.commonRank(u"اكل"));
}

TEST(DictionaryLexicon, CountsLevantineWordsAndHandWrittenLists)
{
    const TempDir dir;
    // Counts, commonest first; a line with no count counts by its place.
    const fs::path list = dir.write("words/list.txt", "من\t1000\nكتاب\t200\nأكل\t100\nاكل\t90\nبيت\t50\nhello\t40\n");
    dir.write("words/ar-levantine.txt", "كتير\t300\nكتاب\t290\nبدي\t5\n");
    dir.write("lexicon/dialects.tsv", "# arabic\tdialects\tweight\tgloss\nواش\tma\t1\twhat\nديال\tma\t3\tof\n"
                                      "لا باس\tma\t2\tfine\nbad line\n");
    dir.write("lexicon/names.tsv", "محمد\tm\tMohamed, Mohammed\n");
    dir.write("lexicon/places.tsv", "الدار البيضاء\tcity\tma\tcasablanca,casa\n");
    dir.write("lexicon/phrases.tsv", "الحمد لله\thamdoulah\tthanks be to God\n");
    auto paths = qirvan::findWordsData({}, list);
    EXPECT_EQ(paths.levantineWords, dir.path() / "words" / "ar-levantine.txt");
    paths.lexiconDir = dir.path() / "lexicon";
    const auto loaded = DictionaryLexicon::load(paths);
    ASSERT_TRUE(loaded.lexicon) << loaded.error;
    const DictionaryLexicon &lexicon = *loaded.lexicon;

    EXPECT_EQ(lexicon.commonRank(u"hello"), 0u);
    EXPECT_LT(lexicon.commonRank(u"أكل"), lexicon.commonRank(u"اكل"));
    EXPECT_GT(lexicon.commonRank(u"اكل"), lexicon.commonRank(u"بيت")) << "demoted below rarer words";
    EXPECT_GT(lexicon.commonRank(u"اكل"), 0u) << "demoted, not dropped";
    // The Levantine counts add the words the subtitles lack, and leave the others alone.
    EXPECT_GT(lexicon.commonRank(u"كتير"), 0u);
    EXPECT_GT(lexicon.commonRank(u"بدي"), lexicon.commonRank(u"كتير"));
    EXPECT_LT(lexicon.commonRank(u"من"), lexicon.commonRank(u"كتاب"));
    // Dialect words by weight; names, places and phrases, with their Latin spellings.
    EXPECT_LT(lexicon.commonRank(u"واش"), lexicon.commonRank(u"ديال"));
    EXPECT_GT(lexicon.commonRank(u"ديال"), 0u);
    EXPECT_EQ(lexicon.shownAs(u"لاباس"), u"لا باس");
    EXPECT_EQ(lexicon.shownAs(u"الحمدلله"), u"الحمد لله");
    EXPECT_EQ(lexicon.shownAs(u"كتاب"), u"كتاب");
    EXPECT_GT(lexicon.commonRank(u"الداربيضاء") + lexicon.commonRank(u"الدارالبيضاء"), 0u);
    EXPECT_EQ(lexicon.listedFor(u"casa"), std::vector<std::u16string>{u"الدار البيضاء"});
    EXPECT_EQ(lexicon.listedFor(u"mohammed"), std::vector<std::u16string>{u"محمد"});
    EXPECT_EQ(lexicon.listedFor(u"hamdoulah"), std::vector<std::u16string>{u"الحمد لله"});
    EXPECT_TRUE(lexicon.listedFor(u"Mohamed").empty()) << "looked up in lower case";
    EXPECT_TRUE(lexicon.isName(u"محمد"));
    EXPECT_TRUE(lexicon.isName(u"الدارالبيضاء"));
    EXPECT_FALSE(lexicon.isName(u"واش"));
    EXPECT_TRUE(lexicon.isDialect(u"واش"));
    // A phrase by its listed keys with other vowels; never a name.
    EXPECT_EQ(lexicon.listedLike(u"hamdolah"), std::vector<std::u16string>{u"الحمد لله"});
    EXPECT_TRUE(lexicon.listedLike(u"mouhammed").empty());
    EXPECT_FALSE(lexicon.isDialect(u"محمد"));
    EXPECT_FALSE(lexicon.isDialect(u"كتاب")) << "a subtitle word the dialect list lacks";

    // Without the optional files the list alone does.
    paths.levantineWords = dir.path() / "none.txt";
    paths.lexiconDir = dir.path() / "none";
    const auto bare = DictionaryLexicon::load(paths);
    ASSERT_TRUE(bare.lexicon) << bare.error;
    EXPECT_EQ(bare.lexicon->commonRank(u"واش"), 0u);
    EXPECT_GT(bare.lexicon->commonRank(u"بيت"), 0u);
}

TEST(DictionaryLexicon, MissingDataGivesOneLineOfError)
{
    const TempDir dir;
    const fs::path list = dir.write("list.txt", "سلام\t3\n");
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

    const fs::path fromSourceLexicon = qirvan::findWordsData(bin).lexiconDir;
    EXPECT_EQ(fromSourceLexicon.filename(), "lexicon");
    EXPECT_NE(fromSourceLexicon.string().find("data"), std::string::npos) << fromSourceLexicon;

    const fs::path installed = dir.write("share/qirvan/words/ar-subtitles.txt", "سلام\t10\n");
    const fs::path installedLexicon = dir.write("share/qirvan/lexicon/names.tsv", "سامي\tm\tSami\n").parent_path();
    EXPECT_TRUE(fs::equivalent(qirvan::findWordsData(bin).commonWords, installed));
    EXPECT_TRUE(fs::equivalent(qirvan::findWordsData(bin).lexiconDir, installedLexicon));
    EXPECT_TRUE(fs::equivalent(qirvan::findWordsData(bin).levantineWords.parent_path(), installed.parent_path()));

    const fs::path given = dir.write("mine.txt", "سلام\n");
    const auto paths = qirvan::findWordsData(bin, given, "/somewhere/ar_EG");
    EXPECT_EQ(paths.commonWords, given);
    EXPECT_EQ(paths.dictionaryAff, "/somewhere/ar_EG.aff");
    EXPECT_EQ(paths.dictionaryDic, "/somewhere/ar_EG.dic");
    EXPECT_EQ(qirvan::findWordsData(bin).dictionaryDic, "/usr/share/hunspell/ar.dic");
}
