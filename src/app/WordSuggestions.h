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
// Tab to pick the first (Shift+Tab moves on), a click to pick any, Escape to hide it for
// this word. The dictionary is loaded off the window's thread, once a process, when first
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
    // Starts loading the dictionary, if it is not loaded or loading yet.
    void loadDictionary();
    bool isReady() const { return lexicon_ != nullptr; }
    // Why there are no suggestions when the dictionary could not be loaded; "" otherwise.
    QString unavailableBecause() const { return error_; }

    // The words on show (empty when the list is hidden).
    QStringList shownWords() const;
    // Picks one of them for the current word.
    void pick(int index);
    // Takes back a pick: the word loses its learned place for these keys.
    void forget(const QString &keys, const QString &word);

  signals:
    // The learned words could not be written (the reason, in French); they still hold
    // for this run.
    void learnedWordsNotSaved(const QString &why);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void wordChanged(const QString &keys);
    void refresh();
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
    bool dismissed_ = false; // Escape: no list until the word ends
};
