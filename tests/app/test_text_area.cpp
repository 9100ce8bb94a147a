#include "TextArea.h"

#include <QApplication>
#include <QTest>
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
    struct Case { QString text; int lines; };
    const Case cases[] = {
        {QString(), 0}, {QStringLiteral("a"), 1}, {QStringLiteral("a\r\n"), 1},
        {QStringLiteral("a\r\n\r\nb"), 3}, {QStringLiteral("\r\n"), 1},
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

TEST_F(TextAreaTest, CaretPositionsCountABreakAsTwo)
{
    area.setText(QStringLiteral("ab\r\ncd"));
    struct Case { int position; int caretBlock; int caretColumn; };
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

TEST_F(TextAreaTest, DeliveredCharactersActAsTyped)
{
    std::vector<char16_t> seen;
    area.setKeyPressHook([&](char16_t &key) { seen.push_back(key); });
    area.setText(QStringLiteral("ab\r\ncd"));
    area.setCaret(4);
    area.deliverTypedChar(QChar(8));
    EXPECT_EQ(area.text(), QStringLiteral("abcd")) << "both units of the break go";
    area.deliverTypedChar(QChar(13));
    EXPECT_EQ(area.text(), QStringLiteral("ab\r\ncd"));
    area.deliverTypedChar(QChar(u'x'));
    EXPECT_EQ(area.text(), QStringLiteral("ab\r\nxcd"));
    EXPECT_EQ(seen, (std::vector<char16_t>{8, 13, u'x'}));
    area.setCaret(0);
    area.deliverTypedChar(QChar(8));
    EXPECT_EQ(area.text(), QStringLiteral("ab\r\nxcd")) << "nothing before the start";
}

TEST_F(TextAreaTest, HookCanReplaceOrCancel)
{
    area.setKeyPressHook([](char16_t &key) {
        if (key == u'x')
            key = u'\u0635';
        else if (key == u'q')
            key = 0;
    });
    QTest::keyClicks(&area, "xqx");
    EXPECT_EQ(area.text(), QStringLiteral("صص"));
    QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(area.text(), QStringLiteral("صص")) << "converted characters are undoable";
}
