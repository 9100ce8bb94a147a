// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextArea.h"

#include "LastLetterRule.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextDocumentLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Typing after a pause this long is an undo step of its own.
constexpr qint64 undoPauseMs = 1500;

// Qt merges every typed insertion into the undo command before it when they touch, also
// across a pick or a word, but never into an edit block's own: typing that opens an edit
// block starts an undo step of its own, and what is typed after it joins it.
class UndoStep {
  public:
    UndoStep(QTextDocument *document, bool open) : cursor_(open ? QTextCursor(document) : QTextCursor())
    {
        if (open)
            cursor_.beginEditBlock();
    }
    ~UndoStep()
    {
        if (!cursor_.isNull())
            cursor_.endEditBlock();
    }
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

  private:
    QTextCursor cursor_;
};

// Characters that the box itself would insert, as Qt decides it: printable ones, and
// not while Ctrl (alone or with Shift) is held, which are shortcuts.
bool insertsText(const QKeyEvent *e)
{
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    const auto mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    const QChar c = text.front();
    // Half of a character beyond U+FFFF types nothing; both halves type it.
    return c.isPrint() || c.category() == QChar::Other_Format ||
           (c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

// The characters of a text, a surrogate pair kept whole.
QStringList charactersOf(const QString &text)
{
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        characters << text.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    return characters;
}

// A key that types nothing, as the engine knows it.
qirvan::KeyPress namedKeyOf(const QKeyEvent *e)
{
    using Named = qirvan::KeyPress::Named;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    qirvan::KeyPress key = qirvan::KeyPress::key(Named::Other);
    key.shortcut = (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    if (key.shortcut)
        return key;
    switch (e->key()) {
    case Qt::Key_Tab:
        key.named = mods == Qt::NoModifier ? Named::Tab : Named::Other;
        break;
    case Qt::Key_Backtab:
        key.named = Named::BackTab;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (mods == Qt::NoModifier)
            key.named = e->key() == Qt::Key_Up ? Named::Up : Named::Down;
        break;
    case Qt::Key_Escape:
        key.named = Named::Escape;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key.named = mods == Qt::NoModifier ? Named::Return : Named::Other;
        break;
    case Qt::Key_Backspace:
        key.named = Named::Backspace;
        break;
    case Qt::Key_Delete:
        key.named = mods == Qt::ShiftModifier ? Named::ShiftDelete : Named::Other;
        break;
    default:
        break;
    }
    return key;
}
// The box's layout, quick on a paragraph of megabytes (a long text pasted as one line):
// - each paragraph keeps its shaped text between layouts (QTextLayout's cache); without
//   it every paint and every caret move itemizes and shapes the whole paragraph again;
// - a run without a space longer than longestWrappedRun makes lines break anywhere in
//   the whole text: to break at a word boundary Qt looks, on every line, for the end of
//   the word, which takes a time that grows with the square of the word's length.
class TextAreaLayout : public QPlainTextDocumentLayout {
  public:
    // Longer than a line of the box, so such a run is broken anywhere in either mode.
    static constexpr qsizetype longestWrappedRun = 1000;

    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

  protected:
    void documentChanged(int from, int removed, int added) override
    {
        if (changingWrap_) {
            QPlainTextDocumentLayout::documentChanged(from, removed, added);
            return;
        }
        QTextDocument *doc = document();
        const QTextBlock last = doc->findBlock(from + added);
        bool longRun = false;
        for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
            b.layout()->setCacheEnabled(true);
            longRun = longRun || hasLongRun(b);
            if (b == last)
                break;
        }
        QTextOption option = doc->defaultTextOption();
        const bool anywhere = option.wrapMode() == QTextOption::WrapAnywhere;
        // Once lines break anywhere, any change may have cut the last long run.
        const bool wantAnywhere = longRun || (anywhere && documentHasLongRun());
        if (wantAnywhere == anywhere) {
            QPlainTextDocumentLayout::documentChanged(from, removed, added);
            return;
        }
        option.setWrapMode(wantAnywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
        changingWrap_ = true;
        doc->setDefaultTextOption(option); // lays out the whole text again, this change included
        changingWrap_ = false;
    }

  private:
    static bool hasLongRun(const QTextBlock &block)
    {
        if (block.length() <= longestWrappedRun)
            return false;
        qsizetype run = 0;
        for (const QChar c : block.text()) {
            run = c.isSpace() ? 0 : run + 1;
            if (run > longestWrappedRun)
                return true;
        }
        return false;
    }
    bool documentHasLongRun() const
    {
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
            if (hasLongRun(b))
                return true;
        return false;
    }

    bool changingWrap_ = false;
};

} // namespace

TextArea::TextArea(QWidget *parent) : QPlainTextEdit(parent)
{
    auto *text = new QTextDocument(this);
    text->setDocumentLayout(new TextAreaLayout(text));
    setDocument(text);
    // A right-to-left text box: the document itself must say so, since QPlainTextEdit
    // ignores the widget's direction for alignment. The widget's direction puts the
    // scroll bar on the left.
    setLayoutDirection(Qt::RightToLeft);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDefaultTextOption(option);
    // Left and Right go the way the text reads on screen, also in a Latin run.
    document()->setDefaultCursorMoveStyle(Qt::VisualMoveStyle);
    // Whatever moves the caret or changes the text, other than typing the word itself,
    // ends the current word: arrows, undo, paste, a click, an on-screen key.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!typingWord_ && wordOpen_ && textCursor().position() != wordEnd_)
            endWord();
    });
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        if (!typingWord_ && wordOpen_)
            endWord();
    });
}

QString TextArea::text() const
{
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return raw;
}

void TextArea::setText(const QString &text)
{
    typedWords_.clear();
    setPlainText(text);
}

namespace {

// Calls visit(block, start, length) for each displayed line in order, while it returns
// true: every hard line and every wrap point starts one; an empty last line (or an empty
// text) is skipped.
template <typename Visit> void forEachDisplayedLine(const QTextDocument *document, Visit visit)
{
    // Only the visible blocks are laid out by the box; asking for a block's rectangle
    // lays that block out at the current width.
    auto *layout = document->documentLayout();
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        const int textLength = b.length() - 1;
        if (textLength == 0 && !b.next().isValid())
            break;
        layout->blockBoundingRect(b);
        const QTextLayout *lines = b.layout();
        if (!lines || lines->lineCount() == 0) {
            if (!visit(b, 0, textLength))
                return;
            continue;
        }
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            if (!visit(b, line.textStart(), line.textLength()))
                return;
        }
    }
}

} // namespace

int TextArea::displayedLineCount() const
{
    int count = 0;
    forEachDisplayedLine(document(), [&](const QTextBlock &, int, int) {
        ++count;
        return true;
    });
    return count;
}

QStringList TextArea::displayedLines() const
{
    QStringList lines;
    visitDisplayedLines([&](const QString &line) {
        lines.append(line);
        return true;
    });
    return lines;
}

void TextArea::visitDisplayedLines(const std::function<bool(const QString &line)> &visit) const
{
    QTextBlock current;
    QString blockText;
    forEachDisplayedLine(document(), [&](const QTextBlock &block, int start, int length) {
        if (block != current) {
            current = block;
            blockText = block.text();
        }
        return visit(blockText.mid(start, length));
    });
}

void TextArea::scrollByLines(int lines)
{
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + lines);
}

void TextArea::setCaret(int position)
{
    int remaining = std::max(0, position);
    QTextBlock b = document()->begin();
    int docPos = 0;
    for (; b.isValid(); b = b.next()) {
        const int textLength = b.length() - 1;
        if (remaining <= textLength || !b.next().isValid()) {
            docPos = b.position() + std::min(remaining, textLength);
            break;
        }
        remaining -= textLength;
        if (remaining <= 2) { // on or inside the break
            docPos = b.position() + textLength + (remaining == 2 ? 1 : 0);
            break;
        }
        remaining -= 2;
    }
    QTextCursor c(document());
    c.setPosition(docPos);
    setTextCursor(c);
}

int TextArea::caretPosition() const
{
    const QTextCursor c = textCursor();
    return c.position() + c.blockNumber(); // each earlier break counts one more
}

void TextArea::pressKey(Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QPlainTextEdit::keyPressEvent(&event);
}

void TextArea::caretToEnd()
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    setTextCursor(c); // also scrolls the caret, and so the end, into view
}

void TextArea::appendAtEnd(const QString &text)
{
    if (!text.isEmpty()) {
        QTextCursor c(document());
        c.movePosition(QTextCursor::End);
        // An edit block of its own keeps the append from merging with the typing
        // before it in the undo history, so one Ctrl+Z takes back exactly the append.
        c.beginEditBlock();
        c.insertText(text);
        c.endEditBlock();
    }
    caretToEnd();
}

char16_t TextArea::lastCodeUnit() const
{
    const int count = document()->characterCount(); // includes the final separator
    if (count <= 1)
        return 0;
    const QChar c = document()->characterAt(count - 2);
    return c == QChar::ParagraphSeparator ? u'\n' : c.unicode();
}

void TextArea::replaceLastCodeUnit(const QString &replacement)
{
    const int end = document()->characterCount() - 1;
    if (end > 0) {
        QTextCursor c(document());
        c.beginEditBlock(); // one undo step for the whole change
        c.setPosition(end - 1);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.insertText(replacement);
        c.endEditBlock();
    }
    caretToEnd();
}

void TextArea::changeLastLetter()
{
    const char16_t last = lastCodeUnit();
    if (last == 0)
        return;
    if (const auto replacement = qirvan::lastLetterReplacement(last))
        replaceLastCodeUnit(QString::fromUtf16(replacement->data(), qsizetype(replacement->size())));
    else
        caretToEnd(); // the text stays, the caret and the view still go to the end
}

bool TextArea::typingPaused() const
{
    return lastTyped_.isValid() && lastTyped_.elapsed() >= undoPauseMs;
}

void TextArea::clearUndoable()
{
    if (document()->isEmpty())
        return; // nothing to clear, and no empty step in the undo history
    QTextCursor c(document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.endEditBlock();
    setTextCursor(c);
}

void TextArea::insertAsTyped(const QKeyEvent *original, const QString &text)
{
    QKeyEvent typed(original->type(), Qt::Key_unknown, original->modifiers(), text, original->isAutoRepeat(),
                    original->count());
    QPlainTextEdit::keyPressEvent(&typed);
}

void TextArea::keyPressEvent(QKeyEvent *event)
{
    // Return with Shift or Ctrl makes the same hard line break as Return alone: Qt would
    // insert an invisible line separator (U+2028) for Shift and nothing for Ctrl.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    // Shift+F10 opens the menu at the caret, as the Menu key does; the word goes on.
    if (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier) {
        const QPoint caret = cursorRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret, viewport()->mapToGlobal(caret), event->modifiers());
        contextMenuEvent(&menu);
        return;
    }
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_Down && mods == Qt::AltModifier && reopenWordAtCaret()) {
        event->accept();
        return;
    }
    // Undone at once, a pick is not learned.
    if (composer_ && event->matches(QKeySequence::Undo) && document()->revision() == pickRevision_)
        composer_->takeBackPick();
    if (isReturn && mods != Qt::NoModifier && (mods & ~(Qt::ShiftModifier | Qt::ControlModifier)) == Qt::NoModifier) {
        pressKey(Qt::Key_Return);
        lastTypedEndedWord_ = true;
        return;
    }
    if (!insertsText(event)) {
        if (composer_) {
            const qirvan::Composer::Action action = composer_->press(namedKeyOf(event));
            if (action.kind != qirvan::Composer::Action::Kind::PassOn) {
                applyToKey(event, action);
                lastTypedEndedWord_ = lastTypedEndedWord_ || isReturn;
                return;
            }
        }
        QPlainTextEdit::keyPressEvent(event);
        if (isReturn)
            lastTypedEndedWord_ = true;
        return;
    }
    const QString typed = event->text();
    // One undo step per word or per pause, and none shared with a pick, a paste or an
    // on-screen key: such a key opens a step of its own.
    const bool newStep =
        typingPaused() || (lastTypedEndedWord_ && !typed.front().isSpace()) || document()->revision() != typedRevision_;
    lastTyped_.start();
    lastTypedEndedWord_ = typed.back().isSpace();
    {
        // The text changes as the engine said: the word ends only where it says so, also
        // when the step closes and Qt tells of the change.
        const QScopedValueRollback<bool> typing(typingWord_, true);
        const UndoStep step(document(), newStep);
        if (!composer_) {
            QPlainTextEdit::keyPressEvent(event);
        } else if (typed.size() == 1 || (typed.size() == 2 && typed[0].isHighSurrogate())) {
            applyToKey(event, composer_->press(qirvan::KeyPress::typed(typed[0].unicode()), context()));
        } else {
            // Several characters at once (an input method's): each is a key of its own,
            // and one beyond U+FFFF goes in whole.
            for (const QString &c : charactersOf(typed)) {
                const qirvan::Composer::Action action =
                    composer_->press(qirvan::KeyPress::typed(c[0].unicode()), context());
                QKeyEvent one(event->type(), Qt::Key_unknown, event->modifiers(), c);
                applyToKey(&one, action);
            }
            event->accept();
        }
    }
    typedRevision_ = document()->revision();
    if (newStep)
        ensureCursorVisible(); // the layout followed only once the step closed
}

qirvan::KeyContext TextArea::context() const
{
    const QTextCursor c = textCursor();
    return {c.position() == document()->characterCount() - 1 && !c.hasSelection(), c.hasSelection()};
}

void TextArea::applyToKey(QKeyEvent *event, const qirvan::Composer::Action &action)
{
    using Kind = qirvan::Composer::Action::Kind;
    switch (action.kind) {
    case Kind::PassOn:
        QPlainTextEdit::keyPressEvent(event);
        break;
    case Kind::Insert:
        insertAsTyped(event, QString::fromStdU16String(action.text));
        break;
    case Kind::Compose: {
        if (!wordOpen_) { // the word starts where the typed text goes, over the selection if any
            wordStart_ = textCursor().selectionStart();
            composer_->setWordsBefore(wordsBefore(wordStart_));
        }
        insertAsTyped(event, QString::fromStdU16String(action.text));
        followWord();
        break;
    }
    case Kind::ChangeLastLetter:
        if (!composer_->composing())
            endWord();
        changeLastLetter();
        if (composer_->composing())
            followWord();
        event->accept();
        break;
    case Kind::EndWord:
        endWord();
        // A key that types itself goes in whole, both halves of a surrogate pair included.
        if (action.then == std::u16string_view(event->text().toStdU16String()).substr(0, 1))
            QPlainTextEdit::keyPressEvent(event);
        else if (!action.then.empty())
            insertAsTyped(event, QString::fromStdU16String(action.then));
        else
            event->accept();
        break;
    default:
        apply(action);
        event->accept();
        break;
    }
}

void TextArea::apply(const qirvan::Composer::Action &action)
{
    using Kind = qirvan::Composer::Action::Kind;
    switch (action.kind) {
    case Kind::ReplaceWord:
        replaceCurrentWord(QString::fromStdU16String(action.text), QString::fromStdU16String(action.then));
        break;
    case Kind::Handled:
        emit listKeyHandled();
        break;
    case Kind::Insert: // the typed key's own: applyToKey
    case Kind::Compose:
    case Kind::ChangeLastLetter:
    case Kind::EndWord:
    case Kind::DropWord:
    case Kind::PassOn:
        break;
    }
}

void TextArea::followWord()
{
    wordOpen_ = true;
    wordEnd_ = textCursor().position();
    wordKeys_ = QString::fromStdU16String(composer_->keys());
    wordText_ = QString::fromStdU16String(composer_->word());
    emit currentWordChanged(currentWordKeys());
}

void TextArea::endWord()
{
    if (composer_)
        composer_->endWord();
    if (!wordOpen_)
        return;
    wordOpen_ = false;
    caretAfterReopened_ = -1;
    // Kept only while the letters are still those the keys typed (an undo or a deletion
    // may have ended the word).
    const int end = document()->characterCount() - 1;
    if (!wordKeys_.isEmpty() && wordStart_ < wordEnd_ && wordEnd_ <= end) {
        QTextCursor range(document());
        range.setPosition(wordStart_);
        range.setPosition(wordEnd_, QTextCursor::KeepAnchor);
        if (range.selectedText() == wordText_)
            typedWords_.push_back({range, wordKeys_, wordText_});
    }
    // A few hundred words back is further than anyone mends; each cursor costs every edit.
    constexpr std::size_t kept = 300;
    if (typedWords_.size() > kept)
        typedWords_.erase(typedWords_.begin(), typedWords_.begin() + std::ptrdiff_t(typedWords_.size() - kept));
    wordKeys_.clear();
    wordText_.clear();
    emit currentWordChanged(QString());
}

QString TextArea::typedKeysOf(int start, int end, const QString &word) const
{
    for (auto it = typedWords_.rbegin(); it != typedWords_.rend(); ++it)
        if (it->range.selectionStart() == start && it->range.selectionEnd() == end && it->text == word &&
            it->range.selectedText() == word)
            return it->keys;
    return {};
}

bool TextArea::reopenWordAtCaret()
{
    if (!composer_ || !composer_->state().transliterating || !composer_->state().suggestions)
        return false;
    endWord();
    const QTextCursor caret = textCursor();
    const QTextBlock block = caret.block();
    const QString line = block.text();
    const auto inWord = [](QChar c) { return c.isLetterOrNumber() || c.isMark(); };
    const int at = caret.positionInBlock();
    int end = at;
    const bool touching = (end < line.size() && inWord(line[end])) || (end > 0 && inWord(line[end - 1]));
    if (!touching) // the word just passed, on the same line
        while (end > 0 && line[end - 1].isSpace())
            --end;
    while (end < line.size() && inWord(line[end]))
        ++end;
    int start = end;
    while (start > 0 && inWord(line[start - 1]))
        --start;
    if (start == end)
        return false;
    const QString word = line.mid(start, end - start);
    start += block.position();
    end += block.position();
    const QString keys = typedKeysOf(start, end, word);
    if (!composer_->reopen(word.toStdU16String(), keys.toStdU16String()))
        return false;
    composer_->setWordsBefore(wordsBefore(start));
    {
        const QScopedValueRollback<bool> typing(typingWord_, true);
        QTextCursor c(document());
        c.setPosition(end);
        setTextCursor(c);
    }
    wordStart_ = start;
    caretAfterReopened_ = std::max(0, caret.position() - end);
    followWord();
    return true;
}

QString TextArea::currentWordKeys() const
{
    return composer_ && wordOpen_ ? QString::fromStdU16String(composer_->keys()) : QString();
}

QRect TextArea::currentWordRect() const
{
    QTextCursor start(document());
    start.setPosition(std::min(wordStart_, document()->characterCount() - 1));
    const QRect end = cursorRect();
    const QRect begin = cursorRect(start);
    // A word wrapped onto a new line: its last line is the one under the caret.
    return begin.top() == end.top() ? begin.united(end) : end;
}

void TextArea::replaceCurrentWord(const QString &word, const QString &then)
{
    if (!wordOpen_)
        return;
    const int end = document()->characterCount() - 1;
    if (wordStart_ > wordEnd_ || wordEnd_ > end || textCursor().position() != wordEnd_) {
        endWord();
        return;
    }
    // Qt tells of the change before the block closes: the word's keys and its caret are
    // read first.
    const QString keys = std::exchange(wordKeys_, QString());
    const int caretAfter = caretAfterReopened_;
    // A mended word taken with Space where a space follows it already gets no second one.
    const QString after =
        caretAfter >= 0 && then == QStringLiteral(" ") && document()->characterAt(wordEnd_) == u' ' ? QString() : then;
    QTextCursor c(document());
    c.setPosition(wordStart_);
    c.setPosition(wordEnd_, QTextCursor::KeepAnchor);
    c.beginEditBlock(); // one undo step: Ctrl+Z brings the letters back
    c.insertText(word);
    if (after == QStringLiteral("\n"))
        c.insertBlock();
    else
        c.insertText(after);
    c.endEditBlock();
    pickRevision_ = document()->revision();
    if (!keys.isEmpty() && !word.isEmpty()) { // the word as picked, with its keys, for a later mend
        QTextCursor picked(document());
        picked.setPosition(wordStart_);
        picked.setPosition(wordStart_ + int(word.size()), QTextCursor::KeepAnchor);
        typedWords_.push_back({picked, keys, word});
    }
    if (caretAfter > 0) // a mended word: the caret goes back past it
        c.setPosition(std::min(c.position() + caretAfter, document()->characterCount() - 1));
    setTextCursor(c);
    lastTypedEndedWord_ = !then.isEmpty();
    endWord();
}

void TextArea::convertSelectionOrAll(const std::function<QString(const QString &)> &convert)
{
    QTextCursor c = textCursor();
    // Inside an edit block the cursor leaves its place on the screen to be worked out
    // later: each move would otherwise walk the lines of a whole paragraph.
    c.beginEditBlock();
    if (!c.hasSelection())
        c.select(QTextCursor::Document);
    const QString selected = c.selectedText();
    const QString converted = convert(selected);
    if (converted == selected) {
        c.endEditBlock();
        return;
    }
    const int start = c.selectionStart();
    c.insertText(converted);
    c.setPosition(start);
    c.setPosition(start + int(converted.size()), QTextCursor::KeepAnchor);
    c.endEditBlock();
    setTextCursor(c);
}

void TextArea::endWordAsSpace()
{
    if (!composer_ || !wordOpen_) {
        endWord();
        return;
    }
    // What a space would do to the word, the space itself left out.
    const qirvan::Composer::Action action = composer_->press(qirvan::KeyPress::typed(u' '), context());
    if (action.kind == qirvan::Composer::Action::Kind::ReplaceWord)
        replaceCurrentWord(QString::fromStdU16String(action.text));
    else
        endWord();
}

std::vector<std::u16string> TextArea::wordsBefore(int position) const
{
    // A few words are all the ranking reads; a line can be megabytes long.
    constexpr std::size_t wanted = 8;
    constexpr int reach = 300;
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return {};
    const int from = std::max(block.position(), position - reach);
    // Character by character: a cursor would lay out the whole paragraph to stand in it.
    QString before;
    before.reserve(position - from);
    for (int at = from; at < position; ++at)
        before += document()->characterAt(at);
    const auto inWord = [](QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'\''; };
    // What ends a sentence ends what the words before it say of the next one.
    const auto endsSentence = [](QChar c) {
        return c == u'.' || c == u'!' || c == u'?' || c == u'\u061F' || c == u'\u06D4' || c == u'\u2026' ||
               c == QChar::LineSeparator;
    };
    std::vector<std::u16string> words;
    qsizetype end = before.size();
    while (end > 0 && words.size() < wanted && !endsSentence(before[end - 1])) {
        if (!inWord(before[end - 1])) {
            --end;
            continue;
        }
        qsizetype start = end;
        while (start > 0 && inWord(before[start - 1]))
            --start;
        if (start == 0 && from > block.position())
            break; // cut where the reach ends: not a word of its own
        words.push_back(before.mid(start, end - start).toStdU16String());
        end = start;
    }
    std::reverse(words.begin(), words.end());
    return words;
}

void TextArea::setCornerNote(const QString &text)
{
    if (!cornerNote_) {
        if (text.isEmpty())
            return;
        cornerNote_ = new QLabel(this);
        cornerNote_->setObjectName(QStringLiteral("TextNote"));
        // French, in the window's face; clicks go on to the text beneath.
        cornerNote_->setLayoutDirection(Qt::LeftToRight);
        cornerNote_->setAttribute(Qt::WA_TransparentForMouseEvents);
        cornerNote_->setFocusPolicy(Qt::NoFocus);
        QFont small = window()->font(); // at the window's scale
        small.setPixelSize(small.pixelSize() > 0 ? small.pixelSize() + 1 : 12);
        cornerNote_->setFont(small);
        cornerNote_->setStyleSheet(QStringLiteral("QLabel { color: #787878; background: rgba(255, 255, 255, 210);"
                                                  " padding: 1px 4px; border-radius: 3px; }"));
    }
    if (text == cornerNote_->text() && cornerNote_->isVisible() == !text.isEmpty())
        return;
    cornerNote_->setText(text);
    cornerNote_->setAccessibleName(text);
    cornerNote_->setVisible(!text.isEmpty());
    placeCornerNote();
}

// The text is right to left: its lines leave the left side free, the viewport's foot the
// last of it.
void TextArea::placeCornerNote()
{
    if (!cornerNote_ || cornerNote_->isHidden())
        return;
    constexpr int margin = 3;
    const QRect area = viewport()->geometry();
    const QSize size = cornerNote_->sizeHint();
    cornerNote_->setGeometry(area.left() + margin, area.bottom() + 1 - margin - size.height(), size.width(),
                             size.height());
    cornerNote_->raise();
}

void TextArea::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placeCornerNote();
}

void TextArea::mousePressEvent(QMouseEvent *event)
{
    // A click ends the word as a space would, even one that leaves the caret where it was.
    endWordAsSpace();
    QPlainTextEdit::mousePressEvent(event);
}

void TextArea::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (!contextActions_.isEmpty()) {
        menu->addSeparator();
        menu->addActions(contextActions_);
    }
    menu->exec(event->globalPos());
}
