// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>

// The families of the list that this system has, in order; the whole list when it has
// none of them (the font system then finds a stand-in itself). A family the system lacks
// still costs the font system a search of its fallbacks every time a font asks for it,
// though a family after it in the list is used in the end.
QStringList installedFamilies(const QStringList &families);

// A font by its families in order of preference: the product's own face first, then the
// faces that stand in for it on a machine without it.
QFont fontOf(const QStringList &families, int pixelSize, bool bold = false);

// Tahoma, or a sans face with Arabic where it is missing: the windows' font.
QFont tahomaFont(int pixelSize, bool bold = false);

// Tahoma, or a condensed face where a text must keep to the width Tahoma gives it.
QFont narrowTahomaFont(int pixelSize);
