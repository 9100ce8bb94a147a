// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

// What screen readers are told beyond Qt's own view of the widgets: the Ta3reeb switch,
// two push buttons of which one shows at a time, as one toggle; the clickable pictures
// as links; the word suggestions as a list of words. Installed once, before any window
// is asked for its accessible interface.
void installAccessibility();

// Marks a push button as one face of a switch: it reads as a toggle, checked when
// checked is true, and while hidden it is left out of the tree.
void markAsSwitchFace(QWidget *button, bool checked);
// Marks a picture with a click handler as a link of that name.
void markAsLink(QWidget *picture, const QString &name);
