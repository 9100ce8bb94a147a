#include "Picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

QPixmap renderSvg(const QString &resource, QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

Picture::Picture(const QString &resource, QWidget *parent) : QWidget(parent), resource_(resource) {}

void Picture::setResource(const QString &resource)
{
    resource_ = resource;
    cache_ = QPixmap();
    update();
}

void Picture::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    if (cache_.isNull() || cache_.deviceIndependentSize().toSize() != size()
        || cache_.devicePixelRatio() != ratio)
        cache_ = renderSvg(resource_, size(), ratio);
    QPainter(this).drawPixmap(0, 0, cache_);
}

void Picture::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}
