// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own files as the window keeps them: in the places and the form they have
// always had, and safe from what a hostile run leaves under their names (a pipe, a huge
// file, a folder, no home at all).
#include "WindowsFixture.h"

#include "Notice.h"
#include "PipeReleaser.h"
#include "Preferences.h"
#include "ProcessCost.h"
#include "SuggestionList.h"
#include "WordSuggestions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

QString learnedPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/learned-words.txt");
}

QString preferencesPath()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("qirvan"), QStringLiteral("qirvan"))
        .fileName();
}

// Something else under the file's name for the length of a test, the file back after it.
class Squatter {
  public:
    explicit Squatter(const QString &path) : path_(QFile::encodeName(path).toStdString())
    {
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        std::filesystem::remove_all(path_);
    }
    ~Squatter() { std::filesystem::remove_all(path_); }
    const std::string &path() const { return path_; }

  private:
    std::string path_;
};

using UserFilesTest = WindowsFixture;

TEST_F(UserFilesTest, TheFilesStayWhereTheyHaveAlwaysBeen)
{
    EXPECT_EQ(learnedWordsFile(), learnedPath());
    EXPECT_TRUE(learnedPath().endsWith(QStringLiteral("/qirvan.com/learned-words.txt")));
    EXPECT_EQ(preferencesPath(), qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/qirvan/qirvan.ini"));

    // Written in the form the former settings read, and read from theirs.
    const QString folder = QStringLiteral("/home/amal/mes textes, 2024; a=b/عربي é");
    setPreference(QStringLiteral("files/lastFolder"), folder);
    setPreference(preferenceKeys::latinKeyHints, false);
    // The former settings' lock file is theirs: one of ours under that name would make
    // them wait for it to go stale.
    EXPECT_FALSE(QFile::exists(preferencesPath() + QStringLiteral(".lock")));
    const QSettings former(preferencesPath(), QSettings::IniFormat);
    EXPECT_EQ(former.value(QStringLiteral("files/lastFolder")).toString(), folder);
    EXPECT_EQ(former.value(preferenceKeys::latinKeyHints).toBool(), false);
    {
        QSettings writer(preferencesPath(), QSettings::IniFormat);
        writer.setValue(QStringLiteral("files/lastFolder"), QStringLiteral(" \"autre\"\\dossier "));
        writer.setValue(preferenceKeys::latinKeyHints, true);
    }
    EXPECT_EQ(preference(QStringLiteral("files/lastFolder"), QString()), QStringLiteral(" \"autre\"\\dossier "));
    EXPECT_TRUE(preference(preferenceKeys::latinKeyHints, false));
    EXPECT_EQ(preference(QStringLiteral("files/absent"), QStringLiteral("défaut")), QStringLiteral("défaut"));
}

TEST_F(UserFilesTest, APipeUnderTheFilesNamesDoesNotStopTheWindow)
{
    app.reset();
    const Squatter learned(learnedPath()), preferences(preferencesPath());
    ASSERT_EQ(::mkfifo(learned.path().c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(preferences.path().c_str(), 0600), 0);
    const PipeReleaser releaser({learned.path(), preferences.path()});

    newRun();
    mainWindow()->show();
    EXPECT_TRUE(preference(preferenceKeys::wordSuggestions, true));
    EXPECT_FALSE(releaser.aReaderWaited()) << "the window waited for a writer of the pipe";
    EXPECT_TRUE(std::filesystem::is_fifo(learned.path()));
}

TEST_F(UserFilesTest, AHugePreferencesFileIsSetAsideAndCostsNothing)
{
    app.reset();
    const Squatter squatter(preferencesPath());
    const std::string path = squatter.path(), aside = path + ".trop-gros";
    std::filesystem::remove(aside);
    {
        std::ofstream file(path);
        file << "[text]\nwordSuggestions=false\n";
    }
    std::filesystem::resize_file(path, 99 * 1024 * 1024);

    // What it costs is what is read: bytes, not time, which a busy machine stretches.
    const std::uint64_t before = bytesRead();
    EXPECT_TRUE(preference(preferenceKeys::wordSuggestions, true)) << "started afresh";
    newRun();
    mainWindow()->show();
    EXPECT_LT(bytesRead() - before, 16u * 1024) << "the file was read";
    EXPECT_EQ(std::filesystem::file_size(aside), 99u * 1024 * 1024) << "set aside, not deleted";
    EXPECT_TRUE(mainWindow()->wordSuggestions()->isEnabled());

    setPreference(preferenceKeys::wordSuggestions, false);
    EXPECT_LT(std::filesystem::file_size(path), 100u);
    EXPECT_FALSE(preference(preferenceKeys::wordSuggestions, true));
    std::filesystem::remove(aside);
}

TEST_F(UserFilesTest, ChoicesThatCannotBeKeptAreToldOnceInTheWindow)
{
    app.reset();
    const Squatter squatter(learnedPath());
    std::filesystem::create_directory(squatter.path()); // a folder where the file goes
    newRun();
    mainWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow()));
    memo()->setFocus();
    auto *notice = mainWindow()->findChild<Notice *>(QStringLiteral("Notice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());

    type(QStringLiteral("salam"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !mainWindow()->wordSuggestions()->shownWords().isEmpty(); }, 10000))
        << mainWindow()->wordSuggestions()->unavailableBecause().toStdString();
    QTest::keyClick(memo(), Qt::Key_Tab);
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("Vos choix de mots n'ont pas pu être enregistrés : « %1 » est un dossier, "
                                             "pas un fichier")
                                  .arg(QString::fromStdString(squatter.path())));
    EXPECT_TRUE(memo()->hasFocus()) << "the notice takes nothing from the typing";
    const QRect text(memo()->mapTo(mainWindow(), QPoint(0, 0)), memo()->size());
    EXPECT_TRUE(text.contains(notice->geometry())) << "over the text area";
    EXPECT_EQ(notice->geometry().bottom(), text.bottom() - 8) << "along its bottom";
    mainWindow()->grab().save(QDir::temp().filePath(QStringLiteral("qirvan-notice.png")));

    QTest::mouseClick(notice, Qt::LeftButton);
    EXPECT_FALSE(notice->isVisible()) << "a click sends it away";
    type(QStringLiteral(" kitab"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !mainWindow()->wordSuggestions()->shownWords().isEmpty(); }, 10000));
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_FALSE(notice->isVisible()) << "told once a run";

    // The picks still count for this run.
    type(QStringLiteral(" salam"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !mainWindow()->wordSuggestions()->shownWords().isEmpty(); }, 10000));
    EXPECT_EQ(mainWindow()->wordSuggestions()->shownWords().first(), QStringLiteral("سلام"));
}

// As root with HOME unset, Qt would put the user's folders at the root of the disk.
TEST(UserFolders, WithHomeUnsetQtIsGivenThePasswordDatabasesHome)
{
    const QByteArray home = qgetenv("HOME");
    const struct passwd *entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_dir || std::string_view(entry->pw_dir) == "/")
        GTEST_SKIP() << "no home folder in the password database";
    qunsetenv("HOME");
    setUpUserFolders();
    EXPECT_EQ(QDir::homePath(), QString::fromLocal8Bit(entry->pw_dir));
    qputenv("HOME", QByteArray("/home/someone"));
    setUpUserFolders();
    EXPECT_EQ(QDir::homePath(), QStringLiteral("/home/someone")) << "a HOME that is set is Qt's as ever";
    qputenv("HOME", home);
}

} // namespace

TEST_F(UserFilesTest, TheTextIsKeptForTheNextRunAndClearingItClearsTheDraft)
{
    const QString draft = draftFile();
    ASSERT_FALSE(draft.isEmpty());
    EXPECT_EQ(QFileInfo(draft).dir(), QFileInfo(learnedPath()).dir()) << "beside the learned words";
    QFile::remove(draft);

    type(QStringLiteral("salam"));
    QTest::keyClick(memo(), Qt::Key_Return);
    type(QStringLiteral("marhaba"));
    const QString typed = text();
    // Written once the typing pauses, without waiting for the end of the run: a crash then
    // costs nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(draft).isFile(); }, 10000)) << "no draft after a pause";

    newRun();
    mainWindow()->show();
    EXPECT_EQ(text(), typed);
    EXPECT_FALSE(memo()->document()->isUndoAvailable()) << "the draft is where the run starts, not a step to undo";

    // The last keys before the end of a run are kept too.
    type(QStringLiteral(" shukran"));
    const QString longer = text();
    newRun();
    EXPECT_EQ(text(), longer);

    // Cleared, the next run starts empty, and no file is left.
    memo()->selectAll();
    QTest::keyClick(memo(), Qt::Key_Delete);
    newRun();
    EXPECT_TRUE(text().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(draft));
}
