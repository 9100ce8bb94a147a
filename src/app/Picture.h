// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture drawn from one of our SVG resources, stretched to the widget, rendered once
// per size and device pixel ratio. Emits clicked() when the left button is released
// over it, like a picture with a click handler, or when Space or Enter is pressed on it
// (when it takes the focus at all).
class Picture : public QWidget {
    Q_OBJECT
  public:
    Picture(const QString &resource, QWidget *parent = nullptr);
    void setResource(const QString &resource);
    QString resource() const { return resource_; }
    // Draws the picture as large as fits, centred, instead of stretching it.
    void setKeepAspectRatio(bool keep);

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    QString resource_;
    QPixmap cache_;
    bool pressed_ = false;
    bool keepAspectRatio_ = false;
};

class QSvgRenderer;

// The parsed picture of an SVG resource, read once and kept.
QSvgRenderer &svgRenderer(const QString &resource);

// Renders an SVG resource into a pixmap of the given logical size at the given ratio.
QPixmap renderSvg(const QString &resource, QSize size, qreal devicePixelRatio, bool keepAspectRatio = false);
