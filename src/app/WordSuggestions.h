// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Composer.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>

class QTimer;
namespace qirvan {
class Lexicon;
}
class Session;
class SuggestionList;
class TextArea;

// Where the words come from: the Arabic dictionary and the word lists, and what the words
// around a word say of it (word pairs, dialects, English and French words), unless a test
// gives its own. The result is read once a process, by the first window that needs it; a
// loader set again is read again by the windows that need words after it. Returns the
// loader it replaces. Never set while a loading is under way: it waits for it.
struct LoadedLexicon {
    std::shared_ptr<const qirvan::Lexicon> lexicon; // null when it could not be loaded
    QString error;
    // Null when it could not be loaded: the list then goes word by word.
    std::shared_ptr<const qirvan::SentenceModel> sentences;
    QString sentencesError;
};
std::function<LoadedLexicon()> setLexiconLoader(std::function<LoadedLexicon()> loader);

// The window's front end of the typing engine: the engine says what each key of the text
// area does, this shows the word's candidates in the list under the word and takes a
// click, a right click (the word's menu: forget a learned pick). Down and Up (or
// Shift+Tab) move the highlight, Tab picks, Escape hides the list for this word,
// Shift+Delete forgets; once the highlight moved, or with "Espace choisit le premier mot",
// the space, Return or sign that ends the word takes the highlighted one; Alt+Down opens
// a word of the text again. The words before the word, as the text holds them, and the
// dialect rank the list. The dictionary is loaded off the window's thread, once a process,
// when first needed; the words the user picks come first the next time and are kept in a
// file every program of the user's shares.
class WordSuggestions : public QObject {
    Q_OBJECT
  public:
    // The learned words live in learnedFile ("" keeps them for this run only).
    WordSuggestions(Session &session, TextArea *text, SuggestionList *list, const QString &learnedFile,
                    QObject *parent = nullptr);
    ~WordSuggestions() override;

    bool isEnabled() const;
    // Off: nothing is looked up and the list never shows.
    void setEnabled(bool on);
    bool spaceTakesFirst() const;
    void setSpaceTakesFirst(bool on);
    // "Mon arabe": the Arabic the list and the conversion are for; Automatic reads it from
    // the words before the word.
    qirvan::Dialect dialect() const { return dialect_; }
    void setDialect(qirvan::Dialect dialect);
    // What the text area's corner says of the dialect the words read as ("arabe :
    // égyptien"), with Automatique only; "" when they say none.
    QString dialectNote() const;
    // Starts loading the dictionary, if it is not loaded or loading yet.
    void loadDictionary();
    bool isReady() const { return composer_.hasLexicon(); }
    // Why there are no suggestions when the dictionary could not be loaded; "" otherwise.
    QString unavailableBecause() const { return error_; }

    // The words on show (empty when the list is hidden).
    QStringList shownWords() const;
    // Picks one of them for the current word.
    void pick(int index);
    // The shown word loses its learned place for the current keys; it stays a suggestion.
    void forget(int index);
    // Whether the shown word was picked before for the current keys.
    bool isLearned(int index) const;
    // A text typed in Latin letters, word by word in Arabic: each Latin word becomes its
    // first suggestion; everything else stays. Waits for the dictionary the first time;
    // without one the text comes back as it was.
    QString convertArabizi(const QString &text);

  signals:
    // A pick could not be kept on disk (said once a run), with the reason, in French.
    void choicesNotKept(const QString &reason);

  private:
    void refresh();
    // Shows what the engine holds for the word, or hides the list.
    void show();
    void showWordMenu(int index, const QPoint &globalPos);
    void checkDictionary();
    void reportSaveError();
    void showDialectNote();

    Session &session_;
    TextArea *text_;
    SuggestionList *list_;
    qirvan::Composer composer_;
    QTimer *refreshSoon_;
    QTimer *loading_;
    QString error_;
    qirvan::Dialect dialect_ = qirvan::Dialect::Automatic;
    bool saveErrorReported_ = false;
};
