// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsFixture.h"

#include "qirvan/BuildSettings.h"

#include "Error.h"
#include "OnScreenKeys.h"
#include "Picture.h"
#include "Placement.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <vector>

using MainWindowTest = WindowsFixture;

// The first-run state has to hold without any action by the test, so nothing here clicks or types.
// The focus check matters most: later tests send keys straight to the memo and rely on it being
// ready.
TEST_F(MainWindowTest, StartsReadyToType)
{
    EXPECT_EQ(mainWindow()->size(), QSize(835, 552));
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("Zozirid gratuit offert par ") + qirvan::settings::siteHost);
    EXPECT_TRUE(text().isEmpty());
    EXPECT_TRUE(memo()->hasFocus());
    EXPECT_TRUE(session().transliterating());
    EXPECT_FALSE(mainWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The other windows wait until they are asked for, and the key table holds the defaults.
    EXPECT_FALSE(app->builtAboutWindow() || app->builtUpdateWindow() || app->builtConfigWindow());
    EXPECT_EQ(session().keyTable().cell(1, 0), u"\u0627");
    // Panels on their edges, the text area right to left.
    EXPECT_EQ(control<QFrame>(mainWindow(), "Panel1")->geometry(), QRect(0, 0, 835, 209));
    // The panels tile the designed 835 × 552 with no gap: heights 209 + 279 + 64 = 552, and widths
    // 106 + 729 = 835 in the middle band. Changing one size means changing its neighbours as well.
    EXPECT_EQ(control<QFrame>(mainWindow(), "Panel3")->geometry(), QRect(0, 488, 835, 64));
    EXPECT_EQ(control<QFrame>(mainWindow(), "Panel4")->geometry(), QRect(0, 209, 106, 279));
    EXPECT_EQ(control<QFrame>(mainWindow(), "Panel2")->geometry(), QRect(106, 209, 729, 279));
    // The memo fills the rest of the top panel: 41 + 168 = 209.
    EXPECT_EQ(memo()->geometry(), QRect(0, 41, 835, 168));
    EXPECT_EQ(memo()->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
    EXPECT_TRUE(memo()->document()->defaultTextOption().alignment() & Qt::AlignRight);
}

TEST_F(MainWindowTest, ResizingKeepsPanelsOnTheirEdges)
{
    // The window gains 165 in width and 148 in height, and the middle band takes all the extra
    // height: Panel3 keeps its 64 and moves to 700 - 64 = 636, so the band is 636 - 209 = 427
    // high. Panel4 keeps its width, which leaves Panel2 with 1000 - 106 = 894.
    mainWindow()->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(control<QFrame>(mainWindow(), "Panel1")->geometry(), QRect(0, 0, 1000, 209));
    EXPECT_EQ(control<QFrame>(mainWindow(), "Panel3")->geometry(), QRect(0, 636, 1000, 64));
    EXPECT_EQ(control<QFrame>(mainWindow(), "Panel4")->geometry(), QRect(0, 209, 106, 427));
    EXPECT_EQ(control<QFrame>(mainWindow(), "Panel2")->geometry(), QRect(106, 209, 894, 427));
    // Both requested sides are below the design, so both must come back to it.
    mainWindow()->resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(mainWindow()->size(), QSize(835, 552)) << "never smaller than designed: nothing is cut off";
}

TEST_F(MainWindowTest, TypedLatinKeysBecomeArabic)
{
    type("salam");
    EXPECT_EQ(text(), QStringLiteral("سالام"));
    // Position 2 lies after the first two letters, so the new letter goes between them and the old
    // third one, and the caret moves on to 3. The next keys carry on from there.
    memo()->setCaret(2);
    type("b");
    EXPECT_EQ(text(), QStringLiteral("سابلام")) << "inserted at the caret";
    EXPECT_EQ(memo()->caretPosition(), 3);
    // Space, full stop and hyphen come out unchanged although transliteration is on. Return makes
    // a break that text() reports as the two characters \r\n.
    type(" .-");
    QTest::keyClick(memo(), Qt::Key_Return);
    EXPECT_EQ(text(), QStringLiteral("ساب .-\r\nلام"));
}

TEST_F(MainWindowTest, ApostropheTransformsTheLastCharacter)
{
    // start is the whole text before the presses, and result the whole text after them. The ت rows
    // show a cycle of three: ث, ة, then ت again. The two presses on ه fit a rule that turns the
    // last ه into الله: the first gives الله, and the second replaces its ه once more, giving الل
    // + الله.
    struct Case {
        QString start;
        int presses;
        QString result;
    };
    // The last rows must stay as they are: an empty text has no last character, Latin letters have
    // no next form, and a text ending in a break is not searched backwards for a letter.
    const Case cases[] = {
        {QStringLiteral("ت"), 1, QStringLiteral("ث")},     {QStringLiteral("ت"), 2, QStringLiteral("ة")},
        {QStringLiteral("ت"), 3, QStringLiteral("ت")},     {QStringLiteral("ه"), 2, QStringLiteral("اللالله")},
        {QStringLiteral("ا"), 3, QStringLiteral("اً")},     {QString(), 1, QString()},
        {QStringLiteral("abc"), 1, QStringLiteral("abc")}, {QStringLiteral("b\r\n"), 1, QStringLiteral("b\r\n")},
    };
    for (const Case &c : cases) {
        memo()->setText(c.start);
        // The caret starts at the wrong end on purpose. Otherwise the position check below could
        // pass for the unchanged rows without the apostrophe having moved anything.
        memo()->setCaret(0);
        for (int i = 0; i < c.presses; ++i)
            apostrophe();
        EXPECT_EQ(text(), c.result) << c.start.toStdString() << " x" << c.presses;
        // size() counts UTF-16 units, and the caret is expected to count the same way: اً is two
        // units, and b\r\n is three because the break counts as two.
        EXPECT_EQ(memo()->caretPosition(), c.result.size()) << "the caret ends at the end";
        EXPECT_FALSE(memo()->textCursor().hasSelection());
    }
}

TEST_F(MainWindowTest, ApostropheWorksOnTheEndWhateverTheCaretAndSelection)
{
    // The caret stands before the first letter, yet the last letter, ت, is the one that changes.
    memo()->setText(QStringLiteral("ابت"));
    memo()->setCaret(0);
    apostrophe();
    EXPECT_EQ(text(), QStringLiteral("ابث"));

    memo()->selectAll();
    // textCursor() returns a copy, so moving c changes nothing on screen until setTextCursor()
    // hands it back. Here it selects the first letter, and the apostrophe must still turn the
    // final ث into ة, then drop the selection.
    QTextCursor c = memo()->textCursor();
    c.setPosition(0);
    c.setPosition(1, QTextCursor::KeepAnchor);
    memo()->setTextCursor(c);
    apostrophe();
    EXPECT_EQ(text(), QStringLiteral("ابة")) << "the selected text stays";
    EXPECT_FALSE(memo()->textCursor().hasSelection());

    // c stays attached to the document through the edit, so it can be set to the same first letter
    // again. This time an ordinary key follows, and ا gives way to د.
    c.setPosition(0);
    c.setPosition(1, QTextCursor::KeepAnchor);
    memo()->setTextCursor(c);
    type("d");
    EXPECT_EQ(text(), QStringLiteral("دبة")) << "a typed key replaces the selection";
}

TEST_F(MainWindowTest, ModeOffInsertsAsTyped)
{
    // BitBtn1 toggles the mode, and transliteration starts switched on, so one click turns it off.
    // The apostrophe is then plain text too: it is inserted and b is left alone.
    QTest::mouseClick(control<QAbstractButton>(mainWindow(), "BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(session().transliterating());
    type("b'");
    EXPECT_EQ(text(), QStringLiteral("b'"));
}

// BtnActive and BtnNotActive are two faces of one switch, of which one is visible at a time.
// BitBtn1 toggles in both directions, while the visible faces do not: BtnActive switches off, and
// BtnNotActive is disabled, so the way back leads through BitBtn1.
TEST_F(MainWindowTest, ModeButtonsSwitchAndGiveTheFocusBack)
{
    auto *on = control<QAbstractButton>(mainWindow(), "BtnActive");
    auto *off = control<QAbstractButton>(mainWindow(), "BtnNotActive");
    EXPECT_EQ(on->text(), QStringLiteral(" Ta3reeb (مشغل)"));
    EXPECT_EQ(off->text(), QStringLiteral(" Ta3reeb (غير مشغل)"));
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_FALSE(off->isEnabled());

    QTest::mouseClick(control<QAbstractButton>(mainWindow(), "BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(session().transliterating());
    EXPECT_FALSE(on->isVisible());
    EXPECT_TRUE(off->isVisible());
    EXPECT_TRUE(memo()->hasFocus());
    QTest::mouseClick(off, Qt::LeftButton); // greyed: does nothing
    EXPECT_FALSE(session().transliterating());

    QTest::mouseClick(control<QAbstractButton>(mainWindow(), "BitBtn1"), Qt::LeftButton);
    EXPECT_TRUE(session().transliterating());
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());

    // The on face has the same effect as BitBtn1 while the mode is on, and it also has to hand the
    // focus back to the memo, or the next typed key would go to a button.
    QTest::mouseClick(on, Qt::LeftButton);
    EXPECT_FALSE(session().transliterating());
    EXPECT_TRUE(off->isVisible());
    EXPECT_TRUE(memo()->hasFocus());
}

TEST_F(MainWindowTest, KeyTableEditsTakeEffectAtTheNextKey)
{
    // Cell (7, 2) holds what the q key types. The test rewrites that one cell again and again
    // without restarting anything, so a copy of the table kept by the typing code would show up as
    // a stale result.
    session().setCell(7, 2, QStringLiteral("\u063A")); // q → غ
    type("q");
    session().setCell(7, 2, QStringLiteral("'"));
    // With a fresh ت in place the outcome is unambiguous: the rule gives ث, whereas the previous
    // cell content would have inserted غ.
    memo()->setText(QStringLiteral("ت"));
    type("q");
    EXPECT_EQ(text(), QStringLiteral("ث")) << "a cell holding the apostrophe applies the rule";
    session().setCell(7, 2, QString());
    type("q");
    EXPECT_EQ(text(), QStringLiteral("ثq")) << "an empty cell lets the key through";
    // Each of these two characters takes two UTF-16 units, so the cell holds four. Just the first
    // character is typed, and both its units must arrive: cutting after one unit would leave half
    // a surrogate pair in the text.
    session().setCell(7, 2, QStringLiteral("\U0001EE01\U0001F600"));
    type("q");
    EXPECT_EQ(text(), QStringLiteral("ثq\U0001EE01")) << "a character beyond U+FFFF types whole";
}

TEST_F(MainWindowTest, CtrlSpaceSwitchesTa3reebFromTheKeyboard)
{
    EXPECT_TRUE(control<QAbstractButton>(mainWindow(), "BitBtn1")->toolTip().contains(QStringLiteral("Ctrl+Espace")));
    // The key goes to the memo, where a plain space would be typed. The final text bب proves three
    // things at once: the first b came through with the mode off, the second with it on, and
    // neither shortcut left a space.
    QTest::keyClick(memo(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(session().transliterating());
    EXPECT_TRUE(control<QAbstractButton>(mainWindow(), "BtnNotActive")->isVisible());
    type("b");
    QTest::keyClick(memo(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(session().transliterating());
    type("b");
    EXPECT_EQ(text(), QStringLiteral("bب")) << "the shortcut types nothing itself";
    EXPECT_TRUE(memo()->hasFocus());
}

// Half the free space goes on each side, and a negative offset is replaced by the screen's own
// edge, separately for each axis. For the first row, (1280 - 835) / 2 = 222.5 is expected as 223,
// and (1024 - 552) / 2 = 236.
TEST(WindowPlacement, CentredButNeverOffTheScreen)
{
    struct Case {
        QSize size;
        QRect screen;
        QPoint topLeft;
    };
    // The last two rows use a screen that does not start at 0, so its origin must be added: 1280 +
    // 94.5 gives 1375, and 30 + 93 gives 123. When the window is larger in both directions the
    // result is that origin, not (0, 0).
    const Case cases[] = {
        {{835, 552}, {0, 0, 1280, 1024}, {223, 236}},
        {{835, 552}, {0, 0, 800, 600}, {0, 24}},    // wider than the screen: its left edge
        {{1670, 1104}, {0, 0, 1280, 1024}, {0, 0}}, // a 200 % window on a small screen
        {{835, 552}, {1280, 30, 1024, 738}, {1375, 123}},
        {{835, 552}, {1280, 30, 600, 400}, {1280, 30}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(centredTopLeft(c.size, c.screen), c.topLeft) << c.screen.width() << "x" << c.screen.height();
}

TEST_F(MainWindowTest, EditingShortcutsWorkInBothModes)
{
    // With the mode on, ab becomes two Arabic letters; with it off it stays Latin. The comparisons
    // therefore use the text as typed, and both rounds have the same length, which is why End is
    // expected at 2 in each.
    for (bool mode : {true, false}) {
        session().setTransliterating(mode);
        memo()->setText(QString());
        type("ab");
        const QString typed = text();
        QTest::keyClick(memo(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(memo(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), typed);
        QTest::keyClick(memo(), Qt::Key_X, Qt::ControlModifier);
        EXPECT_TRUE(text().isEmpty());
        QTest::keyClick(memo(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(memo(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(text(), typed + typed);
        // Each paste is its own undo step, so a single undo removes the second copy and keeps the
        // first.
        QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(text(), typed);
        QTest::keyClick(memo(), Qt::Key_Home);
        EXPECT_EQ(memo()->caretPosition(), 0);
        QTest::keyClick(memo(), Qt::Key_End);
        EXPECT_EQ(memo()->caretPosition(), 2);
    }
}

TEST_F(MainWindowTest, AddLetterAppendsAtTheEnd)
{
    mainWindow()->appendText(QStringLiteral("ب"));
    EXPECT_EQ(text(), QStringLiteral("ب"));
    EXPECT_EQ(memo()->caretPosition(), 1);

    // The caret is at the start, but the letter goes after the last one. The caret then stands at
    // 4 + 2 + 5 + 1 = 12, the break included.
    memo()->setText(QStringLiteral("سلام\r\nعليكم"));
    memo()->setCaret(0);
    mainWindow()->appendText(QStringLiteral("ب"));
    EXPECT_EQ(text(), QStringLiteral("سلام\r\nعليكمب"));
    EXPECT_EQ(memo()->caretPosition(), text().size()) << "a break counts two";

    // A normal insertion would replace the selected text, here all of it.
    memo()->selectAll();
    mainWindow()->appendText(QStringLiteral("ت"));
    EXPECT_EQ(text(), QStringLiteral("سلام\r\nعليكمبت")) << "the selection is kept in the text";
    EXPECT_FALSE(memo()->textCursor().hasSelection());

    // Appending an empty string leaves the text alone but still moves the caret from 0 to the end.
    memo()->setCaret(0);
    mainWindow()->appendText(QString());
    EXPECT_EQ(text(), QStringLiteral("سلام\r\nعليكمبت"));
    EXPECT_EQ(memo()->caretPosition(), text().size());
}

// The scroll position is read after the event loop has run, both before and after the append, so
// that pending layout work is done.
TEST_F(MainWindowTest, AddLetterBringsTheEndIntoView)
{
    QString longText;
    for (int i = 0; i < 200; ++i)
        longText += QStringLiteral("سطر رقم %1\r\n").arg(i);
    memo()->setText(longText);
    memo()->setCaret(0);
    QApplication::processEvents();
    // Without this precondition the test would prove nothing: the view could already have been at
    // the bottom.
    ASSERT_EQ(memo()->verticalScrollBar()->value(), 0);
    mainWindow()->appendText(QStringLiteral("ن"));
    QApplication::processEvents();
    EXPECT_EQ(memo()->verticalScrollBar()->value(), memo()->verticalScrollBar()->maximum());
    // cursorRect() is in viewport coordinates, so it can be compared with the viewport's own
    // rectangle directly.
    EXPECT_TRUE(memo()->viewport()->rect().contains(memo()->cursorRect()));
}

TEST_F(MainWindowTest, UndoRestoresTheTextBeforeAnAppendOrARuleChange)
{
    // The two keys give بت, and each change below is followed by one undo that must lead back to
    // exactly this text.
    type("bt");
    const QString before = text();
    mainWindow()->appendText(QStringLiteral("ب"));
    QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), before);

    // The last letter is exchanged for another, but a half-undone state with the letter missing
    // must not appear.
    apostrophe();
    EXPECT_EQ(text(), QStringLiteral("بث"));
    QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), before) << "one undo takes the whole change back";
}

TEST_F(MainWindowTest, HandlerErrorsReachTheErrorBoxAndTheProgramGoesOn)
{
    // runGuarded() catches the exception and passes its message on; the fixture collects it in
    // errorBoxes instead of opening a box. A message without closing punctuation gets a full stop,
    // while one ending in an exclamation mark is kept as it is.
    runGuarded([] { throw qirvan::Error("Saisie numérique incorrecte"); });
    runGuarded([] { throw qirvan::Error("Le fichier du clavier n'existe pas!"); });
    ASSERT_EQ(errorBoxes.size(), 2u);
    EXPECT_EQ(errorBoxes[0].title, QString::fromUtf8(qirvan::settings::appTitle));
    EXPECT_EQ(errorBoxes[0].text, QStringLiteral("Saisie numérique incorrecte."));
    EXPECT_EQ(errorBoxes[1].text, QStringLiteral("Le fichier du clavier n'existe pas!"));
    type("b");
    EXPECT_EQ(text(), QStringLiteral("ب"));
}

TEST_F(MainWindowTest, TheRealErrorBoxIsAModalCriticalBox)
{
    // An empty presenter takes the fixture's collector out, so showErrorBox() opens a real
    // QMessageBox.
    setErrorBoxPresenter({});
    QString shownTitle, shownText;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    // showErrorBox() blocks until the box is closed, so the inspection has to be queued
    // beforehand. The timer fires inside the box's own event loop, copies what is shown, and
    // accepts the box; without accept() the call would not return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownTitle = box->windowTitle();
        shownText = box->text();
        shownIcon = box->icon();
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->accept();
    });
    showErrorBox(QStringLiteral("Accès au fichier refusé"));
    EXPECT_EQ(shownTitle, QString::fromUtf8(qirvan::settings::appTitle));
    EXPECT_EQ(shownText, QStringLiteral("Accès au fichier refusé."));
    EXPECT_EQ(shownIcon, QMessageBox::Critical);
}

TEST_F(MainWindowTest, ToolbarShowsTheOtherWindows)
{
    QTest::mouseClick(control<QAbstractButton>(mainWindow(), "SpeedButton104"), Qt::LeftButton);
    EXPECT_TRUE(configWindow()->isVisible());
    EXPECT_FALSE(configWindow()->isModal());
    // Closing must leave the window able to be shown again, so the same button is clicked a second
    // time.
    configWindow()->close();
    EXPECT_FALSE(configWindow()->isVisible());
    QTest::mouseClick(control<QAbstractButton>(mainWindow(), "SpeedButton104"), Qt::LeftButton);
    EXPECT_TRUE(configWindow()->isVisible());

    bool wasModal = false;
    // The About window is modal and the click does not return while it is open. The timer is
    // therefore set before the click, and modality is recorded from inside, since it can no longer
    // be seen afterwards.
    QTimer::singleShot(0, [&] {
        wasModal = aboutWindow()->isVisible() && QApplication::activeModalWidget() == aboutWindow();
        aboutWindow()->close();
    });
    QTest::mouseClick(control<QAbstractButton>(mainWindow(), "SpeedButton102"), Qt::LeftButton);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(aboutWindow()->isVisible());
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgramWithOtherWindowsOpen)
{
    configWindow()->show();
    // The close is queued so that it happens once exec() is running; closing earlier would not
    // test how the loop ends. The configuration window is still open at that point and must not
    // keep the program alive.
    QTimer::singleShot(0, mainWindow(), [this] { mainWindow()->close(); });
    // If the loop does not end by itself, this timer stops it after five seconds with exit code 1,
    // so a failure is reported instead of hanging the test run.
    QTimer guard;
    guard.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
}

TEST_F(MainWindowTest, TextTypedOnTheWrongLayoutIsConvertedAsOneUndoStep)
{
    // The actions are looked up by their visible caption, so a changed caption makes the lookup
    // return null and the assertion below stop the test before a null action is triggered.
    auto action = [this](const QString &caption) {
        for (QAction *a : mainWindow()->findChildren<QAction *>())
            if (a->text() == caption)
                return a;
        return static_cast<QAction *>(nullptr);
    };
    QAction *toArabic = action(QStringLiteral("Convertir : clavier latin → arabe"));
    QAction *toLatin = action(QStringLiteral("Convertir : clavier arabe → latin"));
    ASSERT_TRUE(toArabic && toLatin);

    // A selection in the middle of a mixed text.
    memo()->setText(QStringLiteral("سلام lvpfh ok"));
    // The four letters and the space take positions 0 to 4, so 5 to 10 covers lvpfh exactly. Those
    // keys on an Arabic layout give مرحبا, and the ok outside the selection stays Latin.
    QTextCursor c = memo()->textCursor();
    c.setPosition(5);
    c.setPosition(10, QTextCursor::KeepAnchor);
    memo()->setTextCursor(c);
    toArabic->trigger();
    EXPECT_EQ(text(), QStringLiteral("سلام مرحبا ok"));
    QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("سلام lvpfh ok"));

    // Nothing selected: the whole text, breaks kept.
    memo()->setText(QStringLiteral("اثممخ\r\nلاخخن"));
    // The second line checks a key that types two letters: لا must be read as one b, not as
    // separate ل and ا, to give book.
    toLatin->trigger();
    EXPECT_EQ(text(), QStringLiteral("hello\r\nbook"));

    // Nothing to convert: nothing changes, not even the undo history.
    memo()->setText(QStringLiteral("سلام"));
    // The count is taken after setText(), so that step is not mistaken for one made by the
    // conversion. An empty edit recorded here would cost the user an undo that seems to do
    // nothing.
    const int steps = memo()->document()->availableUndoSteps();
    toArabic->trigger();
    EXPECT_EQ(text(), QStringLiteral("سلام"));
    EXPECT_EQ(memo()->document()->availableUndoSteps(), steps);
}

// The scale is the smallest of 1, width / 835 and (height - 32) / 552, where 32 is the room kept
// for the title bar. At 1024 × 600 there are 568 pixels left, enough for 552, so the scale stays
// 1; at 960 × 540 only 508 are left, which gives 508 / 552.
TEST(WindowPlacement, AScreenTooSmallForTheDesignedSizeScalesTheWindowDown)
{
    struct Case {
        QRect screen; // available, in the program's pixels
        qreal scale;
    };
    const Case cases[] = {
        {{0, 0, 1280, 1024}, 1.0},        // as designed
        {{0, 0, 1024, 600}, 1.0},         // just room for the title bar
        {{0, 0, 960, 540}, 508.0 / 552},  // 1920 × 1080 at 200 %: the height decides
        {{0, 0, 800, 600}, 800.0 / 835},  // the width decides
        {{0, 30, 853, 450}, 418.0 / 552}, // 1280 × 720 at 150 %, under a panel
        {{0, 0, 3840, 2160}, 1.0},        // never larger than designed
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(fittingScale({835, 552}, c.screen, 32), c.scale)
            << c.screen.width() << "x" << c.screen.height();
    EXPECT_EQ(fittingScale({835, 552}, QRect(), 32), 1.0) << "no screen: as designed";
}

namespace {

// The keys in the order Ctrl+Tab reaches them: rows top to bottom, each from the right,
// the two keys of a column of the last row top first.
std::vector<int> keysInReadingOrder()
{
    // Rows 1 to 5 come from the key table, sorted by falling left edge because reading runs from
    // the right. The pointers are used after the loop that gathers them, so onScreenKeys() must
    // refer to storage that outlives that loop.
    std::vector<int> order;
    for (int row : {1, 2, 3, 4, 5}) {
        std::vector<const qirvan::OnScreenKey *> keys;
        for (const qirvan::OnScreenKey &k : qirvan::onScreenKeys())
            if (k.row == row)
                keys.push_back(&k);
        std::sort(keys.begin(), keys.end(), [](auto *a, auto *b) { return a->left > b->left; });
        for (auto *k : keys)
            order.push_back(k->number);
    }
    // The last row is listed by hand, as sorting by the left edge cannot say which of two keys in
    // one column comes first. The first ten numbers are five such pairs, top key before bottom
    // key; the other six stand alone.
    for (int n : {90, 91, 88, 89, 86, 87, 84, 85, 82, 83, 81, 80, 79, 78, 77, 76})
        order.push_back(n);
    return order;
}

} // namespace

TEST_F(MainWindowTest, CtrlTabWalksEveryControlAndEscapeComesBackToTheText)
{
    MainWindow *w = mainWindow();
    std::vector<QWidget *> expected;
    // The names are in tab order, not in number order. BtnNotActive is absent because
    // transliteration is on and that face is hidden and disabled.
    for (const char *name : {"SpeedButton102", "SpeedButton104", "BtnActive", "BitBtn1", "Image4", "SpeedButton103",
                             "SpeedButton92", "SpeedButton94", "SpeedButton93", "SpeedButton95", "SpeedButton96",
                             "SpeedButton97", "SpeedButton98", "SpeedButton99", "SpeedButton100", "SpeedButton101"})
        expected.push_back(control(w, name));
    for (int n : keysInReadingOrder())
        expected.push_back(onScreenKey(w, n));
    for (const char *name : {"Image5", "SpeedButton107", "SpeedButton106", "SpeedButton105"})
        expected.push_back(control(w, name));
    // The walk starts in the memo and must end there, so the list describes one full circle.
    expected.push_back(memo());
    ASSERT_EQ(expected.size(), 16u + 91u + 4u + 1u);

    auto *frame = w->findChild<QWidget *>(QStringLiteral("focusFrame"));
    ASSERT_NE(frame, nullptr);
    for (QWidget *next : expected) {
        // The key is sent to whichever widget has the focus now, so each step starts from the
        // result of the one before. That is also why a mismatch ends the test: all following
        // positions would be shifted.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        if (next == memo()) {
            EXPECT_FALSE(frame->isVisible()) << "the caret shows the focus in the text";
            continue;
        }
        // The frame stands round the control, above everything.
        EXPECT_TRUE(frame->isVisible()) << next->objectName().toStdString();
        // The control's corner is mapped into the main window's coordinates, as it may sit inside
        // a panel, while the frame's geometry is compared there.
        EXPECT_TRUE(frame->geometry().contains(QRect(next->mapTo(w, QPoint(0, 0)), next->size())))
            << next->objectName().toStdString();
    }
    QTest::keyClick(memo(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), control<QAbstractButton>(w, "SpeedButton105")) << "Ctrl+Shift+Tab goes back";
    // Going back is tried with both key codes, since Qt usually reports Shift+Tab as Key_Backtab
    // and not as Key_Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), control<QAbstractButton>(w, "SpeedButton106"));

    // The frame can be seen: orange on its edge.
    QApplication::processEvents();
    const QImage shot = w->grab().toImage();
    // The sample is taken in the middle of the top edge, one pixel down. The colour is tested by
    // ranges, so blending at the edge does not matter as long as it still looks orange.
    const QColor edge = shot.pixelColor(frame->geometry().center().x(), frame->geometry().top() + 1);
    EXPECT_TRUE(edge.red() > 200 && edge.green() > 120 && edge.blue() < 90) << edge.name().toStdString();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(memo()->hasFocus());
    EXPECT_FALSE(frame->isVisible());
    // Plain Tab in the text still types a tab.
    session().setTransliterating(false);
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("\t"));
}

TEST_F(MainWindowTest, SpaceOrEnterPressesTheFocusedControlAndAClickLeavesTheFocusInTheText)
{
    MainWindow *w = mainWindow();
    // TabFocusReason stands for arriving by keyboard. Space and Return each press the key once,
    // hence two letters, and neither types its own character or moves the focus.
    onScreenKey(w, 42)->setFocus(Qt::TabFocusReason); // ب
    QTest::keyClick(onScreenKey(w, 42), Qt::Key_Space);
    QTest::keyClick(onScreenKey(w, 42), Qt::Key_Return);
    EXPECT_EQ(text(), QStringLiteral("بب"));
    EXPECT_EQ(QApplication::focusWidget(), onScreenKey(w, 42)) << "the focus stays on the key for the next press";

    const std::pair<QWidget *, const char *> links[] = {{control<QAbstractButton>(w, "SpeedButton95"), "translate"},
                                                        {control(w, "Image4"), "soutenir"},
                                                        {control(w, "Image5"), "Qirvan-co"},
                                                        {control<QAbstractButton>(w, "SpeedButton106"), "radio"}};
    // Inside this loop the name control means the widget from the pair and hides the fixture's
    // function of the same name.
    for (const auto &[control, part] : links) {
        // Key_Enter is the keypad key, so it is sent with the keypad modifier as a real keyboard
        // would. The list is emptied before each press, so a size of 1 also rules out one press
        // opening a link twice.
        for (int key : {Qt::Key_Space, Qt::Key_Enter}) {
            openedLinks.clear();
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            ASSERT_EQ(openedLinks.size(), 1u) << control->objectName().toStdString() << " " << key;
            EXPECT_TRUE(openedLinks[0].contains(QLatin1String(part))) << openedLinks[0].toStdString();
        }
    }

    // Unlike the keys above, this button gives the focus away after a keyboard press, so typing
    // can go on at once.
    control<QAbstractButton>(w, "BitBtn1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control<QAbstractButton>(w, "BitBtn1"), Qt::Key_Return);
    EXPECT_FALSE(session().transliterating()) << "the power button switches Ta3reeb off";
    EXPECT_TRUE(memo()->hasFocus()) << "and gives the focus to the text, as a click does";

    // A click on any control leaves the focus where it was.
    memo()->setFocus();
    QTest::mouseClick(onScreenKey(w, 43), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>(w, "SpeedButton104"), Qt::LeftButton);
    // The second click opens the configuration window, which may become the active one. The main
    // window has to be active again before hasFocus() can say anything about the memo.
    w->activateWindow();
    EXPECT_TRUE(memo()->hasFocus());
}

TEST_F(MainWindowTest, ThePowerButtonAndTheSwitchHaveNamesOfTheirOwn)
{
    // This reads the name a screen reader would announce, which need not match the caption: the
    // captions of the two faces differ, but their names must not.
    const auto name = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    const QString power = name(control(mainWindow(), "BitBtn1"));
    const QString on = name(control(mainWindow(), "BtnActive"));
    EXPECT_EQ(on, QStringLiteral("Ta3reeb"));
    EXPECT_EQ(name(control(mainWindow(), "BtnNotActive")), on) << "one switch, two faces";
    EXPECT_FALSE(power.isEmpty());
    // Comparing the beginning is stricter than asking for a different name: a power button called
    // Ta3reeb plus another word would still sound like the switch at first.
    EXPECT_FALSE(power.startsWith(on)) << power.toStdString() << ": heard as the switch";
}
