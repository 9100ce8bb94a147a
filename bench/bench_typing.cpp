// SPDX-License-Identifier: GPL-3.0-or-later
// The hot paths of typing: an on-screen key (appendText) and a typed key through the
// typing rule, against Qt's own insertion and against re-setting the whole text.
#include "Application.h"
#include "ErrorBox.h"
#include "MainWindow.h"
#include "TextArea.h"
#include "WordSuggestions.h"

#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>
#include <benchmark/benchmark.h>

namespace {

// Multi-line Arabic text of the given length in UTF-16 units (a break every ~40),
// or one paragraph with no break at all.
QString arabicText(qsizetype units, bool oneParagraph)
{
    static const QString words = QStringLiteral("السلام عليكم ورحمة الله وبركاته شكرا لك ");
    QString t;
    t.reserve(units);
    while (t.size() < units) {
        t += words.left(std::min<qsizetype>(oneParagraph ? 40 : 38, units - t.size()));
        if (!oneParagraph && t.size() + 2 <= units)
            t += QStringLiteral("\r\n");
    }
    t.resize(units);
    return t;
}

// The main window, shown, with a text of the given size. Every so many iterations the
// letters added are taken off again (outside the timing) so the size holds.
class Window {
  public:
    Window(qsizetype units, bool oneParagraph)
    {
        app_.mainWindow()->show();
        (void)QTest::qWaitForWindowExposed(app_.mainWindow());
        initial_ = arabicText(units, oneParagraph);
        reset();
    }
    TextArea *memo() const { return app_.mainWindow()->findChild<TextArea *>(QStringLiteral("Memo1")); }
    MainWindow *mainWindow() const { return app_.mainWindow(); }
    void reset()
    {
        memo()->setText(initial_);
        memo()->setCaret(initial_.size());
        QApplication::processEvents();
    }
    void trimIfNeeded(benchmark::State &state, int &added)
    {
        if (++added < 512)
            return;
        state.PauseTiming();
        QTextCursor c(memo()->document());
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, added);
        c.removeSelectedText();
        memo()->document()->clearUndoRedoStacks();
        QApplication::processEvents();
        added = 0;
        state.ResumeTiming();
    }

  private:
    Application app_;
    QString initial_;
};

void paintAfterEach(TextArea *memo)
{
    // What the user waits for: the edit and the repaint of the view.
    memo->viewport()->repaint();
}

template <bool OneParagraph> void BM_AddLetter(benchmark::State &state)
{
    Window w(state.range(0), OneParagraph);
    const QString letter = QStringLiteral("ب");
    int added = 0;
    for (auto _ : state) {
        w.mainWindow()->appendText(letter);
        paintAfterEach(w.memo());
        w.trimIfNeeded(state, added);
    }
}

template <bool OneParagraph> void BM_TypedKey(benchmark::State &state)
{
    Window w(state.range(0), OneParagraph);
    int added = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QApplication::sendEvent(w.memo(), &press);
        paintAfterEach(w.memo());
        w.trimIfNeeded(state, added);
    }
}

// A typed key with the word suggestions on, the dictionary loaded: the key, its paint,
// then the list refreshed after it (the event loop turns once), over real words.
template <bool OneParagraph> void BM_TypedKeySuggesting(benchmark::State &state)
{
    Window w(state.range(0), OneParagraph);
    WordSuggestions *suggestions = w.mainWindow()->wordSuggestions();
    suggestions->setEnabled(true);
    suggestions->loadDictionary();
    while (!suggestions->isReady() && suggestions->unavailableBecause().isEmpty())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString keys = QStringLiteral("marhaba salam shukran ");
    int added = 0;
    qsizetype next = 0;
    for (auto _ : state) {
        const QString key = keys.mid(next++ % keys.size(), 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(w.memo(), &press);
        paintAfterEach(w.memo());
        QApplication::processEvents();
        w.trimIfNeeded(state, added);
    }
}

template <bool OneParagraph> void BM_QtInsertBaseline(benchmark::State &state)
{
    Window w(state.range(0), OneParagraph);
    const QString letter = QStringLiteral("ب");
    int added = 0;
    for (auto _ : state) {
        QTextCursor c = w.memo()->textCursor();
        c.insertText(letter);
        paintAfterEach(w.memo());
        w.trimIfNeeded(state, added);
    }
}

template <bool OneParagraph> void BM_SetTextBaseline(benchmark::State &state)
{
    Window w(state.range(0), OneParagraph);
    const QString letter = QStringLiteral("ب");
    for (auto _ : state) {
        const QString t = w.memo()->text();
        w.memo()->setText(t + letter);
        w.memo()->setCaret(t.size() + 1);
        paintAfterEach(w.memo());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

} // namespace

#define QIRVAN_TYPING_BENCH(fn)                                                                                        \
    BENCHMARK(fn<false>)->Name(#fn)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);              \
    BENCHMARK(fn<true>)->Name(#fn "_OneParagraph")->Arg(100000)->Unit(benchmark::kMicrosecond);

QIRVAN_TYPING_BENCH(BM_AddLetter)
QIRVAN_TYPING_BENCH(BM_TypedKey)
QIRVAN_TYPING_BENCH(BM_TypedKeySuggesting)
QIRVAN_TYPING_BENCH(BM_QtInsertBaseline)
QIRVAN_TYPING_BENCH(BM_SetTextBaseline)

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
