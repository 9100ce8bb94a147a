// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyboardPicture.h"

#include "OnScreenKeys.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

KeyboardPicture::KeyboardPicture(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void KeyboardPicture::setScale(qreal scale)
{
    scale_ = scale;
    cache_ = QPixmap();
    update();
}

void KeyboardPicture::render(qreal devicePixelRatio)
{
    cache_ = QPixmap(size() * devicePixelRatio);
    cache_.setDevicePixelRatio(devicePixelRatio);
    cachedAt_ = pos();
    QPainter p(&cache_);
    p.setRenderHint(QPainter::Antialiasing);

    // The case: the panel's blue, deeper towards the bottom.
    QLinearGradient body(0, 0, 0, height());
    body.setColorAt(0, QColor(92, 110, 236));
    body.setColorAt(1, QColor(46, 60, 168));
    p.fillRect(rect(), body);

    // Keys are placed in the panel; this picture starts inside its bevel.
    p.translate(-pos());
    if (scale_ != 1)
        p.scale(scale_, scale_);
    for (const qirvan::OnScreenKey &key : qirvan::onScreenKeys()) {
        const QRectF r(key.left, key.top, key.width, key.height);
        // A soft shadow under each key lifts it off the case.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(10, 14, 60, 90));
        const qreal radius = std::clamp(std::min(r.width(), r.height()) / 5.0, 2.0, 5.0);
        p.drawRoundedRect(r.translated(0.0, 1.2).adjusted(-0.3, 0, 0.3, 0.4), radius, radius);
    }
}

void KeyboardPicture::paintEvent(QPaintEvent *event)
{
    const qreal dpr = devicePixelRatioF();
    if (cache_.isNull() || cache_.size() != size() * dpr || cache_.devicePixelRatio() != dpr || cachedAt_ != pos())
        render(dpr);
    QPainter p(this);
    p.drawPixmap(QRectF(event->rect()), cache_,
                 QRectF(QPointF(event->rect().topLeft()) * dpr, QSizeF(event->rect().size()) * dpr));
}
