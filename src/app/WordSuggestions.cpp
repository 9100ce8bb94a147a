// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordSuggestions.h"

#include "ArabiziText.h"
#include "DictionaryLexicon.h"
#include "Session.h"
#include "SuggestionList.h"
#include "TextArea.h"

#include <QFile>
#include <QKeyEvent>
#include <QMenu>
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
    connect(list_, &SuggestionList::menuRequested, this, &WordSuggestions::showWordMenu);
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
    shownKeys_ = keys;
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

QString WordSuggestions::convertArabizi(const QString &text)
{
    if (!lexicon_) {
        loadDictionary();
        dictionary().wait(); // a second at most, once a run, and only when asked
        checkDictionary();
    }
    if (!lexicon_)
        return text;
    return QString::fromStdU16String(
        qirvan::convertArabiziText(session_.keyTable(), text.toStdU16String(), *lexicon_, &learned_.words()));
}

bool WordSuggestions::isLearned(int index) const
{
    const QStringList words = list_->words();
    const QString keys = text_->currentWordKeys();
    if (index < 0 || index >= words.size() || keys.isEmpty())
        return false;
    const auto picks = learned_.words().picks(keys.toStdU16String());
    return std::find(picks.begin(), picks.end(), words[index].toStdU16String()) != picks.end();
}

void WordSuggestions::forget(int index)
{
    if (!list_->isVisible() || !isLearned(index))
        return;
    saveLearned(learned_.forget(text_->currentWordKeys().toStdU16String(), list_->words()[index].toStdU16String()));
    refresh();
}

void WordSuggestions::showWordMenu(int index, const QPoint &globalPos)
{
    QMenu menu;
    QAction *forgetPick = menu.addAction(QStringLiteral("Oublier ce choix"));
    forgetPick->setEnabled(isLearned(index));
    if (menu.exec(globalPos) == forgetPick)
        forget(index);
}

bool WordSuggestions::takeHighlighted(const QString &then)
{
    if (!spaceTakesFirst_ || dismissed_ || text_->currentWordKeys().isEmpty())
        return false;
    if (!list_->isVisible() || shownKeys_ != text_->currentWordKeys()) {
        refreshSoon_->stop();
        refresh(); // the list had not followed the last key yet
    }
    if (!list_->isVisible() || list_->words().isEmpty())
        return false;
    text_->replaceCurrentWord(list_->words()[list_->current()], then);
    hide();
    return true;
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
    if (watched != text_ || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    // The keys that end a word: with the switch on they may take a word first.
    if (mods == Qt::NoModifier && key->key() == Qt::Key_Space && takeHighlighted(QStringLiteral(" ")))
        return true;
    if (mods == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        takeHighlighted(QStringLiteral("\n")))
        return true;
    if (!list_->isVisible())
        return QObject::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Tab:
        if (mods != Qt::NoModifier)
            break;
        pick(list_->current());
        return true;
    case Qt::Key_Backtab:
    case Qt::Key_Up:
        if (key->key() == Qt::Key_Up && mods != Qt::NoModifier)
            break;
        list_->moveBy(-1);
        return true;
    case Qt::Key_Down:
        if (mods != Qt::NoModifier)
            break;
        list_->moveBy(1);
        return true;
    case Qt::Key_Delete:
        if (mods != Qt::ShiftModifier)
            break;
        forget(list_->current());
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
