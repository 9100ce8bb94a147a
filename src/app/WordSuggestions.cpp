// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordSuggestions.h"

#include "DictionaryLexicon.h"
#include "Session.h"
#include "SuggestionList.h"
#include "TextArea.h"

#include <QFile>
#include <QKeyEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

struct LoadedDictionary {
    std::shared_ptr<const qirvan::DictionaryLexicon> lexicon;
    QString error;
};

// The dictionary does not change while the program runs: it is read once, in a thread
// of its own, and shared by whoever asks.
std::shared_future<LoadedDictionary> dictionary()
{
    static const std::shared_future<LoadedDictionary> loaded =
        std::async(std::launch::async, [] {
            auto result = qirvan::DictionaryLexicon::load(qirvan::findWordsData(qirvan::executableDir()));
            return LoadedDictionary{std::move(result.lexicon), QString::fromStdString(result.error)};
        }).share();
    return loaded;
}

} // namespace

WordSuggestions::WordSuggestions(Session &session, TextArea *text, SuggestionList *list, const QString &learnedFile,
                                 QObject *parent)
    : QObject(parent), session_(session), text_(text), list_(list),
      learned_(QFile::encodeName(learnedFile).toStdString()), refreshSoon_(new QTimer(this)), loading_(new QTimer(this))
{
    loading_->setInterval(20);
    connect(loading_, &QTimer::timeout, this, &WordSuggestions::checkDictionary);
    // The list follows the key once it is shown, never before: the key costs what it did.
    refreshSoon_->setSingleShot(true);
    refreshSoon_->setInterval(0);
    connect(refreshSoon_, &QTimer::timeout, this, &WordSuggestions::refresh);
    connect(text_, &TextArea::currentWordChanged, this, &WordSuggestions::wordChanged);
    connect(list_, &SuggestionList::picked, this, &WordSuggestions::pick);
    // A table edit changes what the keys may stand for.
    connect(&session_, &Session::cellChanged, refreshSoon_, qOverload<>(&QTimer::start));
    connect(&session_, &Session::keyTableReplaced, refreshSoon_, qOverload<>(&QTimer::start));
    connect(&session_, &Session::transliterationChanged, this, [this] { hide(); });
    text_->installEventFilter(this);
}

void WordSuggestions::setEnabled(bool on)
{
    enabled_ = on;
    if (!on)
        hide();
    else
        refreshSoon_->start();
}

void WordSuggestions::loadDictionary()
{
    if (lexicon_ || loading_->isActive() || !error_.isEmpty())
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
    lexicon_ = loaded.get().lexicon;
    refreshSoon_->start();
}

void WordSuggestions::wordChanged(const QString &keys)
{
    if (keys.isEmpty()) {
        dismissed_ = false;
        refreshSoon_->stop();
        hide();
        return;
    }
    refreshSoon_->start();
}

void WordSuggestions::refresh()
{
    const QString keys = text_->currentWordKeys();
    if (!enabled_ || dismissed_ || keys.isEmpty() || !session_.transliterating()) {
        hide();
        return;
    }
    if (!lexicon_) {
        loadDictionary(); // the list shows once it is loaded
        hide();
        return;
    }
    learned_.refresh(); // another program's picks count too
    QStringList words;
    for (const std::u16string &w :
         qirvan::suggestWords(session_.keyTable(), keys.toStdU16String(), *lexicon_, &learned_.words()))
        words << QString::fromStdU16String(w);
    if (words.isEmpty()) {
        hide();
        return;
    }
    list_->setWords(words);
    const QRect shown = text_->currentWordRect();
    const QRect word(text_->viewport()->mapTo(list_->parentWidget(), shown.topLeft()), shown.size());
    list_->showNextTo(word);
}

void WordSuggestions::hide()
{
    list_->hide();
}

QStringList WordSuggestions::shownWords() const
{
    return list_->isVisible() ? list_->words() : QStringList();
}

void WordSuggestions::pick(int index)
{
    const QStringList words = list_->words();
    const QString keys = text_->currentWordKeys();
    if (!list_->isVisible() || index < 0 || index >= words.size() || keys.isEmpty())
        return;
    const QString word = words[index];
    text_->replaceCurrentWord(word);
    hide();
    saveLearned(learned_.learn(keys.toStdU16String(), word.toStdU16String()));
}

void WordSuggestions::forget(const QString &keys, const QString &word)
{
    saveLearned(learned_.forget(keys.toStdU16String(), word.toStdU16String()));
    if (list_->isVisible())
        refreshSoon_->start();
}

void WordSuggestions::saveLearned(const std::optional<std::string> &failure)
{
    if (!failure)
        return;
    std::fprintf(stderr, "Mots appris non enregistrés (%s) : %s\n", learned_.path().c_str(), failure->c_str());
    emit learnedWordsNotSaved(QString::fromStdString(*failure));
}

bool WordSuggestions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != text_ || event->type() != QEvent::KeyPress || !list_->isVisible())
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Tab:
        if (key->modifiers() != Qt::NoModifier)
            break;
        pick(list_->current());
        return true;
    case Qt::Key_Backtab:
        list_->moveToNext();
        return true;
    case Qt::Key_Escape:
        dismissed_ = true;
        hide();
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
