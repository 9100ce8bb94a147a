// SPDX-License-Identifier: GPL-3.0-or-later
// A long paste: the real main window gets a text of one single line through the
// clipboard (Ctrl+V), then converts it with the text area's menu ("Convertir : clavier
// latin → arabe"). Prints the seconds each takes until the window has painted it, then
// those of one more paint (what each blink of the caret costs).
// Usage: QT_QPA_PLATFORM=offscreen build/bench/qirvan_paste_probe [megabytes, default 10] [nospace|arabic]
// With nospace the line is one single word; with arabic it is Arabic words, converted
// with "Convertir : clavier arabe → latin".
#include "Application.h"
#include "ErrorBox.h"
#include "MainWindow.h"
#include "TextArea.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

// One line with no break anywhere: Latin letters typed on the wrong layout, in words or
// as one single word, or Arabic words.
QString oneLine(qsizetype bytes, const QByteArray &kind)
{
    const QString words = kind == "nospace"  ? QStringLiteral("lvpfhhgudffhgurvfdm")
                          : kind == "arabic" ? QStringLiteral("مرحبا العيب بالعقربية ")
                                             : QStringLiteral("lvpfh hgudf fhgurvfdm ");
    QString text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += words;
    text.truncate(bytes);
    return text;
}

// Everything the event loop has to do now, painting included.
double settle(const QElapsedTimer &clock, QWidget *window)
{
    QApplication::processEvents();
    window->repaint();
    QApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10.0;
    QStandardPaths::setTestModeEnabled(true); // the user's preferences stay untouched
    int qtArgc = 1;
    GuardedApplication qt(qtArgc, argv);
    Application app;
    app.start();
    MainWindow *window = app.mainWindow();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    TextArea *memo = window->Memo1;
    memo->setFocus();

    const QByteArray kind = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const QString text = oneLine(qsizetype(megabytes * 1e6), kind);
    QApplication::clipboard()->setText(text);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    const double paste = settle(clock, window);
    if (memo->text() != text) {
        std::fprintf(stderr, "the paste did not land whole\n");
        return 1;
    }
    std::printf("paste of %.2f MB on one line: %.2f s (%d displayed lines)\n", megabytes, paste,
                memo->displayedLineCount());
    std::fflush(stdout);

    QAction *convert = nullptr;
    for (QAction *action : window->findChildren<QAction *>())
        if (action->text().startsWith(kind == "arabic" ? QStringLiteral("Convertir : clavier arabe")
                                                       : QStringLiteral("Convertir : clavier latin")))
            convert = action;
    if (!convert)
        return 1;
    clock.restart();
    convert->trigger();
    const double conversion = settle(clock, window);
    if (memo->text().size() != text.size() || memo->text().front() == text.front()) {
        std::fprintf(stderr, "the conversion did not happen\n");
        return 1;
    }
    std::printf("conversion of the whole text: %.2f s\n", conversion);
    clock.restart();
    memo->viewport()->repaint();
    std::printf("one more paint of the text area: %.3f s\n", double(clock.nsecsElapsed()) / 1e9);
    return 0;
}
