// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

QPoint centredTopLeft(QSize size, const QRect &available)
{
    // A window of 1200 by 500 on an 800 by 600 area at the origin centres at (-200, 50); the clamp
    // below makes that (0, 50).
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available);
    return {std::max(centred.left(), available.left()), std::max(centred.top(), available.top())};
}

void centreOnScreen(QWidget *window, int titleRoom)
{
    // Without a screen the window stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(centredTopLeft(window->size() + QSize(0, titleRoom), screen->availableGeometry()));
}

qreal fittingScale(QSize designed, const QRect &available, int titleRoom)
{
    // Guards the divisions below, and gives 1 for the empty area availableScreenArea() returns
    // without a screen.
    if (designed.isEmpty() || available.isEmpty())
        return 1;
    const qreal across = qreal(available.width()) / designed.width();
    // At least one pixel is kept, so the scale stays above zero when titleRoom takes the whole
    // height. With 630 available, titleRoom 30 and 800 designed: 600 / 800 = 0.75.
    const qreal down = qreal(std::max(1, available.height() - titleRoom)) / designed.height();
    return std::min({1.0, across, down});
}

QRect availableScreenArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
