// SPDX-License-Identifier: GPL-3.0-or-later
// The command line (qirvan [fichier.clav], --help, --version) and Qt's French texts.
// The error box shows "...n'existe pas!" as it is: no full stop after "!".
#include "CommandLine.h"
#include "Error.h"
#include "ErrorBox.h"
#include "KeyboardFile.h"
#include "QtTranslations.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct ParseCase {
    QStringList arguments;
    std::optional<int> exitCode;
    QString keyboardFile;
    QStringList outputHas;
};

TEST(CommandLine, ReadsTheFileOrStopsWithTheRightStatus)
{
    const std::vector<ParseCase> cases = {
        {{"qirvan"}, std::nullopt, "", {}},
        {{"qirvan", "mon clavier.clav"}, std::nullopt, "mon clavier.clav", {}},
        // Qt's own options are not read: after "--" such a word is just a file name.
        {{"qirvan", "--", "-style"}, std::nullopt, "-style", {}},
        {{"qirvan", "-style", "fusion"}, 1, "", {"qirvan : ", "Affiche cette aide"}},
        {{"qirvan", "--help"},
         0,
         "",
         {"Affiche cette aide", "Affiche la version", "[fichier.clav]", "Fichier clavier"}},
        {{"qirvan", "-h", "x.clav"}, 0, "", {"Affiche cette aide"}},
        {{"qirvan", "--version"}, 0, "", {"qirvan 2.6.0.0\n"}},
        {{"qirvan", "a.clav", "b.clav"}, 1, "", {"un seul fichier clavier"}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine got = parseCommandLine(c.arguments);
        EXPECT_EQ(got.exitCode, c.exitCode);
        EXPECT_EQ(got.keyboardFile, c.keyboardFile);
        for (const QString &part : c.outputHas)
            EXPECT_TRUE(got.output.contains(part)) << got.output.toStdString();
        if (!c.exitCode) {
            EXPECT_TRUE(got.output.isEmpty());
        }
    }
}

class KeyboardFileArgument : public ::testing::Test {
  protected:
    void SetUp() override
    {
        setErrorBoxPresenter([this](const QString &, const QString &text) { boxes.push_back(text); });
    }
    void TearDown() override { setErrorBoxPresenter({}); }

    QString writeFile(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    std::vector<QString> boxes;
    std::vector<QString> loaded;
    std::function<void(const QString &)> load = [this](const QString &name) { loaded.push_back(name); };
};

TEST_F(KeyboardFileArgument, AnExistingFileIsLoaded)
{
    const QString path = writeFile("arabe é.clav", "2\r\n1\r\nx\r\ny\r\n");
    openKeyboardFileArgument(path, load);
    EXPECT_EQ(loaded, std::vector<QString>{path});
    EXPECT_TRUE(boxes.empty());
}

TEST_F(KeyboardFileArgument, AMissingFileOrAFolderIsRefusedBeforeLoading)
{
    for (const QString &path : {dir.filePath(QStringLiteral("absent.clav")), dir.path()}) {
        boxes.clear();
        openKeyboardFileArgument(path, load);
        EXPECT_TRUE(loaded.empty());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], QString::fromUtf8(qirvan::keyboardFileMissingMessage));
    }
}

TEST_F(KeyboardFileArgument, TheReadersErrorReachesTheErrorBoxAndTheProgramGoesOn)
{
    const QString path = writeFile("bad.clav", "pas un nombre\r\n");
    qirvan::KeyTable table;
    openKeyboardFileArgument(
        path, [&](const QString &name) { qirvan::loadKeyboardFile(table, QFile::encodeName(name).toStdString()); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].isEmpty());
}

TEST_F(KeyboardFileArgument, NoNameDoesNothing)
{
    openKeyboardFileArgument(QString(), load);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(boxes.empty());
}

// Qt's own texts in the file dialogs and message boxes read in French once the system's
// translations are installed, and in English before: the translator makes the change.
TEST(QtTranslations, FileDialogColumnsAndMessageBoxButtonsReadInFrench)
{
    auto texts = [] {
        QFileSystemModel model;
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::Cancel);
        return QStringList{model.headerData(0, Qt::Horizontal).toString(),
                           model.headerData(3, Qt::Horizontal).toString(), box.button(QMessageBox::Yes)->text(),
                           box.button(QMessageBox::Cancel)->text()};
    };
    EXPECT_EQ(texts(), (QStringList{"Name", "Date Modified", "&Yes", "Cancel"}));
    QTranslator *translator = installQtTranslations();
    ASSERT_NE(translator, nullptr) << "no qtbase_fr.qm: is qt6-translations-l10n installed?";
    const QStringList french = texts();
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(french, (QStringList{"Nom", "Dernière modification", "&Oui", "Annuler"}));
}

} // namespace
