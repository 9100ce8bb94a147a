// SPDX-License-Identifier: GPL-3.0-or-later
#include "Picture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <map>
#include <memory>

// Renders SVG resources to pixmaps and shows one in a widget that can be clicked. Painting reuses
// the widget's cached pixmap until its size or pixel ratio changes or a setter empties it;
// renderSvg() then draws a new one with a renderer kept per resource name and shared by the
// callers. A left click, or Space or Enter, emits clicked().
QSvgRenderer &svgRenderer(const QString &resource)
{
    // Our pictures never change while the program runs: each is read once, when first drawn.
    static std::map<QString, std::unique_ptr<QSvgRenderer>> renderers;
    auto &renderer = renderers[resource];
    if (!renderer)
        renderer = std::make_unique<QSvgRenderer>(resource);
    return *renderer;
}

QPixmap renderSvg(const QString &resource, QSize size, qreal devicePixelRatio, bool keepAspectRatio)
{
    // Sized in device pixels but painted in logical ones: 100 by 40 at ratio 1.5 holds 150 by 60
    // pixels.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer &renderer = svgRenderer(resource);
    QPainter painter(&pixmap);
    QRectF target(QPointF(0, 0), QSizeF(size));
    if (keepAspectRatio && !renderer.viewBoxF().isEmpty()) {
        const QSizeF fitted = renderer.viewBoxF().size().scaled(target.size(), Qt::KeepAspectRatio);
        // Centres the fitted picture: a 200 by 100 view box in a 100 by 100 target becomes 100 by
        // 50 at (0, 25).
        target = QRectF(target.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted);
    }
    renderer.render(&painter, target);
    return pixmap;
}

Picture::Picture(const QString &resource, QWidget *parent) : QWidget(parent), resource_(resource)
{
}

void Picture::setResource(const QString &resource)
{
    resource_ = resource;
    cache_ = QPixmap();
    update();
}

void Picture::setKeepAspectRatio(bool keep)
{
    keepAspectRatio_ = keep;
    cache_ = QPixmap();
    update();
}

void Picture::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // toSize() rounds, so fractional ratios still match: width 33 at 1.5 makes 50 pixels, which
    // reads back as 33.3.
    if (cache_.isNull() || cache_.deviceIndependentSize().toSize() != size() || cache_.devicePixelRatio() != ratio)
        cache_ = renderSvg(resource_, size(), ratio, keepAspectRatio_);
    QPainter(this).drawPixmap(0, 0, cache_);
}

void Picture::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the widget cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

void Picture::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad's Enter carries KeypadModifier, so that one is ignored; other modifiers leave the
    // key to QWidget.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}
