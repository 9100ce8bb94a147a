// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusFrame.h"

#include <QApplication>
#include <QPainter>

namespace {
constexpr int outside = 2; // the frame reaches this far beyond the control
} // namespace

FocusFrame::FocusFrame(QWidget *window, QWidget *exempt) : QFocusFrame(window), window_(window), exempt_(exempt)
{
    setObjectName(QStringLiteral("focusFrame"));
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this] { follow(); });
}

void FocusFrame::follow()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == exempt_ || !window_->isAncestorOf(focus) || !focus->isVisible()) {
        hide();
        return;
    }
    setGeometry(
        QRect(focus->mapTo(window_, QPoint(0, 0)), focus->size()).adjusted(-outside, -outside, outside, outside));
    raise();
    show();
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    // Orange edged with black: plain to see on the grey toolbar, the black column, the
    // blue keyboard and the white strip alike.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 20, 20), 3.0));
    p.drawRoundedRect(ring, 4, 4);
    p.setPen(QPen(QColor(255, 176, 0), 1.6));
    p.drawRoundedRect(ring, 4, 4);
}
