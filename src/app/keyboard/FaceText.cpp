// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaceText.h"

#include "Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

// The face at one size. The first size of each face asks the font system; every other
// size copies that font at the new size, which matches nothing again.
const QRawFont &rawFont(const FaceFont &font)
{
    static std::map<FaceFont, QRawFont> fonts;
    if (const auto it = fonts.find(font); it != fonts.end())
        return it->second;
    QRawFont raw;
    for (const auto &[known, loaded] : fonts)
        if (known.arabic == font.arabic && known.bold == font.bold) {
            raw = loaded;
            raw.setPixelSize(font.pixelSize);
            break;
        }
    if (!raw.isValid()) {
        // The family the list comes to on this system, alone: a list would have the font
        // system work out, at a price, the fallbacks of its first family, which the raw
        // font never uses.
        QFont single = faceQFont(font);
        single.setFamilies({installedFamilies(single.families()).front()});
        raw = QRawFont::fromFont(single);
    }
    return fonts.emplace(font, raw).first->second;
}

bool isLoneMark(const QString &text)
{
    return text.size() == 1 && text[0].category() == QChar::Mark_NonSpacing;
}

// The QFont way: right for any text, at the price of a font match per size.
FaceText measuredWithQFont(const QString &text, const FaceFont &font)
{
    const QFont qfont = faceQFont(font);
    FaceText t;
    if (isLoneMark(text)) {
        QPainterPath path;
        path.addText(0, 0, qfont, text);
        t.ink = path.boundingRect();
    } else {
        t.ink = QFontMetricsF(qfont).tightBoundingRect(text);
    }
    t.width = QFontMetricsF(qfont).horizontalAdvance(text);
    return t;
}

// One Latin letter, figure or sign alone is its font's glyph for it, with nothing to shape:
// the glyph run is read from the font's character map, without a text layout.
bool isPlainLatin(const QString &text, const FaceFont &font)
{
    if (font.arabic || text.size() != 1)
        return false;
    const QChar c = text[0];
    return c.unicode() < 0x250 && c.isPrint() && !c.isSpace() && !c.isMark() && c.category() != QChar::Other_Format;
}

// The text shaped in the raw font, as QPainter::drawText shapes it on the keys (left to
// right paragraph). Its box is worked out as QFontMetricsF::tightBoundingRect does it:
// glyphs in logical order, each glyph's box where the advances so far put it, glyphs
// with no advance left out, right and bottom edges from whole pixels. That needs each
// glyph's advance and offset from shaping, which a glyph run does not give; they are
// read back from the glyphs' places, and the text takes the QFont way unless they are
// exactly the font's own advances and no offsets (one run, on the baseline, glyph after
// glyph). Every face text of the keyboard is such a text.
bool laidOutRaw(const QString &text, const FaceFont &font, const QRawFont &raw, FaceText &t)
{
    // Spaces, controls and format characters are left to the QFont way, which leaves out
    // what is not drawn.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isPrint() || c.isSpace(); }))
        return false;
    QGlyphRun run;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    qreal baseline = 0;
    if (isPlainLatin(text, font)) {
        glyphs = raw.glyphIndexesForString(text);
        if (glyphs.size() != 1 || glyphs.front() == 0)
            return false;
        positions = {QPointF(0, 0)};
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
    } else {
        QTextLayout layout(text);
        layout.setRawFont(raw);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (!line.isValid())
            return false;
        line.setLineWidth(1e6);
        layout.endLayout();

        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() != 1 || runs.front().rawFont() != raw)
            return false;
        run = runs.front();
        glyphs = run.glyphIndexes();
        positions = run.positions();
        baseline = line.ascent();
    }
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    if (glyphs.isEmpty() || positions.size() != glyphs.size() || advances.size() != glyphs.size())
        return false;
    // The run's advance: the line's own width takes in an overhang of the last glyph.
    qreal width = 0;
    for (const QPointF &advance : advances)
        width += advance.x();
    const bool rtl = run.isRightToLeft();
    qreal pen = rtl ? width : 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        positions[i].ry() -= baseline;
        if (rtl)
            pen -= advances[i].x();
        if (positions[i] != QPointF(pen, 0) || advances[i].y() != 0)
            return false;
        if (!rtl)
            pen += advances[i].x();
    }
    if (pen != (rtl ? 0 : width))
        return false;
    run.setPositions(positions);

    if (isLoneMark(text)) {
        t.ink = raw.pathForGlyph(glyphs.front()).translated(positions.front()).boundingRect();
    } else {
        // Whole number arithmetic in 64ths of a pixel, as exact in doubles as in the font
        // system's fixed point.
        qreal left = 100000, top = 100000, right = 0, bottom = 0, advance = 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (advances[i].x() == 0)
                continue;
            const QRectF box = raw.boundingRect(glyphs[i]);
            const qreal x = advance + box.x();
            const qreal y = box.y();
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, std::ceil(x) + box.width());
            bottom = std::max(bottom, std::ceil(y) + box.height());
            advance += advances[i].x();
        }
        t.ink = QRectF(left, top, std::max<qreal>(0, right - left), std::max<qreal>(0, bottom - top));
    }
    t.width = width;
    t.runs = {run};
    return true;
}

} // namespace

FaceFont faceFont(bool arabic, qreal pixelSize, bool bold)
{
    return {arabic, std::max(1, qRound(pixelSize)), bold};
}

QFont faceQFont(const FaceFont &font)
{
    QFont f;
    if (font.arabic)
        f.setFamilies({QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    else
        f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Tahoma"), QStringLiteral("Noto Sans Arabic UI")});
    f.setPixelSize(font.pixelSize);
    f.setWeight(font.bold ? QFont::Bold : QFont::DemiBold);
    f.setHintingPreference(QFont::PreferNoHinting); // the same shapes at every scale
    return f;
}

const FaceText &faceText(const QString &text, const FaceFont &font)
{
    static std::map<std::pair<QString, FaceFont>, FaceText> texts;
    auto key = std::make_pair(text, font);
    if (const auto it = texts.find(key); it != texts.end())
        return it->second;
    FaceText t;
    const QRawFont &raw = rawFont(font);
    if (!raw.isValid() || !laidOutRaw(text, font, raw, t))
        t = measuredWithQFont(text, font);
    return texts.emplace(std::move(key), std::move(t)).first->second;
}

void drawFaceText(QPainter &painter, QPointF origin, const QString &text, const FaceFont &font)
{
    const FaceText &t = faceText(text, font);
    if (t.runs.isEmpty()) {
        painter.setFont(faceQFont(font));
        painter.drawText(origin, text);
        return;
    }
    for (const QGlyphRun &run : t.runs)
        painter.drawGlyphRun(origin, run);
}

FaceMetrics faceMetrics(const FaceFont &font)
{
    const QRawFont &raw = rawFont(font);
    if (!raw.isValid()) {
        const QFontMetricsF fm(faceQFont(font));
        return {fm.height(), fm.capHeight(), fm.descent()};
    }
    return {raw.ascent() + raw.descent(), raw.capHeight(), raw.descent()};
}

qreal faceAdvance(QChar c, const FaceFont &font)
{
    if (c.category() == QChar::Mark_NonSpacing)
        return 0;
    const QRawFont &raw = rawFont(font);
    const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(QString(c)) : QList<quint32>();
    if (glyphs.size() != 1 || glyphs.front() == 0)
        return QFontMetricsF(faceQFont(font)).horizontalAdvance(c);
    return raw.advancesForGlyphIndexes(glyphs).front().x();
}
