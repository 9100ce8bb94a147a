// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

// The word suggestions, drawn inside the main window by the word being typed: the words,
// best first, side by side from the right and on as many rows as they need (a word kept in
// Latin letters in a Latin face, in the keyboard's blue), then two
// lines at the foot: the list's keys, and "Espace choisit le premier mot" with its state
// and the key that changes it. It never takes the keyboard focus, so every key still goes
// to the text area; a click on a word picks it, a right click asks for the word's menu, a
// click on the foot's switch line asks to change the switch.
class SuggestionList : public QWidget {
    Q_OBJECT
  public:
    explicit SuggestionList(QWidget *parent);

    void setWords(const QStringList &words);
    QStringList words() const { return words_; }
    // Whether word `index` is kept in Latin letters (an English or French word, or the keys
    // as typed): drawn left to right in the window's Latin face.
    bool isLatin(int index) const;
    // The highlighted word, the one Tab picks: the first, unless the arrows moved on.
    int current() const { return current_; }
    void setCurrent(int index);
    // What the foot line says of "Espace choisit le premier mot".
    void setSpaceTakesFirst(bool on);
    bool spaceTakesFirst() const { return spaceTakesFirst_; }
    // The foot's two lines as one text, the switch's state said in words: what screen
    // readers hear as the list's description.
    QString hintText() const;
    // Where word `index` is drawn, in the list's coordinates (empty when there is none).
    QRect wordRect(int index) const;
    // Shows the list inside `area` (in the parent's coordinates) and clear of `word`:
    // under the word, over it, beside it, else at the area's foot or top. The words wrap
    // at the area's width.
    void showInside(const QRect &area, const QRect &word);
    QSize sizeHint() const override;

  signals:
    void picked(int index);
    // The highlighted word changed, or new words came (the first is highlighted).
    void currentChanged(int index);
    // A right click on a word.
    void menuRequested(int index, const QPoint &globalPos);
    // A click on the foot's switch line.
    void spaceSwitchClicked();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

  private:
    // Places the words in rows no wider than maxWidth (the list's frame included).
    void layOut(int maxWidth);
    int wordAt(QPoint point) const;
    int rowHeight() const;
    QFont hintFont() const;
    QFont latinFont() const;
    int hintHeight() const;
    QRect switchLine() const;
    QString switchCaption() const;
    int hintWidth() const;

    QStringList words_;
    QList<QRect> cells_; // where each word is drawn
    QSize size_;
    int maxWidth_ = 0; // the width the words last wrapped at (0: never shown)
    int current_ = 0;
    int hovered_ = -1;
    bool spaceTakesFirst_ = false;
};
