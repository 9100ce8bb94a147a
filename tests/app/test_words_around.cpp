// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsFixture.h"

#include "SuggestionList.h"
#include "WordSuggestions.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <stdexcept>
#include <utility>

// The list and "Convertir" read the words around the word, with the small table of words and
// the small model of tests/app/main.cpp: after صباح comes سالم; كتب and دلوقتي are Egyptian;
// meeting is English.
class WordsAroundTest : public WindowsFixture {
  protected:
    // The preferences are written and the learned words removed before the base SetUp runs, so
    // that the window starts with them. The focus goes to the text area last, through memo(),
    // which the tests then type into.
    void SetUp() override
    {
        setPreference(preferenceKeys::wordSuggestions, true);
        setPreference(preferenceKeys::spaceTakesFirstWord, false);
        setPreference(preferenceKeys::dialect, QString());
        QFile::remove(learnedWordsFile()); // a pick would come first, whatever the words around
        WindowsFixture::SetUp();
        memo()->setFocus();
    }
    // The dialect is cleared after the base TearDown, because a test may leave a choice such as
    // "eg" stored, which would rank the list of the next test.
    void TearDown() override
    {
        WindowsFixture::TearDown();
        setPreference(preferenceKeys::dialect, QString());
    }
    WordSuggestions *suggestions() const { return mainWindow()->wordSuggestions(); }
    SuggestionList *list() const { return control<SuggestionList>(mainWindow(), "WordSuggestions"); }
    // The text before the word, then the word's keys; the list once it shows.
    QStringList typeAfter(const QString &before, const QString &keys)
    {
        // The text before is set as if pasted, with no keys typed for it. The caret must then go
        // to its end, or the keys would not follow the word that is meant to rank them.
        memo()->setText(before);
        memo()->setCaret(int(before.size()));
        type(keys);
        (void)QTest::qWaitFor([this] { return !suggestions()->shownWords().isEmpty(); }, 3000);
        // The wait's result is dropped: after three seconds without a list this returns an empty
        // one. Callers therefore assert that it is not empty, or read value(0), which gives an
        // empty string that fails the comparison.
        return suggestions()->shownWords();
    }
    // "Mon arabe"'s choices, as the text area's menu offers them.
    QMenu *myArabic() const
    {
        // Found by object name below the main window. The exception makes gtest report a failed
        // test with a clear message, where a null menu would crash the callers that go straight to
        // its actions.
        auto *menu = mainWindow()->findChild<QMenu *>(QStringLiteral("myArabic"));
        if (!menu)
            throw std::runtime_error("no menu named myArabic");
        return menu;
    }
    // Matches the whole visible label, accents included, and gives null when no choice has it. The
    // action belongs to the current window's menu, so it is looked up again after newRun().
    QAction *dialectChoice(const QString &label) const
    {
        for (QAction *a : myArabic()->actions())
            if (a->text() == label)
                return a;
        return nullptr;
    }
    // Looked up on each call and null as long as the text area has no such label, which
    // noteShown() counts as not shown.
    QLabel *note() const { return memo()->findChild<QLabel *>(QStringLiteral("TextNote")); }
    bool noteShown() const { return note() && note()->isVisible(); }
};

TEST_F(WordsAroundTest, AnEnglishWordIsOfferedFirstAndStaysInLatinLetters)
{
    const QStringList words = typeAfter(QString(), QStringLiteral("meeting"));
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first(), QStringLiteral("meeting"));
    EXPECT_TRUE(list()->isLatin(0));
    // The same interface serves for both lists of this test: its first child is asked for again
    // after the second word is typed, so the name must follow the new content.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(list());
    ASSERT_TRUE(accessible && accessible->child(0));
    EXPECT_EQ(accessible->child(0)->text(QAccessible::Name), QStringLiteral("meeting, gardé en lettres latines"));
    // Tab takes the first word of the list and adds no space, hence the exact text without one.
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("meeting"));

    // Arabizi is offered in Arabic first, its keys as typed last, each said for what it is.
    const QStringList salam = typeAfter(QString(), QStringLiteral("salam"));
    // With fewer than two words, first and last would be the same row and the checks below would
    // contradict each other.
    ASSERT_GE(salam.size(), 2);
    EXPECT_EQ(salam.first(), QStringLiteral("سلام"));
    EXPECT_EQ(salam.last(), QStringLiteral("salam"));
    EXPECT_FALSE(list()->isLatin(0));
    EXPECT_EQ(accessible->child(0)->text(QAccessible::Name), QStringLiteral("سلام"));
    EXPECT_TRUE(list()->isLatin(int(salam.size()) - 1));

    // The space that takes the first word keeps the English one in Latin letters.
    suggestions()->setSpaceTakesFirst(true);
    memo()->setText(QString());
    // Each space ends a word and takes its first suggestion: salam becomes سلام, while meeting,
    // whose first suggestion is itself, stays as typed.
    type("salam meeting ");
    EXPECT_EQ(text(), QStringLiteral("سلام meeting "));
}

TEST_F(WordsAroundTest, TheWordBeforeInTheTextRanksTheList)
{
    const QString sabah = QStringLiteral("صباح");
    // Each pair holds the text before and the first word then expected for the same keys, salam.
    // With nothing before it is سلام; after صباح it is سالم, unless a full stop, a question mark
    // or a line end stands between the two.
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("سلام")},
        {sabah + QStringLiteral(" "), QStringLiteral("سالم")},
        {QStringLiteral("كتاب ") + sabah + QStringLiteral("\u060C "), QStringLiteral("سالم")}, // a comma goes on
        {sabah + QStringLiteral(". "), QStringLiteral("سلام")},                                // a sentence ended
        {sabah + QStringLiteral("\u061F "), QStringLiteral("سلام")},                           // ؟
        {sabah + QStringLiteral("\r\n"), QStringLiteral("سلام")},                              // a line ended
    };
    for (const auto &[before, first] : cases)
        EXPECT_EQ(typeAfter(before, QStringLiteral("salam")).value(0), first) << before.toStdString();

    // Typed and picked just before, as pasted.
    memo()->setText(QString());
    type("sabah");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !suggestions()->shownWords().isEmpty(); }, 3000));
    // Tab replaces the typed word by صباح, so the word before the next one comes from a pick. The
    // space typed next starts a new word.
    QTest::keyClick(memo(), Qt::Key_Tab);
    type(" salam");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !suggestions()->shownWords().isEmpty(); }, 3000));
    // Until a word is picked the text keeps the letter by letter conversion, سالام, while the list
    // already puts سالم first.
    EXPECT_EQ(text(), sabah + QStringLiteral(" سالام"));
    EXPECT_EQ(suggestions()->shownWords().value(0), QStringLiteral("سالم"));

    // A word opened again to mend it reads the words before it, not the last ones typed.
    type(" kitab ");
    // صباح has four letters and a space follows, so the second word starts at 5. Position 7 is
    // inside it, after two letters, with كتاب's keys typed more recently.
    memo()->setCaret(int(sabah.size()) + 3);
    // Alt+Down opens the list for the word at the caret. Its Latin keys are still known, although
    // the text shows Arabic letters.
    QTest::keyClick(memo(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !suggestions()->shownWords().isEmpty(); }, 3000));
    EXPECT_EQ(memo()->currentWordKeys(), QStringLiteral("salam"));
    EXPECT_EQ(suggestions()->shownWords().value(0), QStringLiteral("سالم"));
}

TEST_F(WordsAroundTest, ConvertReadsTheWordsAroundAndKeepsEnglishWords)
{
    // The action is found by its visible label, so it must exist in the window without any menu
    // being opened.
    QAction *convert = nullptr;
    for (QAction *a : mainWindow()->findChildren<QAction *>())
        if (a->text() == QStringLiteral("Convertir : arabizi \u2192 arabe"))
            convert = a;
    ASSERT_TRUE(convert);
    // The two salam differ by what precedes them: the first opens the text and gives سلام, the
    // second follows sabah in the same sentence and gives سالم. The full stop and meeting come
    // through unchanged.
    memo()->setText(QStringLiteral("salam. sabah salam meeting"));
    convert->trigger();
    EXPECT_EQ(text(), QStringLiteral("سلام. صباح سالم meeting"));
}

TEST_F(WordsAroundTest, MyArabicIsOfferedRememberedAndRanksTheList)
{
    // Offered in the text area's menu, Automatique first and chosen.
    QStringList offered;
    QString checked;
    bool seen = false;
    // Set before the key that opens the menu, since a menu with its own event loop would hold the
    // key click until it closes. The timer runs inside that loop, reads the choices and closes the
    // menu.
    QTimer::singleShot(50, memo(), [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                if (a->menu() && a->text() == QStringLiteral("Mon arabe"))
                    for (QAction *choice : a->menu()->actions()) {
                        offered << choice->text();
                        // Labels are appended, not replaced, so two checked choices would give a
                        // joined string and fail the comparison with "Automatique".
                        if (choice->isChecked())
                            checked += choice->text();
                    }
            menu->close();
        }
        // Set even when no menu was open, so the wait ends and the comparison of the choices
        // reports the failure.
        seen = true;
    });
    QTest::keyClick(memo(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen; }, 3000));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Automatique"), QStringLiteral("Standard"),
                                    QStringLiteral("Marocain"), QStringLiteral("Algérien"), QStringLiteral("Tunisien"),
                                    QStringLiteral("Égyptien"), QStringLiteral("Levantin"), QStringLiteral("Golfe")}));
    EXPECT_EQ(checked, QStringLiteral("Automatique"));

    // The starting point for the rest: without a chosen dialect kitab gives كتاب first. The word
    // stays open, so the choice made next has a list to rank again.
    EXPECT_EQ(typeAfter(QString(), QStringLiteral("kitab")).value(0), QStringLiteral("كتاب"));
    QAction *egyptian = dialectChoice(QStringLiteral("Égyptien"));
    ASSERT_TRUE(egyptian);
    egyptian->trigger();
    // What is stored is a short code, not the label of the menu.
    EXPECT_EQ(preference(preferenceKeys::dialect, QString()), QStringLiteral("eg"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return suggestions()->shownWords().value(0) == QStringLiteral("كتب"); }, 3000))
        << "the open word's list follows: " << suggestions()->shownWords().join(u' ').toStdString();

    // The window is fetched anew from here on, and so are its actions; the earlier egyptian
    // pointer is not used again.
    newRun();
    mainWindow()->show();
    memo()->setFocus();
    EXPECT_TRUE(dialectChoice(QStringLiteral("Égyptien"))->isChecked()) << "remembered";
    EXPECT_FALSE(dialectChoice(QStringLiteral("Automatique"))->isChecked());
    EXPECT_EQ(typeAfter(QString(), QStringLiteral("kitab")).value(0), QStringLiteral("كتب"));

    dialectChoice(QStringLiteral("Automatique"))->trigger();
    // Going back to Automatique stores "auto", not the empty value that stood before any choice;
    // both rank the list the same way.
    EXPECT_EQ(preference(preferenceKeys::dialect, QString()), QStringLiteral("auto"));
    EXPECT_FALSE(dialectChoice(QStringLiteral("Égyptien"))->isChecked()) << "one choice at a time";
    EXPECT_EQ(typeAfter(QString(), QStringLiteral("kitab")).value(0), QStringLiteral("كتاب"));
}

TEST_F(WordsAroundTest, TheTextAreaSaysWhichArabicItsWordsRead)
{
    ASSERT_FALSE(typeAfter(QStringLiteral("دلوقتي "), QStringLiteral("salam")).isEmpty());
    ASSERT_TRUE(noteShown());
    EXPECT_EQ(note()->text(), QStringLiteral("arabe : égyptien"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(note());
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("arabe : égyptien"));
    // In the corner the right-to-left text leaves free, inside the text, clear of the list.
    const QRect shown(note()->mapTo(memo(), QPoint(0, 0)), note()->size());
    // The note's rectangle is mapped to the text area's coordinates, the ones in which the
    // viewport's geometry is given.
    EXPECT_TRUE(memo()->viewport()->geometry().contains(shown));
    EXPECT_LT(shown.right(), memo()->width() / 2);
    EXPECT_GT(shown.top(), memo()->height() / 2);
    // The list and the note are both mapped to the main window, since rectangles can be compared
    // only in one coordinate system.
    const QRect listShown(list()->mapTo(mainWindow(), QPoint(0, 0)), list()->size());
    EXPECT_FALSE(listShown.intersects(QRect(note()->mapTo(mainWindow(), QPoint(0, 0)), note()->size())));

    ASSERT_FALSE(typeAfter(QStringLiteral("هلق "), QStringLiteral("salam")).isEmpty());
    EXPECT_EQ(note()->text(), QStringLiteral("arabe : levantin"));

    ASSERT_FALSE(typeAfter(QStringLiteral("سلام "), QStringLiteral("kitab")).isEmpty());
    EXPECT_FALSE(noteShown()) << "words every dialect writes say none";

    // The user's own choice needs no telling.
    ASSERT_FALSE(typeAfter(QStringLiteral("دلوقتي "), QStringLiteral("salam")).isEmpty());
    ASSERT_TRUE(noteShown());
    // Nothing is typed between these choices: the note must go and come back with the choice
    // alone, from the text already there.
    dialectChoice(QStringLiteral("Levantin"))->trigger();
    EXPECT_FALSE(noteShown());
    dialectChoice(QStringLiteral("Automatique"))->trigger();
    EXPECT_TRUE(noteShown());
    memo()->setText(QString());
    EXPECT_FALSE(noteShown()) << "an empty text says nothing";
}

// Data that cannot be read leaves the list as it was: word by word, Arabic only.
TEST_F(WordsAroundTest, WithoutTheWordsAroundTheListGoesWordByWord)
{
    // Puts the real loader back on every way out, including an ASSERT that returns early, so later
    // tests do not load without sentences.
    struct Restore {
        std::function<LoadedLexicon()> loader;
        ~Restore() { setLexiconLoader(loader); }
    } restore;
    // setLexiconLoader returns the loader it replaces, so an empty one is set just to get hold of
    // the current one. The next call replaces the empty one before a new run starts.
    restore.loader = setLexiconLoader({});
    // Wraps the real loader, captured by copy: the words load as usual and only the sentences are
    // taken away, with an error text in their place.
    setLexiconLoader([loader = restore.loader] {
        LoadedLexicon loaded = loader();
        loaded.sentences = nullptr;
        loaded.sentencesError = QStringLiteral("ar-pairs.txt : fichier introuvable");
        return loaded;
    });
    newRun();
    mainWindow()->show();
    memo()->setFocus();
    testing::internal::CaptureStderr();
    const QStringList words = typeAfter(QStringLiteral("صباح "), QStringLiteral("salam"));
    // The capture ends before the first ASSERT, so an early return cannot leave stderr captured.
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first(), QStringLiteral("سلام"));
    // With the sentences loaded, the keys as typed close the list for salam; here they must be
    // absent.
    EXPECT_FALSE(words.contains(QStringLiteral("salam")));
    // The whole output is compared, so the message must come exactly once and carry the loader's
    // own error text.
    EXPECT_EQ(said, "Suggestions de mots sans les mots voisins : ar-pairs.txt : fichier introuvable\n");
    EXPECT_FALSE(noteShown());
}
