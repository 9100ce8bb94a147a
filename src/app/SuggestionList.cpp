// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuggestionList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int padding = 6;
constexpr int radius = 6;
const QColor panel(255, 255, 255);
const QColor border(80, 98, 226); // the keyboard's blue
const QColor highlight(223, 228, 252);
const QColor hoverTint(240, 242, 253);
const QColor ink(30, 30, 30);
const QColor hintInk(120, 120, 120);
const QString hint = QStringLiteral(
    "Tab : choisir \u00B7 \u2191\u2193 : autre mot \u00B7 \u00C9chap : fermer \u00B7 Alt+\u2193 : corriger un mot");

} // namespace

SuggestionList::SuggestionList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WordSuggestions"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground); // the rounded corners show what lies beneath
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setLayoutDirection(Qt::RightToLeft);
    QFont f = font();
    f.setPixelSize(20);
    setFont(f);
    hide();
}

void SuggestionList::setWords(const QStringList &words)
{
    words_ = words;
    current_ = 0;
    hovered_ = -1;
    setAccessibleDescription(words.join(u' '));
    resize(sizeHint());
    update();
    emit currentChanged(current_);
}

void SuggestionList::setCurrent(int index)
{
    if (index == current_ || index < 0 || index >= int(words_.size()))
        return;
    current_ = index;
    update();
    emit currentChanged(current_);
}

int SuggestionList::rowHeight() const
{
    return fontMetrics().height() + 4;
}

QFont SuggestionList::hintFont() const
{
    QFont f = font();
    f.setPixelSize(std::max(9, f.pixelSize() * 11 / 20));
    return f;
}

int SuggestionList::hintHeight() const
{
    return QFontMetrics(hintFont()).height() + 2;
}

QSize SuggestionList::sizeHint() const
{
    int width = QFontMetrics(hintFont()).horizontalAdvance(hint) - 2 * padding;
    for (const QString &w : words_)
        width = std::max(width, fontMetrics().horizontalAdvance(w));
    return {width + 4 * padding, int(words_.size()) * rowHeight() + hintHeight() + 2 * padding};
}

void SuggestionList::showNextTo(const QRect &word)
{
    const QRect area = parentWidget()->rect();
    const QSize size = sizeHint();
    // Right to left: the list's right edge under the word's right edge.
    int x = std::clamp(word.right() - size.width() + 1, area.left(),
                       std::max(area.left(), area.right() - size.width() + 1));
    int y = word.bottom() + 2;
    if (y + size.height() > area.bottom() && word.top() - 2 - size.height() >= area.top())
        y = word.top() - 2 - size.height();
    setGeometry(x, std::max(area.top(), y), size.width(), size.height());
    show();
    raise();
}

int SuggestionList::rowAt(QPoint point) const
{
    const int row = (point.y() - padding) / rowHeight();
    return point.y() >= padding && row >= 0 && row < int(words_.size()) ? row : -1;
}

void SuggestionList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(outline, panel);
    for (int i = 0; i < int(words_.size()); ++i) {
        const QRect row(padding / 2, padding + i * rowHeight(), width() - padding, rowHeight());
        if (i == current_)
            p.fillRect(row, highlight);
        else if (i == hovered_)
            p.fillRect(row, hoverTint);
        p.setPen(ink);
        p.drawText(row.adjusted(padding, 0, -padding, 0), Qt::AlignRight | Qt::AlignVCenter, words_[i]);
    }
    // The keys of the list, small and grey, under the words.
    p.setFont(hintFont());
    p.setPen(hintInk);
    p.setLayoutDirection(Qt::LeftToRight); // a French line
    const QRect foot(padding, padding + int(words_.size()) * rowHeight(), width() - 2 * padding, hintHeight());
    p.drawText(foot, Qt::AlignCenter, hint);
    p.setPen(QPen(border, 1));
    p.drawPath(outline);
}

void SuggestionList::mousePressEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    if (row < 0)
        return;
    if (event->button() == Qt::LeftButton)
        emit picked(row);
    else if (event->button() == Qt::RightButton)
        emit menuRequested(row, event->globalPosition().toPoint());
}

void SuggestionList::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    if (row != hovered_) {
        hovered_ = row;
        update();
    }
}

void SuggestionList::leaveEvent(QEvent *)
{
    hovered_ = -1;
    update();
}
