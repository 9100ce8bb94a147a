// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyButton.h"

#include "FaceText.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

using qirvan::FaceStyle;
using qirvan::FaceSymbol;
using qirvan::OnScreenKey;

namespace {

struct Colours {
    QColor top, bottom, skirt, outline, ink;
};

Colours coloursFor(FaceStyle style)
{
    switch (style) {
    case FaceStyle::LightRed:
        return {"#ffffff", "#d9dce2", "#a3a9b3", "#5d6470", "#c8102e"};
    case FaceStyle::LightGrey:
        return {"#ffffff", "#d9dce2", "#a3a9b3", "#5d6470", "#353a42"};
    case FaceStyle::Dark:
        return {"#686e79", "#3a3e46", "#1e2025", "#121316", "#d4d8df"};
    case FaceStyle::Brown:
        return {"#9a6540", "#623b20", "#3b2212", "#26150a", "#fbead0"};
    case FaceStyle::Beige:
        return {"#fbf3dd", "#dfcfa4", "#b19d6b", "#6f5f3a", "#3a2d1e"};
    }
    return {};
}

const QColor hoverFrame("#ffc53d");
const QColor markInk("#ffd23f");
const QColor carrierInk("#9aa1ad");
const QColor letterOnDark("#ffffff");
const QColor asciiHint("#7b818c");
// The Latin keys that type a key: blue, apart from every other ink on the keyboard.
const QColor latinOnLight("#1a56c4");
const QColor latinOnDark("#9ed2ff");

bool isArabic(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
            return true;
    return false;
}

// The ink of a text drawn at the origin, marks included (see FaceText.h).
QRectF inkOf(const QString &text, const FaceFont &font)
{
    return faceText(text, font).ink;
}

// The largest font up to pixelSize whose ink fits in box. Unhinted outlines scale with
// the pixel size, so the measure at the size asked for gives the size that fits. Sizes
// from 12 pixels up go by two, as the faces were drawn from the start.
FaceFont fittedFont(const QString &text, bool arabic, qreal pixelSize, QSizeF box, bool bold = false)
{
    const FaceFont asked = faceFont(arabic, pixelSize, bold);
    const QRectF ink = inkOf(text, asked);
    const qreal scale =
        std::min(box.width() / std::max<qreal>(ink.width(), 1e-3), box.height() / std::max<qreal>(ink.height(), 1e-3));
    if (scale >= 1)
        return asked;
    int size = std::max(7, int(std::floor(asked.pixelSize * scale)));
    if (size >= 12)
        size -= size % 2;
    return faceFont(arabic, size, bold);
}

// Draws text with its ink centred on centre: letters with and without dots or tails all
// sit in the middle of the key, as on a printed keyboard.
void drawCentred(QPainter &p, const QString &text, const FaceFont &font, QPointF centre)
{
    drawFaceText(p, centre - inkOf(text, font).center(), text, font);
}

QColor inkFor(const OnScreenKey &key, const QString &symbol)
{
    if (key.style == FaceStyle::Dark && isArabic(symbol))
        return letterOnDark;
    return coloursFor(key.style).ink;
}

void drawBody(QPainter &p, const QRectF &r, const Colours &c, KeyFaceState state, QRectF &cap)
{
    const qreal radius = std::clamp(std::min(r.width(), r.height()) / 5.0, 2.0, 5.0);
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.outline, 1.0));
    p.setBrush(c.skirt);
    p.drawRoundedRect(body, radius, radius);

    // The cap sits higher than the skirt at rest and sinks into it when pressed.
    const qreal skirt = r.height() >= 30 ? 3.0 : 2.0;
    cap = state.pressed ? r.adjusted(1.5, 1.0 + skirt, -1.5, -1.5) : r.adjusted(1.5, 1.5, -1.5, -1.0 - skirt);
    QLinearGradient g(cap.topLeft(), cap.bottomLeft());
    g.setColorAt(0, state.pressed ? c.top.darker(112) : c.top);
    g.setColorAt(1, state.pressed ? c.bottom.darker(108) : c.bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(cap, radius - 1, radius - 1);

    // A thin light edge along the top of the cap catches the light.
    QColor shine = c.top.lighter(130);
    shine.setAlpha(state.pressed ? 40 : 110);
    p.setPen(QPen(shine, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(cap.left() + radius, cap.top() + 0.5), QPointF(cap.right() - radius, cap.top() + 0.5));

    if (state.hover) {
        p.setPen(QPen(hoverFrame, 1.6));
        p.drawRoundedRect(r.adjusted(0.8, 0.8, -0.8, -0.8), radius, radius);
    }
}

void drawDisc(QPainter &p, const QRectF &r, const Colours &c, KeyFaceState state, QRectF &cap)
{
    const qreal d = std::min(r.width(), r.height()) - 1.0;
    const QRectF disc(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    QLinearGradient g(disc.topLeft(), disc.bottomLeft());
    g.setColorAt(0, state.pressed ? c.top.darker(115) : c.top);
    g.setColorAt(1, state.pressed ? c.bottom.darker(110) : c.bottom);
    p.setPen(QPen(state.hover ? hoverFrame : c.outline, state.hover ? 1.6 : 1.0));
    p.setBrush(g);
    p.drawEllipse(disc);
    cap = disc.translated(0, state.pressed ? 0.5 : 0);
}

// A combining mark alone is hard to see: it is drawn large, in yellow, above or below a
// small dotted circle that stands for the letter it will sit on.
void drawMark(QPainter &p, const QString &mark, const QRectF &box)
{
    const bool below = mark == QChar(0x0650) || mark == QChar(0x064D); // kasra, kasratan
    const qreal d = std::max(5.0, box.height() * 0.46);
    const qreal gap = 1.0;
    const FaceFont font = fittedFont(mark, true, 48, QSizeF(d * 1.7, box.height() - d - gap + 1.0));
    const QRectF ink = inkOf(mark, font);
    const qreal total = d + gap + ink.height();
    const qreal top = box.center().y() - total / 2;
    const QPointF centre(box.center().x(), below ? top + d / 2 : top + total - d / 2);

    p.setPen(Qt::NoPen);
    p.setBrush(carrierInk);
    constexpr int dots = 10;
    const qreal dot = std::max(0.55, d * 0.085);
    for (int i = 0; i < dots; ++i) {
        const qreal a = 2 * M_PI * i / dots;
        p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * (d / 2 - dot), dot, dot);
    }

    const qreal inkTop = below ? centre.y() + d / 2 + gap : centre.y() - d / 2 - gap - ink.height();
    p.setPen(markInk);
    drawFaceText(p, QPointF(centre.x() - ink.center().x(), inkTop - ink.top()), mark, font);
}

void drawBar(QPainter &p, const QRectF &box, qreal atHeight, qreal widthShare, const QColor &ink)
{
    const qreal w = box.width() * widthShare;
    const qreal h = 3.0;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(box.center().x() - w / 2, box.top() + box.height() * atHeight - h / 2, w, h), 1.5, 1.5);
}

void drawCross(QPainter &p, const QRectF &box, const QColor &ink)
{
    const qreal s = std::min(box.width(), box.height()) * 0.22;
    const QPointF c = box.center();
    p.setPen(QPen(ink, 2.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
    p.drawLine(c + QPointF(-s, s), c + QPointF(s, -s));
}

void drawBackspaceArrow(QPainter &p, const QRectF &box, const QColor &ink)
{
    const qreal y = box.center().y();
    const qreal left = box.left() + box.width() * 0.2;
    const qreal right = box.right() - box.width() * 0.2;
    const qreal head = 6.0;
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(left, y), QPointF(right - 1.0, y));
    QPainterPath tip;
    tip.moveTo(right + 1.0, y);
    tip.lineTo(right - head, y - head * 0.75);
    tip.lineTo(right - head, y + head * 0.75);
    tip.closeSubpath();
    p.setBrush(ink);
    p.drawPath(tip);
}

void drawReturn(QPainter &p, const QRectF &box, const QString &word, const QColor &ink)
{
    const FaceFont font = faceFont(false, 11, true);
    const qreal textWidth = faceText(word, font).width;
    const qreal arrowWidth = 16.0, arrowHeight = 11.0, gap = 5.0;
    const qreal left = box.center().x() - (arrowWidth + gap + textWidth) / 2;
    const qreal cy = box.center().y();

    // ↵: down from the top right, then left to the head.
    const qreal x0 = left, x1 = left + arrowWidth;
    const qreal yTop = cy - arrowHeight / 2, yLow = cy + arrowHeight / 2 - 1.5;
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath stem;
    stem.moveTo(x1, yTop);
    stem.lineTo(x1, yLow);
    stem.lineTo(x0 + 4.0, yLow);
    p.drawPath(stem);
    QPainterPath tip;
    tip.moveTo(x0 - 0.5, yLow);
    tip.lineTo(x0 + 5.0, yLow - 4.0);
    tip.lineTo(x0 + 5.0, yLow + 4.0);
    tip.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(tip);

    p.setPen(ink);
    drawFaceText(p, QPointF(x1 + gap, cy + faceMetrics(font).capHeight / 2), word, font);
}

FaceFont symbolFont(const QString &symbol, const QRectF &box)
{
    const bool arabic = isArabic(symbol);
    const bool word = symbol.size() > 3;
    // Signs have little ink for their size: they start larger so a comma is not a speck.
    const bool sign = symbol.size() == 1 && !symbol[0].isLetterOrNumber();
    qreal size = std::min(box.height() * (sign ? 1.3 : arabic ? 0.72 : 0.95), 25.0);
    if (word)
        size = std::min(size, arabic ? 15.0 : 11.0);
    const bool bold = word && !arabic;
    return fittedFont(symbol, arabic, size, box.size() * 0.86, bold);
}

// symbolBox is where the symbol is centred: the box, the box moved down clear of the Latin
// keys, or the room they leave below them.
void drawText(QPainter &p, const OnScreenKey &key, const QString &symbol, const QRectF &box, const QRectF &symbolBox)
{
    // Moved down clear of the Latin keys, a letter keeps its size, so the row stays even;
    // only squeezed below them is it fitted anew.
    FaceFont font = symbolFont(symbol, box);
    if (symbolBox.height() < box.height())
        font = symbolFont(symbol, symbolBox);
    p.setPen(inkFor(key, symbol));
    drawCentred(p, symbol, font, symbolBox.center());

    // Digit keys type ASCII digits: the small Latin figure in the corner says so.
    if (symbol.size() == 1 && symbol[0].unicode() >= 0x0660 && symbol[0].unicode() <= 0x0669 && key.text.size() == 1) {
        const QString ascii(QChar(key.text[0]));
        p.setPen(asciiHint);
        drawFaceText(p, QPointF(box.left() + 2.5, box.top() + 9.5), ascii, faceFont(false, 9, false));
    }
}

// Where the symbol's ink lies when centred in box; empty for the editing keys' drawings,
// which never carry Latin keys.
QRectF symbolExtent(const OnScreenKey &key, const QString &symbol, const QRectF &box)
{
    switch (key.symbolKind) {
    case FaceSymbol::Text: {
        const QRectF ink = inkOf(symbol, symbolFont(symbol, box));
        return ink.translated(box.center() - ink.center());
    }
    case FaceSymbol::Mark: { // the dotted circle and the mark, over the whole height
        const qreal half = std::max(5.0, box.height() * 0.46) * 0.85;
        return {box.center().x() - half, box.top(), 2 * half, box.height()};
    }
    case FaceSymbol::BarMiddle:
        return {box.center().x() - box.width() * 0.21, box.center().y() - 2, box.width() * 0.42, 4};
    case FaceSymbol::BarLow:
        return {box.center().x() - box.width() * 0.25, box.top() + box.height() * 0.78 - 2, box.width() * 0.5, 4};
    default:
        return {};
    }
}

// The Latin keys that type a key, small in the top right corner of its face: on one line,
// or one under the other on a key too narrow for the line.
struct LatinHintLayout {
    struct Glyph {
        QChar key;
        FaceFont font;
        QPointF baseline;
    };
    std::vector<Glyph> glyphs;
    QRectF area; // what they cover
};

// Bold, and signs larger than letters, so a comma is more than a speck.
FaceFont latinHintFont(QChar key, qreal pixelSize)
{
    return faceFont(false, key.isLetterOrNumber() ? pixelSize : pixelSize * 1.3, true);
}

LatinHintLayout layOutLatinHint(const QString &keys, const QRectF &box)
{
    LatinHintLayout l;
    const qreal top = box.top() + 0.5;
    const auto place = [&](qreal size, bool stacked) {
        l.glyphs.clear();
        const FaceMetrics letters = faceMetrics(faceFont(false, size, true));
        const qreal gap = letters.height * 0.25;
        const qreal capHeight = letters.capHeight;
        const qreal depth = letters.descent * 0.6; // the comma and the underscore dip below the line
        qreal x = 0, widest = 0;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const FaceFont font = latinHintFont(keys[i], size);
            const qreal w = faceAdvance(keys[i], font);
            const qreal baseline = top + capHeight + 0.5 + (stacked ? (capHeight + 1.5) * qreal(i) : 0);
            l.glyphs.push_back({keys[i], font, {stacked ? -w / 2 : x, baseline}});
            x += w + gap;
            widest = std::max(widest, w);
        }
        const qreal width = stacked ? widest : x - gap;
        const qreal left = stacked ? box.center().x() - widest / 2 : box.right() - width;
        for (auto &g : l.glyphs)
            g.baseline.rx() += stacked ? box.center().x() : left;
        l.area = QRectF(left, top, width, l.glyphs.back().baseline.y() + depth - top);
    };
    place(box.height() >= 30 ? 10 : 9, false);
    if (l.area.width() > box.width() && keys.size() > 1)
        place(9, true);
    return l;
}

void drawLatinHint(QPainter &p, const OnScreenKey &key, const LatinHintLayout &l)
{
    p.setPen(key.style == FaceStyle::Dark ? latinOnDark : latinOnLight);
    for (const auto &g : l.glyphs)
        drawFaceText(p, g.baseline, QString(g.key), g.font);
}

} // namespace

void paintKeyFace(QPainter &p, const QRectF &rect, const OnScreenKey &key, KeyFaceState state, const QString &latinHint)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Colours colours = coloursFor(key.style);
    QRectF cap;
    if (key.symbolKind == FaceSymbol::ClearDisc)
        drawDisc(p, rect, colours, state, cap);
    else
        drawBody(p, rect, colours, state, cap);

    const QRectF box = cap.adjusted(2, 1, -2, -1);
    const QString symbol = QString::fromUtf16(key.symbol.data(), qsizetype(key.symbol.size()));
    const QColor ink = inkFor(key, symbol);

    // The Latin keys keep clear of the symbol: where they would touch it, the symbol moves
    // down just clear of them, or, with no room for that, shrinks into the room below them;
    // on a key too low for either, the last keys give way.
    QRectF symbolBox = box;
    QString hint = latinHint;
    LatinHintLayout hintLayout;
    QRectF extent = hint.isEmpty() ? QRectF() : symbolExtent(key, symbol, box);
    if (!extent.isEmpty())
        extent.adjust(-1, -1, 1, 1); // a pixel of air
    while (!hint.isEmpty()) {
        hintLayout = layOutLatinHint(hint, box);
        if (extent.isEmpty() || !hintLayout.area.intersects(extent))
            break;
        const qreal down = hintLayout.area.bottom() + 1 - extent.top();
        if (extent.bottom() + down <= box.bottom() + 1) {
            symbolBox = box.translated(0, down);
            break;
        }
        const QRectF below = box.adjusted(0, hintLayout.area.bottom() - box.top() + 1, 0, 0);
        if (below.height() >= 14 && below.height() >= box.height() * 0.4) {
            symbolBox = below;
            break;
        }
        hint.chop(1);
    }
    if (!hint.isEmpty())
        drawLatinHint(p, key, hintLayout);

    switch (key.symbolKind) {
    case FaceSymbol::Text:
        drawText(p, key, symbol, box, symbolBox);
        break;
    case FaceSymbol::Mark:
        drawMark(p, symbol, symbolBox);
        break;
    case FaceSymbol::BarMiddle:
        drawBar(p, symbolBox, 0.5, 0.42, ink);
        break;
    case FaceSymbol::BarLow:
        drawBar(p, symbolBox, 0.78, 0.5, ink);
        break;
    case FaceSymbol::Cross:
        drawCross(p, box, ink);
        break;
    case FaceSymbol::BackspaceArrow:
        drawBackspaceArrow(p, box, letterOnDark);
        break;
    case FaceSymbol::ReturnArrow:
        drawReturn(p, box, symbol, letterOnDark);
        break;
    case FaceSymbol::ClearDisc: {
        const qreal d = std::min(cap.width(), cap.height());
        const QRectF ring(cap.center().x() - d * 0.34, cap.center().y() - d * 0.34, d * 0.68, d * 0.68);
        p.setPen(QPen(ink, 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        p.setPen(ink);
        drawCentred(p, symbol, faceFont(false, d * 0.4, true), ring.center());
        break;
    }
    }
    p.restore();
}

KeyButton::KeyButton(const OnScreenKey &key, QWidget *parent) : QAbstractButton(parent), key_(key)
{
    setObjectName(QStringLiteral("SpeedButton%1").arg(key.number));
    setAccessibleName(QString::fromUtf16(key.name.data(), qsizetype(key.name.size())));
    setFocusPolicy(Qt::TabFocus); // the keyboard reaches it; a click leaves the focus in the text
    setAutoRepeat(false);
    setCheckable(false);
    setAttribute(Qt::WA_Hover); // repaint on enter and leave for the hover frame
    setCursor(Qt::ArrowCursor);
    setGeometry(key.left, key.top, key.width, key.height);
}

QSize KeyButton::sizeHint() const
{
    return {key_.width, key_.height};
}

void KeyButton::setLatinHint(const QString &keys)
{
    if (keys == latinHint_)
        return;
    latinHint_ = keys;
    update();
}

void KeyButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A window scaled down to fit its screen draws the designed face smaller, fonts and all.
    QRectF face = rect();
    if (size() != QSize(key_.width, key_.height)) {
        p.scale(qreal(width()) / key_.width, qreal(height()) / key_.height);
        face = QRectF(0, 0, key_.width, key_.height);
    }
    paintKeyFace(p, face, key_, {underMouse(), isDown()}, latinHint_);
}
