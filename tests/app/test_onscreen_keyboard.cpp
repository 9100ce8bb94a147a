#include "WindowsFixture.h"

#include "OnScreenKeys.h"

#include <QAbstractButton>

namespace {

class OnScreenKeyboard : public WindowsFixture {
protected:
    QAbstractButton *key(int n) const
    {
        auto *button = mainWindow()->findChild<QAbstractButton *>(QStringLiteral("SpeedButton%1").arg(n));
        EXPECT_NE(button, nullptr) << "SpeedButton" << n;
        return button;
    }
    void click(int n) { QTest::mouseClick(key(n), Qt::LeftButton); }
    void click(std::initializer_list<int> keys)
    {
        for (int n : keys)
            click(n);
    }
    void undo() { QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier); }
};

constexpr int selectAll = 75, backspace = 29, enter = 59;

} // namespace

TEST_F(OnScreenKeyboard, KeysStandWhereTheTableSaysOverThePicture)
{
    const int pictureIndex = mainWindow()->Panel2->children().indexOf(mainWindow()->Image1);
    ASSERT_GE(pictureIndex, 0);
    EXPECT_EQ(mainWindow()->Image1->geometry(), mainWindow()->Panel2->contentsRect()) << "the picture fills the bevel";
    for (const qirvan::OnScreenKey &k : qirvan::onScreenKeys()) {
        QAbstractButton *button = key(k.number);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parentWidget(), mainWindow()->Panel2);
        EXPECT_EQ(button->geometry(), QRect(k.left, k.top, k.width, k.height)) << k.number;
        EXPECT_GT(mainWindow()->Panel2->children().indexOf(button), pictureIndex) << k.number << " lies over the picture";
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << k.number;
        EXPECT_FALSE(button->autoRepeat()) << k.number;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << k.number;
        EXPECT_TRUE(button->isVisible() && button->isEnabled()) << k.number;
    }
    EXPECT_EQ(key(42)->accessibleName(), QStringLiteral("ب"));
    EXPECT_EQ(key(30)->accessibleName(), QStringLiteral("Effacer"));

    // A bigger window gives the picture more room; the keys keep their places.
    mainWindow()->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(mainWindow()->Image1->geometry(), mainWindow()->Panel2->contentsRect());
    EXPECT_EQ(key(43)->geometry(), QRect(679, 79, 47, 45));
}

TEST_F(OnScreenKeyboard, TextKeysAppendTheirExactText)
{
    struct Case {
        std::initializer_list<int> keys;
        QString text;
    };
    const Case cases[] = {
        {{42, 43, 42}, QStringLiteral("\u0628\u0627\u0628")},  // باب
        {{44}, QStringLiteral("\u0644\u0627")},                // لا: two letters, no ligature code point
        {{66, 49}, QStringLiteral("\u0627\u0644\u0644")},      // ال then ل
        {{16, 25}, QStringLiteral("10")},                      // ASCII digits under Arabic-Indic faces
        {{8}, QStringLiteral("\u064E")},                       // a fatha alone
        {{42, 8}, QStringLiteral("\u0628\u064E")},             // بَ
        {{80, 67, 81}, QStringLiteral(" \u0640\u0640")},       // space and both tatweels
        {{86, 88, 87}, QStringLiteral(")(\u2039")},            // logical characters, mirrored on screen
        {{76}, QStringLiteral("شكرا لك")},
        {{77}, QStringLiteral("الحمد لله والصلاة والسلام على رسول الله ، وعلى آله وصحبه ومن اتبع هداه ، أما بعد :")},
    };
    for (const Case &c : cases) {
        memo()->setText(QString());
        click(c.keys);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(memo()->caretPosition(), c.text.size()) << "the caret ends after the text";
    }
    memo()->setText(QString());
    click(77);
    EXPECT_EQ(text().size(), 82);
}

TEST_F(OnScreenKeyboard, TextKeysAppendAtTheEndWhateverTheCaretOrSelection)
{
    const QString start = QStringLiteral("سلام\r\nعليكم");
    memo()->setText(start);
    memo()->setCaret(0);
    click(42);
    EXPECT_EQ(text(), start + QStringLiteral("ب"));
    EXPECT_EQ(memo()->caretPosition(), text().size());

    click(selectAll);
    EXPECT_EQ(memo()->textCursor().selectedText().size(), memo()->document()->characterCount() - 1);
    click(43);
    EXPECT_EQ(text(), start + QStringLiteral("با")) << "the selected text stays";
    EXPECT_FALSE(memo()->textCursor().hasSelection());
    EXPECT_EQ(memo()->caretPosition(), text().size());
}

TEST_F(OnScreenKeyboard, BackspaceAndReturnActAtTheCaretInBothModes)
{
    constexpr int all = -1; // select all first
    struct Case {
        QString start;
        int caret;
        int key;
        QString text;
        int caretAfter;
    };
    const Case cases[] = {
        {QStringLiteral("ab\r\ncd"), 4, backspace, QStringLiteral("abcd"), 2}, // both units of the break go
        {QStringLiteral("abcd"), 2, backspace, QStringLiteral("acd"), 1},
        {QStringLiteral("abcd"), 0, backspace, QStringLiteral("abcd"), 0},
        {QString(), 0, backspace, QString(), 0},
        {QStringLiteral("ab\r\ncd"), all, backspace, QString(), 0},
        {QStringLiteral("abcd"), 2, enter, QStringLiteral("ab\r\ncd"), 4},
        {QString(), 0, enter, QStringLiteral("\r\n"), 2},
        {QStringLiteral("ab\r\ncd"), all, enter, QStringLiteral("\r\n"), 2},
    };
    for (bool mode : {true, false}) {
        session().setTransliterating(mode);
        for (const Case &c : cases) {
            memo()->setText(c.start);
            if (c.caret == all)
                click(selectAll);
            else
                memo()->setCaret(c.caret);
            click(c.key);
            EXPECT_EQ(text(), c.text) << "mode " << mode << ", key " << c.key << " on " << c.start.toStdString();
            EXPECT_EQ(memo()->caretPosition(), c.caretAfter) << "mode " << mode << " on " << c.start.toStdString();
        }
    }
}

TEST_F(OnScreenKeyboard, EditingKeysLeaveTheCaretWhereTheyActed)
{
    // Return in the middle splits the line there; the next letter still goes to the very end.
    memo()->setText(QStringLiteral("سلام"));
    memo()->setCaret(2);
    click(enter);
    EXPECT_EQ(text(), QStringLiteral("سل\r\nام"));
    EXPECT_EQ(memo()->caretPosition(), 4);
    click(42);
    EXPECT_EQ(text(), QStringLiteral("سل\r\nامب"));

    // After a phrase, backspace takes one character per click.
    memo()->setText(QString());
    click({76, backspace});
    EXPECT_EQ(text(), QStringLiteral("شكرا ل"));
    click(backspace);
    EXPECT_EQ(text(), QStringLiteral("شكرا "));
}

TEST_F(OnScreenKeyboard, ClearKeysEmptyTheTextAndUndoBringsItBack)
{
    const QString start = QStringLiteral("سلام\r\nعليكم ورحمة الله");
    for (int clear : {15, 30}) {
        memo()->setText(start);
        memo()->setCaret(3);
        click(clear);
        EXPECT_EQ(text(), QString()) << clear;
        undo();
        EXPECT_EQ(text(), start) << "key " << clear << ": a slip onto a clear key must not lose the text";

        memo()->setText(QString());
        click(clear);
        EXPECT_EQ(text(), QString());
        EXPECT_FALSE(memo()->document()->isUndoAvailable()) << "clearing nothing leaves no undo step";
    }

    // Typing after a clear and undoing twice gets the text back too.
    memo()->setText(start);
    click({30, 42});
    undo();
    undo();
    EXPECT_EQ(text(), start);
}

TEST_F(OnScreenKeyboard, AClickActsOnceOnReleaseAndLeavesTheFocusInTheText)
{
    ASSERT_TRUE(memo()->hasFocus());
    QAbstractButton *letter = key(42);
    QTest::mousePress(letter, Qt::LeftButton);
    EXPECT_EQ(text(), QString()) << "nothing happens on the press";
    QTest::qWait(letter->autoRepeatDelay() + 3 * letter->autoRepeatInterval());
    EXPECT_EQ(text(), QString()) << "holding the button does not repeat";
    QTest::mouseRelease(letter, Qt::LeftButton);
    EXPECT_EQ(text(), QStringLiteral("ب"));

    // Released away from the key, a press does nothing.
    QTest::mousePress(letter, Qt::LeftButton);
    QTest::mouseRelease(letter, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(text(), QStringLiteral("ب"));

    for (int n : {43, selectAll, backspace, enter, 15, 77})
        click(n);
    EXPECT_TRUE(memo()->hasFocus()) << "the keys never take the focus";
    EXPECT_EQ(QApplication::focusWidget(), memo());
}
