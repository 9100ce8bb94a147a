// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

// The word suggestions, drawn inside the main window next to the word being typed: a
// small list, best first, one word a line, right to left, with a line of help at its
// foot. It never takes the keyboard focus, so every key still goes to the text area; a
// click on a word picks it, a right click asks for the word's menu.
class SuggestionList : public QWidget {
    Q_OBJECT
  public:
    explicit SuggestionList(QWidget *parent);

    void setWords(const QStringList &words);
    QStringList words() const { return words_; }
    // The highlighted word, the one Tab picks: the first, unless the arrows moved on.
    int current() const { return current_; }
    void setCurrent(int index);
    // Shows the list below the given rectangle (in the parent's coordinates), or above it
    // when there is no room below, always inside the parent.
    void showNextTo(const QRect &word);
    QSize sizeHint() const override;

  signals:
    void picked(int index);
    // The highlighted word changed, or new words came (the first is highlighted).
    void currentChanged(int index);
    // A right click on a word.
    void menuRequested(int index, const QPoint &globalPos);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

  private:
    int rowAt(QPoint point) const;
    int rowHeight() const;
    QFont hintFont() const;
    int hintHeight() const;

    QStringList words_;
    int current_ = 0;
    int hovered_ = -1;
};
