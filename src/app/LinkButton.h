// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A flat button of the web side: it shows one of our pictures (or nothing, for a click
// zone laid over a picture), takes the focus from the keyboard only, acts on release,
// and shows a highlight while the mouse is over it. Its tip is its accessible name.
class LinkButton : public QAbstractButton {
  public:
    LinkButton(QWidget *parent, const char *name, QRect geometry, const QString &picture = {}, const QString &tip = {});

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    // The picture keeps its proportions, as large as the button allows, centred.
    QRect pictureRect() const;
    const QPixmap &face();

    QString picture_;
    QSize natural_;
    QPixmap cache_;
};
