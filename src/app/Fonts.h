// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>

// A font by its families in order of preference: the product's own face first, then the
// faces that stand in for it on a machine without it.
QFont fontOf(const QStringList &families, int pixelSize, bool bold = false);

// Tahoma, or a sans face with Arabic where it is missing: the windows' font.
QFont tahomaFont(int pixelSize, bool bold = false);

// Tahoma, or a condensed face where a text must keep to the width Tahoma gives it.
QFont narrowTahomaFont(int pixelSize);
