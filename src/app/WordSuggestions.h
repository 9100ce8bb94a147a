// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LearnedWordsFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <optional>
#include <string>

class QTimer;
class Session;
class SuggestionList;
class TextArea;

namespace qirvan {
class DictionaryLexicon;
}

// Real Arabic words for the Latin keys of the word being typed: the list under the word,
// Down and Up (or Shift+Tab) to move the highlight, Tab or a click to pick, Escape to hide
// it for this word, Shift+Delete or the word's menu to forget a learned pick. With "Espace
// choisit le premier mot", the space (or Return) that ends the word takes the highlighted
// word. The dictionary is loaded off the window's thread, once a process, when first
// needed; words the user picks come first the next time and are kept in a small file
// under the user's data folder.
class WordSuggestions : public QObject {
    Q_OBJECT
  public:
    // The learned words live in learnedFile ("" keeps them for this run only).
    WordSuggestions(Session &session, TextArea *text, SuggestionList *list, const QString &learnedFile,
                    QObject *parent = nullptr);

    bool isEnabled() const { return enabled_; }
    // Off: nothing is looked up and the list never shows.
    void setEnabled(bool on);
    bool spaceTakesFirst() const { return spaceTakesFirst_; }
    void setSpaceTakesFirst(bool on) { spaceTakesFirst_ = on; }
    // Starts loading the dictionary, if it is not loaded or loading yet.
    void loadDictionary();
    bool isReady() const { return lexicon_ != nullptr; }
    // Why there are no suggestions when the dictionary could not be loaded; "" otherwise.
    QString unavailableBecause() const { return error_; }

    // The words on show (empty when the list is hidden).
    QStringList shownWords() const;
    // Picks one of them for the current word.
    void pick(int index);
    // The shown word loses its learned place for the current keys; it stays a suggestion.
    void forget(int index);
    // Takes back a pick: the word loses its learned place for these keys.
    void forget(const QString &keys, const QString &word);
    // Whether the shown word was picked before for the current keys.
    bool isLearned(int index) const;
    // A text typed in Latin letters, word by word in Arabic: each Latin word becomes its
    // first suggestion; everything else stays. Waits for the dictionary the first time;
    // without one the text comes back as it was.
    QString convertArabizi(const QString &text);

  signals:
    // The learned words could not be written (the reason, in French); they still hold
    // for this run.
    void learnedWordsNotSaved(const QString &why);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void wordChanged(const QString &keys);
    void refresh();
    // The space or Return that ends a word, with the switch on: the highlighted word
    // takes the letters' place, the key's own text after it, in one undo step.
    bool takeHighlighted(const QString &then);
    void showWordMenu(int index, const QPoint &globalPos);
    void hide();
    void checkDictionary();
    void saveLearned(const std::optional<std::string> &failure);

    Session &session_;
    TextArea *text_;
    SuggestionList *list_;
    qirvan::LearnedWordsFile learned_; // shared with the other programs that suggest words
    QTimer *refreshSoon_;
    QTimer *loading_;
    std::shared_ptr<const qirvan::DictionaryLexicon> lexicon_;
    QString error_;
    bool enabled_ = true;
    bool spaceTakesFirst_ = false;
    QString shownKeys_;      // the keys the list was last filled for
    bool dismissed_ = false; // Escape: no list until the word ends
};
