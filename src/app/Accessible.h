// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

class QString;
class QWidget;

// What screen readers are told beyond Qt's own view of the widgets: the Ta3reeb switch,
// two push buttons of which one shows at a time, as one toggle; the clickable pictures
// as links; the word suggestions as a list of words. Installed once, before any window
// is asked for its accessible interface.
void installAccessibility();

// One face of a switch: a push button that reads as a toggle, checked when checked is
// true, and that is left out of the tree while hidden. A class of its own, since Qt's
// own interface for push buttons comes before any other.
class SwitchFaceButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;
};
void markAsSwitchFace(SwitchFaceButton *button, bool checked);
// Marks a picture with a click handler as a link of that name.
void markAsLink(QWidget *picture, const QString &name);
// An on-screen key's name followed by the Latin keys that type it ("ب, touches b et p").
QString keyAccessibleName(const QString &name, const QString &latinKeys);
