// SPDX-License-Identifier: GPL-3.0-or-later
#include "Waits.h"
#include "WindowsFixture.h"

#include "OnScreenKeys.h"
#include "Preferences.h"
#include "keyboard/KeyButton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QButtonGroup>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>

#include <map>
#include <set>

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

// The Latin keys shown on the faces, and which faces were painted since the last look.
class LatinKeyHints : public OnScreenKeyboard {
  protected:
    void SetUp() override
    {
        OnScreenKeyboard::SetUp();
        for (KeyButton *button : mainWindow()->findChildren<KeyButton *>())
            button->installEventFilter(&painted);
    }
    void TearDown() override
    {
        setPreference(preferenceKeys::latinKeyHints, true); // the next tests start as a user would
        OnScreenKeyboard::TearDown();
    }
    KeyButton *button(int n) const { return qobject_cast<KeyButton *>(key(n)); }
    QString hint(int n) const { return button(n)->latinHint(); }
    std::map<int, QString> hints() const
    {
        std::map<int, QString> all;
        for (const qirvan::OnScreenKey &k : qirvan::onScreenKeys())
            all[k.number] = hint(k.number);
        return all;
    }
    // The keys whose hint differs between two looks.
    static std::set<int> changed(const std::map<int, QString> &before, const std::map<int, QString> &after)
    {
        std::set<int> keys;
        for (const auto &[n, h] : before)
            if (after.at(n) != h)
                keys.insert(n);
        return keys;
    }
    // Lets every pending repaint happen and says which keys were painted.
    std::set<int> repainted()
    {
        QApplication::processEvents();
        std::set<int> keys = std::move(painted.keys);
        painted.keys.clear();
        return keys;
    }
    QAction *hintSwitch() const
    {
        for (QAction *action : control<QFrame>(mainWindow(), "Panel2")->actions())
            if (action->objectName() == QStringLiteral("latinKeyHints"))
                return action;
        return nullptr;
    }
    QAbstractItemModel *grid() const
    {
        return configWindow()->findChild<QTableView *>(QStringLiteral("Grid1"))->model();
    }

    struct PaintRecorder : QObject {
        std::set<int> keys;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                keys.insert(static_cast<KeyButton *>(watched)->key().number);
            return false;
        }
    } painted;
};

} // namespace

TEST_F(OnScreenKeyboard, KeysStandWhereTheTableSaysOverThePicture)
{
    QFrame *panel = control<QFrame>(mainWindow(), "Panel2");
    QWidget *picture = control(mainWindow(), "Image1");
    const int pictureIndex = panel->children().indexOf(picture);
    ASSERT_GE(pictureIndex, 0);
    EXPECT_EQ(picture->geometry(), panel->contentsRect()) << "the picture fills the bevel";
    for (const qirvan::OnScreenKey &k : qirvan::onScreenKeys()) {
        QAbstractButton *button = key(k.number);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parentWidget(), panel);
        EXPECT_EQ(button->geometry(), QRect(k.left, k.top, k.width, k.height)) << k.number;
        EXPECT_GT(panel->children().indexOf(button), pictureIndex) << k.number << " lies over the picture";
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << k.number << ": the keyboard reaches it, a click does not";
        EXPECT_FALSE(button->autoRepeat()) << k.number;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << k.number;
        EXPECT_TRUE(button->isVisible() && button->isEnabled()) << k.number;
    }
    EXPECT_EQ(key(42)->accessibleName(), QStringLiteral("ب, touches b et p"));
    EXPECT_EQ(key(30)->accessibleName(), QStringLiteral("Effacer"));

    // A bigger window gives the picture more room; the keys keep their places.
    mainWindow()->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(picture->geometry(), panel->contentsRect());
    EXPECT_EQ(key(43)->geometry(), QRect(679, 79, 47, 45));
}

TEST_F(OnScreenKeyboard, TextKeysAppendTheirExactText)
{
    struct Case {
        std::initializer_list<int> keys;
        QString text;
    };
    const Case cases[] = {
        {{42, 43, 42}, QStringLiteral("\u0628\u0627\u0628")}, // باب
        {{44}, QStringLiteral("\u0644\u0627")},               // لا: two letters, no ligature code point
        {{66, 49}, QStringLiteral("\u0627\u0644\u0644")},     // ال then ل
        {{16, 25}, QStringLiteral("10")},                     // ASCII digits under Arabic-Indic faces
        {{8}, QStringLiteral("\u064E")},                      // a fatha alone
        {{42, 8}, QStringLiteral("\u0628\u064E")},            // بَ
        {{80, 67, 81}, QStringLiteral(" \u0640\u0640")},      // space and both tatweels
        {{86, 88, 87}, QStringLiteral(")(\u2039")},           // logical characters, mirrored on screen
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
    // Held as long as a repeating button takes to repeat three times.
    EXPECT_TRUE(
        staysTrue([this] { return text().isEmpty(); }, letter->autoRepeatDelay() + 3 * letter->autoRepeatInterval()))
        << "holding the button does not repeat";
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

TEST_F(LatinKeyHints, EachKeyShowsTheLatinKeysThatTypeIt)
{
    struct Case {
        int key;
        QString hint;
    };
    const Case cases[] = {
        {42, QStringLiteral("bp")},  // ب: B and P go without saying
        {58, QStringLiteral("Sx9")}, // ص, in the grid's order
        {63, QStringLiteral("Ao1")}, // أ on a narrow key
        {43, QStringLiteral("a")},   // both alef keys
        {60, QStringLiteral("a")},
        {54, QStringLiteral("eg3")}, // ع
        {2, QStringLiteral("+")},    // shadda
        {84, QStringLiteral(",")},   // the Arabic comma
        {67, QStringLiteral("_")},   // both tatweel keys
        {81, QStringLiteral("_")},
        {27, QStringLiteral("?")},
        {40, QString()}, // ث comes only through the apostrophe
        {25, QString()}, // 0 types itself: its corner already says so
        {16, QString()}, // 1 gives أ, not 1
        {44, QString()}, // لا: two letters
        {66, QString()}, // ال
        {76, QString()}, // a phrase
        {80, QString()}, // the space
        {backspace, QString()},
        {30, QString()}, // clear
    };
    for (const Case &c : cases)
        EXPECT_EQ(hint(c.key), c.hint) << "key " << c.key;

    ASSERT_NE(hintSwitch(), nullptr);
    EXPECT_EQ(hintSwitch()->text(), QStringLiteral("Afficher les touches latines"));
    EXPECT_TRUE(hintSwitch()->isCheckable() && hintSwitch()->isChecked()) << "on by default";
    EXPECT_EQ(control<QFrame>(mainWindow(), "Panel2")->contextMenuPolicy(), Qt::ActionsContextMenu)
        << "a right click opens the switch";
}

TEST_F(LatinKeyHints, ATableEditRepaintsExactlyTheKeysWhoseHintChanged)
{
    repainted();
    auto before = hints();
    session().setCell(9, 6, QStringLiteral("ث")); // x now gives ث
    auto after = hints();
    EXPECT_EQ(changed(before, after), (std::set<int>{40, 58}));
    EXPECT_EQ(hint(40), QStringLiteral("x"));
    EXPECT_EQ(hint(58), QStringLiteral("SX9")) << "X speaks for itself once x gives something else";
    EXPECT_EQ(repainted(), (std::set<int>{40, 58}));

    // From the configuration window's grid: b emptied types itself.
    before = after;
    ASSERT_TRUE(grid()->setData(grid()->index(2, 1), QString()));
    after = hints();
    EXPECT_EQ(changed(before, after), std::set<int>{42});
    EXPECT_EQ(hint(42), QStringLiteral("Bp"));
    EXPECT_EQ(repainted(), std::set<int>{42});

    // Labels type nothing; an edit that gives nothing new paints nothing.
    session().setCell(8, 6, QStringLiteral("ص"));
    session().setCell(15, 9, QStringLiteral("صاد")); // 9 still gives ص
    EXPECT_EQ(hints(), after);
    EXPECT_EQ(repainted(), std::set<int>{});
}

TEST_F(LatinKeyHints, DefaultsAndKeyboardFilesReplaceTheHints)
{
    const auto defaults = hints();
    session().setCell(1, 2, QStringLiteral("ث"));  // b
    session().setCell(15, 5, QStringLiteral("ص")); // 5
    const auto edited = hints();
    ASSERT_EQ(changed(defaults, edited), (std::set<int>{37, 40, 42, 58}));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("edited.clav"));
    session().saveKeyboardFile(file);
    repainted();

    session().restoreDefaultLayout();
    EXPECT_EQ(hints(), defaults);
    EXPECT_EQ(repainted(), (std::set<int>{37, 40, 42, 58})) << "only the keys whose hint changed";

    session().loadKeyboardFile(file);
    EXPECT_EQ(hints(), edited);
    EXPECT_EQ(hint(58), QStringLiteral("Sx5"));
    EXPECT_EQ(repainted(), (std::set<int>{37, 40, 42, 58}));
}

TEST_F(LatinKeyHints, SwitchedOffTheFacesArePlainAndTheChoiceIsRemembered)
{
    // A key's face as the keyboard draws it with no hints at all.
    const auto plainFace = [](KeyButton *b) {
        QImage image(b->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        paintKeyFace(p, QRectF(QPointF(0, 0), QSizeF(b->size())), b->key());
        return image;
    };
    const auto face = [](KeyButton *b) {
        QImage image(b->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        b->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    ASSERT_NE(hintSwitch(), nullptr);
    EXPECT_NE(face(button(43)), plainFace(button(43))) << "the hint is drawn beside ا, which stays in place";

    hintSwitch()->trigger();
    for (const auto &[n, h] : hints())
        EXPECT_EQ(h, QString()) << "key " << n;
    for (int n : {43, 58}) // ص made room for its hints: it is back in the middle
        EXPECT_EQ(face(button(n)), plainFace(button(n))) << "key " << n;
    EXPECT_FALSE(preference(preferenceKeys::latinKeyHints, true));
    session().setCell(9, 6, QStringLiteral("ث"));
    EXPECT_EQ(hint(40), QString()) << "a table edit brings no hint back while they are off";

    newRun();
    mainWindow()->show();
    ASSERT_NE(hintSwitch(), nullptr);
    EXPECT_FALSE(hintSwitch()->isChecked()) << "remembered from the last run";
    EXPECT_EQ(hint(42), QString());

    hintSwitch()->trigger();
    EXPECT_EQ(hint(42), QStringLiteral("bp"));
    EXPECT_TRUE(preference(preferenceKeys::latinKeyHints, false));
}

TEST_F(LatinKeyHints, ScreenReadersHearTheLatinKeysAfterTheKeysName)
{
    const auto name = [this](int n) {
        QAccessibleInterface *key = QAccessible::queryAccessibleInterface(button(n));
        return key ? key->text(QAccessible::Name) : QString();
    };
    struct Case {
        int key;
        QString name;
    };
    const Case cases[] = {
        {42, QStringLiteral("ب, touches b et p")},
        {58, QStringLiteral("ص, touches S, x et 9")},
        {43, QStringLiteral("ا, touche a")},
        {27, QStringLiteral("Point d'interrogation, touche ?")},
        {40, QStringLiteral("ث")}, // only through the apostrophe
        {backspace, QStringLiteral("Retour arrière")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(name(c.key), c.name) << "key " << c.key;
    // The names follow the table, and stay when the faces show no hints.
    hintSwitch()->trigger();
    session().setCell(9, 6, QStringLiteral("ث")); // x now gives ث
    EXPECT_EQ(name(40), QStringLiteral("ث, touche x"));
    EXPECT_EQ(name(58), QStringLiteral("ص, touches S, X et 9"));
}
