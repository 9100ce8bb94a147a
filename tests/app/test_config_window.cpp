// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsFixture.h"

#include "Error.h"
#include "KeyboardFile.h"
#include "Links.h"
#include "Picture.h"
#include "Preferences.h"
#include "ProcessCost.h"
#include "platform/OpenLink.h"
#include "qirvan/BuildSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QColor cream(255, 251, 240);

// Types text as a keyboard layout would deliver it, Arabic included (QTest::keyClicks
// only knows Latin-1). The keys go where the focus is, as it moves: into the editor
// once the first key has opened it.
void typeText(QWidget *widget, const QString &text, bool followFocus = true)
{
    for (const QChar c : text) {
        QWidget *target = followFocus && QApplication::focusWidget() ? QApplication::focusWidget() : widget;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// Answers the next question box with the button of that object name, as a user clicks it;
// then, when given, acts on the file dialog the answer opens.
void answerNextQuestion(const char *button, std::function<void(QFileDialog *)> inDialog = {})
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, button, inDialog] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible()) {
            auto *choice = box->findChild<QPushButton *>(QString::fromLatin1(button));
            if (!choice)
                return;
            if (!inDialog) {
                poll->deleteLater();
                poll->stop();
            }
            choice->click();
            return;
        }
        if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && dialog->isVisible() && inDialog) {
            poll->stop();
            poll->deleteLater();
            inDialog(dialog);
        }
    });
    poll->start();
}

class ConfigWindowTest : public WindowsFixture {
  protected:
    void SetUp() override
    {
        setPreference(preferenceKeys::keyboardFileFolder, QString()); // no folder used yet
        WindowsFixture::SetUp();
        QTest::mouseClick(control<QAbstractButton>(mainWindow(), "SpeedButton104"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(configWindow()));
        configWindow()->activateWindow();
        QApplication::processEvents();
    }

    QTableView *grid() const { return control<QTableView>(configWindow(), "Grid1"); }
    QPushButton *button(const char *name) const { return control<QPushButton>(configWindow(), name); }
    const qirvan::KeyTable &table() const { return session().keyTable(); }
    QString shown(int column, int row) const { return grid()->model()->index(row, column).data().toString(); }

    void select(int column, int row)
    {
        grid()->setFocus();
        grid()->setCurrentIndex(grid()->model()->index(row, column));
    }

    // Acts on the file dialog that the click opens, as soon as it is up; returns what the
    // dialog showed at that moment.
    struct DialogSeen {
        QString directory, nameFilter;
        QStringList nameFilters;
        bool confirmsOverwrite = true;
        QString defaultSuffix;
        QString chosen;
    };
    DialogSeen withNextFileDialog(QPushButton *button, const std::function<void(QFileDialog *)> &act)
    {
        DialogSeen seen;
        bool found = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || found)
                return;
            found = true;
            poll.stop();
            seen.directory = dialog->directory().absolutePath();
            // The filters as the user reads them in the dialog's type box.
            if (auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
                for (int i = 0; i < types->count(); ++i)
                    seen.nameFilters << types->itemText(i);
                seen.nameFilter = types->currentText();
            }
            seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            seen.defaultSuffix = dialog->defaultSuffix();
            act(dialog);
            seen.chosen = dialog->selectedFiles().value(0);
        });
        poll.start();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(found) << "no file dialog came up";
        return seen;
    }
    // Puts a name into the dialog's file name box and presses Return, as a user does.
    static std::function<void(QFileDialog *)> typeName(const QString &name)
    {
        return [name](QFileDialog *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            // Set as if pasted: typed letter by letter, the name races the dialog's
            // completer, which may still be reading the folder and rewrite it.
            edit->setText(name);
            // Return accepts the name, unless the completer's popup, which the dialog's file
            // list may have opened meanwhile, is up: the name box then lets Return go, and
            // it is the popup's, which closes and hands it on. Three presses at most, so a
            // fault fails the test instead of leaving the dialog open for ever.
            for (int i = 0; i < 3 && dialog->isVisible(); ++i) {
                QWidget *popup = QApplication::activePopupWidget();
                QTest::keyClick(popup ? popup : static_cast<QWidget *>(edit), Qt::Key_Return);
            }
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the file dialog did not take the name " << name.toStdString();
                dialog->reject();
            }
        };
    }
    static void cancel(QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }

    void expectTableIs(const qirvan::KeyTable &expected, const char *why)
    {
        EXPECT_EQ(table().columnCount(), expected.columnCount()) << why;
        EXPECT_EQ(table().rowCount(), expected.rowCount()) << why;
        for (int c = 0; c < 16; ++c)
            for (int r = 0; r < 10; ++r)
                EXPECT_EQ(table().cell(c, r), expected.cell(c, r)) << why << " at " << c << "," << r;
    }

    QTemporaryDir dir;
};

QColor pixelIn(QTableView *grid, int column, int row)
{
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // Bottom-right corner of the cell, away from the text and the grid line.
    return image.pixelColor(cell.right() - 3, cell.bottom() - 3);
}

} // namespace

TEST_F(ConfigWindowTest, ShowsTheTableWithTheProductsTexts)
{
    EXPECT_EQ(configWindow()->windowTitle(), QStringLiteral("Configuration"));
    EXPECT_FALSE(configWindow()->isModal());
    EXPECT_EQ(configWindow()->size(), QSize(675, 460));
    EXPECT_EQ(configWindow()->minimumSize(), configWindow()->maximumSize()) << "not resizable";
    EXPECT_FALSE(configWindow()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    EXPECT_EQ(button("SpeedButton3")->text(), QStringLiteral("Enregistrer le clavier"));
    EXPECT_EQ(button("SpeedButton2")->text(), QStringLiteral("Ouvrir un Qirvan personel"));
    EXPECT_EQ(button("SpeedButton1")->text(), QStringLiteral("Ta3reeb (Valeurs par défaut)"));
    EXPECT_EQ(button("Button1")->text(), QStringLiteral("Ok!"));
    EXPECT_EQ(control<QLabel>(configWindow(), "Panel5")->text(),
              QStringLiteral("Vous pouvez changer les touches de votre Qirvan puis enregistrer le fichier! "
                             "يمكن تغيير قيمة الحروف  "));
    EXPECT_EQ(control<QPlainTextEdit>(configWindow(), "Memo1")->toPlainText(),
              QStringLiteral("إستخدم  ' (المقابل ل 4) لتحويل  الحروف:\n"
                             "تحويل ت إلى ة أو تحويله الى ث (يمكن إستخدامه مرتين أو أكثر )\n"
                             "تحويل ى إلى ئ ...إلخ\n"
                             "Utiliser l'apostrophe ' pour  transformer quelques lettres arabes"));
    for (const QPushButton *b : {button("SpeedButton1"), button("SpeedButton2"), button("SpeedButton3")}) {
        EXPECT_EQ(b->focusPolicy(), Qt::TabFocus) << "a click leaves the focus in the grid, Tab reaches it";
        EXPECT_EQ(b->size(), QSize(209, 36));
        EXPECT_FALSE(b->icon().isNull());
    }

    // The grid: the whole 16 × 10 table, no headers, nothing to scroll, (0, 0) selected,
    // editing off, the focus in the grid.
    EXPECT_EQ(grid()->model()->columnCount(), 16);
    EXPECT_EQ(grid()->model()->rowCount(), 10);
    EXPECT_FALSE(grid()->horizontalHeader()->isVisible() || grid()->verticalHeader()->isVisible());
    EXPECT_FALSE(grid()->horizontalScrollBar()->isVisible() || grid()->verticalScrollBar()->isVisible());
    EXPECT_EQ(grid()->currentIndex(), grid()->model()->index(0, 0));
    EXPECT_EQ(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(grid()->hasFocus());
    EXPECT_EQ(shown(1, 0), QStringLiteral("ا"));
    EXPECT_EQ(shown(14, 9), QStringLiteral("9"));

    // Label cells are cream, the selected one too; value cells are not.
    EXPECT_EQ(pixelIn(grid(), 0, 0), cream) << "the selected label cell";
    EXPECT_EQ(pixelIn(grid(), 14, 3), cream);
    EXPECT_NE(pixelIn(grid(), 1, 0), cream);
    EXPECT_NE(pixelIn(grid(), 15, 3), cream);

    // Tab goes round the grid, the help text, Ok! and the three buttons of the top bar.
    const QWidget *round[] = {control<QPlainTextEdit>(configWindow(), "Memo1"),
                              button("Button1"),
                              button("SpeedButton3"),
                              button("SpeedButton2"),
                              button("SpeedButton1"),
                              grid()};
    for (const QWidget *next : round) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(ConfigWindowTest, EnterInTheGridEditsAValueCellAndNeverClosesTheWindow)
{
    const auto editing = [this] {
        QWidget *focus = QApplication::focusWidget();
        return focus && focus != grid() && grid()->isAncestorOf(focus);
    };
    select(0, 2); // a label cell
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_TRUE(configWindow()->isVisible());
    EXPECT_FALSE(editing());

    select(7, 2); // the value of q, not being edited
    QTest::keyClick(grid(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(configWindow()->isVisible());
    ASSERT_TRUE(editing()) << "Enter starts the edit";
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the view closes its editor a moment later
    EXPECT_FALSE(editing()) << "Enter ends the edit";
    EXPECT_EQ(table().cell(7, 2), u"x");
    EXPECT_TRUE(configWindow()->isVisible());

    QTest::keyClick(grid(), Qt::Key_Return); // and again on the committed cell
    EXPECT_TRUE(configWindow()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(configWindow()->isVisible()) << "Escape first leaves the edit";
    answerNextQuestion("DiscardButton"); // the keys changed: it asks whether to save them
    QTest::mouseClick(button("Button1"), Qt::LeftButton);
    EXPECT_FALSE(configWindow()->isVisible()) << "Ok! closes it";
}

TEST_F(ConfigWindowTest, AHugeCellIsShownByItsHeadAndKeptWhole)
{
    // A file made by hand: 2 × 1, the value of a is five million ب (10 MB): no keyboard
    // file is that big, it is refused and the table kept.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.clav"));
    const auto writeFile = [&](int letters) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("2\r\n1\r\na\r\n");
        file.write(QByteArray("\xD8\xA8").repeated(letters));
        file.write("\r\n");
    };
    writeFile(5'000'000);
    const qirvan::KeyTable before = table();
    try {
        session().loadKeyboardFile(path);
        ADD_FAILURE() << "a 10 MB keyboard file was read";
    } catch (const qirvan::Error &e) {
        EXPECT_STREQ(e.what(), qirvan::keyboardFileTooBigMessage);
    }
    expectTableIs(before, "a refused file");

    // Half a million ب (1 MB) is as large as a keyboard file may be.
    writeFile(500'000);
    const std::int64_t start = cpuMilliseconds();
    session().loadKeyboardFile(path);
    grid()->viewport()->repaint();
    grid()->setCurrentIndex(grid()->model()->index(0, 1));
    grid()->viewport()->repaint();
    mainWindow()->activateWindow();
    memo()->setFocus();
    type("a");
    EXPECT_EQ(text(), QStringLiteral("\u0628"));
    EXPECT_LT(cpuMilliseconds() - start, 1000) << "the grid draws only what a cell can show";
    EXPECT_LE(shown(1, 0).size(), 64);
    EXPECT_FALSE(grid()->model()->flags(grid()->model()->index(0, 1)) & Qt::ItemIsEditable)
        << "an editor would write its head back over the whole cell";
    EXPECT_EQ(table().cell(1, 0).size(), 500'000u) << "the table keeps the whole cell";
}

TEST_F(ConfigWindowTest, LargerTablesBringScrollBars)
{
    QTemporaryDir dir;
    qirvan::KeyTable wide;
    qirvan::setDefaultLayout(wide);
    wide.setColumnCount(20);
    const QString path = dir.filePath(QStringLiteral("wide.clav"));
    qirvan::saveKeyboardFile(wide, QFile::encodeName(path).toStdString());
    session().loadKeyboardFile(path); // any change of the table, by whoever, refreshes the grid
    QApplication::processEvents();
    EXPECT_EQ(grid()->model()->columnCount(), 20);
    EXPECT_TRUE(grid()->horizontalScrollBar()->isVisible());
}

TEST_F(ConfigWindowTest, EditingAValueCellChangesTheNextTypedKey)
{
    select(7, 2); // the value of q
    EXPECT_NE(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    typeText(grid(), QStringLiteral("zغ"));
    EXPECT_EQ(table().cell(7, 2), u"zغ") << "typed as is, never transliterated, and in the table at once";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(shown(7, 2), QStringLiteral("zغ"));

    mainWindow()->activateWindow();
    memo()->setFocus();
    type("qa");
    EXPECT_EQ(text(), QStringLiteral("zا")) << "the key yields the first character of its new value";
}

TEST_F(ConfigWindowTest, LabelCellsRefuseEditing)
{
    select(6, 2); // the label q
    EXPECT_EQ(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    typeText(grid(), QStringLiteral("x"));
    QTest::keyClick(grid(), Qt::Key_F2);
    const QRect cell = grid()->visualRect(grid()->model()->index(2, 6));
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    typeText(grid(), QStringLiteral("y"));
    EXPECT_EQ(table().cell(6, 2), u"q");
    EXPECT_EQ(QApplication::focusWidget(), grid()) << "no editor opened";
    EXPECT_FALSE(grid()->model()->setData(grid()->model()->index(2, 6), QStringLiteral("x")));

    // Hiding and showing keeps the selected cell and the editing state.
    select(9, 4);
    QTest::mouseClick(button("Button1"), Qt::LeftButton);
    EXPECT_FALSE(configWindow()->isVisible());
    QTest::mouseClick(control<QAbstractButton>(mainWindow(), "SpeedButton104"), Qt::LeftButton);
    EXPECT_TRUE(configWindow()->isVisible());
    EXPECT_EQ(grid()->currentIndex(), grid()->model()->index(4, 9));
    EXPECT_NE(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(ConfigWindowTest, OpenThenCancelChangesNothing)
{
    qirvan::KeyTable before = table();
    // A first visit that picks "all files" and cancels: the next visit starts afresh.
    withNextFileDialog(button("SpeedButton2"), [](QFileDialog *dialog) {
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        types->setCurrentIndex(1);
        emit types->activated(1);
        cancel(dialog);
    });
    const DialogSeen seen = withNextFileDialog(button("SpeedButton2"), cancel);
    EXPECT_EQ(seen.directory, QCoreApplication::applicationDirPath());
    EXPECT_EQ(seen.nameFilters, QStringList({QStringLiteral("fichier Qirvan"), QStringLiteral("Tous les fichiers")}));
    EXPECT_EQ(seen.nameFilter, seen.nameFilters.value(0));
    EXPECT_TRUE(errorBoxes.empty());
    expectTableIs(before, "after a cancelled open");
    EXPECT_TRUE(configWindow()->isVisible());
}

TEST_F(ConfigWindowTest, DefaultsAfterASmallFileKeepItsSize)
{
    const QString path = dir.filePath(QStringLiteral("petit.clav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("2\r\n3\r\nq\r\nw\r\ne\r\n\xD8\xB6\r\nx\r\ny\r\n");
    file.close();
    select(1, 2);

    withNextFileDialog(button("SpeedButton2"), typeName(path));
    ASSERT_TRUE(errorBoxes.empty()) << errorBoxes[0].text.toStdString();
    EXPECT_EQ(grid()->model()->columnCount(), 2);
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    EXPECT_EQ(shown(0, 0), QStringLiteral("q"));
    EXPECT_EQ(shown(1, 0), QStringLiteral("ض"));
    EXPECT_EQ(grid()->currentIndex(), grid()->model()->index(2, 1)) << "the selected cell stays where it still is";
    memo()->setFocus();
    type("a");
    EXPECT_EQ(text(), QStringLiteral("ض"));

    QTest::mouseClick(button("SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(table().columnCount(), 2);
    EXPECT_EQ(table().rowCount(), 3);
    EXPECT_EQ(grid()->model()->columnCount(), 2);
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    EXPECT_EQ(shown(0, 0), QStringLiteral("a"));
    EXPECT_EQ(shown(1, 0), QStringLiteral("ا"));
}

TEST_F(ConfigWindowTest, RefusedNamesAndBadFilesShowTheirMessageAndChangeNothing)
{
    const QString existing = dir.filePath(QStringLiteral("mien.clav"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("seize\r\n10\r\n");
    file.close();
    session().setCell(1, 0, QStringLiteral("سش"));
    const qirvan::KeyTable before = table();

    struct Case {
        QPushButton *button;
        QString name;
        QString boxText;
    };
    const Case cases[] = {
        {button("SpeedButton2"), dir.filePath(QStringLiteral("absent.clav")),
         QStringLiteral("Le fichier du clavier n'existe pas!")},
        {button("SpeedButton3"), existing,
         QStringLiteral("Un fichier clavier du meme nom existe déjà veuillez le suprimer ou changer de nom!")},
        {button("SpeedButton2"), existing, QStringLiteral("Saisie numérique incorrecte.")},
        {button("SpeedButton3"), dir.filePath(QStringLiteral("absent/k.clav")),
         QStringLiteral("Nom de fichier incorrect - le dossier « %1 » n'existe pas.")
             .arg(dir.filePath(QStringLiteral("absent")))},
    };
    for (const Case &c : cases) {
        errorBoxes.clear();
        const DialogSeen seen = withNextFileDialog(c.button, typeName(c.name));
        EXPECT_EQ(seen.chosen, c.name);
        ASSERT_EQ(errorBoxes.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(errorBoxes[0].title, QString::fromUtf8(qirvan::settings::appTitle));
        EXPECT_EQ(errorBoxes[0].text, c.boxText);
        expectTableIs(before, qPrintable(c.name));
        EXPECT_TRUE(configWindow()->isVisible());
    }
    QFile again(existing);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("seize\r\n10\r\n")) << "an existing file is never overwritten";
}

TEST_F(ConfigWindowTest, SavingCutsLongCellsInTheGridAndAddsTheExtensionToABareName)
{
    select(1, 0);
    typeText(grid(), QStringLiteral("سش"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(shown(1, 0), QStringLiteral("سش"));

    const QString path = dir.filePath(QStringLiteral("clavier"));
    const DialogSeen seen = withNextFileDialog(button("SpeedButton3"), typeName(path));
    ASSERT_TRUE(errorBoxes.empty()) << errorBoxes[0].text.toStdString();
    EXPECT_EQ(seen.directory, QCoreApplication::applicationDirPath());
    EXPECT_EQ(seen.nameFilters, QStringList({QStringLiteral("fichier Qirvan  (ajouter l'extension .clav)"),
                                             QStringLiteral("Tous les fichiers")}));
    EXPECT_EQ(seen.nameFilter, seen.nameFilters.value(0));
    EXPECT_FALSE(seen.confirmsOverwrite);
    EXPECT_EQ(seen.defaultSuffix, QStringLiteral("clav"));

    EXPECT_EQ(shown(1, 0), QStringLiteral("س")) << "the grid shows the cut cell";
    EXPECT_EQ(table().cell(1, 0), u"س");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".clav"))) << "a bare name gets the extension";
    EXPECT_EQ(QFile(path + QStringLiteral(".clav")).size(), 531);
}

TEST_F(ConfigWindowTest, ANameWithASuffixIsKeptAndABareNameOfAnExistingFileIsRefused)
{
    struct Case {
        QString typed;
        QString written;
        bool refused;
    };
    const Case cases[] = {
        {QStringLiteral("mon.kbd"), QStringLiteral("mon.kbd"), false},
        {QStringLiteral("autre.clav"), QStringLiteral("autre.clav"), false},
        {QStringLiteral("autre"), QStringLiteral("autre.clav"), true}, // autre.clav is there now
    };
    for (const Case &c : cases) {
        errorBoxes.clear();
        withNextFileDialog(button("SpeedButton3"), typeName(dir.filePath(c.typed)));
        EXPECT_EQ(errorBoxes.size(), c.refused ? 1u : 0u) << c.typed.toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath(c.written))) << c.typed.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"autre.clav", "mon.kbd"}));
}

TEST_F(ConfigWindowTest, BothDialogsStartInTheFolderUsedLastEvenAfterARestart)
{
    QTemporaryDir other;
    const QString saved = other.filePath(QStringLiteral("a.clav"));
    withNextFileDialog(button("SpeedButton3"), typeName(saved));
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(withNextFileDialog(button("SpeedButton2"), cancel).directory, other.path());
    EXPECT_EQ(withNextFileDialog(button("SpeedButton3"), cancel).directory, other.path());

    // Opening from another folder makes that one the folder used last.
    const QString opened = dir.filePath(QStringLiteral("b.clav"));
    ASSERT_TRUE(QFile::copy(saved, opened));
    withNextFileDialog(button("SpeedButton2"), typeName(opened));
    ASSERT_TRUE(errorBoxes.empty());

    newRun();
    mainWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow()));
    QTest::mouseClick(control<QAbstractButton>(mainWindow(), "SpeedButton104"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(configWindow()));
    EXPECT_EQ(withNextFileDialog(button("SpeedButton3"), cancel).directory, dir.path());

    // A folder that has gone since: the first-run folder again.
    setPreference(preferenceKeys::keyboardFileFolder, other.filePath(QStringLiteral("parti")));
    EXPECT_EQ(withNextFileDialog(button("SpeedButton2"), cancel).directory, QCoreApplication::applicationDirPath());
}

TEST_F(ConfigWindowTest, HeartOpensTheSupportPage)
{
    QStringList opened;
    setLinkOpener([&](const QString &url) { opened << url; });
    QTest::mouseClick(control(configWindow(), "Image4"), Qt::LeftButton);
    setLinkOpener({});
    EXPECT_EQ(opened, QStringList{QString::fromStdU16String(qirvan::linkPrefix(qirvan::link(18)))});
    EXPECT_TRUE(opened.value(0).endsWith(QStringLiteral("/soutenir.php")));
}

TEST_F(ConfigWindowTest, TheLastHelpLineIsNotCutByTheBox)
{
    QPlainTextEdit *help = control<QPlainTextEdit>(configWindow(), "Memo1");
    QTextCursor end(help->document());
    end.movePosition(QTextCursor::End);
    const QRect lastLine = help->cursorRect(end);
    EXPECT_LE(lastLine.bottom(), help->viewport()->height() - 1) << "descenders included";
}

TEST(FileDialogFolder, TheProgramsFolderWhenWritableElseTheDocuments)
{
    QTemporaryDir writable;
    EXPECT_EQ(fileDialogFolder(writable.path()), writable.path());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(fileDialogFolder(writable.filePath(QStringLiteral("gone"))), documents);
    EXPECT_EQ(fileDialogFolder(QStringLiteral("/proc/self")), documents) << "a folder nobody may write in";
}

TEST_F(ConfigWindowTest, TheKeyboardFileLastOpenedBecomesEveryApplications)
{
    QPushButton *everywhere = button("EverywhereButton");
    EXPECT_EQ(everywhere->text(), QStringLiteral("Utiliser ce clavier partout"));
    EXPECT_FALSE(everywhere->isEnabled()) << "no keyboard file yet";

    const QString path = dir.filePath(QStringLiteral("partout.clav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("2\r\n1\r\na\r\n\xD8\xB6\r\n");
    file.close();
    withNextFileDialog(button("SpeedButton2"), typeName(path));
    ASSERT_TRUE(errorBoxes.empty()) << errorBoxes[0].text.toStdString();
    ASSERT_TRUE(everywhere->isEnabled());
    QTest::mouseClick(everywhere, Qt::LeftButton);
    EXPECT_EQ(preference(preferenceKeys::keyboardEverywhere, QString()), QFileInfo(path).absoluteFilePath());
    EXPECT_FALSE(everywhere->isEnabled()) << "already every application's";

    // A file saved here is the next one offered, accents and spaces in its name included.
    const QString saved = dir.filePath(QStringLiteral("clavier élargi.clav"));
    withNextFileDialog(button("SpeedButton3"), typeName(saved));
    ASSERT_TRUE(errorBoxes.empty()) << errorBoxes[0].text.toStdString();
    QTest::mouseClick(everywhere, Qt::LeftButton);
    EXPECT_EQ(preference(preferenceKeys::keyboardEverywhere, QString()), QFileInfo(saved).absoluteFilePath());
}

TEST_F(ConfigWindowTest, TheNextStartTypesWithTheKeyboardFileLastOpenedAndTheWindowSaysWhichItIs)
{
    auto *label = configWindow()->findChild<QLabel *>(QStringLiteral("KeyboardFileLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Clavier : par défaut"));

    const QString path = dir.filePath(QStringLiteral("le mien.clav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("2\r\n1\r\na\r\n\xD8\xB6\r\n"); // a gives ض
    file.close();
    withNextFileDialog(button("SpeedButton2"), typeName(path));
    ASSERT_TRUE(errorBoxes.empty()) << errorBoxes[0].text.toStdString();
    EXPECT_EQ(label->text(), QStringLiteral("Clavier : le mien.clav"));
    EXPECT_EQ(label->toolTip(), QFileInfo(path).absoluteFilePath());

    newRun();
    app->openLastKeyboardFile();
    EXPECT_EQ(session().keyTable().cell(1, 0), u"ض") << "the next start types with the file opened last";
    EXPECT_EQ(configWindow()->findChild<QLabel *>(QStringLiteral("KeyboardFileLabel"))->text(),
              QStringLiteral("Clavier : le mien.clav"));

    // Gone by the next start: the built-in layout, and nothing to say about it.
    ASSERT_TRUE(QFile::remove(path));
    newRun();
    app->openLastKeyboardFile();
    EXPECT_NE(session().keyTable().cell(1, 0), u"ض");
    EXPECT_TRUE(errorBoxes.empty());

    // Still there but no longer a keyboard: said, and the built-in layout, whole.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x\r\n");
    file.close();
    newRun();
    app->openLastKeyboardFile();
    EXPECT_EQ(errorBoxes.size(), 1u);
    qirvan::KeyTable builtIn;
    qirvan::setDefaultLayout(builtIn);
    EXPECT_EQ(session().keyTable().cell(1, 0), builtIn.cell(1, 0));
    EXPECT_FALSE(session().keyboardModified());
}

TEST_F(ConfigWindowTest, ClosingWithUnsavedKeysAsksWhetherToSaveThem)
{
    app->showConfiguration();
    ConfigWindow *window = configWindow();
    auto *label = window->findChild<QLabel *>(QStringLiteral("KeyboardFileLabel"));
    // Nothing changed: Ok! closes without a word.
    QTest::mouseClick(control<QPushButton>(window, "Button1"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());

    app->showConfiguration();
    session().setCell(1, 0, QStringLiteral("ظ"));
    EXPECT_EQ(label->text(), QStringLiteral("Clavier : par défaut (modifié)"));

    answerNextQuestion("CancelButton");
    QTest::mouseClick(control<QPushButton>(window, "Button1"), Qt::LeftButton);
    EXPECT_TRUE(window->isVisible()) << "Annuler keeps the window";

    answerNextQuestion("DiscardButton");
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << "Ne pas enregistrer closes it";
    EXPECT_EQ(session().keyTable().cell(1, 0), u"ظ") << "the keys stay as typed for this run";

    // Not asked again for the same changes; asked again after a new one, then saved.
    app->showConfiguration();
    QTest::mouseClick(control<QPushButton>(window, "Button1"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    app->showConfiguration();
    session().setCell(1, 1, QStringLiteral("غ"));
    const QString saved = dir.filePath(QStringLiteral("gardé.clav"));
    answerNextQuestion("SaveButton", typeName(saved));
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QFileInfo(saved).isFile());
    EXPECT_EQ(label->text(), QStringLiteral("Clavier : gardé.clav"));
    ASSERT_TRUE(errorBoxes.empty()) << errorBoxes[0].text.toStdString();

    // And the next start has them.
    newRun();
    app->openLastKeyboardFile();
    EXPECT_EQ(session().keyTable().cell(1, 0), u"ظ");
    EXPECT_EQ(session().keyTable().cell(1, 1), u"غ");
}
