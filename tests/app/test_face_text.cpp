// SPDX-License-Identifier: GPL-3.0-or-later
// The key faces' texts, drawn from one font per face scaled to every size, against the same
// texts drawn with a QFont at that size: the same ink, advance, metrics and pixels.
#include "OnScreenKeys.h"
#include "keyboard/FaceText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

// One UTF-16 unit from U+0600 to U+06FF is enough, so a mixed text counts as Arabic and an empty
// one does not. The answer becomes the first field of the FaceFont, which also decides the QFont
// that the text is compared with.
bool isArabic(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// What the faces measured before: the QFont's tight box, or for a lone mark its outline.
QRectF qfontInk(const QString &text, const QFont &font)
{
    // The size is tested first, so text[0] exists. A mark that follows a letter makes a longer
    // text and takes the tight box below.
    if (text.size() == 1 && text[0].category() == QChar::Mark_NonSpacing) {
        QPainterPath path;
        path.addText(0, 0, font, text);
        return path.boundingRect();
    }
    return QFontMetricsF(font).tightBoundingRect(text);
}

QImage drawn(const std::function<void(QPainter &)> &draw)
{
    // Both sides of a comparison start from the same white canvas, hints and pen, so any pixel
    // that differs comes from the text drawing alone.
    QImage image(160, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor("#c8102e"));
    draw(p);
    return image;
}

QString show(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

TEST(FaceText, EveryKeyTextMeasuresAndDrawsAsWithItsQFont)
{
    QStringList texts = {QStringLiteral("C")};
    for (const qirvan::OnScreenKey &key : qirvan::onScreenKeys())
        texts.append(QString::fromUtf16(key.symbol.data(), qsizetype(key.symbol.size())));
    for (char c = '!'; c <= '~'; ++c) // the Latin keys shown in the corners
        texts.append(QString(QChar(c)));
    // A key without a symbol leaves an empty text, which has nothing to draw. Duplicates go too:
    // "C", for one, stands at the head of the list and comes again between '!' and '~'.
    texts.removeAll(QString());
    texts.removeDuplicates();

    // Mismatches are gathered instead of asserted one by one, so a single run names every text,
    // size and weight that differs.
    QStringList wrong;
    for (const QString &text : texts)
        for (int size : {7, 9, 12, 13, 16, 25, 36})
            for (bool bold : {false, true}) {
                const FaceFont font{isArabic(text), size, bold};
                const QFont qfont = faceQFont(font);
                const FaceText &face = faceText(text, font);
                const QString what = QStringLiteral("%1 at %2 px%3: ").arg(text).arg(size).arg(bold ? " bold" : "");
                if (face.ink != qfontInk(text, qfont))
                    wrong << what + "ink " + show(face.ink) + " instead of " + show(qfontInk(text, qfont));
                if (face.width != QFontMetricsF(qfont).horizontalAdvance(text))
                    wrong << what + "width";
                // A whole-pixel origin and a fractional one: glyphs that start between pixels are
                // antialiased differently, so agreement at (40, 50) does not prove agreement at
                // (40.3, 50.5).
                for (const QPointF origin : {QPointF(40, 50), QPointF(40.3, 50.5)}) {
                    const QImage ours = drawn([&](QPainter &p) { drawFaceText(p, origin, text, font); });
                    const QImage qts = drawn([&](QPainter &p) {
                        p.setFont(qfont);
                        p.drawText(origin, text);
                    });
                    if (ours != qts)
                        wrong << what + "pixels";
                }
            }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

TEST(FaceText, MetricsAreTheQFontsAtEverySize)
{
    for (bool arabic : {false, true})
        for (bool bold : {false, true})
            for (int size = 6; size <= 40; ++size) {
                // Every whole size from 6 to 40 is tried, as scaling from one font could agree at
                // some sizes and drift at others.
                const FaceFont font{arabic, size, bold};
                const QFontMetricsF fm(faceQFont(font));
                const FaceMetrics m = faceMetrics(font);
                SCOPED_TRACE(QStringLiteral("%1 px, arabic %2, bold %3").arg(size).arg(arabic).arg(bold).toStdString());
                EXPECT_EQ(m.height, fm.height());
                EXPECT_EQ(m.capHeight, fm.capHeight());
                EXPECT_EQ(m.descent, fm.descent());
                // The same Latin letters, digits and signs are measured with the Arabic face too,
                // so both fonts must give the QFont's advance for them.
                for (QChar c : QStringLiteral("aAgWz09,;_?"))
                    EXPECT_EQ(faceAdvance(c, font), fm.horizontalAdvance(c)) << QString(c).toStdString();
            }
}

TEST(FaceText, SizesAreRoundedAsAFontRoundsThem)
{
    // The nearest whole size is taken, a half going up: 11.7 gives 12 and 12.5 gives 13. 0.2 would
    // round to 0, but the size stays at least 1. The last check follows 18 through to the QFont,
    // whose size is set in pixels and not in points.
    EXPECT_EQ(faceFont(true, 11.7, false).pixelSize, 12);
    EXPECT_EQ(faceFont(false, 12.5, true).pixelSize, 13);
    EXPECT_EQ(faceFont(false, 0.2, true).pixelSize, 1);
    EXPECT_EQ(faceQFont(faceFont(true, 18, false)).pixelSize(), 18);
}
