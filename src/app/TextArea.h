#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include <functional>

// The main text area: a right-to-left plain text box with the operations the windows
// need. Inside Qt a hard line break is one U+2029; outside this class it is CR LF, and
// positions count a break as two code units.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    // Sees every character about to be inserted by typing (and backspace and return);
    // sets it to 0 to cancel it, or changes it (backspace and return can only be cancelled).
    using KeyPressHook = std::function<void(char16_t &key)>;

    explicit TextArea(QWidget *parent = nullptr);

    void setKeyPressHook(KeyPressHook hook) { keyPressHook_ = std::move(hook); }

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
    void scrollByLines(int lines);
    // Caret at a position counted in UTF-16 units with a break counting 2; no selection.
    void setCaret(int position);
    // The caret's position counted the same way.
    int caretPosition() const;
    // Treats the character exactly as one typed by the user: the hook, then the box.
    void deliverTypedChar(QChar c);

    // Appends at the end as one undoable edit, puts the caret at the end with no
    // selection and brings the end into view. The selection is dropped, not replaced.
    void appendAtEnd(const QString &text);
    // The last code unit of the text (a hard break reads as LF), or 0 when empty.
    char16_t lastCodeUnit() const;
    // Replaces the last code unit by the given text as one undoable edit, then acts as
    // appendAtEnd("").
    void replaceLastCodeUnit(const QString &replacement);
    // Empties the text as one undoable edit, so Ctrl+Z brings it back.
    void clearUndoable();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void caretToEnd();
    KeyPressHook keyPressHook_;
};
