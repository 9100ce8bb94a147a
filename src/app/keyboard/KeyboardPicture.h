// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

// The keyboard's case beneath the keys: its blue body and the shadow under every key, at
// the keys' places in the parent panel. The keys above draw their own faces, which cover
// the rest. Drawn once per size and device pixel ratio; painting only copies it.
class KeyboardPicture : public QWidget {
    Q_OBJECT
  public:
    explicit KeyboardPicture(QWidget *parent = nullptr);
    // The keys' places and sizes are the designed ones times this.
    void setScale(qreal scale);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void render(qreal devicePixelRatio);
    QPixmap cache_;
    QPoint cachedAt_;
    qreal scale_ = 1;
};
