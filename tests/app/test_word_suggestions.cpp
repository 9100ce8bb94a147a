// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsFixture.h"

#include "KeyTable.h"
#include "Preferences.h"
#include "SuggestionList.h"
#include "WordSuggestions.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>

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
    SuggestionList *list() const { return mainWindow()->Suggestions; }
    void undo() { QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier); }
    // Loads the dictionary, then starts from an empty text.
    void dictionaryLoaded()
    {
        ASSERT_FALSE(typeAndWait("salam").isEmpty()) << suggestions()->unavailableBecause().toStdString();
        memo()->setText(QString());
    }
    // Types the keys and waits for the list (the small word table loads at once).
    QStringList typeAndWait(const QString &keys)
    {
        type(keys);
        (void)QTest::qWaitFor([this] { return !suggestions()->shownWords().isEmpty(); }, 3000);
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
    QTest::keyClick(memo(), Qt::Key_Down);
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
    // The folder is there only once a pick was saved, which this test may come before.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(learnedFile()).path()));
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
    // No spelling habit reads c as ث: only the table can.
    const QStringList before = typeAndWait("calj");
    EXPECT_FALSE(before.contains(QStringLiteral("ثلج")));
    memo()->setText(QString());
    const auto c = qirvan::boundCell(u'c');
    ASSERT_TRUE(c);
    session().setCell(c->column, c->row, QStringLiteral("\u062B")); // c gives ث
    const QStringList after = typeAndWait("calj");
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.first(), QStringLiteral("ثلج"));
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

TEST_F(WordSuggestionsTest, APickIsAnUndoStepOfItsOwnAndTheWordTypedAfterItAnother)
{
    ASSERT_FALSE(typeAndWait("salam").isEmpty());
    QTest::keyClick(memo(), Qt::Key_Tab);
    type(" kalb");
    const QString picked = QStringLiteral("سلام");
    ASSERT_EQ(text(), picked + QStringLiteral(" كالب"));
    undo();
    EXPECT_EQ(text(), picked + QStringLiteral(" ")) << "the word after the pick goes alone";
    undo();
    EXPECT_EQ(text(), picked);
    undo();
    EXPECT_EQ(text(), QStringLiteral("سالام")) << "then the pick gives the letters back";
}

TEST_F(WordSuggestionsTest, ArrowsMoveTheHighlightRoundTheListAndTabTakesIt)
{
    const QStringList words = typeAndWait("salam");
    ASSERT_GE(words.size(), 3);
    const int last = int(words.size()) - 1;
    EXPECT_EQ(list()->current(), 0);
    QTest::keyClick(memo(), Qt::Key_Down);
    EXPECT_EQ(list()->current(), 1);
    QTest::keyClick(memo(), Qt::Key_Up);
    QTest::keyClick(memo(), Qt::Key_Up);
    EXPECT_EQ(list()->current(), last) << "up from the first goes round to the last";
    QTest::keyClick(memo(), Qt::Key_Down);
    EXPECT_EQ(list()->current(), 0) << "and down from the last to the first";
    QTest::keyClick(memo(), Qt::Key_Backtab);
    EXPECT_EQ(list()->current(), last) << "Shift+Tab moves up";
    EXPECT_EQ(text(), QStringLiteral("سالام")) << "the arrows neither move the caret nor end the word";
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(text(), words[last]);

    // Once the list is hidden the arrows are the caret's again.
    memo()->setText(QStringLiteral("x\r\n"));
    memo()->setCaret(3);
    ASSERT_FALSE(typeAndWait("kitab").isEmpty());
    QTest::keyClick(memo(), Qt::Key_Escape);
    QTest::keyClick(memo(), Qt::Key_Up);
    EXPECT_EQ(memo()->textCursor().blockNumber(), 0);
}

TEST_F(WordSuggestionsTest, AnApostropheAloneNeverStartsAWord)
{
    dictionaryLoaded();
    type("''''");
    QTest::qWait(200);
    EXPECT_TRUE(memo()->currentWordKeys().isEmpty());
    EXPECT_TRUE(suggestions()->shownWords().isEmpty());
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("\t")) << "with no word, the apostrophes change nothing and Tab types";
    // Inside a word it still changes the last letter: 7' gives خ.
    memo()->setText(QString());
    EXPECT_FALSE(typeAndWait("7'obz").isEmpty());
    EXPECT_EQ(memo()->currentWordKeys(), QStringLiteral("7'obz"));
}

TEST_F(WordSuggestionsTest, WithTheSwitchASpaceOrReturnTakesTheHighlightedWordInOneUndoStep)
{
    QAction *spaceTakes = mainWindow()->findChild<QAction *>(QStringLiteral("spaceTakesFirstWord"));
    ASSERT_TRUE(spaceTakes);
    EXPECT_EQ(spaceTakes->text(), QStringLiteral("Espace choisit le premier mot"));
    EXPECT_FALSE(spaceTakes->isChecked()) << "off by default";
    dictionaryLoaded();
    type("salam ");
    EXPECT_EQ(text(), QStringLiteral("سالام ")) << "off: the letters stay as typed";

    spaceTakes->trigger();
    memo()->setText(QString());
    type("salam "); // typed at once, before the list has shown
    EXPECT_EQ(text(), QStringLiteral("سلام "));
    undo();
    EXPECT_EQ(text(), QStringLiteral("سالام")) << "the word and its space are one step";

    memo()->setText(QString());
    ASSERT_FALSE(typeAndWait("salam").isEmpty());
    const QString second = suggestions()->shownWords().at(1);
    QTest::keyClick(memo(), Qt::Key_Down);
    QTest::keyClick(memo(), Qt::Key_Return);
    EXPECT_EQ(text(), second + QStringLiteral("\r\n")) << "Return takes the highlighted word, then breaks the line";

    memo()->setText(QString());
    ASSERT_FALSE(typeAndWait("salam").isEmpty());
    QTest::keyClick(memo(), Qt::Key_Escape);
    type(" ");
    EXPECT_EQ(text(), QStringLiteral("سالام ")) << "Escape keeps the letters";

    newRun();
    mainWindow()->show();
    EXPECT_TRUE(mainWindow()->findChild<QAction *>(QStringLiteral("spaceTakesFirstWord"))->isChecked())
        << "remembered with the other switches";
}

TEST_F(WordSuggestionsTest, AForgottenPickLosesItsPlaceButStaysASuggestion)
{
    QStringList words = typeAndWait("salam");
    ASSERT_GE(words.size(), 2);
    const QString second = words[1];
    QTest::keyClick(memo(), Qt::Key_Down);
    QTest::keyClick(memo(), Qt::Key_Tab);
    type(" ");
    words = typeAndWait("salam");
    ASSERT_EQ(words.first(), second);
    EXPECT_TRUE(suggestions()->isLearned(0));
    EXPECT_FALSE(suggestions()->isLearned(1));

    // The word's menu offers to forget a learned pick only.
    auto menuOf = [this](int row) {
        bool enabled = false, offered = false;
        QTimer::singleShot(100, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions())
                    if (a->text() == QStringLiteral("Oublier ce choix")) {
                        offered = true;
                        enabled = a->isEnabled();
                    }
                menu->close();
            }
        });
        const int rows = int(list()->words().size());
        const int y = 6 + (list()->height() - 12) * (2 * row + 1) / (2 * rows + 2);
        QTest::mouseClick(list(), Qt::RightButton, {}, QPoint(list()->width() / 2, y));
        return std::pair{offered, enabled};
    };
    EXPECT_EQ(menuOf(0), std::pair(true, true));
    EXPECT_EQ(menuOf(1), std::pair(true, false));

    QTest::keyClick(memo(), Qt::Key_Delete, Qt::ShiftModifier);
    words = suggestions()->shownWords();
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first(), QStringLiteral("سلام")) << "the dictionary's order again";
    EXPECT_TRUE(words.contains(second)) << "still a suggestion";

    newRun();
    mainWindow()->show();
    memo()->setFocus();
    words = typeAndWait("salam");
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first(), QStringLiteral("سلام")) << "forgotten for good: saved at once";
}

TEST_F(WordSuggestionsTest, AnArabiziTextIsConvertedWordByWordInOneUndoStep)
{
    QAction *convert = nullptr;
    for (QAction *a : mainWindow()->findChildren<QAction *>())
        if (a->text() == QStringLiteral("Convertir : arabizi → arabe"))
            convert = a;
    ASSERT_TRUE(convert);

    const QString pasted = QStringLiteral("salam, 3arabi!\r\n123 مرحبا xqzxqz");
    memo()->setText(pasted);
    convert->trigger(); // nothing selected: the whole text
    EXPECT_EQ(text(), QStringLiteral("سلام, عربي!\r\n123 مرحبا xqzxqz"))
        << "signs, breaks, numbers, Arabic and words with no suggestion stay";
    EXPECT_EQ(memo()->textCursor().selectedText().size(), text().size() - 1) << "the result stays selected";
    undo();
    EXPECT_EQ(text(), pasted);

    // A selection converts alone.
    QTextCursor c = memo()->textCursor();
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    memo()->setTextCursor(c);
    convert->trigger();
    EXPECT_EQ(text(), QStringLiteral("سلام, 3arabi!\r\n123 مرحبا xqzxqz"));
}
