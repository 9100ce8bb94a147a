// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsFixture.h"

#include "Preferences.h"
#include "SuggestionList.h"
#include "WordSuggestions.h"

#include <QFile>
#include <QStandardPaths>

class WordSuggestionsTest : public WindowsFixture {
  protected:
    void SetUp() override
    {
        setPreference(preferenceKeys::wordSuggestions, true);
        QFile::remove(learnedFile());
        WindowsFixture::SetUp();
    }
    WordSuggestions *suggestions() const { return mainWindow()->wordSuggestions(); }
    static QString learnedFile()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/learned-words.txt");
    }
    // Types the keys and waits for the list (the dictionary may still be loading).
    QStringList typeAndWait(const QString &keys)
    {
        type(keys);
        (void)QTest::qWaitFor([this] { return !suggestions()->shownWords().isEmpty(); }, 10000);
        return suggestions()->shownWords();
    }
};

TEST_F(WordSuggestionsTest, TabPicksTheFirstWordAndCtrlZBringsTheLettersBack)
{
    type("ahlan ");
    const QStringList words = typeAndWait("salam");
    ASSERT_FALSE(words.isEmpty()) << suggestions()->unavailableBecause().toStdString();
    EXPECT_EQ(words.first(), QStringLiteral("سلام"));
    EXPECT_LE(words.size(), 9);
    EXPECT_EQ(text(), QStringLiteral("اهلان سالام")) << "the text is what Ta3reeb typed until a pick";
    EXPECT_TRUE(memo()->hasFocus()) << "the list never takes the focus";
    EXPECT_EQ(mainWindow()->Suggestions->parentWidget(), mainWindow()) << "drawn inside the main window";

    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("اهلان سلام"));
    EXPECT_FALSE(mainWindow()->Suggestions->isVisible());
    QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("اهلان سالام")) << "one undo step";
}

TEST_F(WordSuggestionsTest, AWordEndsAtASpaceACaretMoveOrEscape)
{
    ASSERT_FALSE(typeAndWait("marhaba").isEmpty());
    type(" ");
    EXPECT_TRUE(memo()->currentWordKeys().isEmpty());
    QApplication::processEvents();
    EXPECT_FALSE(mainWindow()->Suggestions->isVisible());

    ASSERT_FALSE(typeAndWait("shukran").isEmpty());
    QTest::keyClick(memo(), Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_FALSE(mainWindow()->Suggestions->isVisible()) << "a caret move ends the word";
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_TRUE(text().contains(QChar(u'\t'))) << "without a list, Tab types as ever";

    memo()->setText(QString());
    ASSERT_FALSE(typeAndWait("kita").isEmpty());
    QTest::keyClick(memo(), Qt::Key_Escape);
    type("b");
    QApplication::processEvents();
    EXPECT_FALSE(mainWindow()->Suggestions->isVisible()) << "Escape hides the list for this word";
    type(" ");
    EXPECT_FALSE(typeAndWait("kitab").isEmpty()) << "and only for this word";
}

TEST_F(WordSuggestionsTest, APickedWordComesFirstTheNextTimeEvenAfterARestart)
{
    QStringList words = typeAndWait("salam");
    ASSERT_GE(words.size(), 2);
    const QString second = words[1];
    QTest::keyClick(memo(), Qt::Key_Backtab); // Shift+Tab moves on
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(text(), second);

    newRun();
    mainWindow()->show();
    memo()->setFocus();
    words = typeAndWait("salam");
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first(), second);
}

TEST_F(WordSuggestionsTest, ACorruptLearnedFileIsIgnored)
{
    app.reset();
    QFile file(learnedFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x00\xFF garbage\tsans\tfin\n\xD8", 18));
    file.close();
    newRun();
    mainWindow()->show();
    memo()->setFocus();
    const QStringList words = typeAndWait("salam");
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first(), QStringLiteral("سلام"));
}

TEST_F(WordSuggestionsTest, TheSuggestionsFollowTheLiveKeyTable)
{
    // v reads as ف only (x would not do: Maghrebi Arabizi writes ش with it).
    const QStringList before = typeAndWait("vukran");
    EXPECT_FALSE(before.contains(QStringLiteral("شكرا")));
    memo()->setText(QString());
    session().setCell(9, 2, QStringLiteral("\u0634")); // v gives ش
    const QStringList after = typeAndWait("vukran");
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.first(), QStringLiteral("شكرا"));
}

TEST_F(WordSuggestionsTest, SwitchedOffNothingShowsAndTheChoiceIsKept)
{
    suggestions()->setEnabled(false);
    type("salam");
    QTest::qWait(300);
    EXPECT_FALSE(mainWindow()->Suggestions->isVisible());
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("سالام\t")) << "the program behaves as before";
}
