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
#include <ctime>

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

// The processor time the program has used, in seconds: on a shared machine it says
// more than the clock on the wall, which also counts the time others had the processor.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Seconds on the wall and of processor since a start.
struct Stopwatch {
    QElapsedTimer wall;
    double cpuStart = 0;
    void restart()
    {
        wall.restart();
        cpuStart = cpuSeconds();
    }
    QByteArray text() const
    {
        return QByteArray::number(double(wall.nsecsElapsed()) / 1e9, 'f', 2) + " s (processor " +
               QByteArray::number(cpuSeconds() - cpuStart, 'f', 2) + " s)";
    }
};

// Everything the event loop has to do now, painting included.
void settle(QWidget *window)
{
    QApplication::processEvents();
    window->repaint();
    QApplication::processEvents();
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
    TextArea *memo = window->findChild<TextArea *>(QStringLiteral("Memo1"));
    memo->setFocus();

    const QByteArray kind = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const QString text = oneLine(qsizetype(megabytes * 1e6), kind);
    QApplication::clipboard()->setText(text);
    Stopwatch clock;
    clock.restart();
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    settle(window);
    const QByteArray paste = clock.text();
    if (memo->text() != text) {
        std::fprintf(stderr, "the paste did not land whole\n");
        return 1;
    }
    std::printf("paste of %.2f MB on one line: %s, %d displayed lines\n", megabytes, paste.constData(),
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
    settle(window);
    const QByteArray conversion = clock.text();
    if (memo->text().size() != text.size() || memo->text().front() == text.front()) {
        std::fprintf(stderr, "the conversion did not happen\n");
        return 1;
    }
    std::printf("conversion of the whole text: %s\n", conversion.constData());
    clock.restart();
    memo->viewport()->repaint();
    std::printf("one more paint of the text area: %s\n", clock.text().constData());
    return 0;
}
