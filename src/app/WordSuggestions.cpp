// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordSuggestions.h"

#include "DictionaryLexicon.h"
#include "Session.h"
#include "SuggestionList.h"
#include "TextArea.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTextDocument>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

struct Dictionary {
    std::function<LoadedLexicon()> loader = [] {
        const qirvan::WordsDataPaths paths = qirvan::findWordsData(qirvan::executableDir());
        // The word pairs read beside the dictionary, in a thread of their own: the list
        // waits for neither longer than it did for the dictionary.
        auto sentences = std::async(std::launch::async, [paths] {
            return qirvan::SentenceModel::load(paths.commonWords.parent_path(), paths.lexiconDir);
        });
        auto result = qirvan::DictionaryLexicon::load(paths);
        auto model = sentences.get();
        return LoadedLexicon{std::move(result.lexicon), QString::fromStdString(result.error), std::move(model.model),
                             QString::fromStdString(model.error)};
    };
    std::shared_future<LoadedLexicon> loaded;
};

Dictionary &dictionaryState()
{
    static auto *dictionary = new Dictionary; // never freed: see dictionary()
    return *dictionary;
}

// The dictionary does not change while the program runs: it is read once, in a thread
// of its own, and shared by whoever asks. It is never freed: the system takes its memory
// back whole at exit, where freeing it piece by piece held the exit for a second or more,
// and for over ten on a busy machine.
std::shared_future<LoadedLexicon> dictionary()
{
    Dictionary &d = dictionaryState();
    if (!d.loaded.valid())
        d.loaded = std::async(std::launch::async, d.loader).share();
    return d.loaded;
}

} // namespace

std::function<LoadedLexicon()> setLexiconLoader(std::function<LoadedLexicon()> loader)
{
    Dictionary &d = dictionaryState();
    d.loaded = {};
    return std::exchange(d.loader, std::move(loader));
}

WordSuggestions::WordSuggestions(Session &session, TextArea *text, SuggestionList *list, const QString &learnedFile,
                                 QObject *parent)
    : QObject(parent), session_(session), text_(text), list_(list),
      composer_(session.typingState(), qirvan::Composer::Style::Inline, QFile::encodeName(learnedFile).toStdString()),
      refreshSoon_(new QTimer(this)), loading_(new QTimer(this))
{
    text_->setComposer(&composer_);
    loading_->setInterval(20);
    connect(loading_, &QTimer::timeout, this, &WordSuggestions::checkDictionary);
    // The list follows the key once it is shown, never before: the key costs what it did.
    refreshSoon_->setSingleShot(true);
    refreshSoon_->setInterval(0);
    connect(refreshSoon_, &QTimer::timeout, this, &WordSuggestions::refresh);
    connect(text_, &TextArea::currentWordChanged, this, [this](const QString &keys) {
        reportSaveError(); // a pick made with a key (Tab, the space) ends the word
        if (keys.isEmpty()) {
            refreshSoon_->stop();
            list_->hide();
        } else {
            refreshSoon_->start();
        }
    });
    connect(text_, &TextArea::listKeyHandled, this, [this] {
        show();
        reportSaveError();
    });
    connect(list_, &SuggestionList::picked, this, &WordSuggestions::pick);
    connect(list_, &SuggestionList::menuRequested, this, &WordSuggestions::showWordMenu);
    // A table edit changes what the keys may stand for.
    connect(&session_, &Session::cellChanged, refreshSoon_, qOverload<>(&QTimer::start));
    connect(&session_, &Session::keyTableReplaced, refreshSoon_, qOverload<>(&QTimer::start));
    connect(&session_, &Session::transliterationChanged, this, [this] { list_->hide(); });
    // An empty text says no dialect any more.
    connect(text_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (text_->document()->isEmpty())
            text_->setCornerNote(QString());
    });
}

// The text area lets go of the engine before it goes.
WordSuggestions::~WordSuggestions()
{
    text_->setComposer(nullptr);
}

bool WordSuggestions::isEnabled() const
{
    return session_.typingState().suggestions;
}

void WordSuggestions::setEnabled(bool on)
{
    session_.setSuggesting(on);
    showDialectNote();
    if (!on)
        list_->hide();
    else
        refreshSoon_->start();
}

bool WordSuggestions::spaceTakesFirst() const
{
    return session_.typingState().spaceTakesFirst;
}

void WordSuggestions::setSpaceTakesFirst(bool on)
{
    session_.setSpaceTakesFirst(on);
}

void WordSuggestions::setDialect(qirvan::Dialect dialect)
{
    dialect_ = dialect;
    composer_.setDialect(dialect);
    showDialectNote();
    refreshSoon_->start();
}

QString WordSuggestions::dialectNote() const
{
    if (dialect_ != qirvan::Dialect::Automatic || !isEnabled())
        return {};
    const qirvan::Dialect said = composer_.detectedDialect();
    if (said == qirvan::Dialect::Automatic)
        return {};
    const std::string_view label = qirvan::dialectLabel(said);
    return QStringLiteral("arabe : ") + QString::fromUtf8(label.data(), qsizetype(label.size())).toLower();
}

void WordSuggestions::showDialectNote()
{
    text_->setCornerNote(dialectNote());
}

void WordSuggestions::loadDictionary()
{
    // A failed load leaves error_ filled for good, so later keys do not start the polling again.
    if (composer_.hasLexicon() || loading_->isActive() || !error_.isEmpty())
        return;
    dictionary(); // starts the reading, the first time
    loading_->start();
}

void WordSuggestions::checkDictionary()
{
    const auto loaded = dictionary();
    if (loaded.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    loading_->stop();
    if (!loaded.get().lexicon) {
        error_ = loaded.get().error.isEmpty() ? QStringLiteral("dictionnaire introuvable") : loaded.get().error;
        std::fprintf(stderr, "Suggestions de mots indisponibles : %s\n", qPrintable(error_));
        return;
    }
    composer_.setLexicon(loaded.get().lexicon);
    if (loaded.get().sentences) {
        composer_.setSentenceModel(loaded.get().sentences);
    } else {
        const QString why = loaded.get().sentencesError.isEmpty() ? QStringLiteral("données introuvables")
                                                                  : loaded.get().sentencesError;
        std::fprintf(stderr, "Suggestions de mots sans les mots voisins : %s\n", qPrintable(why));
    }
    refreshSoon_->start();
}

void WordSuggestions::refresh()
{
    if (!composer_.composing() || !session_.transliterating() || !isEnabled()) {
        list_->hide();
        return;
    }
    if (!composer_.hasLexicon())
        loadDictionary(); // the list shows once it is loaded
    composer_.refresh();
    showDialectNote(); // the word read the text before it
    show();
}

void WordSuggestions::show()
{
    QStringList words;
    for (const std::u16string &w : composer_.candidates())
        words << QString::fromStdU16String(w);
    if (words.isEmpty() || !composer_.composing()) {
        list_->hide();
        return;
    }
    if (words != list_->words() || !list_->isVisible())
        list_->setWords(words);
    list_->setCurrent(int(composer_.highlighted()));
    // Inside the text, never over a key or a button a click was meant for.
    const QPoint origin = text_->viewport()->mapTo(list_->parentWidget(), QPoint(0, 0));
    list_->showInside(QRect(origin, text_->viewport()->size()), text_->currentWordRect().translated(origin));
}

QStringList WordSuggestions::shownWords() const
{
    return list_->isVisible() ? list_->words() : QStringList();
}

void WordSuggestions::pick(int index)
{
    // A row of the list is also the engine's candidate number, as show() copies the candidates in
    // order. A negative index must stop here: cast to size_t, -1 would become a huge number.
    if (!list_->isVisible() || index < 0)
        return;
    text_->apply(composer_.pick(std::size_t(index)));
    list_->hide();
    reportSaveError();
}

void WordSuggestions::forget(int index)
{
    if (!list_->isVisible() || index < 0)
        return;
    composer_.forget(std::size_t(index));
    show();
    reportSaveError();
}

bool WordSuggestions::isLearned(int index) const
{
    return index >= 0 && composer_.isLearned(std::size_t(index));
}

void WordSuggestions::showWordMenu(int index, const QPoint &globalPos)
{
    QMenu menu;
    QAction *forgetPick = menu.addAction(QStringLiteral("Oublier ce choix"));
    forgetPick->setEnabled(isLearned(index));
    // exec() returns null when the menu is dismissed, which matches no action. It runs its own
    // event loop, so the list may be hidden meanwhile; forget() checks that again.
    if (menu.exec(globalPos) == forgetPick)
        forget(index);
}

QString WordSuggestions::convertArabizi(const QString &text)
{
    if (!composer_.hasLexicon()) {
        loadDictionary();
        dictionary().wait(); // a second at most, once a run, and only when asked
        // The wait blocks the event loop, so the polling timer cannot fire; this direct call
        // installs the lexicon and stops the timer.
        checkDictionary();
    }
    return QString::fromStdU16String(composer_.convertText(text.toStdU16String()));
}

void WordSuggestions::reportSaveError()
{
    const auto error = composer_.takeSaveError();
    if (!error)
        return;
    std::fprintf(stderr, "Mots appris non enregistrés : %s\n", error->c_str());
    // Each error goes to stderr, but the signal is emitted for the first one only.
    if (!saveErrorReported_) {
        saveErrorReported_ = true;
        emit choicesNotKept(QString::fromStdString(*error));
    }
}
