// SPDX-License-Identifier: GPL-3.0-or-later
#include "Waits.h"
#include "WindowsFixture.h"

#include "KeyTable.h"
#include "Preferences.h"
#include "SuggestionList.h"
#include "WordSuggestions.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <future>
#include <utility>

// Types Latin keys into the text area and checks the Arabic words offered for the word in
// progress: how one is picked, undone, learned and forgotten. SetUp switches the suggestions on
// and removes the learned words before the base fixture runs, so earlier picks do not change the
// order. The list arrives through the event loop, so typeAndWait runs the loop until words are
// shown, and newRun restarts the program to prove what was saved. This SetUp leaves the "space
// takes the first word" preference alone, so several tests set it themselves.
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
    SuggestionList *list() const { return control<SuggestionList>(mainWindow(), "WordSuggestions"); }
    void undo() { QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier); }
    // Loads the dictionary, then starts from an empty text.
    void dictionaryLoaded()
    {
        // A first list for "salam" proves that the words are loaded. Tests that expect no list
        // need this, since otherwise the absence could just mean that loading had not finished.
        ASSERT_FALSE(typeAndWait("salam").isEmpty()) << suggestions()->unavailableBecause().toStdString();
        memo()->setText(QString());
    }
    // Types the keys and waits for the list (the small word table loads at once).
    QStringList typeAndWait(const QString &keys)
    {
        // The result of the wait is dropped: after three seconds without words an empty list is
        // returned, and callers check for that. A list already on show satisfies the wait at once,
        // so the previous word has to be ended or cleared first.
        type(keys);
        (void)QTest::qWaitFor([this] { return !suggestions()->shownWords().isEmpty(); }, 3000);
        return suggestions()->shownWords();
    }
};

TEST_F(WordSuggestionsTest, TabPicksTheFirstWordAndCtrlZBringsTheLettersBack)
{
    // A finished word stands before the one being picked, to show that the pick replaces the open
    // word alone.
    type("ahlan ");
    const QStringList words = typeAndWait("salam");
    ASSERT_FALSE(words.isEmpty()) << suggestions()->unavailableBecause().toStdString();
    // The keys alone type سالام, one letter for each key; the dictionary form سلام drops the first
    // alef. That difference tells a picked word from a typed one throughout these tests.
    EXPECT_EQ(words.first(), QStringLiteral("سلام"));
    EXPECT_LE(words.size(), 9);
    EXPECT_EQ(text(), QStringLiteral("اهلان سالام")) << "the text is what Ta3reeb typed until a pick";
    EXPECT_TRUE(memo()->hasFocus()) << "the list never takes the focus";
    EXPECT_EQ(list()->parentWidget(), mainWindow()) << "drawn inside the main window";

    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("اهلان سلام"));
    EXPECT_FALSE(list()->isVisible());
    QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("اهلان سالام")) << "one undo step";
}

TEST_F(WordSuggestionsTest, AWordTypedWhileTheDictionaryLoadsGetsItsListWhenItArrives)
{
    // The words come only once the test lets them.
    struct Gate {
        // The loader waits on the future until the promise is kept. The future is shared because
        // the loader is stored in a std::function, which needs a callable that can be copied.
        std::promise<void> open;
        std::shared_future<void> opened = open.get_future().share();
        std::function<LoadedLexicon()> loader;
        bool isOpen = false;
        void letThrough()
        {
            // The exchange lets set_value run once only; a second call on the same promise would
            // throw. Both the test and the destructor may come through here.
            if (!std::exchange(isOpen, true))
                open.set_value();
        }
        ~Gate()
        {
            // The gate has to open before the old loader is put back, because that call waits for
            // the loading. In the other order a test that failed early would hang here.
            letThrough();
            setLexiconLoader(loader); // waits for the loading
        }
    } gate;
    // Setting an empty loader is the way to get hold of the current one, which is kept to do the
    // real loading and to be restored at the end.
    gate.loader = setLexiconLoader({});
    // The loader and the future are captured by copy, so the waiting code holds no reference to
    // the gate object.
    setLexiconLoader([loader = gate.loader, opened = gate.opened] {
        opened.wait();
        return loader();
    });
    // A new run is needed for the program to start its loading through the gated loader.
    newRun();
    mainWindow()->show();
    memo()->setFocus();

    type("salam");
    ASSERT_FALSE(suggestions()->isReady()) << "still loading";
    // One pass of the event loop gives a list the chance to appear before its absence is checked.
    QApplication::processEvents();
    EXPECT_TRUE(suggestions()->shownWords().isEmpty());
    gate.letThrough();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !suggestions()->shownWords().isEmpty(); }, 3000))
        << "the open word gets its list as the words arrive";
    EXPECT_EQ(suggestions()->shownWords().value(0), QStringLiteral("سلام"));
}

TEST_F(WordSuggestionsTest, AWordEndsAtASpaceACaretMoveOrEscape)
{
    ASSERT_FALSE(typeAndWait("marhaba").isEmpty());
    type(" ");
    // The keys of the word are gone as soon as the space is typed, while the list is checked after
    // a turn of the event loop.
    EXPECT_TRUE(memo()->currentWordKeys().isEmpty());
    QApplication::processEvents();
    EXPECT_FALSE(list()->isVisible());

    ASSERT_FALSE(typeAndWait("shukran").isEmpty());
    QTest::keyClick(memo(), Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_FALSE(list()->isVisible()) << "a caret move ends the word";
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_TRUE(text().contains(QChar(u'\t'))) << "without a list, Tab types as ever";

    memo()->setText(QString());
    // The word stops one letter short so that it can go on after Escape: the b continues "kita"
    // and must not bring the list back. The space that follows ends the word, and the next one
    // gets its list again.
    ASSERT_FALSE(typeAndWait("kita").isEmpty());
    QTest::keyClick(memo(), Qt::Key_Escape);
    type("b");
    QApplication::processEvents();
    EXPECT_FALSE(list()->isVisible()) << "Escape hides the list for this word";
    type(" ");
    EXPECT_FALSE(typeAndWait("kitab").isEmpty()) << "and only for this word";
}

TEST_F(WordSuggestionsTest, APickedWordComesFirstTheNextTimeEvenAfterARestart)
{
    QStringList words = typeAndWait("salam");
    ASSERT_GE(words.size(), 2);
    // The second word is picked because the first would lead the list the next time even if
    // nothing had been learned.
    const QString second = words[1];
    QTest::keyClick(memo(), Qt::Key_Down);
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(text(), second);

    // The new run has only the saved data to go by, so the changed order must have been written to
    // disk.
    newRun();
    mainWindow()->show();
    memo()->setFocus();
    words = typeAndWait("salam");
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first(), second);
}

TEST_F(WordSuggestionsTest, ACorruptLearnedFileIsIgnored)
{
    // The program is ended before the file is written, so nothing it might save on the way out can
    // replace the damaged content.
    app.reset();
    // The folder is there only once a pick was saved, which this test may come before.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(learnedFile()).path()));
    QFile file(learnedFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given explicitly because the data starts with a zero byte, where a plain C
    // string would end.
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
    // The lookup may find no cell for the key, so the result is asserted before it is used.
    const auto c = qirvan::boundCell(u'c');
    ASSERT_TRUE(c);
    // The cell is changed in the running session with no restart in between, so the next word
    // typed must already be read with the new table.
    session().setCell(c->column, c->row, QStringLiteral("\u062B")); // c gives ث
    const QStringList after = typeAndWait("calj");
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.first(), QStringLiteral("ثلج"));
}

TEST_F(WordSuggestionsTest, SwitchedOffNothingShowsAndTheChoiceIsKept)
{
    dictionaryLoaded(); // the list would then show at the next turn of the event loop
    // Turned off only after the words have loaded, so the quiet 300 ms below are the work of the
    // switch and not of a slow start.
    suggestions()->setEnabled(false);
    type("salam");
    EXPECT_TRUE(staysTrue([this] { return !list()->isVisible(); }, 300));
    // With no list to pick from, Tab goes into the text as a tab character after the untouched
    // letters.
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
    // The steps come off in turn: the letters of "kalb", then the space before them, then the
    // pick, which leaves the letters as first typed.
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
    // From row 1 the first Up reaches row 0 and the second wraps round to the last row.
    QTest::keyClick(memo(), Qt::Key_Up);
    QTest::keyClick(memo(), Qt::Key_Up);
    EXPECT_EQ(list()->current(), last) << "up from the first goes round to the last";
    QTest::keyClick(memo(), Qt::Key_Down);
    EXPECT_EQ(list()->current(), 0) << "and down from the last to the first";
    // Shift+Tab reaches Qt as Key_Backtab. From row 0 it wraps to the last row, the one that Tab
    // then takes.
    QTest::keyClick(memo(), Qt::Key_Backtab);
    EXPECT_EQ(list()->current(), last) << "Shift+Tab moves up";
    EXPECT_EQ(text(), QStringLiteral("سالام")) << "the arrows neither move the caret nor end the word";
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(text(), words[last]);

    // Once the list is hidden the arrows are the caret's again.
    memo()->setText(QStringLiteral("x\r\n"));
    // The text "x", CR, LF is three units long, so position 3 is the start of the second line. Up
    // can then be seen to move the caret to block 0.
    memo()->setCaret(3);
    ASSERT_FALSE(typeAndWait("kitab").isEmpty());
    QTest::keyClick(memo(), Qt::Key_Escape);
    QTest::keyClick(memo(), Qt::Key_Up);
    EXPECT_EQ(memo()->textCursor().blockNumber(), 0);
}

TEST_F(WordSuggestionsTest, AnApostropheAloneNeverStartsAWord)
{
    // The words are loaded first, so an empty list below cannot be put down to loading.
    dictionaryLoaded();
    type("''''");
    EXPECT_TRUE(memo()->currentWordKeys().isEmpty());
    EXPECT_TRUE(staysTrue([this] { return suggestions()->shownWords().isEmpty(); }, 300));
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("\t")) << "with no word, the apostrophes change nothing and Tab types";
    // Inside a word it still changes the last letter: 7' gives خ.
    memo()->setText(QString());
    EXPECT_FALSE(typeAndWait("7'obz").isEmpty());
    // The apostrophe stays among the keys of the word although it only alters the letter before
    // it, so the lookup sees the word as it was typed.
    EXPECT_EQ(memo()->currentWordKeys(), QStringLiteral("7'obz"));
}

TEST_F(WordSuggestionsTest, WithTheSwitchASpaceOrReturnTakesTheHighlightedWordInOneUndoStep)
{
    // The action is found by its object name, so its visible text can be checked separately.
    QAction *spaceTakes = mainWindow()->findChild<QAction *>(QStringLiteral("spaceTakesFirstWord"));
    ASSERT_TRUE(spaceTakes);
    EXPECT_EQ(spaceTakes->text(), QStringLiteral("Espace choisit le premier mot"));
    EXPECT_FALSE(spaceTakes->isChecked()) << "off by default";
    dictionaryLoaded();
    type("salam ");
    EXPECT_EQ(text(), QStringLiteral("سالام ")) << "off: the letters stay as typed";

    spaceTakes->trigger();
    memo()->setText(QString());
    // The space arrives in the same burst as the letters, so the first word must be worked out on
    // the spot and not read from a visible list.
    type("salam "); // typed at once, before the list has shown
    EXPECT_EQ(text(), QStringLiteral("سلام "));
    // One undo brings back the letters and removes the space with them. If they were separate
    // steps, سلام would remain after the first undo.
    undo();
    EXPECT_EQ(text(), QStringLiteral("سالام")) << "the word and its space are one step";

    memo()->setText(QString());
    ASSERT_FALSE(typeAndWait("salam").isEmpty());
    const QString second = suggestions()->shownWords().at(1);
    // Moving the highlight before Return shows that it is the highlighted word that goes in, not
    // simply the first.
    QTest::keyClick(memo(), Qt::Key_Down);
    QTest::keyClick(memo(), Qt::Key_Return);
    EXPECT_EQ(text(), second + QStringLiteral("\r\n")) << "Return takes the highlighted word, then breaks the line";

    memo()->setText(QString());
    ASSERT_FALSE(typeAndWait("salam").isEmpty());
    // The switch is still on here, so Escape must override it for the word in progress.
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
    // The space ends the picked word, so the next "salam" is typed as a new word in the same text.
    type(" ");
    words = typeAndWait("salam");
    ASSERT_EQ(words.first(), second);
    // isLearned goes by row: the word just picked is now in row 0, and row 1 holds one that was
    // not picked.
    EXPECT_TRUE(suggestions()->isLearned(0));
    EXPECT_FALSE(suggestions()->isLearned(1));

    // The word's menu offers to forget a learned pick only.
    auto menuOf = [this](int row) {
        bool enabled = false, offered = false;
        // The look at the menu is scheduled before the click because an open menu can hold the
        // click until it closes. The timer reads the popup's entries and then closes it so that
        // the test can go on. The two flags are captured by reference, so this has to happen
        // before the lambda returns.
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
        QTest::mouseClick(list(), Qt::RightButton, {}, list()->wordRect(row).center());
        // The pair tells whether the entry is in the menu and whether it can be used. A word that
        // was not learned gives (true, false): shown but disabled.
        return std::pair{offered, enabled};
    };
    EXPECT_EQ(menuOf(0), std::pair(true, true));
    EXPECT_EQ(menuOf(1), std::pair(true, false));

    // Shift+Delete forgets the highlighted word, here row 0. The words are read straight
    // afterwards without a wait, so the list must be in its new order by the time the key has been
    // handled.
    QTest::keyClick(memo(), Qt::Key_Delete, Qt::ShiftModifier);
    words = suggestions()->shownWords();
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first(), QStringLiteral("سلام")) << "the dictionary's order again";
    EXPECT_TRUE(words.contains(second)) << "still a suggestion";

    // Only a fresh start can show that the pick is gone from the saved words as well as from
    // memory.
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
    // This action is looked up by its visible text, so a change of wording in the menu makes the
    // assertion below fail.
    for (QAction *a : mainWindow()->findChildren<QAction *>())
        if (a->text() == QStringLiteral("Convertir : arabizi → arabe"))
            convert = a;
    ASSERT_TRUE(convert);

    // One sample mixes words to convert with everything that must stay: punctuation, a line break,
    // a number, a word already in Arabic, and letters that match no word.
    const QString pasted = QStringLiteral("salam, 3arabi!\r\n123 مرحبا xqzxqz");
    memo()->setText(pasted);
    convert->trigger(); // nothing selected: the whole text
    EXPECT_EQ(text(), QStringLiteral("سلام, عربي!\r\n123 مرحبا xqzxqz"))
        << "signs, breaks, numbers, Arabic and words with no suggestion stay";
    // Qt holds a paragraph break in a selection as one character where text() has CR and LF. With
    // a single break in the sample, the selection is one unit shorter.
    EXPECT_EQ(memo()->textCursor().selectedText().size(), text().size() - 1) << "the result stays selected";
    undo();
    EXPECT_EQ(text(), pasted);

    // A selection converts alone.
    QTextCursor c = memo()->textCursor();
    // Positions 0 to 5 cover "salam" exactly, so "3arabi" just after it must stay in Latin
    // letters.
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    memo()->setTextCursor(c);
    convert->trigger();
    EXPECT_EQ(text(), QStringLiteral("سلام, 3arabi!\r\n123 مرحبا xqzxqz"));
}

// The list's foot says what the space does, and a key (F2) or a click there changes it,
// the word going on; screen readers hear the same line.
TEST_F(WordSuggestionsTest, TheListSaysWhatTheSpaceDoesAndChangesIt)
{
    QAction *spaceTakes = mainWindow()->findChild<QAction *>(QStringLiteral("spaceTakesFirstWord"));
    ASSERT_TRUE(spaceTakes);
    spaceTakes->setChecked(false); // an earlier test may have left it on
    ASSERT_FALSE(typeAndWait("salam").isEmpty());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(list());
    ASSERT_TRUE(accessible);
    // The description is fetched anew at each call, so the same interface object must report the
    // change of state.
    const auto description = [accessible] { return accessible->text(QAccessible::Description); };
    EXPECT_TRUE(description().contains(QStringLiteral("Espace choisit le premier mot : non")))
        << description().toStdString();

    QTest::keyClick(memo(), Qt::Key_F2);
    EXPECT_TRUE(spaceTakes->isChecked());
    // The fallback is false, so reading true proves that the key press stored the value.
    EXPECT_TRUE(preference(preferenceKeys::spaceTakesFirstWord, false)) << "kept as the menu keeps it";
    EXPECT_TRUE(description().contains(QStringLiteral("Espace choisit le premier mot : oui")))
        << description().toStdString();
    EXPECT_EQ(memo()->currentWordKeys(), QStringLiteral("salam")) << "the word goes on";
    EXPECT_TRUE(list()->isVisible());

    // The foot line is the switch's: a click there picks no word.
    QTest::mouseClick(list(), Qt::LeftButton, {}, QPoint(list()->width() / 2, list()->height() - 8));
    EXPECT_FALSE(spaceTakes->isChecked());
    EXPECT_EQ(text(), QStringLiteral("سالام"));
    EXPECT_TRUE(list()->isVisible());
    type(" ");
    EXPECT_EQ(text(), QStringLiteral("سالام ")) << "off again: the letters stay";
}

TEST_F(WordSuggestionsTest, TheListKeepsItsPlaceAmongTheWindowsChildrenWhenItShows)
{
    // A screen reader walks the window's children by index, and is told nothing when they
    // change order: the list must be where it was, hidden or shown.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(mainWindow());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(list());
    ASSERT_TRUE(window && accessible);
    // The index is taken while the list is hidden and compared once it shows. Raising a widget in
    // Qt moves it to the end of its parent's children, which would change this number.
    const int hidden = window->indexOfChild(accessible);
    ASSERT_FALSE(typeAndWait("salam").isEmpty());
    EXPECT_EQ(window->indexOfChild(accessible), hidden);
}

TEST_F(WordSuggestionsTest, ShiftF10OpensTheTextAreasMenu)
{
    QStringList offered;
    bool seen = false;
    // Scheduled before the key press, since an open menu may not give control back until it
    // closes. The flag is set even when no popup is found, so a missing menu fails on its content
    // and not by running out of time.
    QTimer::singleShot(50, memo(), [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                offered << a->text();
            menu->close();
        }
        seen = true;
    });
    QTest::keyClick(memo(), Qt::Key_F10, Qt::ShiftModifier);
    // The wait also keeps the captured locals alive until the timer has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen; }, 3000));
    EXPECT_TRUE(offered.contains(QStringLiteral("Espace choisit le premier mot"))) << offered.join(u'|').toStdString();
    EXPECT_TRUE(text().isEmpty());
}

// Wherever the word is, its list lies inside the text area, clear of the word: never over
// a key or a button that a click meant for would pick a word instead.
TEST_F(WordSuggestionsTest, TheListLiesInTheTextAreaClearOfTheWord)
{
    dictionaryLoaded();
    QWidget *window = mainWindow();
    // All rectangles are brought into the main window's coordinates, because the list, the text
    // area and the buttons have different parents.
    const QRect textArea(memo()->mapTo(window, QPoint(0, 0)), memo()->size());
    std::vector<QWidget *> clickable;
    // Counts as clickable what is a visible button or shows the pointing hand. The list itself is
    // left out, and so are its ancestors, since they contain it and would always overlap.
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->window() == window && w->isVisible() &&
            (qobject_cast<QAbstractButton *>(w) || w->cursor().shape() == Qt::PointingHandCursor) && w != list() &&
            !w->isAncestorOf(list()))
            clickable.push_back(w);
    // Guards the loop below, which would pass without checking anything if the search found too
    // few widgets.
    ASSERT_GT(clickable.size(), 91u);
    QString line;
    for (int i = 0; i < 16; ++i)
        line += QStringLiteral("كلمة ");
    // The word on each line of the text area, at either end of a line, and scrolled.
    const QString before[] = {QString(),
                              QStringLiteral("\r\n"),
                              QStringLiteral("\r\n\r\n"),
                              QStringLiteral("\r\n\r\n\r\n"),
                              QStringLiteral("\r\n\r\n\r\n\r\n\r\n\r\n"),
                              line,
                              line + QStringLiteral("\r\n\r\n") + line};
    for (const QString &text : before) {
        memo()->setText(text);
        // The caret goes to the end, so the word is typed after the whole prefix; with the longest
        // one this is the foot of the text.
        memo()->setCaret(int(text.size()));
        ASSERT_FALSE(typeAndWait("salam").isEmpty()) << text.size();
        QApplication::processEvents();
        const QRect shown = list()->geometry();
        // The word's rectangle is relative to the viewport, not to the text area's outer frame, so
        // it is mapped from the viewport.
        const QRect word = memo()->currentWordRect().translated(memo()->viewport()->mapTo(window, QPoint(0, 0)));
        EXPECT_TRUE(textArea.contains(shown)) << text.size() << " " << shown.y() << "+" << shown.height();
        EXPECT_FALSE(shown.intersects(word)) << text.size();
        for (QWidget *w : clickable)
            EXPECT_FALSE(shown.intersects(QRect(w->mapTo(window, QPoint(0, 0)), w->size())))
                << text.size() << ": " << w->objectName().toStdString();
        // The space ends the word and its list. Without it, the next round's wait could be
        // satisfied by the list of this one.
        type(" ");
    }
}

// A word ends as Space would end it when a click goes to a key or elsewhere in the text:
// with "Espace choisit le premier mot", its highlighted word goes in.
TEST_F(WordSuggestionsTest, AClickOnAKeyOrInTheTextEndsTheWordAsSpaceDoes)
{
    QAction *spaceTakes = mainWindow()->findChild<QAction *>(QStringLiteral("spaceTakesFirstWord"));
    ASSERT_TRUE(spaceTakes);
    spaceTakes->setChecked(false);
    dictionaryLoaded();
    ASSERT_FALSE(typeAndWait("salam").isEmpty());
    // The click both ends the word and types its own letter, so ب must come after the word,
    // whichever form the word took.
    QTest::mouseClick(onScreenKey(mainWindow(), 42), Qt::LeftButton); // ب
    EXPECT_EQ(text(), QStringLiteral("سالامب")) << "switch off: the letters stay, then the key";

    spaceTakes->setChecked(true);
    memo()->setText(QString());
    ASSERT_FALSE(typeAndWait("salam").isEmpty());
    QTest::mouseClick(onScreenKey(mainWindow(), 42), Qt::LeftButton);
    EXPECT_EQ(text(), QStringLiteral("سلامب")) << "switch on: the word, then the key";
    EXPECT_TRUE(memo()->currentWordKeys().isEmpty());

    memo()->setText(QStringLiteral("كلب "));
    // Three letters and a space make position 4 the end of the text, where the new word starts.
    memo()->setCaret(4);
    ASSERT_FALSE(typeAndWait("salam").isEmpty());
    // On the first word, at the right end of the line.
    const QRect first = memo()->cursorRect(QTextCursor(memo()->document()));
    QTest::mouseClick(memo()->viewport(), Qt::LeftButton, {}, first.center() - QPoint(4, 0));
    // No space is added: the click takes the highlighted word but has no character of its own to
    // type.
    EXPECT_EQ(text(), QStringLiteral("كلب سلام"));
    EXPECT_TRUE(memo()->currentWordKeys().isEmpty());
    EXPECT_FALSE(list()->isVisible());
    spaceTakes->setChecked(false);
}

TEST_F(WordSuggestionsTest, AMovedHighlightIsTakenByWhateverEndsTheWordAndLearned)
{
    // The switch is off so that only the moved highlight can explain why the word is taken.
    suggestions()->setSpaceTakesFirst(false);
    dictionaryLoaded();
    // Each key is paired with what it leaves after the word. The comma comes out as the Arabic
    // comma, so the ending sign still passes through the key table after the pick.
    const std::pair<Qt::Key, QString> ends[] = {
        {Qt::Key_Space, QStringLiteral(" ")},
        {Qt::Key_Return, QStringLiteral("\r\n")},
        {Qt::Key_Exclam, QStringLiteral("!")},
        {Qt::Key_Comma, QStringLiteral("\u060C")}, // through the key table, as ever
    };
    QString taken;
    for (const auto &[key, then] : ends) {
        memo()->setText(QString());
        const QStringList words = typeAndWait("kitab");
        ASSERT_GE(words.size(), 2);
        QTest::keyClick(memo(), Qt::Key_Down);
        QTest::keyClick(memo(), key);
        // Each round teaches the program its pick, which may reorder the list for the next one.
        // The words are therefore read again every time, and taken ends up holding the most recent
        // pick.
        taken = words[1];
        EXPECT_EQ(text(), taken + then) << "the switch is off: the chosen word is taken all the same";
    }
    memo()->setText(QString());
    // The last word taken leads the list, ahead of those picked in the earlier rounds.
    EXPECT_EQ(typeAndWait("kitab").value(0), taken) << "and learned, as with Tab";
}

TEST_F(WordSuggestionsTest, WithTheSwitchASignEndsEachWordAsTheSpaceDoes)
{
    suggestions()->setSpaceTakesFirst(true);
    dictionaryLoaded();
    // The whole sentence is typed without waiting for any list. Each sign first settles the word
    // before it and then goes in itself, the comma and the question mark in their Arabic forms.
    type("salam, kitab? marhaba. shukran!");
    EXPECT_EQ(text(), QStringLiteral("سلام، كتاب؟ مرحبا. شكرا!"));
}

TEST_F(WordSuggestionsTest, WithTheSwitchAnArticleTypedApartJoinsItsWordInOneUndoStep)
{
    suggestions()->setSpaceTakesFirst(true);
    dictionaryLoaded();
    // "el" joins "kitab" as الكتاب and "w" joins "salam" as وسلام; in both cases the space typed
    // between them disappears.
    type("el kitab w salam ");
    EXPECT_EQ(text(), QStringLiteral("الكتاب وسلام "));
    // A single undo takes back three things together: the final space, the dictionary spelling and
    // the join, so the space after و returns.
    undo();
    EXPECT_EQ(text(), QStringLiteral("الكتاب و سالام")) << "the joined word and its space are one step";
    suggestions()->setSpaceTakesFirst(false);
}

TEST_F(WordSuggestionsTest, APickUndoneAtOnceIsNotLearned)
{
    suggestions()->setSpaceTakesFirst(false);
    const QStringList words = typeAndWait("salam");
    ASSERT_GE(words.size(), 2);
    QTest::keyClick(memo(), Qt::Key_Down);
    QTest::keyClick(memo(), Qt::Key_Tab);
    ASSERT_EQ(text(), words[1]);
    // The undo comes straight after the pick, with nothing typed in between; this is the case in
    // which the pick must not count.
    undo();
    EXPECT_EQ(text(), QStringLiteral("سالام"));
    // The space ends the restored word, so "salam" is looked up afresh. With words[0] in front
    // again, the pick of words[1] has left no trace.
    type(" ");
    EXPECT_EQ(typeAndWait("salam").value(0), words[0]) << "the pick taken back is not learned";
}

TEST_F(WordSuggestionsTest, AltDownOpensAWordAgainAndAPickMendsItAloneInOneStep)
{
    suggestions()->setSpaceTakesFirst(false);
    dictionaryLoaded();
    // Alt+Down opens the list for a word that is already finished, and the wait is the same as
    // after typing.
    auto reopen = [this] {
        QTest::keyClick(memo(), Qt::Key_Down, Qt::AltModifier);
        (void)QTest::qWaitFor([this] { return !suggestions()->shownWords().isEmpty(); }, 3000);
        return suggestions()->shownWords();
    };
    type("salam kitab ");
    // These are the letters exactly as the keys give them, with the switch off; the mends below
    // are measured against them.
    const QString typed = QStringLiteral("سالام كإتاب ");
    ASSERT_EQ(text(), typed);

    // The word just passed, from the keys that typed it.
    QStringList words = reopen();
    // The caret is after the space, yet the keys of the word before it come back, so the text area
    // remembers what was typed for words already ended.
    EXPECT_EQ(memo()->currentWordKeys(), QStringLiteral("kitab"));
    ASSERT_GE(words.size(), 2);
    QTest::keyClick(memo(), Qt::Key_Down);
    QTest::keyClick(memo(), Qt::Key_Tab);
    // The new word goes in before the existing space, and the first word keeps its letters as
    // typed.
    EXPECT_EQ(text(), QStringLiteral("سالام ") + words[1] + QStringLiteral(" "));
    EXPECT_EQ(memo()->caretPosition(), text().size()) << "the caret is back where it was";
    const QString mended = text();

    // A word further back, the caret inside it.
    memo()->setCaret(2);
    words = reopen();
    EXPECT_EQ(memo()->currentWordKeys(), QStringLiteral("salam"));
    ASSERT_FALSE(words.isEmpty());
    QTest::keyClick(memo(), Qt::Key_Tab);
    // The typed سالام is five letters long, so everything from position 5 on must be unchanged.
    EXPECT_EQ(text(), words[0] + mended.mid(5)) << "that word alone";
    undo();
    EXPECT_EQ(text(), mended) << "one undo step";

    // Learned like any pick: kitab now gives the mended word first.
    memo()->setText(QString());
    // The mended text is five letters and a space, then the word, then a space. Skipping 6 units
    // and leaving out 7 in all yields that word alone.
    EXPECT_EQ(typeAndWait("kitab").value(0), mended.mid(6, mended.size() - 7));

    // Taken with Space where a space follows already: no second one.
    memo()->setText(QString());
    type("salam ");
    words = reopen();
    ASSERT_GE(words.size(), 2);
    QTest::keyClick(memo(), Qt::Key_Down);
    // The space takes the highlighted word, and the caret ends after the space that was already
    // there.
    type(" ");
    EXPECT_EQ(text(), words[1] + QStringLiteral(" "));
    EXPECT_EQ(memo()->caretPosition(), text().size());

    // A word the text area did not see typed: its Arabic read back into keys.
    memo()->setText(QStringLiteral("سالم"));
    memo()->setCaret(4);
    words = reopen();
    // Nothing was typed for this word, so its four letters are turned back into one key each: s,
    // a, l, m.
    EXPECT_EQ(memo()->currentWordKeys(), QStringLiteral("salm"));
    EXPECT_FALSE(words.isEmpty());

    memo()->setText(QStringLiteral("\u060C "));
    // Only an Arabic comma and a space stand before the caret, so there are no letters to reopen.
    memo()->setCaret(2);
    QTest::keyClick(memo(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(memo()->currentWordKeys().isEmpty()) << "no word there: nothing opens";
}
