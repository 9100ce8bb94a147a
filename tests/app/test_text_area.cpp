// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextArea.h"

#include "KeyTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

// The text area alone, at the main window's size.
class TextAreaTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        area.resize(835, 168);
        QFont f = area.font();
        f.setPixelSize(21);
        area.setFont(f);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    }
    TextArea area;
};

TEST_F(TextAreaTest, TextUsesCrLfBreaks)
{
    area.setText(QStringLiteral("a\r\nb\nc"));
    EXPECT_EQ(area.text(), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(area.document()->blockCount(), 3);
    area.setText(QStringLiteral("\u00A0x")); // a no-break space survives
    EXPECT_EQ(area.text(), QStringLiteral("\u00A0x"));
}

TEST_F(TextAreaTest, DisplayedLineCount)
{
    struct Case {
        QString text;
        int lines;
    };
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("a"), 1},
        {QStringLiteral("a\r\n"), 1},
        {QStringLiteral("a\r\n\r\nb"), 3},
        {QStringLiteral("\r\n"), 1},
    };
    for (const Case &c : cases) {
        area.setText(c.text);
        EXPECT_EQ(area.displayedLineCount(), c.lines) << c.text.toStdString();
    }
    // A long paragraph wraps: every wrap point starts a line, laid out or not.
    QString paragraph;
    for (int i = 0; i < 60; ++i)
        paragraph += QStringLiteral("كلمة ");
    area.setText(paragraph + QStringLiteral("\r\n") + paragraph);
    const int lines = area.displayedLineCount();
    EXPECT_GE(lines, 4);
    EXPECT_EQ(lines % 2, 0);
}

// Lines break between words; a run with no space too long for that (a pasted blob) is
// broken anywhere, and words wrap whole again once it is gone.
TEST_F(TextAreaTest, LinesBreakBetweenWordsUnlessARunIsTooLong)
{
    QString paragraph;
    for (int i = 0; i < 60; ++i)
        paragraph += QStringLiteral("كلمة ");
    const auto wholeWords = [&] {
        for (const QString &line : area.displayedLines())
            for (const QString &word : line.split(u' ', Qt::SkipEmptyParts))
                if (word != QStringLiteral("كلمة"))
                    return false;
        return true;
    };
    area.setText(paragraph);
    ASSERT_GE(area.displayedLineCount(), 2);
    EXPECT_TRUE(wholeWords());

    const QString run(3000, u'ب');
    area.appendAtEnd(QStringLiteral("\n") + run);
    const QStringList lines = area.displayedLines();
    QString shown;
    int runLines = 0;
    for (const QString &line : lines)
        if (line.startsWith(u'ب')) {
            shown += line;
            ++runLines;
        }
    EXPECT_EQ(shown, run);
    EXPECT_GE(runLines, 3) << "the run wraps at the box's width";

    QTextCursor c(area.document());
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    EXPECT_EQ(area.text(), paragraph);
    EXPECT_TRUE(wholeWords());
}

TEST_F(TextAreaTest, CaretPositionsCountABreakAsTwo)
{
    area.setText(QStringLiteral("ab\r\ncd"));
    struct Case {
        int position;
        int caretBlock;
        int caretColumn;
    };
    const Case cases[] = {{0, 0, 0}, {2, 0, 2}, {3, 0, 2}, {4, 1, 0}, {6, 1, 2}, {99, 1, 2}};
    for (const Case &c : cases) {
        area.setCaret(c.position);
        EXPECT_EQ(area.textCursor().blockNumber(), c.caretBlock) << c.position;
        EXPECT_EQ(area.textCursor().positionInBlock(), c.caretColumn) << c.position;
        EXPECT_FALSE(area.textCursor().hasSelection());
    }
    area.setCaret(4);
    EXPECT_EQ(area.caretPosition(), 4);
}

TEST_F(TextAreaTest, PressedKeysActWhereTheCaretIs)
{
    area.setText(QStringLiteral("ab\r\ncd"));
    area.setCaret(4);
    area.pressKey(Qt::Key_Backspace);
    EXPECT_EQ(area.text(), QStringLiteral("abcd")) << "both units of the break go";
    area.pressKey(Qt::Key_Return);
    EXPECT_EQ(area.text(), QStringLiteral("ab\r\ncd"));
    area.setCaret(0);
    area.pressKey(Qt::Key_Backspace);
    EXPECT_EQ(area.text(), QStringLiteral("ab\r\ncd")) << "nothing before the start";
}

TEST_F(TextAreaTest, TheTypingEngineReplacesKeysOrChangesTheLastLetter)
{
    qirvan::TypingState state;
    const auto cell = [&](char16_t key, std::u16string_view value) {
        const auto at = qirvan::boundCell(key);
        state.table.setCell(at->column, at->row, value);
    };
    cell(u'x', u"\u0635");
    cell(u'q', u"'");
    cell(u'e', u"\U0001F600");
    cell(u't', u"");
    qirvan::Composer composer(state, qirvan::Composer::Style::Inline, "");
    area.setComposer(&composer);
    QTest::keyClicks(&area, "xtq");
    EXPECT_EQ(area.text(), QStringLiteral("صt"))
        << "an empty cell types the key; no rule for a Latin t: the text stays";
    area.setText(QStringLiteral("\u062A"));
    QTest::keyClicks(&area, "q");
    EXPECT_EQ(area.text(), QStringLiteral("\u062B"));
    area.setText(QStringLiteral("a"));
    area.setCaret(1);
    QTest::keyClicks(&area, "e");
    EXPECT_EQ(area.text(), QStringLiteral("a\U0001F600")) << "a character beyond U+FFFF goes in whole";
    QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(area.text(), QStringLiteral("a")) << "converted characters are undoable";
    // A character beyond U+FFFF typed right after a word ends it, and goes in whole.
    area.setText(QString());
    QTest::keyClicks(&area, "x");
    QKeyEvent wide(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\U0001F600"));
    QApplication::sendEvent(&area, &wide);
    EXPECT_EQ(area.text(), QStringLiteral("\u0635\U0001F600"));
    EXPECT_TRUE(area.currentWordKeys().isEmpty());
    area.setComposer(nullptr);
}

// An input method may hand over several characters in one key event, an emoji among
// them: each character is a key of its own and goes in whole; half of one types nothing.
TEST_F(TextAreaTest, SeveralCharactersInOneKeyEachGoInWhole)
{
    qirvan::TypingState state;
    qirvan::Composer composer(state, qirvan::Composer::Style::Inline, "");
    area.setComposer(&composer);
    const auto send = [this](const QString &text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&area, &key);
    };
    struct Case {
        QString typed; // after "sa", an open word
        QString text;
        QString wordKeys;
    };
    const Case cases[] = {
        {QStringLiteral("\U0001F600\U0001F44D"), QStringLiteral("\u0633\u0627\U0001F600\U0001F44D"), QString()},
        {QStringLiteral("l\U0001F600"), QStringLiteral("\u0633\u0627\u0644\U0001F600"), QString()},
        {QStringLiteral("\U0001F600l"), QStringLiteral("\u0633\u0627\U0001F600\u0644"), QStringLiteral("l")},
        {QStringLiteral("lm"), QStringLiteral("\u0633\u0627\u0644\u0645"), QStringLiteral("salm")},
        // Half of a pair: nothing goes in, and the word goes on.
        {QString(QChar(0xD83D)), QStringLiteral("\u0633\u0627"), QStringLiteral("sa")},
    };
    for (const Case &c : cases) {
        area.setText(QString());
        QTest::keyClicks(&area, "sa");
        send(c.typed);
        EXPECT_EQ(area.text(), c.text) << c.typed.toStdString();
        EXPECT_EQ(area.currentWordKeys(), c.wordKeys) << c.typed.toStdString();
    }
    area.setComposer(nullptr);
}

TEST_F(TextAreaTest, ReturnWithShiftOrCtrlMakesAHardLineBreak)
{
    for (const Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::KeypadModifier)}) {
        area.setText(QStringLiteral("a"));
        area.setCaret(1);
        QTest::keyClick(&area, mods & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, mods);
        QTest::keyClicks(&area, "b");
        EXPECT_EQ(area.text(), QStringLiteral("a\r\nb")) << int(mods);
        EXPECT_FALSE(area.toPlainText().contains(QChar(0x2028)));
    }
}

TEST_F(TextAreaTest, OneUndoStepPerWordOrPause)
{
    area.setFocus();
    QTest::keyClicks(&area, QStringLiteral("ahlan wa sahlan"));
    QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(area.text(), QStringLiteral("ahlan wa "));
    QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(area.text(), QStringLiteral("ahlan "));

    area.setText(QString());
    QTest::keyClicks(&area, QStringLiteral("mar"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return area.typingPaused(); }, 10000)) << "the pause counts";
    QTest::keyClicks(&area, QStringLiteral("haba"));
    QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(area.text(), QStringLiteral("mar")) << "typing after a pause is a step of its own";
    QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(area.text(), QString());
    QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(area.text(), QString()) << "nothing more to undo, and no empty steps";
}

// Left and Right move the caret the way the text reads on screen, also in a Latin run
// inside the right-to-left text.
TEST_F(TextAreaTest, ArrowsMoveTheCaretAsTheTextReadsOnScreen)
{
    area.setText(QStringLiteral("\u0633\u0644\u0627\u0645 abc \u0633\u0644\u0627\u0645"));
    const auto x = [this] { return area.cursorRect().center().x(); };
    struct Case {
        int caret;
        Qt::Key key;
        int after;
    };
    const Case cases[] = {
        {6, Qt::Key_Left, 5},  // between a and b: a is on the left
        {6, Qt::Key_Right, 7}, // and b on the right
        {2, Qt::Key_Left, 3},  // in the Arabic, the next letter is on the left
        {2, Qt::Key_Right, 1},
    };
    for (const Case &c : cases) {
        area.setCaret(c.caret);
        const int before = x();
        QTest::keyClick(&area, c.key);
        EXPECT_EQ(area.caretPosition(), c.after) << c.caret << (c.key == Qt::Key_Left ? " left" : " right");
        if (c.key == Qt::Key_Left)
            EXPECT_LT(x(), before) << c.caret;
        else
            EXPECT_GT(x(), before) << c.caret;
    }
}
