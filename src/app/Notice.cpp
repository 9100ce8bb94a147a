// SPDX-License-Identifier: GPL-3.0-or-later
#include "Notice.h"

#include <QEvent>
#include <QTimer>

// A message label laid over the bottom of another widget. showMessage() sets the text before
// place() measures it, then shows the label and starts the timer; the timeout or a press hides it.
// While visible, it follows the watched widget's moves and resizes through the event filter.
Notice::Notice(QWidget *over, QWidget *parent) : QLabel(parent), over_(over), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("Notice"));
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("Notice { background: #fff4c2; color: #1e1e1e; border: 1px solid #c9a400;"
                                 " border-radius: 6px; padding: 6px 10px; }"));
    timer_->setSingleShot(true);
    timer_->setInterval(shownMilliseconds);
    connect(timer_, &QTimer::timeout, this, &QWidget::hide);
    over_->installEventFilter(this);
    hide();
}

void Notice::showMessage(const QString &text)
{
    setText(text);
    place();
    show();
    raise();
    // Starting a running timer restarts it, so a second message gets its full time.
    timer_->start();
}

void Notice::mousePressEvent(QMouseEvent *)
{
    timer_->stop();
    hide();
}

bool Notice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == over_ && isVisible() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QLabel::eventFilter(watched, event);
}

// Across the bottom of the widget it lies over, a little in from its edges.
void Notice::place()
{
    constexpr int margin = 8;
    const QRect area(over_->mapTo(parentWidget(), QPoint(0, 0)), over_->size());
    const int w = std::max(0, area.width() - 2 * margin);
    const int h = std::min(heightForWidth(w), area.height());
    // bottom() is top + height - 1, hence the + 1. With an area 400 by 300 at (0, 50) and h = 40,
    // the top is 349 + 1 - 8 - 40 = 302.
    setGeometry(area.left() + margin, area.bottom() + 1 - margin - h, w, h);
}
