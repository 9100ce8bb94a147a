// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window of that size goes: centred on the available area, but never with its
// top-left corner outside it, so a window larger than the screen starts at the area's
// top-left and its title bar and toolbar stay reachable.
QPoint centredTopLeft(QSize size, const QRect &available);

// Moves a top-level window there on the primary screen; titleRoom: the height a title
// bar will add above it, so that the framed window is the one centred.
void centreOnScreen(QWidget *window, int titleRoom = 0);

// The scale at which a window designed at that size fits the available area, its title
// bar (titleRoom pixels) included: 1 when it fits as designed, never more.
qreal fittingScale(QSize designed, const QRect &available, int titleRoom);

// The available area of the primary screen (empty without a screen).
QRect availableScreenArea();
