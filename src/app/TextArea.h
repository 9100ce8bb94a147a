// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Composer.h"

#include <QElapsedTimer>
#include <QList>
#include <QPlainTextEdit>
#include <QStringList>

#include <QTextCursor>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QLabel;

// The main text area: a right-to-left plain text box with the operations the windows
// need. Inside Qt a hard line break is one U+2029; outside this class it is CR LF, and
// positions count a break as two code units.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit TextArea(QWidget *parent = nullptr);

    // The typing engine that says what each key does; without one, keys type as in any
    // text box. It must outlive the text area's use of it.
    void setComposer(qirvan::Composer *composer) { composer_ = composer; }
    // Does in the text what the engine answered: a pick from the list, for one.
    void apply(const qirvan::Composer::Action &action);

    // The whole text with hard breaks as U+000D U+000A.
    QString text() const;
    // Replaces the whole text; selection and undo history go.
    void setText(const QString &text);
    // Lines as displayed: hard breaks and wrap points each start one; an empty last
    // line is not counted.
    int displayedLineCount() const;
    // The text of each of those lines, as laid out at the current width, hard breaks
    // left out; lines scrolled out of view included.
    QStringList displayedLines() const;
    // Hands the displayed lines to visit, in order, while it returns true: lines past the
    // last one asked for are never laid out.
    void visitDisplayedLines(const std::function<bool(const QString &line)> &visit) const;
    void scrollByLines(int lines);
    // Caret at a position counted in UTF-16 units with a break counting 2; no selection.
    void setCaret(int position);
    // The caret's position counted the same way.
    int caretPosition() const;
    // Acts as that key pressed alone on the keyboard (backspace, return) where the caret is.
    void pressKey(Qt::Key key);

    // Appends at the end as one undoable edit, puts the caret at the end with no
    // selection and brings the end into view. The selection is dropped, not replaced.
    void appendAtEnd(const QString &text);
    // The last code unit of the text (a hard break reads as LF), or 0 when empty.
    char16_t lastCodeUnit() const;
    // Replaces the last code unit by the given text as one undoable edit, then acts as
    // appendAtEnd("").
    void replaceLastCodeUnit(const QString &replacement);
    // The apostrophe's change: the last character of the whole text becomes its relative,
    // wherever the caret is; the caret and the view go to the end either way.
    void changeLastLetter();
    // Empties the text as one undoable edit, so Ctrl+Z brings it back.
    void clearUndoable();

    // The Latin keys typed, with Ta3reeb, since the current word began: letters, digits
    // and the apostrophe. Any other key, a click or a caret move ends the word.
    QString currentWordKeys() const;
    // Where the current word's letters are, in the viewport's coordinates.
    QRect currentWordRect() const;
    // Replaces what those keys typed with the given word, followed by `then` (a space, a
    // line break), as one undo step of its own; the word then ends. Nothing happens when
    // there is no current word.
    void replaceCurrentWord(const QString &word, const QString &then = QString());
    // Ends the current word as a space typed now would (with "Espace choisit le premier
    // mot", the highlighted word takes the letters' place), the space itself left out.
    void endWordAsSpace();
    // Opens the word at the caret (or the one just before it, across spaces) again as the
    // current word, so that its list shows and a pick replaces it alone: its Latin keys are
    // the ones that typed it when the text area still knows them, else the word read back
    // into keys. The caret waits at the word's end; after a pick it goes back where it was.
    // False when there is no such word, or no keys come of it. Alt+Down does it.
    bool reopenWordAtCaret();
    // Replaces the selection, or the whole text when nothing is selected, by what the
    // conversion makes of it, as one undoable edit; the result stays selected.
    void convertSelectionOrAll(const std::function<QString(const QString &)> &convert);
    // Actions added under the standard ones in the context menu.
    void setContextActions(QList<QAction *> actions) { contextActions_ = std::move(actions); }
    // The words before a position, the closest last, as the text holds them: those of its
    // sentence on its line, a few at most.
    std::vector<std::u16string> wordsBefore(int position) const;
    // A short line, small and grey, in the corner the text leaves free (object name
    // "TextNote"); "" hides it.
    void setCornerNote(const QString &text);
    // The typing has paused long enough that the next typed key starts an undo step of its own.
    bool typingPaused() const;

  signals:
    // The current word's Latin keys changed (empty: no word any more).
    void currentWordChanged(const QString &latinKeys);
    // A key moved the highlight in the word's list, or hid it.
    void listKeyHandled();

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void caretToEnd();
    // Inserts text the way the box inserts typed text, so selection replacement and undo
    // merging behave as for any typed character.
    void insertAsTyped(const QKeyEvent *original, const QString &text);
    // Where a typed key goes, as the engine needs to know it.
    qirvan::KeyContext context() const;
    // What the engine said of one key of the event.
    void applyToKey(QKeyEvent *event, const qirvan::Composer::Action &action);
    // The word goes on up to the caret.
    void followWord();
    void endWord();
    // The Latin keys a word of the text was typed with, if it is still as they typed it.
    QString typedKeysOf(int start, int end, const QString &word) const;
    void placeCornerNote();

    // The words typed with their keys, kept while their text stays as it was: a word can
    // then be opened again from the keys that typed it. The cursors follow the edits.
    struct TypedWord {
        QTextCursor range;
        QString keys;
        QString text;
    };
    std::vector<TypedWord> typedWords_;
    QString wordKeys_; // the current word's keys and the text they typed, while it goes on
    QString wordText_;
    int caretAfterReopened_ = -1; // a reopened word: where the caret was, past the word's end
    int pickRevision_ = -1;       // the document's revision right after a pick

    qirvan::Composer *composer_ = nullptr;
    QList<QAction *> contextActions_;
    QLabel *cornerNote_ = nullptr;
    bool wordOpen_ = false;
    int wordStart_ = 0; // where the word's letters begin in the document
    int wordEnd_ = 0;   // where they end: the caret, as long as the word goes on
    bool typingWord_ = false;
    // One undo step per word or per pause, as in any editor.
    QElapsedTimer lastTyped_;
    bool lastTypedEndedWord_ = false;
    int typedRevision_ = -1; // the document's revision after the last typed key
};
