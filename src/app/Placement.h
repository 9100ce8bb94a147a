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

// Moves a top-level window there on the primary screen.
void centreOnScreen(QWidget *window);
