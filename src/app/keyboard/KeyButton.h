// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OnScreenKeys.h"

#include <QAbstractButton>
#include <QString>

class QPainter;

// The look of a face at one moment.
struct KeyFaceState {
    bool hover = false;
    bool pressed = false;
};

// Paints a key's face filling rect, in vectors and text, so it is sharp at any scale.
// The keys and the keyboard picture beneath them both draw with it, so they always agree.
// latinHint: the Latin keys that type the key, one character each, shown small in a
// corner (none: the plain face).
void paintKeyFace(QPainter &painter, const QRectF &rect, const qirvan::OnScreenKey &key, KeyFaceState state = {},
                  const QString &latinHint = {});

// One flat on-screen key: no frame at rest, a frame under the pointer, a pressed look
// while held. It takes the focus from the keyboard only and acts once, on release.
class KeyButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit KeyButton(const qirvan::OnScreenKey &key, QWidget *parent = nullptr);
    const qirvan::OnScreenKey &key() const { return key_; }
    QSize sizeHint() const override;

    // The Latin keys that type this key under the current key table, one character each
    // in the order shown; empty when there are none or they are switched off. Repaints
    // only on a change.
    const QString &latinHint() const { return latinHint_; }
    void setLatinHint(const QString &keys);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    const qirvan::OnScreenKey &key_;
    QString latinHint_;
};
