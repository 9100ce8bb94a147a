// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkButton.h"

#include "Picture.h"

#include <QPainter>
#include <QSvgRenderer>

LinkButton::LinkButton(QWidget *parent, const char *name, QRect geometry, const QString &picture, const QString &tip)
    : QAbstractButton(parent), picture_(picture)
{
    if (!picture.isEmpty())
        natural_ = svgRenderer(picture).defaultSize();
    setObjectName(QLatin1String(name));
    setAttribute(Qt::WA_Hover);   // repaint on enter and leave
    setFocusPolicy(Qt::TabFocus); // the keyboard reaches it; a click leaves the focus where it is
    setCursor(Qt::PointingHandCursor);
    setGeometry(geometry);
    setToolTip(tip);
    setAccessibleName(tip);
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int shift = isDown() ? 1 : 0;
    if (!picture_.isEmpty())
        p.drawPixmap(pictureRect().topLeft() + QPoint(shift, shift), face());
    if (!underMouse() && !isDown())
        return;
    const QColor glow(255, 170, 0);
    p.setPen(QPen(glow, 1.5));
    p.setBrush(QColor(glow.red(), glow.green(), glow.blue(), isDown() ? 90 : 45));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
}

QRect LinkButton::pictureRect() const
{
    const QSize size = natural_.scaled(this->size() - QSize(2, 2), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

const QPixmap &LinkButton::face()
{
    const qreal ratio = devicePixelRatioF();
    const QSize size = pictureRect().size();
    if (cache_.isNull() || cache_.deviceIndependentSize().toSize() != size || cache_.devicePixelRatio() != ratio)
        cache_ = renderSvg(picture_, size, ratio);
    return cache_;
}
