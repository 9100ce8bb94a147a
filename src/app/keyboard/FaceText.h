// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <compare>

class QPainter;

// The texts of the key faces. The keyboard asks for a font at some thirty pixel sizes, and
// every size a QFont is asked at costs a font match of its own in the system's font
// configuration: most of the start-up, once. So each face (Arabic or Latin, demibold or
// bold) is asked for once, and every other size is that same font file scaled, which the
// font system draws without matching anything again. The glyphs, their places and their
// ink are the ones drawing with the QFont would give, to the pixel.

// A font of the faces: the Arabic face or the Latin one, at a whole pixel size, demibold or
// bold, unhinted so that the shapes are the same at every scale.
struct FaceFont {
    bool arabic = false;
    int pixelSize = 1;
    bool bold = false;
    auto operator<=>(const FaceFont &) const = default;
};

// The size is rounded as a QFont rounds a pixel size.
FaceFont faceFont(bool arabic, qreal pixelSize, bool bold);

// The QFont a face font stands for.
QFont faceQFont(const FaceFont &font);

// A text laid out in a face font.
struct FaceText {
    // Its glyphs, placed from the origin of its baseline; none when the text is drawn with
    // the QFont itself (a text whose layout the fast path cannot reproduce exactly).
    QList<QGlyphRun> runs;
    // What QFontMetricsF::tightBoundingRect gives, or for a lone combining mark (which has
    // no box there) the box of its outline.
    QRectF ink;
    // What QFontMetricsF::horizontalAdvance gives.
    qreal width = 0;
};

// Laid out once per text and font, then kept.
const FaceText &faceText(const QString &text, const FaceFont &font);

// Draws text with the painter's pen, its baseline starting at origin.
void drawFaceText(QPainter &painter, QPointF origin, const QString &text, const FaceFont &font);

// What QFontMetricsF gives for the font.
struct FaceMetrics {
    qreal height = 0;
    qreal capHeight = 0;
    qreal descent = 0;
};
FaceMetrics faceMetrics(const FaceFont &font);

// QFontMetricsF::horizontalAdvance of one character.
qreal faceAdvance(QChar c, const FaceFont &font);
